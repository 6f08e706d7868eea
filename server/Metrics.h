#pragma once

#include "server/JobStore.h"

#include <QByteArray>

#include <array>
#include <chrono>
#include <map>
#include <mutex>

namespace server {

// Counters since the start of this process, and the Prometheus text that shows them with the job
// table's counts by state. Safe from any thread.
class Metrics {
public:
    void jobEnded(JobStore::State state, double seconds, qint64 bytesIn, qint64 bytesOut);
    void jobRefused();
    QByteArray render(JobStore& store, int running) const;

private:
    static constexpr std::chrono::seconds kCountsLifetime{5};
    static constexpr std::array<double, 7> kBuckets = {1, 5, 15, 60, 300, 900, 3600};

    mutable std::mutex m_mutex;
    // The table's counts, read at most once a few seconds however often the page is scraped.
    mutable std::map<JobStore::State, qint64> m_counts;
    mutable std::chrono::steady_clock::time_point m_countedAt;
    std::array<qint64, kBuckets.size()> m_bucketCounts{};
    double m_durationSum = 0;
    qint64 m_durationCount = 0;
    qint64 m_completed = 0;
    qint64 m_failed = 0;
    qint64 m_refused = 0;
    qint64 m_bytesIn = 0;
    qint64 m_bytesOut = 0;
};

} // namespace server
