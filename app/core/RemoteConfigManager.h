#pragma once

#include <memory>

namespace platform {
class RemoteConfigClient;
}

namespace vellumin {

class RemoteConfigManagerDelegate {
public:
    virtual ~RemoteConfigManagerDelegate() = default;
    virtual void remoteConfigDidFetch() = 0;
};

class RemoteConfigManagerProtocol {
public:
    virtual ~RemoteConfigManagerProtocol() = default;
    virtual platform::RemoteConfigClient& remoteConfig() = 0;
    virtual bool didFetchConfig() const = 0;
    std::weak_ptr<RemoteConfigManagerDelegate> delegate;
};

// Runs one fetch of the remote configuration per launch: fetch, then activate whatever the outcome,
// then tell the delegate once.
class RemoteConfigManager : public RemoteConfigManagerProtocol,
                            public std::enable_shared_from_this<RemoteConfigManager> {
public:
    // Sets the client's minimum fetch interval to 0 and starts the fetch.
    static std::shared_ptr<RemoteConfigManager> create(platform::RemoteConfigClient& client);

    platform::RemoteConfigClient& remoteConfig() override { return m_remoteConfig; }
    bool didFetchConfig() const override { return m_didFetchConfig; }

private:
    explicit RemoteConfigManager(platform::RemoteConfigClient& client);
    void startFetch();

    platform::RemoteConfigClient& m_remoteConfig;
    bool m_didFetchConfig = false;
};

} // namespace vellumin
