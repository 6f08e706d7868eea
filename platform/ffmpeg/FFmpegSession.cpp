/*
 * Holds the event queue between a run's worker and its callback thread, and a process-wide list of
 * live sessions. The worker adds events with post() and the last one with finish();
 * runCallbackThread() runs them until the completion has set m_completed. A session's mutex guards
 * its queue, return code and completed flag, while the registry's mutex guards the session list
 * and the thread count.
 */
#include "platform/ffmpeg/FFmpegSession.h"

#include <vector>

namespace platform {

namespace {

// Counts session objects, so a handle that a caller keeps after its run still counts.
std::atomic<int> gLiveSessions{0};

struct Registry {
    std::mutex mutex;
    std::condition_variable ended;
    std::vector<FFmpegSession*> sessions;
    // One per run, not per thread: the callback thread joins the worker before it reports the end.
    int runningThreads = 0;
};

Registry& registry()
{
    static Registry shared;
    return shared;
}

} // namespace

FFmpegSession::FFmpegSession(QStringList arguments)
    : m_arguments(std::move(arguments))
{
    ++gLiveSessions;
    Registry& all = registry();
    const std::lock_guard lock(all.mutex);
    all.sessions.push_back(this);
}

FFmpegSession::~FFmpegSession()
{
    --gLiveSessions;
    Registry& all = registry();
    const std::lock_guard lock(all.mutex);
    std::erase(all.sessions, this);
}

bool FFmpegSession::stopAll(std::chrono::milliseconds timeout)
{
    Registry& all = registry();
    std::unique_lock lock(all.mutex);
    // The raw pointers stay valid here because a session's destructor needs this same mutex to
    // remove itself.
    for (FFmpegSession* session : all.sessions)
        session->m_cancelled = true;
    // Waiting releases the mutex, which lets threadEnded() lower the count.
    return all.ended.wait_for(lock, timeout, [&all] { return all.runningThreads == 0; });
}

void FFmpegSession::threadStarted()
{
    Registry& all = registry();
    const std::lock_guard lock(all.mutex);
    ++all.runningThreads;
}

void FFmpegSession::threadEnded()
{
    Registry& all = registry();
    {
        const std::lock_guard lock(all.mutex);
        --all.runningThreads;
    }
    all.ended.notify_all();
}

int FFmpegSession::liveSessions()
{
    return gLiveSessions.load();
}

std::optional<int> FFmpegSession::returnCode() const
{
    const std::lock_guard lock(m_mutex);
    return m_returnCode;
}

void FFmpegSession::cancel()
{
    m_cancelled = true;
}

bool FFmpegSession::waitForCompletion(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [this] { return m_completed; });
}

void FFmpegSession::post(std::function<void()> event)
{
    {
        const std::lock_guard lock(m_mutex);
        m_events.push_back(std::move(event));
    }
    // The callback thread and callers of waitForCompletion() share this condition, so waking just
    // one could pick a waiter whose own condition is still false.
    m_changed.notify_all();
}

void FFmpegSession::finish(int returnCode, std::function<void()> completion)
{
    {
        const std::lock_guard lock(m_mutex);
        m_returnCode = returnCode;
        m_events.push_back(std::move(completion));
    }
    m_changed.notify_all();
}

void FFmpegSession::runCallbackThread()
{
    while (true) {
        std::function<void()> event;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return !m_events.empty(); });
            event = std::move(m_events.front());
            m_events.pop_front();
        }
        // Runs without the mutex, so a callback may call returnCode() or another method that locks
        // it.
        event();
        const std::lock_guard lock(m_mutex);
        if (m_completed)
            break;
    }
}

} // namespace platform
