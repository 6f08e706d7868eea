#include "app/core/AppConfiguration.h"

#include "app/core/AnalyticsEvents.h"
#include "app/core/EventManager.h"
#include "app/core/RemoteConfigManager.h"
#include "app/core/ServiceContainer.h"
#include "platform/remoteconfig/RemoteConfigClient.h"

#include <QLocale>
#include <QRegularExpression>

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
    // Qt fills in a likely territory for a bare language, so the system locale is read by the name
    // it was given.
    const QLocale locale;
    QString name = locale.name();
    if (locale == QLocale::system()) {
        for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
            if (const QString value = qEnvironmentVariable(variable); !value.isEmpty()) {
                name = value;
                break;
            }
        }
    }
    events->setUserProperty(regionOf(name), QString::fromLatin1(AnalyticsEvents::userCountry));
}

QString AppConfiguration::regionOf(const QString& localeName)
{
    QString name = localeName;
    name.truncate(name.indexOf(QLatin1Char('.')) < 0 ? name.size() : name.indexOf(QLatin1Char('.')));
    name.truncate(name.indexOf(QLatin1Char('@')) < 0 ? name.size() : name.indexOf(QLatin1Char('@')));
    const QStringList parts = name.split(QRegularExpression(QStringLiteral("[_-]")), Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString& part = parts[i];
        // A script such as "Latn" has four letters; a region has two letters or three digits.
        if (QLocale::codeToTerritory(part) != QLocale::AnyTerritory && (part.size() == 2 || part.size() == 3))
            return QLocale::territoryToCode(QLocale::codeToTerritory(part));
    }
    return QStringLiteral("US");
}

} // namespace vellumin
