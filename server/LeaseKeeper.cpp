/*
 * A background thread wakes at each interval, renews the leases of the ids last given to
 * setRunning(), and posts the answer to the main thread. One mutex guards the ids and the stop
 * flag.
 */
#include "server/LeaseKeeper.h"

#include "platform/MainThread.h"

#include <memory>

namespace server {

LeaseKeeper::LeaseKeeper(std::chrono::milliseconds interval, Renew renew, Renewed renewed)
    : m_interval(interval)
    , m_renew(std::move(renew))
    , m_renewed(std::make_shared<Renewed>(std::move(renewed)))
    , m_thread([this] { run(); })
{
}

LeaseKeeper::~LeaseKeeper()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        // An answer still on its way to the main thread finds nobody to hand it to.
        *m_renewed = nullptr;
    }
    m_wake.notify_all();
    m_thread.join();
}

void LeaseKeeper::setRunning(Ids ids)
{
    const std::lock_guard lock(m_mutex);
    m_running = std::move(ids);
}

void LeaseKeeper::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_wake.wait_for(lock, m_interval, [this] { return m_stopping; })) {
        const Ids asked = m_running;
        if (asked.empty())
            continue;
        // Unlocked while the table is asked, so that setRunning() does not wait for a slow
        // database.
        lock.unlock();
        const auto held = m_renew(asked);
        lock.lock();
        if (!held || m_stopping)
            continue;
        // The copied shared pointer keeps the callback's holder alive after this object is gone;
        // the destructor has emptied it by then.
        platform::MainThread::post([renewed = m_renewed, asked, held = *held] {
            if (*renewed)
                (*renewed)(asked, held);
        });
    }
}

} // namespace server
