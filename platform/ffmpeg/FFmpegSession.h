#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace platform {

// The handle of one in-process FFmpeg run. Shared by the caller and the run's two threads (the worker
// and the callback thread), so it lives until the last of them lets go. What callers use is virtual:
// they reach it from outside the media module that holds the code.
class FFmpegSession : public std::enable_shared_from_this<FFmpegSession> {
public:
    static constexpr int kSuccess = 0;
    static constexpr int kCancelled = 255;

    explicit FFmpegSession(QStringList arguments);
    virtual ~FFmpegSession();
    FFmpegSession(const FFmpegSession&) = delete;
    FFmpegSession& operator=(const FFmpegSession&) = delete;

    const QStringList& arguments() const { return m_arguments; }
    // Empty while the run goes on.
    virtual std::optional<int> returnCode() const;
    static bool isSuccess(int returnCode) { return returnCode == kSuccess; }
    // Asks the run to stop; its completion follows with return code 255.
    virtual void cancel();
    virtual bool isCancelled() const { return m_cancelled.load(); }
    // Blocks until the completion callback has returned, or the timeout passes.
    virtual bool waitForCompletion(std::chrono::milliseconds timeout) const;

    // Sessions whose threads have not all let go yet; for leak checks.
    static int liveSessions();
    // Asks every session alive to stop, and waits at most timeout for their threads to end; true when
    // none runs any more.
    static bool stopAll(std::chrono::milliseconds timeout);

private:
    friend class FFmpegRunner;

    void post(std::function<void()> event);
    void runCallbackThread();
    // Counted from before the worker starts until the callback thread has let go of the run.
    static void threadStarted();
    static void threadEnded();
    // Sets the return code and queues the completion as the callback thread's last event.
    void finish(int returnCode, std::function<void()> completion);

    QStringList m_arguments;
    std::thread m_worker;
    std::atomic<bool> m_cancelled{false};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::deque<std::function<void()>> m_events;
    std::optional<int> m_returnCode;
    bool m_completed = false;
};

} // namespace platform
