#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

namespace vellumin {

enum class ConvertingResponseState { importing, converting, exporting, failed, complete };

// The conversion server's reply to the start and status calls.
struct ConvertingResponseModel {
    QString conversion_id;
    ConvertingResponseState state = ConvertingResponseState::importing;
    bool known_progress = false;
    std::optional<QString> progress;
    std::optional<QString> error_message;
    std::optional<QString> localized_error_message;
    std::optional<QString> download_url;
    std::optional<QString> output_filetype;

    // Nothing when a required key is missing, a value has the wrong type or the state is unknown.
    static std::optional<ConvertingResponseModel> fromJson(const QByteArray& body);
};

} // namespace vellumin
