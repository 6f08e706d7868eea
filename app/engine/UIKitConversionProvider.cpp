#include "app/engine/UIKitConversionProvider.h"

#include "app/core/Localization.h"
#include "app/engine/EncoderSettings.h"
#include "platform/AppPaths.h"
#include "platform/BackgroundWork.h"
#include "platform/Console.h"
#include "platform/TypeTable.h"
#include "platform/image/ImageEngine.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace vellumin {

namespace {
constexpr char kNotSupported[] =
    QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Export failed, file content not supported by local conversion.");
}

UIKitConversionProvider::UIKitConversionProvider()
    : m_supportedFileTypes(platform::TypeTable::typesWith(platform::TypeTable::pictureOutput))
{
}

bool UIKitConversionProvider::canConvert(const File& file)
{
    // The output is looked at first: it is cheap. The picture is judged by its header alone; it is
    // decoded once, on a worker, by convert.
    if (!file.outputType || !m_supportedFileTypes.contains(file.outputType->type.toLower()))
        return false;
    const QString path = file.inputUrl.toLocalFile();
    if (!file.inputUrl.isLocalFile())
        return false;
    const platform::ImageEngine* images = platform::ImageEngine::shared();
    if (!images) // without the graphics module a picture's job fails here rather than leave the device
        return platform::TypeTable::has(QFileInfo(path).suffix(), platform::TypeTable::pictureInput);
    if (!images->looksLikeImage(path))
        return false;
    if (const auto size = images->declaredSize(path);
        size && qint64(size->width()) * size->height() > platform::ImageEngine::kMaxPixels) {
        platform::Console::line(QStringLiteral("Image of %1 x %2 pixels is too large to convert on this device")
                                    .arg(size->width())
                                    .arg(size->height()));
        return false;
    }
    return true;
}

void UIKitConversionProvider::convert(const File& file)
{
    const QString folder = platform::AppPaths::newWorkFolder();
    const QUrl outputUrl = QUrl::fromLocalFile(folder + QLatin1Char('/') + file.outputDisplayName());

    const QString type = file.outputType ? file.outputType->type.toLower() : QString();
    if (!platform::TypeTable::has(type, platform::TypeTable::pictureOutput))
        return; // never let through by canConvert
    const platform::ImageEngine* images = platform::ImageEngine::shared();
    const QString input = file.inputUrl.toLocalFile();
    // Qt's writers go by the format's name ("PNG", "JPEG", "WEBP").
    const QByteArray codec = type == QStringLiteral("jpg") ? QByteArray("JPEG") : type.toUpper().toLatin1();
    const platform::ImageEngine::Encoding encoding{EncoderSettings::pictureQuality(file.options),
                                                   file.options.maxSize.value_or(0), EncoderSettings::pictureDetails(file.options)};
    // Decoding and encoding a large photo takes seconds: it runs on a worker, and the outcome comes
    // back to the main thread after convert has returned.
    m_stop = platform::BackgroundWork::start(
        [images, input, codec, encoding, outputUrl, receiver = delegate](const std::atomic<bool>& stop) -> platform::BackgroundWork::Outcome {
            const QByteArray bytes = images ? images->encoded(input, codec.constData(), encoding) : QByteArray();
            if (stop)
                return {};
            if (bytes.isEmpty())
                return [receiver] { failTo(receiver, Localization::text(kNotSupported)); };
            QSaveFile output(outputUrl.toLocalFile());
            if (!output.open(QIODevice::WriteOnly) || output.write(bytes) != bytes.size() || stop || !output.commit())
                return [receiver, error = output.errorString()] { failTo(receiver, error); };
            return [receiver, outputUrl] {
                if (const auto r = receiver.lock())
                    r->didFinishLocalConversion(outputUrl);
            };
        });
}

void UIKitConversionProvider::cancel()
{
    if (m_stop)
        m_stop->store(true);
}

void UIKitConversionProvider::failTo(const std::weak_ptr<LocalConversionDelegate>& receiver, const QString& message)
{
    if (const auto r = receiver.lock())
        r->didFailLocalConversion(message);
}

} // namespace vellumin
