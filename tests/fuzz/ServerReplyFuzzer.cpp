// The conversion server's replies to the start (upload) and status calls, and the progress text in
// them as the conversion screen reads it. A reply that decodes, written out again with the same keys,
// must decode to the same model.
#include "tests/fuzz/FuzzSupport.h"

#include "app/core/DecimalText.h"
#include "app/engine/ConvertingResponseModel.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

using vellumin::ConvertingResponseModel;
using vellumin::ConvertingResponseState;

namespace {

QString stateName(ConvertingResponseState state)
{
    switch (state) {
    case ConvertingResponseState::importing: return QStringLiteral("importing");
    case ConvertingResponseState::converting: return QStringLiteral("converting");
    case ConvertingResponseState::exporting: return QStringLiteral("exporting");
    case ConvertingResponseState::failed: return QStringLiteral("failed");
    case ConvertingResponseState::complete: return QStringLiteral("complete");
    }
    return {};
}

QByteArray written(const ConvertingResponseModel& model)
{
    QJsonObject object{{QStringLiteral("conversion_id"), model.conversion_id},
                       {QStringLiteral("state"), stateName(model.state)},
                       {QStringLiteral("known_progress"), model.known_progress}};
    const auto put = [&object](const char* key, const std::optional<QString>& value) {
        if (value)
            object.insert(QLatin1String(key), *value);
    };
    put("progress", model.progress);
    put("error_message", model.error_message);
    put("localized_error_message", model.localized_error_message);
    put("download_url", model.download_url);
    put("output_filetype", model.output_filetype);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

bool same(const ConvertingResponseModel& a, const ConvertingResponseModel& b)
{
    return a.conversion_id == b.conversion_id && a.state == b.state && a.known_progress == b.known_progress &&
           a.progress == b.progress && a.error_message == b.error_message &&
           a.localized_error_message == b.localized_error_message && a.download_url == b.download_url &&
           a.output_filetype == b.output_filetype;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto model = ConvertingResponseModel::fromJson(fuzz::bytes(data, size));
    if (!model)
        return 0;
    const QByteArray again = written(*model);
    const auto reread = ConvertingResponseModel::fromJson(again);
    fuzz::check(reread && same(*reread, *model), "a reply that decoded decodes differently once written again",
                QString::fromUtf8(again));
    if (model->progress) {
        if (const auto percent = vellumin::decimalValue(*model->progress))
            fuzz::check(std::isfinite(*percent), "a progress text reads as no finite number", *model->progress);
    }
    return 0;
}
