#pragma once

#include "app/core/ConvertHistory.h"

#include <vector>

namespace vellumin {

// The list of finished conversions, oldest first, as one value in the standard settings store.
class ConvertHistoryManager {
public:
    // Empty when nothing is stored or the stored list does not decode as a whole.
    static std::vector<ConvertHistory> loadHistory();
    static void saveHistory(const std::vector<ConvertHistory>& history);
    // Loads, appends one entry and saves, as one step of the store that other processes cannot split.
    static void append(const ConvertHistory& entry);
};

} // namespace vellumin
