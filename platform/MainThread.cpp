#include "platform/MainThread.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <mutex>
#include <utility>
#include <vector>

namespace platform {

namespace {

struct ExitState {
    std::mutex mutex;
    // The application whose end has begun; posts to it are dropped.
    const QCoreApplication* closed = nullptr;
    // The application the stops below belong to.
    const QCoreApplication* registered = nullptr;
    std::vector<std::pair<QString, std::function<void()>>> stops;
};

ExitState& exitState()
{
    static ExitState state;
    return state;
}

void runStops()
{
    ExitState& state = exitState();
    std::vector<std::pair<QString, std::function<void()>>> stops;
    {
        const std::lock_guard lock(state.mutex);
        state.closed = QCoreApplication::instance();
        state.registered = nullptr;
        stops.swap(state.stops);
    }
    // Once the object is gone, a later application (even at the same address) takes posts again.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        QObject::connect(app, &QObject::destroyed, [] {
            ExitState& gone = exitState();
            const std::lock_guard lock(gone.mutex);
            gone.closed = nullptr;
        });
    }
    // Newest first: work started later may depend on what was started before it.
    for (auto it = stops.rbegin(); it != stops.rend(); ++it)
        it->second();
}

} // namespace

void MainThread::post(std::function<void()> fn)
{
    ExitState& state = exitState();
    // Held while queueing, so that the application cannot begin to go between the look and the post.
    const std::lock_guard lock(state.mutex);
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || app == state.closed)
        return;
    QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

void MainThread::postAfter(std::chrono::milliseconds delay, std::function<void()> fn)
{
    // The timer is started on the main thread so that its expiry is delivered there, whichever
    // thread asked for it.
    post([delay, fn = std::move(fn)]() mutable {
        QTimer::singleShot(delay, Qt::PreciseTimer, QCoreApplication::instance(), std::move(fn));
    });
}

bool MainThread::isCurrent()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void MainThread::beforeExit(const QString& name, std::function<void()> stop)
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    ExitState& state = exitState();
    bool install = false;
    {
        const std::lock_guard lock(state.mutex);
        if (state.registered != app) {
            // A new application (tests make one after another): the old one's stops ran with it.
            state.registered = app;
            state.closed = nullptr;
            state.stops.clear();
            install = true;
        }
        for (auto& entry : state.stops) {
            if (entry.first == name) {
                entry.second = std::move(stop);
                return;
            }
        }
        state.stops.emplace_back(name, std::move(stop));
    }
    if (install)
        qAddPostRoutine(&runStops);
}

} // namespace platform
