#pragma once

#include "app/core/ConvertHistory.h"

#include <vector>

namespace vellumin {

// The list of finished conversions, oldest first, one row per entry in the standard settings store.
// A list stored by an earlier version as one value is taken over once, whole and in its order; that
// value is left as it was, so an older version still reads the history up to the take-over.
class ConvertHistoryManager {
public:
    // Every entry, oldest first; an entry that does not decode is left out.
    static std::vector<ConvertHistory> loadHistory();
    // A page of the list, newest first: the entries of count rows after skipping offset rows (fewer
    // where a row does not decode).
    static std::vector<ConvertHistory> newest(qint64 count, qint64 offset = 0);
    static qint64 count();
    static void saveHistory(const std::vector<ConvertHistory>& history);
    // Adds one entry at the end: one row written, whatever the length of the list, on a thread of its
    // own; this process's readers see it at once, and it is written before the process ends.
    // Processes that append at once lose nothing.
    static void append(const ConvertHistory& entry);
};

} // namespace vellumin
