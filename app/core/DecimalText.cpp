#include "app/core/DecimalText.h"

#include <QRegularExpression>

namespace vellumin {

std::optional<double> decimalValue(const QString& text)
{
    // Anchored at both ends: "$" alone would also accept a trailing newline.
    static const QRegularExpression number(
        QRegularExpression::anchoredPattern(QStringLiteral("[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)")));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    return text.toLatin1().toDouble();
}

} // namespace vellumin
