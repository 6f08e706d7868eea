#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

// Small writes that must happen, in order, but not on the caller's thread: one worker takes them one
// after another. Nothing queued is dropped: the destructor runs what is left before it returns.
class SerialWork {
public:
    SerialWork();
    ~SerialWork();
    SerialWork(const SerialWork&) = delete;
    SerialWork& operator=(const SerialWork&) = delete;

    void post(std::function<void()> work);
    // Returns once everything posted before the call has run; readers call it to see their own writes.
    void flush();

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_queue;
    unsigned long long m_posted = 0;
    unsigned long long m_done = 0;
    std::atomic<bool> m_stopping = false;
    std::thread m_thread; // last: it starts once the members above exist
};

} // namespace platform
