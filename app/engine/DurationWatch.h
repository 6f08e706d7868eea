#pragma once

#include <QString>

#include <atomic>
#include <cstdint>

namespace vellumin {

// Finds the input's duration in FFmpeg's log: the entry after one containing "Duration" holds the
// value ("00:03:25.47"). Fed on the runner's callback thread; the duration is read elsewhere once
// it is known and no longer changes.
class DurationWatch {
public:
    // Returns false once the duration is known: the entry was not looked at.
    bool feed(const QString& message);
    int64_t durationMs() const { return m_durationMs.load(); }
    bool isKnown() const { return durationMs() >= 1; }

    // "01:02:03.50" gives 3,723,500; pieces that are not wholly a number count 0.
    static int64_t parseMilliseconds(const QString& text);

private:
    std::atomic<int64_t> m_durationMs{0};
    bool m_labelSeen = false;
};

} // namespace vellumin
