#pragma once

#include "app/core/BundleInfo.h"
#include "app/core/FileType.h"
#include "app/core/UnconvertableType.h"

#include <memory>
#include <vector>

namespace platform {
class RemoteConfigClient;
class UserDefaults;
} // namespace platform

namespace vellumin {

// The application's settings in the standard user-defaults store, each with its fallback, and the
// read-only values of the bundle.
class AppSetting {
public:
    static constexpr qint64 kDefaultFilesizeLimitPremium = 20000;

    // The standard store and this build's bundle values.
    AppSetting();
    AppSetting(std::shared_ptr<platform::UserDefaults> store, BundleInfo bundle);

    // The stored address when it is not empty, else the deployment setting.
    QString apiBaseUrl() const;
    void setApiBaseUrl(const QString& url);
    // Absent: the built-in catalog. Stored but undecodable: the empty list.
    std::vector<FileType> outputTypes() const;
    void setOutputTypes(const std::vector<FileType>& types);
    std::vector<UnconvertableType> unconvertableTypes() const;
    void setUnconvertableTypes(const std::vector<UnconvertableType>& types);
    qint64 filesizeLimitPremium() const;
    void setFilesizeLimitPremium(qint64 megabytes);
    std::optional<qint64> minAppBuild() const;
    void setMinAppBuild(qint64 build);

    // Copies the remote values that are active now into the store, each only when usable.
    void applyRemoteConfiguration(const platform::RemoteConfigClient& remote);

    QString appVersion() const;
    QString buildVersion() const;
    // The build version as a signed decimal integer; 0 when it is not one.
    qint64 buildNumber() const;
    const BundleInfo& bundle() const { return m_bundle; }

private:
    std::shared_ptr<platform::UserDefaults> m_store;
    BundleInfo m_bundle;
};

} // namespace vellumin
