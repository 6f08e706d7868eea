#pragma once

#include <QString>

#include <optional>

namespace vellumin {

// The outcome of one conversion, stored as its integer code.
enum class ConvertStatus { success = 0, failed = 1, canceled = 2, unconvertable = 3 };

std::optional<ConvertStatus> convertStatusFromCode(qint64 code);
// The word that support requests show: "Success", "Error", "Cancelled", "Unconvertable".
QString statusWord(ConvertStatus status);

} // namespace vellumin
