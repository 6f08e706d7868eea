#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace server {

// The body of a request for a conversion: the app's form (application/x-www-form-urlencoded), held to
// what a job may be made of.
struct ConversionForm {
    QString inputType;  // letters and digits, 1 to 16
    QString outputType; // letters and digits, 1 to 16
    QString url;        // not empty
    qint64 inputSize = 0;
    QString language;   // a shipped language or "en"

    // The form's fields, or nothing and the refusal text for the client.
    static std::optional<ConversionForm> parse(const QByteArray& body, QString* refusal);
};

} // namespace server
