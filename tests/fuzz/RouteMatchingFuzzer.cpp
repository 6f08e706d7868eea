// The server's routing, fed a method and a request target as the HTTP layer hands them on (the path
// percent-decoded). A route takes a whole path of its own shape, and whatever it captures goes into a
// file's path or a table lookup: letters and digits only, never a way out of a folder.
#include "tests/fuzz/FuzzSupport.h"

#include "server/ApiRoutes.h"
#include "server/HttpRequest.h"

#include <algorithm>
#include <string>

namespace {

using Route = server::ApiRoutes::Route;

bool onlyOf(const QString& part, int most, bool hexOnly)
{
    return !part.isEmpty() && part.size() <= most && std::all_of(part.begin(), part.end(), [hexOnly](QChar c) {
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (hexOnly)
            return digit || (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
        return digit || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    });
}

// The path a route's parts make, written apart from its pattern; and the methods it answers.
QString pathOf(Route route, const QStringList& parts)
{
    const QString api = QLatin1String(server::ApiRoutes::kApi);
    switch (route) {
    case Route::startConversion: return api + QStringLiteral("conversions/");
    case Route::status: return api + QStringLiteral("conversions/") + parts.value(1) + QLatin1Char('/');
    case Route::cancel: return api + QStringLiteral("conversions/") + parts.value(1);
    case Route::confirm: return api + QStringLiteral("confirm/") + parts.value(1);
    case Route::download:
        return api + QStringLiteral("files/") + parts.value(1) + QLatin1Char('/') + parts.value(2) + QStringLiteral("/result.") +
               parts.value(3);
    case Route::health: return QStringLiteral("/healthz");
    case Route::metrics: return QStringLiteral("/metrics");
    case Route::ready: return QStringLiteral("/readyz");
    }
    return {};
}

int captures(Route route)
{
    switch (route) {
    case Route::status:
    case Route::cancel:
    case Route::confirm: return 1;
    case Route::download: return 3;
    default: return 0;
    }
}

bool answers(Route route, const std::string& method)
{
    switch (route) {
    case Route::startConversion: return method == "POST";
    case Route::cancel: return method == "DELETE";
    default: return method == "GET" || method == "HEAD";
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // "METHOD target", as on a request line.
    const std::string line(reinterpret_cast<const char*>(data), size);
    const auto space = line.find(' ');
    if (space == std::string::npos)
        return 0;
    const std::string method = line.substr(0, space);
    const std::string target = line.substr(space + 1);
    const std::string path = server::HttpRequest::decodedPath(target);
    const auto match = server::ApiRoutes::match(method, path);
    if (!match)
        return 0;
    const QString detail = QString::fromStdString(method + " " + target);
    fuzz::check(answers(match->route, method), "a route answers another method", detail);
    fuzz::check(match->parts.size() == captures(match->route) + 1, "a route hands on other parts than its own", detail);
    fuzz::check(match->parts.value(0) == QString::fromStdString(path), "a route took part of a path", detail);
    fuzz::check(pathOf(match->route, match->parts) == QString::fromStdString(path), "a path of another shape matched",
                detail);
    for (qsizetype i = 1; i < match->parts.size(); ++i) {
        const QString& part = match->parts[i];
        const bool token = match->route == Route::download && i == 2;
        const bool extension = match->route == Route::download && i == 3;
        fuzz::check(onlyOf(part, token ? 128 : extension ? 16 : 64, token), "a captured part beyond letters and digits",
                    detail + QStringLiteral(" -> ") + part);
    }
    return 0;
}
