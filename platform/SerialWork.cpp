#include "platform/SerialWork.h"

namespace platform {

SerialWork::SerialWork()
    : m_thread([this](const std::stop_token& stop) { run(stop); })
{
}

SerialWork::~SerialWork()
{
    flush();
    m_thread.request_stop();
    m_changed.notify_all();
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

void SerialWork::run(const std::stop_token& stop)
{
    std::unique_lock lock(m_mutex);
    while (true) {
        m_changed.wait(lock, stop, [&] { return !m_queue.empty(); });
        if (m_queue.empty())
            return; // stopped with nothing left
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
