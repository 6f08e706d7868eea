/*
 * Starts one FFmpeg run on two threads and joins them through the session. The worker runs the
 * Transcoder and turns its log lines, statistics and end into events queued on the session; the
 * callback thread takes them off in order and calls the caller's functions. start() returns the
 * handle without waiting for the run, and the threads' own references keep the session alive if
 * the caller drops it.
 */
#include "platform/ffmpeg/FFmpegRunner.h"

#include "platform/ffmpeg/LogRoute.h"
#include "platform/ffmpeg/Transcoder.h"

#include <limits>
#include <thread>

namespace platform {

std::shared_ptr<FFmpegSession> FFmpegRunner::start(const QStringList& arguments, CompletionCallback completion,
                                                   LogCallback log, StatisticsCallback statistics)
{
    auto session = std::make_shared<FFmpegSession>(arguments);
    FFmpegSession::threadStarted();

    // The worker's last act is to queue the completion; the callback thread joins the worker before
    // running it, so no libav work of the run outlives its completion.
    session->m_worker = std::thread([session, completion = std::move(completion), log = std::move(log),
                                     statistics = std::move(statistics)]() mutable {
        int code = 0;
        {
            // The inner scope destroys the route before finish() queues the completion, so no log
            // entry can be queued behind it.
            LogRoute route([&session, &log](int level, const std::string& text) {
                if (log)
                    session->post([log, entry = FFmpegLogEntry{level, QString::fromUtf8(text.c_str())}] { log(entry); });
            });
            route.bindCurrentThread();
            std::vector<std::string> args;
            for (const QString& argument : session->arguments())
                args.push_back(argument.toStdString());
            Transcoder::Hooks hooks;
            hooks.log = &route;
            hooks.cancelled = &session->m_cancelled;
            hooks.statistics = [&session, &statistics](int64_t timeMs) {
                if (!statistics)
                    return;
                // Caps long times instead of letting them wrap: 3000000000 ms is passed on as
                // 2147483647.
                const auto clamped =
                    static_cast<int32_t>(std::min<int64_t>(timeMs, std::numeric_limits<int32_t>::max()));
                session->post([statistics, clamped] { statistics(clamped); });
            };
            code = Transcoder(std::move(args), hooks).run();
            LogRoute::unbindCurrentThread();
        }
        // A cancel request wins over the transcoder's own result, even a successful one.
        const int returnCode = session->isCancelled() ? FFmpegSession::kCancelled : code;
        session->finish(returnCode, [session, completion = std::move(completion)] {
            session->m_worker.join();
            if (completion)
                completion(session);
            {
                const std::lock_guard lock(session->m_mutex);
                session->m_completed = true;
            }
            session->m_changed.notify_all();
        });
    });
    // Started after m_worker is assigned, because the completion event joins that member. The
    // thread drops its session reference before threadEnded(), so the run is counted until that
    // reference is gone.
    std::thread([session]() mutable {
        session->runCallbackThread();
        session.reset();
        FFmpegSession::threadEnded();
    }).detach();

    return session;
}

} // namespace platform
