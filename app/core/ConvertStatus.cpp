/*
 * Maps stored integer codes to conversion outcomes, and outcomes to fixed words.
 */
#include "app/core/ConvertStatus.h"

namespace vellumin {

std::optional<ConvertStatus> convertStatusFromCode(qint64 code)
{
    // The bounds mirror the enumerators, 0 to 3. A status added to the enum needs a higher upper
    // bound, or entries saved with it are refused on reading.
    if (code < 0 || code > 3)
        return std::nullopt;
    return static_cast<ConvertStatus>(code);
}

QString statusWord(ConvertStatus status)
{
    switch (status) {
    case ConvertStatus::success: return QStringLiteral("Success");
    case ConvertStatus::failed: return QStringLiteral("Error");
    case ConvertStatus::canceled: return QStringLiteral("Cancelled");
    case ConvertStatus::unconvertable: return QStringLiteral("Unconvertable");
    }
    return {};
}

} // namespace vellumin
