#pragma once

#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace server {

// Renews the leases of this process's running jobs on a thread of its own, so that a database that
// is slow to answer the main thread's statements, or the main thread busy with them, never costs a
// job its lease. Each answer is handed back to the main thread.
class LeaseKeeper {
public:
    using Ids = std::vector<QString>;
    // Renews the leases on ids; the ids still held, or nothing when the table could not be reached.
    using Renew = std::function<std::optional<Ids>(const Ids& ids)>;
    // On the main thread: the ids asked about, and those still held.
    using Renewed = std::function<void(const Ids& asked, const Ids& held)>;

    LeaseKeeper(std::chrono::milliseconds interval, Renew renew, Renewed renewed);
    // Waits for a renewal under way (a database wait is bounded by the store's time-outs).
    ~LeaseKeeper();
    LeaseKeeper(const LeaseKeeper&) = delete;
    LeaseKeeper& operator=(const LeaseKeeper&) = delete;

    // The jobs running here now; main thread.
    void setRunning(Ids ids);

private:
    void run();

    const std::chrono::milliseconds m_interval;
    const Renew m_renew;
    const std::shared_ptr<Renewed> m_renewed;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    Ids m_running;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace server
