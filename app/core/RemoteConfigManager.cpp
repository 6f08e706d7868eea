/*
 * Chains two asynchronous client calls, fetch and then activate, and sets the fetched flag before
 * it notifies the delegate. The callbacks hold the manager weakly, so dropping it ends the chain.
 */
#include "app/core/RemoteConfigManager.h"

#include "platform/remoteconfig/RemoteConfigClient.h"

namespace vellumin {

RemoteConfigManager::RemoteConfigManager(platform::RemoteConfigClient& client)
    : m_remoteConfig(client)
{
}

std::shared_ptr<RemoteConfigManager> RemoteConfigManager::create(platform::RemoteConfigClient& client)
{
    // The constructor is private, which rules out make_shared. A shared_ptr must own the object
    // before startFetch runs, or weak_from_this would give an empty pointer.
    auto manager = std::shared_ptr<RemoteConfigManager>(new RemoteConfigManager(client));
    client.setMinimumFetchInterval(0);
    manager->startFetch();
    return manager;
}

void RemoteConfigManager::startFetch()
{
    std::weak_ptr<RemoteConfigManager> weak = weak_from_this();
    m_remoteConfig.fetch([weak](bool) {
        const auto self = weak.lock();
        if (!self)
            return;
        // Errors are not reported: the previously active values stay in force.
        self->m_remoteConfig.activate([weak](bool) {
            const auto manager = weak.lock();
            if (!manager)
                return;
            manager->m_didFetchConfig = true;
            if (const auto receiver = manager->delegate.lock())
                receiver->remoteConfigDidFetch();
        });
    });
}

} // namespace vellumin
