#include "app/engine/UIKitConversionProvider.h"

#include "app/core/Localization.h"
#include "app/engine/EncoderSettings.h"
#include "platform/AppPaths.h"
#include "platform/Console.h"
#include "platform/image/ImageEngine.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace vellumin {

namespace {
constexpr char kNotSupported[] =
    QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Export failed, file content not supported by local conversion.");
// The pictures that are this provider's by their names alone.
const QStringList kPictureTypes = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("heic"),
                                   QStringLiteral("heif")};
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
    if (!file.inputUrl.isLocalFile())
        return false;
    const platform::ImageEngine* images = platform::ImageEngine::shared();
    if (!images) // without the graphics module a picture's job fails here rather than leave the device
        return kPictureTypes.contains(QFileInfo(path).suffix().toLower());
    if (!images->looksLikeImage(path))
        return false;
    if (const auto size = images->declaredSize(path);
        size && qint64(size->width()) * size->height() > platform::ImageEngine::kMaxPixels) {
        platform::Console::line(QStringLiteral("Image of %1 x %2 pixels is too large to convert on this device")
                                    .arg(size->width())
                                    .arg(size->height()));
        return false;
    }
    return images->decodes(path);
}

void UIKitConversionProvider::convert(const File& file)
{
    const QString folder = platform::AppPaths::newWorkFolder();
    const QUrl outputUrl = QUrl::fromLocalFile(folder + QLatin1Char('/') + file.outputDisplayName());

    const QString format = file.outputType ? file.outputType->type.toUpper() : QString();
    if (format != QStringLiteral("PNG") && format != QStringLiteral("JPG") && format != QStringLiteral("JPEG"))
        return; // never let through by canConvert
    const platform::ImageEngine* images = platform::ImageEngine::shared();
    using Details = platform::ImageEngine::Encoding::Details;
    const Details details = file.options.photoDetails == PhotoDetails::keep                  ? Details::keep
                            : file.options.photoDetails == PhotoDetails::keepWithoutLocation ? Details::keepWithoutLocation
                                                                                             : Details::remove;
    const platform::ImageEngine::Encoding encoding{EncoderSettings::pictureQuality(file.options),
                                                   file.options.maxSize.value_or(0), details};
    const QByteArray bytes =
        images ? images->encoded(file.inputUrl.toLocalFile(), format == QStringLiteral("PNG") ? "PNG" : "JPEG", encoding)
               : QByteArray();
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
