/*
 * Finds the route a request asks for by comparing its method and its whole path with a fixed table
 * of patterns. The table is built on the first call and shared by later ones; match() walks it and
 * returns the route with the captured parts, or nothing. The patterns also bound the length and
 * the characters of each part, so a captured part holds no slash or dot.
 */
#include "server/ApiRoutes.h"

#include <QRegularExpression>

#include <array>

namespace server {

namespace {

struct Entry {
    const char* method;
    ApiRoutes::Route route;
    QRegularExpression path;
};

// Anchoring makes the pattern cover the whole path, so "/healthz/x" is not taken for "/healthz".
Entry entry(const char* method, ApiRoutes::Route route, const QString& pattern)
{
    return {method, route, QRegularExpression(QRegularExpression::anchoredPattern(pattern))};
}

const std::array<Entry, 8>& table()
{
    using Route = ApiRoutes::Route;
    static const QString api = QLatin1String(ApiRoutes::kApi);
    static const std::array<Entry, 8> entries = {
        entry("POST", Route::startConversion, api + QStringLiteral("conversions/")),
        entry("GET", Route::status, api + QStringLiteral("conversions/([A-Za-z0-9]{1,64})/")),
        entry("DELETE", Route::cancel, api + QStringLiteral("conversions/([A-Za-z0-9]{1,64})")),
        entry("GET", Route::confirm, api + QStringLiteral("confirm/([A-Za-z0-9]{1,64})")),
        entry("GET", Route::download,
              api + QStringLiteral("files/([A-Za-z0-9]{1,64})/([0-9a-f]{1,128})/result\\.([A-Za-z0-9]{1,16})")),
        entry("GET", Route::health, QStringLiteral("/healthz")),
        entry("GET", Route::ready, QStringLiteral("/readyz")),
        entry("GET", Route::metrics, QStringLiteral("/metrics")),
    };
    return entries;
}

} // namespace

std::optional<ApiRoutes::Match> ApiRoutes::match(const std::string& method, const std::string& path)
{
    using Route = ApiRoutes::Route;
    const std::string asked = method == "HEAD" ? std::string("GET") : method;
    const QString decoded = QString::fromStdString(path);
    for (const Entry& entry : table()) {
        if (asked != entry.method)
            continue;
        // HEAD only looks: the confirmation deletes the result, so it answers to GET alone.
        if (method == "HEAD" && entry.route == Route::confirm)
            continue;
        // For GET "/api/v2/confirm/ab12", parts[1] is "ab12".
        if (const auto found = entry.path.match(decoded); found.hasMatch())
            return Match{entry.route, found.capturedTexts()};
    }
    return std::nullopt;
}

} // namespace server
