#pragma once

#include <QString>
#include <QVariantMap>

namespace platform {
class AnalyticsService;
}

namespace vellumin {

// The application's one door to the analytics service.
class EventManagerProtocol {
public:
    virtual ~EventManagerProtocol() = default;
    virtual void logEvent(const QString& name, const QVariantMap& parameters) = 0;
    virtual void setUserProperty(const QString& value, const QString& name) = 0;
};

// Forwards events and the user property unchanged.
class EventManager : public EventManagerProtocol {
public:
    // The process's analytics service.
    EventManager();
    explicit EventManager(platform::AnalyticsService& service);

    void logEvent(const QString& name, const QVariantMap& parameters) override;
    void setUserProperty(const QString& value, const QString& name) override;

private:
    platform::AnalyticsService& m_service;
};

} // namespace vellumin
