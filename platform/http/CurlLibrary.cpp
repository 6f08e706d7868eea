/*
 * Loads libcurl at run time and hands out one process-wide table of its functions. The first call
 * to shared() or error() runs the load, and both read the same stored result, so they always
 * agree. That result is either a full table with an empty error or no table with a reason.
 */
#include "platform/http/CurlLibrary.h"

#include <QLibrary>

#include <memory>

namespace platform {

namespace {

struct Loaded {
    std::unique_ptr<CurlLibrary> library;
    QString error;
};

template <typename Function>
bool resolve(QLibrary& library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

Loaded load()
{
    // Never unloaded: its threads and handlers live as long as the process.
    static QLibrary library(QStringLiteral("curl"), 4);
    // A failed load is stored like a good one, so later calls repeat its error and do not try
    // again.
    if (!library.load())
        return {nullptr, library.errorString()};
    auto curl = std::make_unique<CurlLibrary>();
    decltype(&curl_global_init) globalInit = nullptr;
    if (!resolve(library, "curl_global_init", globalInit) || !resolve(library, "curl_easy_init", curl->easyInit) ||
        !resolve(library, "curl_easy_setopt", curl->easySetopt) ||
        !resolve(library, "curl_easy_perform", curl->easyPerform) ||
        !resolve(library, "curl_easy_getinfo", curl->easyGetinfo) ||
        !resolve(library, "curl_easy_cleanup", curl->easyCleanup) ||
        !resolve(library, "curl_easy_strerror", curl->easyStrerror))
        return {nullptr, library.errorString()};
    // libcurl's global setup has to come before the first easy handle; as the table is returned
    // only after it, no caller can get ahead of it.
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return {nullptr, QStringLiteral("libcurl could not be initialised")};
    return {std::move(curl), QString()};
}

const Loaded& loaded()
{
    // A function-local static is initialised once even when several threads arrive together; the
    // latecomers wait for the first to finish.
    static const Loaded once = load();
    return once;
}

} // namespace

const CurlLibrary* CurlLibrary::shared()
{
    return loaded().library.get();
}

QString CurlLibrary::error()
{
    return loaded().error;
}

} // namespace platform
