/*
 * Supplies the two ends of a support form test: history entries to send and a decoder for the body
 * that arrives.
 */
#pragma once

#include "app/core/ConvertHistory.h"

#include <QByteArray>
#include <QUrl>

#include <map>
#include <optional>

// A history entry for the usage lines of the support forms.
inline vellumin::ConvertHistory historyEntry(double date, const QString& input, std::optional<QString> output,
                                             vellumin::ConvertStatus status, std::optional<QString> error = {})
{
    vellumin::ConvertHistory history;
    history.date = date;
    history.file.inputType = vellumin::FileType{input, input.toUpper()};
    // The path is only assembled, as in /in/file.wav; no file is created.
    history.file.inputUrl = QUrl::fromLocalFile(QStringLiteral("/in/file.") + input);
    if (output)
        history.file.outputType = vellumin::FileType{*output, output->toUpper()};
    history.status = status;
    history.error = std::move(error);
    return history;
}

// A form body, field by field, decoded.
inline std::map<QString, QString> decodeForm(const QByteArray& body)
{
    std::map<QString, QString> fields;
    // Split before decoding, so an escaped %26 inside a value does not start a new field. A plus
    // sign stays a plus, and a repeated name keeps its last value.
    for (const QByteArray& pair : body.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        fields[QUrl::fromPercentEncoding(pair.left(eq))] = QUrl::fromPercentEncoding(pair.mid(eq + 1));
    }
    return fields;
}
