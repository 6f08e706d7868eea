/*
 * Forms the address of a support page and decides how it opens. openSupportPage asks address() for
 * the URL, then either gives it to the system browser or wraps it in a WebRequest for the
 * completion. For the help and contact pages the request carries a body from formBody, which joins
 * the version and device details with a summary of recent conversions.
 */
#include "app/screens/settings/SupportHelper.h"

#include "app/core/AppSetting.h"
#include "app/storage/ConvertHistoryManager.h"
#include "platform/DeploymentSettings.h"
#include "platform/DeviceModel.h"
#include "platform/ui/UrlOpener.h"

#include <algorithm>

namespace vellumin {

using platform::DeploymentSettings;

namespace {

constexpr int kUsageLines = 5;

bool opensInBrowser(SupportPage::Kind kind)
{
    return kind == SupportPage::Kind::privacy || kind == SupportPage::Kind::terms ||
           kind == SupportPage::Kind::fileExtension;
}

bool isForm(SupportPage::Kind kind)
{
    return kind == SupportPage::Kind::help || kind == SupportPage::Kind::contact;
}

} // namespace

QString SupportHelper::productPath()
{
    // The present name gives "vellumin"; the replacement matters only for a name with spaces.
    return QStringLiteral("Vellumin").toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
}

std::optional<QUrl> SupportHelper::address(const SupportPage& page)
{
    // The base is joined to the path as plain text, so the configured value has to end with its
    // own slash.
    const QString support = DeploymentSettings::value(DeploymentSettings::Key::SupportBaseUrl);
    QString text;
    switch (page.kind) {
    case SupportPage::Kind::privacy: text = support + productPath() + QStringLiteral("/privacy"); break;
    case SupportPage::Kind::terms: text = support + productPath() + QStringLiteral("/terms"); break;
    case SupportPage::Kind::help: text = support + productPath(); break;
    case SupportPage::Kind::contact: text = support + productPath() + QStringLiteral("/contact"); break;
    case SupportPage::Kind::convertFromWeb: text = support + QStringLiteral("article/convert-from-web"); break;
    case SupportPage::Kind::fromComputer: text = support + QStringLiteral("article/from-pc"); break;
    case SupportPage::Kind::anotherApp: text = support + QStringLiteral("article/another-app"); break;
    case SupportPage::Kind::fileExtension:
        text = DeploymentSettings::value(DeploymentSettings::Key::FileTypeReferenceUrl) + QStringLiteral("extension/") +
               page.extension;
        break;
    }
    // Strict parsing: text that a URL cannot hold as it is (a space, say) forms no URL.
    const QUrl url(text, QUrl::StrictMode);
    // Text such as "vellumin/terms" is a valid relative URL, so validity alone is not enough: the
    // scheme check turns away an address without its base.
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    return url;
}

void SupportHelper::openSupportPage(const SupportPage& page, const std::function<void(const WebRequest&)>& completion)
{
    const auto url = address(page);
    if (!url)
        return;
    // Browser pages end here whether or not the URL can be opened, so they never reach the
    // completion.
    if (opensInBrowser(page.kind)) {
        if (platform::ui::UrlOpener::canOpen(*url))
            platform::ui::UrlOpener::open(*url);
        return;
    }
    // Pages that are neither browser pages nor forms keep the defaults: no POST and an empty body.
    WebRequest request;
    request.url = *url;
    if (isForm(page.kind)) {
        request.isPost = true;
        request.contentType = QByteArrayLiteral("application/x-www-form-urlencoded");
        request.body = formBody();
    }
    if (completion)
        completion(request);
}

// Escaping & and = keeps a value from being read as a further pair. "a/b c&d" becomes
// "a/b%20c%26d": the slash stays and a space is %20, not a plus sign.
QByteArray SupportHelper::formEncode(const QString& text)
{
    // The query's characters less the delimiters: letters, digits, -._~ and / ?
    return QUrl::toPercentEncoding(text, QByteArrayLiteral("/?"));
}

QString SupportHelper::usageSummary(std::vector<ConvertHistory> history)
{
    // The list was passed by value, so sorting leaves the caller's copy alone. Entries with equal
    // dates keep the order they came in.
    std::stable_sort(history.begin(), history.end(),
                     [](const ConvertHistory& a, const ConvertHistory& b) { return a.date > b.date; });
    QStringList lines;
    for (size_t i = 0; i < history.size() && i < kUsageLines; ++i)
        lines << history[i].usageLine();
    return lines.join(QLatin1Char('\n'));
}

namespace {
// The five newest by date are among the newest rows; the rest of a long history is not read.
std::vector<ConvertHistory> newestHistory()
{
    // Turning the rows round matters only for equal dates, where the stable sort in usageSummary
    // keeps the incoming order: rows received as c, b, a come out as a, b, c.
    std::vector<ConvertHistory> rows = ConvertHistoryManager::newest(100);
    std::reverse(rows.begin(), rows.end());
    return rows;
}
} // namespace

QByteArray SupportHelper::formBody()
{
    const std::pair<QString, QString> pairs[] = {
        {QStringLiteral("dezizuz_app_version"), AppSetting().appVersion()},
        {QStringLiteral("dezizuz_os_version"), platform::DeviceModel::osVersion()},
        {QStringLiteral("dezizuz_device"), platform::DeviceModel::name()},
        {QStringLiteral("dezizuz_usage"), usageSummary(newestHistory())},
    };
    // Names and values are encoded before joining, so the only bare = and & are the separators.
    // The line breaks of the usage summary become %0A.
    QByteArrayList parts;
    for (const auto& [key, value] : pairs)
        parts << formEncode(key) + '=' + formEncode(value);
    return parts.join('&');
}

} // namespace vellumin
