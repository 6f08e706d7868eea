#pragma once

namespace vellumin {

enum class HistorySortOption { name, date, size };

} // namespace vellumin
