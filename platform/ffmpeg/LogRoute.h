#pragma once

#include <functional>
#include <string>

namespace platform {

// libav has one process-wide log callback; this sends each av_log call to the run that made it.
// A call belongs to a run when it is made on that run's worker thread, or names a libav context that
// the run registered (codec worker threads log with their codec context).
class LogRoute {
public:
    using Sink = std::function<void(int level, const std::string& text)>;

    explicit LogRoute(Sink sink);
    ~LogRoute();
    LogRoute(const LogRoute&) = delete;
    LogRoute& operator=(const LogRoute&) = delete;

    void registerContext(const void* context);
    // Sends calls made on the current thread here until the returned binding is released.
    void bindCurrentThread();
    static void unbindCurrentThread();

private:
    friend struct LogRouterAccess;
    Sink m_sink;
};

} // namespace platform
