/*
 * Counts ended and refused jobs in memory and writes them out as Prometheus text, together with
 * the job table's counts by state. One mutex guards the counters and the cached table counts, so a
 * rendered page shows counters that belong together.
 */
#include "server/Metrics.h"

namespace server {

void Metrics::jobEnded(JobStore::State state, double seconds, qint64 bytesIn, qint64 bytesOut)
{
    std::lock_guard lock(m_mutex);
    // Durations are recorded for completed jobs alone; any other state passed in adds to the
    // failed counter.
    if (state == JobStore::State::complete) {
        ++m_completed;
        m_durationSum += seconds;
        ++m_durationCount;
        // The buckets are cumulative, as Prometheus expects: a job of 20 seconds raises those for
        // 60, 300, 900 and 3600 and leaves 1, 5 and 15 alone.
        for (size_t i = 0; i < kBuckets.size(); ++i) {
            if (seconds <= kBuckets[i])
                ++m_bucketCounts[i];
        }
    } else {
        ++m_failed;
    }
    m_bytesIn += bytesIn;
    m_bytesOut += bytesOut;
}

void Metrics::jobRefused()
{
    std::lock_guard lock(m_mutex);
    ++m_refused;
}

QByteArray Metrics::render(JobStore& store, int running) const
{
    std::lock_guard lock(m_mutex);
    const auto now = std::chrono::steady_clock::now();
    // Counts read less than kCountsLifetime ago are used again. The query runs with the mutex
    // held, so jobEnded() and jobRefused() wait until the store has answered.
    if (m_counts.empty() || now - m_countedAt >= kCountsLifetime) {
        m_counts = store.countsByState();
        m_countedAt = now;
    }
    QByteArray text;
    text += "# HELP vellumin_jobs Jobs in the job table by state.\n# TYPE vellumin_jobs gauge\n";
    for (const auto& [state, count] : m_counts)
        text += "vellumin_jobs{state=\"" + JobStore::stateName(state).toLatin1() + "\"} " + QByteArray::number(count) + '\n';
    text += "# HELP vellumin_jobs_running Conversions running in this process.\n# TYPE vellumin_jobs_running gauge\n";
    text += "vellumin_jobs_running " + QByteArray::number(running) + '\n';
    text += "# HELP vellumin_jobs_completed_total Jobs completed by this process.\n# TYPE vellumin_jobs_completed_total counter\n";
    text += "vellumin_jobs_completed_total " + QByteArray::number(m_completed) + '\n';
    text += "# HELP vellumin_jobs_failed_total Jobs failed by this process.\n# TYPE vellumin_jobs_failed_total counter\n";
    text += "vellumin_jobs_failed_total " + QByteArray::number(m_failed) + '\n';
    text += "# HELP vellumin_jobs_refused_total Jobs refused because the queue was full.\n# TYPE vellumin_jobs_refused_total counter\n";
    text += "vellumin_jobs_refused_total " + QByteArray::number(m_refused) + '\n';
    text += "# HELP vellumin_job_duration_seconds Time from claim to result of completed jobs.\n"
            "# TYPE vellumin_job_duration_seconds histogram\n";
    // jobEnded() has already made these counts cumulative, so they are written without adding them
    // up.
    for (size_t i = 0; i < kBuckets.size(); ++i)
        text += "vellumin_job_duration_seconds_bucket{le=\"" + QByteArray::number(kBuckets[i]) + "\"} " +
                QByteArray::number(m_bucketCounts[i]) + '\n';
    // Equals the number of completed jobs: one that took 4000 seconds is in none of the buckets
    // above and shows up here.
    text += "vellumin_job_duration_seconds_bucket{le=\"+Inf\"} " + QByteArray::number(m_durationCount) + '\n';
    text += "vellumin_job_duration_seconds_sum " + QByteArray::number(m_durationSum, 'f', 3) + '\n';
    text += "vellumin_job_duration_seconds_count " + QByteArray::number(m_durationCount) + '\n';
    text += "# HELP vellumin_input_bytes_total Bytes of input fetched.\n# TYPE vellumin_input_bytes_total counter\n";
    text += "vellumin_input_bytes_total " + QByteArray::number(m_bytesIn) + '\n';
    text += "# HELP vellumin_output_bytes_total Bytes of results made.\n# TYPE vellumin_output_bytes_total counter\n";
    text += "vellumin_output_bytes_total " + QByteArray::number(m_bytesOut) + '\n';
    return text;
}

} // namespace server
