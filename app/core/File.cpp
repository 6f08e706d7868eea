/*
 * Derives the names a conversion job shows and converts the job to and from JSON. The display
 * names build on the base names, which come from the input URL unless an output name is set. In
 * JSON the input type, the URL and the local flag are required, while the output type and output
 * name may be missing.
 */
#include "app/core/File.h"

namespace vellumin {

QString urlBaseName(const QUrl& url)
{
    return FileName::of(url).base;
}

// A name that is set but empty still counts as set: with output type mp3 the display name is then
// ".MP3".
QString File::outputBaseName() const
{
    return outputName ? *outputName : urlBaseName(inputUrl);
}

QString File::inputDisplayName() const
{
    return urlBaseName(inputUrl) + QLatin1Char('.') + inputType.type.toUpper();
}

QString File::outputDisplayName() const
{
    return outputBaseName() + QLatin1Char('.') + (outputType ? outputType->type.toUpper() : QString());
}

QJsonObject File::toJson() const
{
    // The URL is written percent-encoded, the form fromJson parses.
    QJsonObject json{
        {QStringLiteral("inputType"), inputType.toJson()},
        {QStringLiteral("inputUrl"), QString::fromUtf8(inputUrl.toEncoded())},
        {QStringLiteral("isLocalFile"), isLocalFile},
    };
    if (outputType)
        json.insert(QStringLiteral("outputType"), outputType->toJson());
    if (outputName)
        json.insert(QStringLiteral("outputName"), *outputName);
    return json;
}

std::optional<File> File::fromJson(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    const auto inputType = FileType::fromJson(object.value(QStringLiteral("inputType")));
    const QJsonValue urlText = object.value(QStringLiteral("inputUrl"));
    const QJsonValue isLocal = object.value(QStringLiteral("isLocalFile"));
    if (!inputType || !urlText.isString() || !isLocal.isBool())
        return std::nullopt;
    // Read back from its own encoding: a text that QUrl writes otherwise ('#' within a fragment becomes
    // %23) would otherwise read as another URL after the next save.
    const QUrl url = QUrl::fromEncoded(QUrl::fromEncoded(urlText.toString().toUtf8(), QUrl::StrictMode).toEncoded(),
                                       QUrl::StrictMode);
    if (urlText.toString().isEmpty() || !url.isValid())
        return std::nullopt;

    // The values follow the order in which File declares its members. The options are not listed
    // and so start at their defaults.
    File file{*inputType, url, std::nullopt, std::nullopt, isLocal.toBool()};
    const QJsonValue outputType = object.value(QStringLiteral("outputType"));
    // Missing or null means that no output type was chosen. A type that is present but does not
    // decode fails the whole file, so damage is not mistaken for "none chosen".
    if (!outputType.isUndefined() && !outputType.isNull()) {
        file.outputType = FileType::fromJson(outputType);
        if (!file.outputType)
            return std::nullopt;
    }
    const QJsonValue outputName = object.value(QStringLiteral("outputName"));
    if (!outputName.isUndefined() && !outputName.isNull()) {
        if (!outputName.isString())
            return std::nullopt;
        file.outputName = outputName.toString();
    }
    return file;
}

} // namespace vellumin
