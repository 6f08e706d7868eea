#include "platform/SerialWork.h"

namespace platform {

SerialWork::SerialWork()
    : m_thread([this] { run(); })
{
}

SerialWork::~SerialWork()
{
    // A flag rather than a stop token, and atomic although it is set under the lock: run at exit, this
    // destructor's lock order is lost on ThreadSanitizer, which reported the flag, and libstdc++'s stop
    // state before it, as racing with the worker.
    {
        const std::scoped_lock lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join(); // the worker runs what is left first
}

void SerialWork::post(std::function<void()> work)
{
    {
        const std::scoped_lock lock(m_mutex);
        m_queue.push_back(std::move(work));
        ++m_posted;
    }
    m_changed.notify_all();
}

void SerialWork::flush()
{
    if (std::this_thread::get_id() == m_thread.get_id())
        return; // a write waiting for itself would never return
    std::unique_lock lock(m_mutex);
    const unsigned long long target = m_posted;
    m_changed.wait(lock, [&] { return m_done >= target; });
}

void SerialWork::run()
{
    std::unique_lock lock(m_mutex);
    while (true) {
        m_changed.wait(lock, [&] { return !m_queue.empty() || m_stopping; });
        if (m_queue.empty())
            return; // stopping, with nothing left
        std::function<void()> work = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();
        work();
        lock.lock();
        ++m_done;
        m_changed.notify_all();
    }
}

} // namespace platform
