/*
 * Passes events and user properties straight to an analytics service, the shared one unless the
 * caller supplies another.
 */
#include "app/core/EventManager.h"

#include "platform/analytics/AnalyticsService.h"

namespace vellumin {

EventManager::EventManager()
    : EventManager(platform::AnalyticsService::shared())
{
}

// Only a reference is kept, so the service must outlive this object.
EventManager::EventManager(platform::AnalyticsService& service)
    : m_service(service)
{
}

void EventManager::logEvent(const QString& name, const QVariantMap& parameters)
{
    m_service.logEvent(name, parameters);
}

void EventManager::setUserProperty(const QString& value, const QString& name)
{
    m_service.setUserProperty(value, name);
}

} // namespace vellumin
