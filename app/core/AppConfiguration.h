#pragma once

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

    ServiceContainer& container;
};

} // namespace vellumin
