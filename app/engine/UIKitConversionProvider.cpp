#include "app/engine/UIKitConversionProvider.h"

#include "app/core/Localization.h"
#include "platform/AppPaths.h"
#include "platform/Console.h"
#include "platform/image/ImageDecoder.h"

#include <QBuffer>
#include <QDir>
#include <QSaveFile>

namespace vellumin {

namespace {
constexpr char kNotSupported[] = "Export failed, file content not supported by local conversion.";
}

UIKitConversionProvider::UIKitConversionProvider()
    : m_supportedFileTypes{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg")}
{
}

bool UIKitConversionProvider::canConvert(const File& file)
{
    // The output is looked at first: it is cheap, and decoding a large photo for a job that wants a
    // PDF would be wasted (selection asks this provider more than once per job).
    if (!file.outputType || !m_supportedFileTypes.contains(file.outputType->type.toLower()))
        return false;
    const QString path = file.inputUrl.toLocalFile();
    if (!file.inputUrl.isLocalFile() || !platform::ImageDecoder::looksLikeImage(path))
        return false;
    if (const auto size = platform::ImageDecoder::declaredSize(path);
        size && qint64(size->width()) * size->height() > platform::ImageDecoder::kMaxPixels) {
        platform::Console::line(QStringLiteral("Image of %1 x %2 pixels is too large to convert on this device")
                                    .arg(size->width())
                                    .arg(size->height()));
        return false;
    }
    return platform::ImageDecoder::decode(path).has_value();
}

void UIKitConversionProvider::convert(const File& file)
{
    const QString folder = platform::AppPaths::temporaryFolder();
    QDir().mkpath(folder);
    const QUrl outputUrl = QUrl::fromLocalFile(folder + QLatin1Char('/') + file.outputDisplayName());

    const auto image = platform::ImageDecoder::decode(file.inputUrl.toLocalFile());
    if (!image) {
        fail(Localization::text(kNotSupported));
        return;
    }
    const QString format = file.outputType ? file.outputType->type.toUpper() : QString();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (format == QStringLiteral("PNG")) {
        image->save(&buffer, "PNG");
    } else if (format == QStringLiteral("JPG") || format == QStringLiteral("JPEG")) {
        image->save(&buffer, "JPEG", 100);
    } else {
        return; // never let through by canConvert
    }
    if (bytes.isEmpty()) {
        fail(Localization::text(kNotSupported));
        return;
    }
    QSaveFile output(outputUrl.toLocalFile());
    if (!output.open(QIODevice::WriteOnly) || output.write(bytes) != bytes.size() || !output.commit()) {
        fail(output.errorString());
        return;
    }
    if (const auto receiver = delegate.lock())
        receiver->didFinishLocalConversion(outputUrl);
}

void UIKitConversionProvider::fail(const QString& message)
{
    if (const auto receiver = delegate.lock())
        receiver->didFailLocalConversion(message);
}

} // namespace vellumin
