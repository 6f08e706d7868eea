/*
 * Reads and writes settings through a user-defaults store, with a fallback for each value that is
 * absent. Remote values never reach callers directly: applyRemoteConfiguration writes the usable
 * ones into the store, and the getters read them from there, so they outlast the launch that
 * fetched them. The store may be null; getters then give their fallbacks and setters do nothing.
 */
#include "app/core/AppSetting.h"

#include "app/core/FileTypeCatalog.h"
#include "app/core/JsonList.h"
#include "platform/DeploymentSettings.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/remoteconfig/RemoteConfigClient.h"

namespace vellumin {

namespace {

// These are the keys of the persisted values: renaming one makes the getter miss what earlier
// launches stored. The remote keys are spelled separately in applyRemoteConfiguration.
const QString kApiBaseUrl = QStringLiteral("apiBaseUrl");
const QString kOutputTypes = QStringLiteral("outputTypes");
const QString kUnconvertableTypes = QStringLiteral("unconvertableTypes");
const QString kFilesizeLimitPremium = QStringLiteral("filesizeLimitPremium");
const QString kMinAppBuild = QStringLiteral("minAppBuild");

} // namespace

AppSetting::AppSetting()
    : AppSetting(platform::UserDefaults::standard(), BundleInfo::current())
{
}

AppSetting::AppSetting(std::shared_ptr<platform::UserDefaults> store, BundleInfo bundle)
    : m_store(std::move(store))
    , m_bundle(std::move(bundle))
{
}

QString AppSetting::apiBaseUrl() const
{
    const auto stored = m_store ? m_store->string(kApiBaseUrl) : std::nullopt;
    // An empty stored address counts as absent, so storing an empty string brings the deployment
    // setting back.
    if (stored && !stored->isEmpty())
        return *stored;
    return platform::DeploymentSettings::value(platform::DeploymentSettings::Key::ServerBaseUrl);
}

void AppSetting::setApiBaseUrl(const QString& url)
{
    if (m_store)
        m_store->set(kApiBaseUrl, url);
}

std::vector<FileType> AppSetting::outputTypes() const
{
    const auto stored = m_store ? m_store->data(kOutputTypes) : std::nullopt;
    if (!stored)
        return FileTypeCatalog::builtInOutputTypes();
    // The built-in catalog stands in only for an absent value; a stored empty list is respected
    // and stays empty.
    return decodeJsonList<FileType>(*stored).value_or(std::vector<FileType>{});
}

void AppSetting::setOutputTypes(const std::vector<FileType>& types)
{
    if (m_store)
        m_store->set(kOutputTypes, encodeJsonList(types));
}

std::vector<UnconvertableType> AppSetting::unconvertableTypes() const
{
    const auto stored = m_store ? m_store->data(kUnconvertableTypes) : std::nullopt;
    if (!stored)
        return {};
    // Unlike outputTypes there is no built-in list, so absent and undecodable both come out as
    // empty.
    return decodeJsonList<UnconvertableType>(*stored).value_or(std::vector<UnconvertableType>{});
}

void AppSetting::setUnconvertableTypes(const std::vector<UnconvertableType>& types)
{
    if (m_store)
        m_store->set(kUnconvertableTypes, encodeJsonList(types));
}

qint64 AppSetting::filesizeLimitPremium() const
{
    const auto stored = m_store ? m_store->integer(kFilesizeLimitPremium) : std::nullopt;
    return stored.value_or(kDefaultFilesizeLimitPremium);
}

void AppSetting::setFilesizeLimitPremium(qint64 megabytes)
{
    if (m_store)
        m_store->set(kFilesizeLimitPremium, megabytes);
}

std::optional<qint64> AppSetting::minAppBuild() const
{
    // No default here: nullopt tells the caller that no minimum has been set.
    return m_store ? m_store->integer(kMinAppBuild) : std::nullopt;
}

void AppSetting::setMinAppBuild(qint64 build)
{
    if (m_store)
        m_store->set(kMinAppBuild, build);
}

// Each value is handled on its own, so one that is missing or unusable leaves its earlier stored
// value in place and does not hold back the others.
void AppSetting::applyRemoteConfiguration(const platform::RemoteConfigClient& remote)
{
    if (const auto url = remote.string(QStringLiteral("api_base_url")); url && !url->isEmpty())
        setApiBaseUrl(*url);
    if (const auto list = remote.jsonList(QStringLiteral("output_types"))) {
        // Decoded before storing, because a list that cannot be decoded would replace a good one
        // and make outputTypes return nothing.
        if (const auto types = decodeJsonList<FileType>(QJsonValue(*list)))
            setOutputTypes(*types);
    }
    if (const auto list = remote.jsonList(QStringLiteral("unconvertable_types"))) {
        if (const auto pairs = decodeJsonList<UnconvertableType>(QJsonValue(*list)))
            setUnconvertableTypes(*pairs);
    }
    if (const auto limit = remote.integer(QStringLiteral("filesize_limit_premium")))
        setFilesizeLimitPremium(*limit);
    if (const auto build = remote.integer(QStringLiteral("min_app_build")))
        setMinAppBuild(*build);
}

QString AppSetting::appVersion() const
{
    return m_bundle.shortVersion.value_or(QStringLiteral("0"));
}

QString AppSetting::buildVersion() const
{
    return m_bundle.version.value_or(QStringLiteral("0"));
}

// Accepts one optional sign followed by digits only: "57" gives 57, "-57" gives -57, and "1.0"
// gives 0 because of the dot.
qint64 AppSetting::buildNumber() const
{
    const QString text = m_bundle.version.value_or(QString());
    const qsizetype digitsFrom = text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-')) ? 1 : 0;
    // Catches both the empty text and a lone sign, neither of which has a digit to read.
    if (text.size() == digitsFrom)
        return 0;
    // Checked by hand because toLongLong would also accept surrounding whitespace.
    for (qsizetype i = digitsFrom; i < text.size(); ++i) {
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
            return 0;
    }
    bool ok = false;
    const qint64 number = text.toLongLong(&ok, 10);
    // Digits alone can still overflow: "9223372036854775808" is one above the largest qint64, so
    // ok is false and the result is 0.
    return ok ? number : 0;
}

} // namespace vellumin
