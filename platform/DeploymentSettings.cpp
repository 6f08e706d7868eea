/*
 * Looks up each setting in layers: the environment variable, then the user's INI file, then the
 * INI file built in as a resource. info() ties a key to its name in both forms, and
 * configuredValue() covers the first two layers, so a caller can tell a deliberate setting from a
 * shipped default. The environment and files are consulted on every call. serverCredentials() puts
 * the pair from a local credential file between the configured and the built-in one.
 */
#include "platform/DeploymentSettings.h"

#include "platform/CredentialPair.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace platform {

namespace {

struct KeyInfo {
    const char* iniKey;
    const char* environment;
};

// A new Key needs a case here: a key without one reaches Q_UNREACHABLE, which is undefined
// behaviour in a release build.
KeyInfo info(DeploymentSettings::Key key)
{
    using K = DeploymentSettings::Key;
    switch (key) {
    case K::ServerBaseUrl: return {"server/baseUrl", "VELLUMIN_SERVER_URL"};
    case K::ServerCredentials: return {"server/credentials", "VELLUMIN_SERVER_CREDENTIALS"};
    case K::ServerCredentialsFile: return {"server/credentialsFile", "VELLUMIN_SERVER_CREDENTIALS_FILE"};
    case K::ServerCaCertificates: return {"server/caCertificates", "VELLUMIN_SERVER_CA"};
    case K::SupportBaseUrl: return {"support/baseUrl", "VELLUMIN_SUPPORT_URL"};
    case K::FileTypeReferenceUrl: return {"support/fileTypeReferenceUrl", "VELLUMIN_FILETYPE_URL"};
    case K::StorePageUrl: return {"store/pageUrl", "VELLUMIN_STORE_URL"};
    case K::GroupIdentifier: return {"group/identifier", "VELLUMIN_GROUP_ID"};
    case K::StorageBackend: return {"storage/backend", "VELLUMIN_STORAGE"};
    case K::S3Endpoint: return {"storage/s3Endpoint", "VELLUMIN_S3_ENDPOINT"};
    case K::S3Region: return {"storage/s3Region", "VELLUMIN_S3_REGION"};
    case K::S3Bucket: return {"storage/s3Bucket", "VELLUMIN_S3_BUCKET"};
    case K::S3AccessKey: return {"storage/s3AccessKey", "VELLUMIN_S3_ACCESS_KEY"};
    case K::S3SecretKey: return {"storage/s3SecretKey", "VELLUMIN_S3_SECRET_KEY"};
    case K::RemoteConfigUrl: return {"remoteConfig/url", "VELLUMIN_REMOTE_CONFIG_URL"};
    case K::AnalyticsCollectorUrl: return {"analytics/collectorUrl", "VELLUMIN_ANALYTICS_URL"};
    case K::NetworkTimeoutSeconds: return {"server/timeoutSeconds", "VELLUMIN_NETWORK_TIMEOUT"};
    case K::MenuResults: return {"menus/results", "VELLUMIN_MENU_RESULTS"};
    case K::VerifyResults: return {"conversion/verifyResults", "VELLUMIN_VERIFY_RESULTS"};
    }
    Q_UNREACHABLE();
}

// A path may start with "{dataHome}", the user's data folder, so that one shipped value fits every user.
QString expanded(QString value)
{
    static const QString kDataHome = QStringLiteral("{dataHome}");
    // Only a leading marker is replaced: "{dataHome}/a.pem" becomes the data folder followed by
    // "/a.pem", while a marker further on stays as text.
    if (value.startsWith(kDataHome))
        value.replace(0, kDataHome.size(), QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    return value;
}

} // namespace

QString DeploymentSettings::userFile()
{
    const QString fromEnv = qEnvironmentVariable("VELLUMIN_CONFIG");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/vellumin.conf");
}

QString DeploymentSettings::value(Key key)
{
    return configuredValue(key).value_or(builtInValue(key));
}

std::optional<QString> DeploymentSettings::configuredValue(Key key)
{
    const KeyInfo k = info(key);
    // Tests whether the variable is set, not whether it has text: a variable set to nothing still
    // overrides the file and the built-in value. Its text is returned as it is, without the
    // "{dataHome}" expansion that file values get.
    if (qEnvironmentVariableIsSet(k.environment))
        return qEnvironmentVariable(k.environment);
    const QString iniKey = QString::fromLatin1(k.iniKey);
    const QString file = userFile();
    if (QFileInfo::exists(file)) {
        const QSettings user(file, QSettings::IniFormat);
        // A key present with an empty value also counts as configured and hides the built-in one.
        if (user.contains(iniKey))
            return expanded(user.value(iniKey).toString());
    }
    return std::nullopt;
}

QString DeploymentSettings::serverCredentials()
{
    // A configured pair is returned unchecked; weakness() is applied only to the pair from the
    // credential file.
    if (const auto configured = configuredValue(Key::ServerCredentials))
        return *configured;
    // A server that no one configured made a pair of its own; the app reads it where it lies.
    const QString file = value(Key::ServerCredentialsFile);
    QString error;
    if (!file.isEmpty() && QFileInfo::exists(file)) {
        // An unreadable or refused file is no failure here: the reason in error is dropped and the
        // built-in pair is used.
        if (const auto pair = CredentialPair::readFile(file, &error))
            return *pair;
    }
    return builtInValue(Key::ServerCredentials);
}

QString DeploymentSettings::builtInValue(Key key)
{
    const QSettings builtIn(QStringLiteral(":/deployment/vellumin.conf"), QSettings::IniFormat);
    return expanded(builtIn.value(QString::fromLatin1(info(key).iniKey)).toString());
}

int DeploymentSettings::networkTimeoutSeconds()
{
    bool ok = false;
    const int seconds = value(Key::NetworkTimeoutSeconds).toInt(&ok);
    // Text that is no whole number, such as "abc" or "2.5", clears ok; "0" and "-5" parse but are
    // not positive. All of them give 60.
    return ok && seconds > 0 ? seconds : 60;
}

} // namespace platform
