#include "app/core/AppConfiguration.h"

#include "app/core/AnalyticsEvents.h"
#include "app/core/EventManager.h"
#include "app/core/RemoteConfigManager.h"
#include "app/core/ServiceContainer.h"
#include "platform/remoteconfig/RemoteConfigClient.h"

#include <QLocale>

namespace vellumin {

void AppConfiguration::registerServices()
{
    const std::shared_ptr<EventManagerProtocol> events = std::make_shared<EventManager>();
    container.registerInstance<EventManagerProtocol>(events);
    const std::shared_ptr<RemoteConfigManagerProtocol> remote = RemoteConfigManager::create(platform::RemoteConfigClient::shared());
    container.registerInstance<RemoteConfigManagerProtocol>(remote);
}

void AppConfiguration::setUserCountry()
{
    const auto events = container.resolve<EventManagerProtocol>();
    if (!events)
        return;
    const QLocale::Territory territory = QLocale().territory();
    const QString region = territory == QLocale::AnyTerritory ? QStringLiteral("US") : QLocale::territoryToCode(territory);
    events->setUserProperty(region, QString::fromLatin1(AnalyticsEvents::userCountry));
}

} // namespace vellumin
