#pragma once

#include <QString>

namespace vellumin {

class ServiceContainer;

// The start-up registrations of the service container.
class AppConfiguration {
public:
    explicit AppConfiguration(ServiceContainer& services)
        : container(services)
    {
    }

    // EventManagerProtocol, then RemoteConfigManagerProtocol (whose creation starts the fetch).
    void registerServices();
    // The analytics user property "user_country": the locale's region, "US" when it has none.
    void setUserCountry();
    // The region a locale name states ("fr_CA", "pt_PT.UTF-8"), or "US" when it states none ("pt",
    // "C"): no region is guessed from the language.
    static QString regionOf(const QString& localeName);

    ServiceContainer& container;
};

} // namespace vellumin
