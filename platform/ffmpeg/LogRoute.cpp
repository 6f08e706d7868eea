/*
 * Installs one libav log callback for the process and passes each formatted line to the sink of
 * the route it belongs to. Routes add themselves to a shared list when built and leave it when
 * destroyed; one mutex guards that list and the context map. The thread binding is thread-local
 * and needs no lock.
 */
#include "platform/ffmpeg/LogRoute.h"

extern "C" {
#include <libavutil/log.h>
}

#include <algorithm>
#include <cstdarg>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace platform {

struct LogRouterAccess {
    static void deliver(LogRoute* route, int level, const std::string& text) { route->m_sink(level, text); }
};

namespace {

// The level the ffmpeg program prints by default; more verbose calls are dropped.
constexpr int kLogLevel = AV_LOG_INFO;

std::mutex& registryMutex()
{
    static std::mutex mutex;
    return mutex;
}
std::vector<LogRoute*>& routes()
{
    static std::vector<LogRoute*> list;
    return list;
}
std::unordered_map<const void*, LogRoute*>& contexts()
{
    static std::unordered_map<const void*, LogRoute*> map;
    return map;
}

thread_local LogRoute* tCurrentRoute = nullptr;
thread_local int tPrintPrefix = 1;

void logCallback(void* avcl, int level, const char* fmt, va_list vl)
{
    if (level > kLogLevel)
        return;
    char line[1024];
    // Text beyond 1023 bytes is cut off. tPrintPrefix carries over between calls, so a message
    // logged in pieces gets its prefix only at the start of a line.
    av_log_format_line2(avcl, level, fmt, vl, line, sizeof line, &tPrintPrefix);
    if (line[0] == '\0')
        return;

    const std::lock_guard lock(registryMutex());
    LogRoute* route = nullptr;
    auto& list = routes();
    // The bound pointer counts only while its route is listed. Next comes a registered context,
    // then the sole route if just one exists; with two routes alive, an unregistered context on an
    // unbound thread matches neither and its line is dropped.
    if (tCurrentRoute && std::find(list.begin(), list.end(), tCurrentRoute) != list.end()) {
        route = tCurrentRoute;
    } else if (const auto found = contexts().find(avcl); found != contexts().end()) {
        route = found->second;
    } else if (list.size() == 1) {
        route = list.front();
    }
    // The sink runs under the registry mutex, so it must not log through libav or create or
    // destroy a route, which would deadlock.
    if (route)
        LogRouterAccess::deliver(route, level, line);
}

void installCallback()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_callback(logCallback); });
}

} // namespace

LogRoute::LogRoute(Sink sink)
    : m_sink(std::move(sink))
{
    installCallback();
    const std::lock_guard lock(registryMutex());
    routes().push_back(this);
}

LogRoute::~LogRoute()
{
    // Taking the mutex waits for a delivery in progress, so the sink is not called once the
    // destructor is done.
    const std::lock_guard lock(registryMutex());
    auto& list = routes();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    std::erase_if(contexts(), [this](const auto& entry) { return entry.second == this; });
}

void LogRoute::registerContext(const void* context)
{
    const std::lock_guard lock(registryMutex());
    contexts()[context] = this;
}

void LogRoute::bindCurrentThread()
{
    tCurrentRoute = this;
    tPrintPrefix = 1;
}

void LogRoute::unbindCurrentThread()
{
    tCurrentRoute = nullptr;
}

} // namespace platform
