#include "platform/ffmpeg/FFmpegSession.h"

namespace platform {

namespace {
std::atomic<int> gLiveSessions{0};
}

FFmpegSession::FFmpegSession(QStringList arguments)
    : m_arguments(std::move(arguments))
{
    ++gLiveSessions;
}

FFmpegSession::~FFmpegSession()
{
    --gLiveSessions;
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
        event();
        const std::lock_guard lock(m_mutex);
        if (m_completed)
            break;
    }
}

} // namespace platform
