/*
 * Turns the body of a conversion request into the fields of a job. parse() first checks that the
 * required fields are present, then the form of both file types, and fills the result only when
 * all of that holds; the first failure sets the refusal text and returns nothing.
 */
#include "server/ConversionForm.h"

#include "server/JobTexts.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrlQuery>

namespace server {

std::optional<ConversionForm> ConversionForm::parse(const QByteArray& body, QString* refusal)
{
    // Form encoding may write a space as '+'; a real '+' arrives escaped.
    QString text = QString::fromUtf8(body);
    // This must come before any decoding, or an escaped plus would turn into a space as well:
    // "a+b%2Bc" reads as "a b+c".
    text.replace(QLatin1Char('+'), QLatin1Char(' '));
    const QUrlQuery form(text);
    auto value = [&form](const QString& field) { return form.queryItemValue(field, QUrl::FullyDecoded); };
    for (const QString& field : {QStringLiteral("input_filetype"), QStringLiteral("output_filetype"), QStringLiteral("url")}) {
        if (value(field).isEmpty()) {
            *refusal = QStringLiteral("missing field %1").arg(field);
            return std::nullopt;
        }
    }
    // Types are file extensions; anything else (a newline among them) would reach the log and the table.
    static const QRegularExpression kType(QStringLiteral("^[A-Za-z0-9]{1,16}$"));
    for (const QString& field : {QStringLiteral("input_filetype"), QStringLiteral("output_filetype")}) {
        if (!kType.match(value(field).trimmed()).hasMatch()) {
            *refusal = QStringLiteral("%1 is not a file type").arg(field);
            return std::nullopt;
        }
    }
    ConversionForm parsed;
    parsed.inputType = value(QStringLiteral("input_filetype")).trimmed();
    parsed.outputType = value(QStringLiteral("output_filetype")).trimmed();
    parsed.url = value(QStringLiteral("url"));
    // The size is optional: a missing or non-numeric value becomes 0 and is not refused.
    parsed.inputSize = form.queryItemValue(QStringLiteral("filesize")).toLongLong();
    parsed.language = JobTexts::language(value(QStringLiteral("language")));
    return parsed;
}

} // namespace server
