/*
 * Turns a history entry into one line of text, and to and from JSON. Reading mirrors writing: the
 * nested file and the status code are decoded by their own functions, and one bad member rejects
 * the whole entry, so a caller gets a complete entry or nothing.
 */
#include "app/core/ConvertHistory.h"

#include <cmath>

namespace vellumin {

QString ConvertHistory::usageLine() const
{
    const QString output = file.outputType ? file.outputType->type : QStringLiteral("unknown");
    QString line = file.inputType.type.toUpper() + QStringLiteral(" to ") + output.toUpper() +
                   QStringLiteral(": ") + statusWord(status);
    // The message is added whatever the status, so the status alone does not tell whether one
    // follows.
    if (error)
        line += QLatin1Char('-') + *error;
    return line;
}

QJsonObject ConvertHistory::toJson() const
{
    QJsonObject json{
        {QStringLiteral("date"), date},
        {QStringLiteral("file"), file.toJson()},
        {QStringLiteral("status"), static_cast<int>(status)},
    };
    // The key is left out when there is no error; fromJson reads a missing key and a null alike.
    if (error)
        json.insert(QStringLiteral("error"), *error);
    return json;
}

std::optional<ConvertHistory> ConvertHistory::fromJson(const QJsonValue& json)
{
    // toObject gives an empty object for any other kind of value, so the lookups below are
    // harmless before isObject is checked.
    const QJsonObject object = json.toObject();
    const QJsonValue date = object.value(QStringLiteral("date"));
    const QJsonValue statusCode = object.value(QStringLiteral("status"));
    const auto file = File::fromJson(object.value(QStringLiteral("file")));
    if (!json.isObject() || !date.isDouble() || !statusCode.isDouble() || !file)
        return std::nullopt;
    const double code = statusCode.toDouble();
    // Only whole numbers that an integer can hold: a cast of 1e300 or NaN has no defined result.
    if (!std::isfinite(code) || code != std::floor(code) || std::fabs(code) > 1e15)
        return std::nullopt;
    // A whole number can still be no status: 7 passes the test above and is refused here.
    const auto status = convertStatusFromCode(static_cast<qint64>(code));
    if (!status)
        return std::nullopt;

    ConvertHistory entry{date.toDouble(), *file, *status, std::nullopt};
    const QJsonValue error = object.value(QStringLiteral("error"));
    if (!error.isUndefined() && !error.isNull()) {
        if (!error.isString())
            return std::nullopt;
        entry.error = error.toString();
    }
    return entry;
}

} // namespace vellumin
