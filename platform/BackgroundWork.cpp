/*
 * Runs each work on a private thread pool and posts its outcome to the main thread. Every start
 * makes a stop flag shared by the caller, the worker and the posted outcome; the pool keeps weak
 * references so that stopAll() can set the flags still in use.
 */
#include "platform/BackgroundWork.h"

#include "platform/MainThread.h"

#include <QThreadPool>

#include <algorithm>
#include <mutex>
#include <vector>

namespace platform {

namespace {

struct Pool {
    QThreadPool threads;
    std::mutex mutex;
    // Guarded by mutex. Weak, so an entry expires once no caller, worker or outcome holds its
    // flag; start() sweeps out the expired ones.
    std::vector<std::weak_ptr<std::atomic<bool>>> flags;

    Pool() { threads.setMaxThreadCount(std::max(1, QThread::idealThreadCount())); }
    ~Pool() { threads.waitForDone(); }
};

Pool& pool()
{
    static Pool shared;
    return shared;
}

} // namespace

BackgroundWork::StopFlag BackgroundWork::start(Work work)
{
    MainThread::beforeExit(QStringLiteral("background work"), [] { stopAll(std::chrono::seconds(30)); });
    auto stop = std::make_shared<std::atomic<bool>>(false);
    Pool& shared = pool();
    {
        const std::lock_guard lock(shared.mutex);
        std::erase_if(shared.flags, [](const auto& flag) { return flag.expired(); });
        // Registered before the work is queued, so stopAll() also reaches work that has not begun.
        shared.flags.push_back(stop);
    }
    shared.threads.start([stop, work = std::move(work)] {
        Outcome outcome = work(*stop);
        // Tested here to spare a useless post, and again on the main thread because a stop may
        // arrive while the outcome waits in the queue.
        if (outcome && !stop->load())
            MainThread::post([stop, outcome = std::move(outcome)] {
                if (!stop->load())
                    outcome();
            });
    });
    return stop;
}

bool BackgroundWork::stopAll(std::chrono::milliseconds timeout)
{
    Pool& shared = pool();
    {
        const std::lock_guard lock(shared.mutex);
        for (const auto& weak : shared.flags) {
            if (const auto flag = weak.lock())
                flag->store(true);
        }
    }
    // All flags are set and the mutex is released before the wait, so running works wind down side
    // by side within one timeout.
    return shared.threads.waitForDone(static_cast<int>(timeout.count()));
}

} // namespace platform
