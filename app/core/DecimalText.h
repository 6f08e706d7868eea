#pragma once

#include <QString>

#include <optional>

namespace vellumin {

// The value of a text that is wholly a decimal number with an optional sign and fraction, read in the
// C locale ("30.00", "-2", ".5"); nothing for anything else, blanks included.
std::optional<double> decimalValue(const QString& text);

} // namespace vellumin
