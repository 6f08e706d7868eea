/*
 * Turns the JSON body of a server reply into a checked model, all or nothing. The required values
 * are read and type-checked first, then the state text is mapped to its enum, then the optional
 * texts are filled in. A failure at any step gives nothing, so a caller never sees a half-filled
 * reply.
 */
#include "app/engine/ConvertingResponseModel.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace vellumin {

namespace {

std::optional<ConvertingResponseState> stateFrom(const QString& text)
{
    if (text == QStringLiteral("importing")) return ConvertingResponseState::importing;
    if (text == QStringLiteral("converting")) return ConvertingResponseState::converting;
    if (text == QStringLiteral("exporting")) return ConvertingResponseState::exporting;
    if (text == QStringLiteral("failed")) return ConvertingResponseState::failed;
    if (text == QStringLiteral("complete")) return ConvertingResponseState::complete;
    return std::nullopt;
}

// An optional text: missing or null is absent, any other type fails the whole reply.
bool optionalText(const QJsonObject& object, const char* key, std::optional<QString>& out)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}

} // namespace

std::optional<ConvertingResponseModel> ConvertingResponseModel::fromJson(const QByteArray& body)
{
    // Malformed JSON and an empty body give a null document, which is no object, so the check
    // below refuses them along with a top-level array.
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue id = object.value(QStringLiteral("conversion_id"));
    const QJsonValue state = object.value(QStringLiteral("state"));
    const QJsonValue known = object.value(QStringLiteral("known_progress"));
    // A missing key yields an undefined value and fails here as a wrong type does; known_progress
    // sent as 1 or "true" is refused too.
    if (!id.isString() || !state.isString() || !known.isBool())
        return std::nullopt;
    const auto parsedState = stateFrom(state.toString());
    if (!parsedState)
        return std::nullopt;
    ConvertingResponseModel model;
    model.conversion_id = id.toString();
    model.state = *parsedState;
    model.known_progress = known.toBool();
    // progress has to arrive as text: "42" is kept, while a bare 42 makes the whole reply nothing.
    if (!optionalText(object, "progress", model.progress) || !optionalText(object, "error_message", model.error_message) ||
        !optionalText(object, "localized_error_message", model.localized_error_message) ||
        !optionalText(object, "download_url", model.download_url) ||
        !optionalText(object, "output_filetype", model.output_filetype))
        return std::nullopt;
    return model;
}

} // namespace vellumin
