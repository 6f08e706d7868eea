#pragma once

#include <QString>

#include <optional>

namespace platform {

// Values that belong to a deployment rather than to the code: built-in values shipped as a resource,
// overridden by the user's configuration file, each overridden in turn by an environment variable.
class DeploymentSettings {
public:
    enum class Key {
        ServerBaseUrl,
        ServerCredentials, // secret: never log or show it
        ServerCredentialsFile, // where a local vellumin-server keeps the pair it made for itself
        ServerCaCertificates, // PEM file of extra authorities trusted for the server and its downloads
        SupportBaseUrl,
        FileTypeReferenceUrl,
        StorePageUrl,
        GroupIdentifier,
        StorageBackend,
        S3Endpoint,
        S3Region,
        S3Bucket,
        S3AccessKey,
        S3SecretKey, // secret
        RemoteConfigUrl,
        AnalyticsCollectorUrl,
        NetworkTimeoutSeconds, // how long a server request or a download may go without progress
        MenuResults, // where the file managers' "Convert to" puts results: beside (the originals) or output
        VerifyResults, // "false" turns off the checks of converted files
    };

    static QString value(Key key);
    // The value set by the environment or the user's file; nothing when the built-in value stands.
    static std::optional<QString> configuredValue(Key key);
    // The pair the app signs in with: the configured one; else the one a local server made in its
    // credential file, when that file holds one; else the built-in one.
    static QString serverCredentials();
    // NetworkTimeoutSeconds as a number: 60 unless the deployment sets a positive whole number.
    static int networkTimeoutSeconds();
    // The value shipped with the program, ignoring the user's file and the environment.
    static QString builtInValue(Key key);
    // The configuration file in force: $VELLUMIN_CONFIG, else vellumin.conf in the user's config folder.
    static QString userFile();
};

} // namespace platform
