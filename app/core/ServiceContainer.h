#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace vellumin {

// The process's registry of long-lived services, keyed by the interface they are resolved under.
class ServiceContainer {
public:
    template <class Protocol>
    void registerService(std::function<std::shared_ptr<Protocol>()> factory)
    {
        registerFactory(typeid(Protocol), [factory = std::move(factory)] { return std::shared_ptr<void>(factory()); });
    }

    // Registers an existing instance: every resolution hands out this one.
    template <class Protocol>
    void registerInstance(std::shared_ptr<Protocol> instance)
    {
        registerService<Protocol>([instance] { return instance; });
    }

    // The service registered under Protocol, or nothing.
    template <class Protocol>
    std::shared_ptr<Protocol> resolve() const
    {
        return std::static_pointer_cast<Protocol>(resolveFactory(typeid(Protocol)));
    }

private:
    void registerFactory(std::type_index key, std::function<std::shared_ptr<void>()> factory);
    std::shared_ptr<void> resolveFactory(std::type_index key) const;

    std::unordered_map<std::type_index, std::function<std::shared_ptr<void>()>> m_factories;
};

} // namespace vellumin
