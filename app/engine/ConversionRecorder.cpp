/*
 * Finishes a conversion attempt. placeResult() turns the result into what is kept, a folder for a
 * ZIP and the file itself otherwise, and record() then sends the outcome event and appends the
 * history entry. The functions share no state of their own, so the caller keeps the order: place
 * first, then record the success or the unpacking failure.
 */
#include "app/engine/ConversionRecorder.h"

#include "app/engine/WrittenPages.h"

#include "app/core/AnalyticsEvents.h"
#include "app/core/EventManager.h"
#include "app/storage/ConvertHistoryManager.h"
#include "app/storage/LocalFileManager.h"

#include <QDateTime>

namespace vellumin {

void ConversionRecorder::record(EventManagerProtocol* events, const File& file, ConvertStatus status,
                                const std::optional<QString>& error, bool onDevice)
{
    // Without an event manager only the event is skipped; the history entry is still written.
    if (events) {
        const QString input = file.inputType.type;
        // A job with no output type stays countable: png gives "png_unknown" as input_output.
        const QString output = file.outputType ? file.outputType->type : QStringLiteral("unknown");
        events->logEvent(onDevice ? QString::fromLatin1(AnalyticsEvents::localConversion) : QString::fromLatin1(AnalyticsEvents::conversion),
                         {{QStringLiteral("result"), statusWord(status).toLower()},
                          {QStringLiteral("input_type"), input},
                          {QStringLiteral("output_type"), output},
                          {QStringLiteral("input_output"), input + QLatin1Char('_') + output},
                          {QStringLiteral("filesize_mb"), LocalFileManager::fileSizeInMegabytes(file.inputUrl)}});
    }
    // History time is in seconds with a fraction: 1700000000500 ms becomes 1700000000.5.
    ConvertHistoryManager::append(
        ConvertHistory{static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0, file, status, error});
}

bool ConversionRecorder::isZip(const QUrl& file)
{
    return FileName::of(file).extension.toLower() == QStringLiteral("zip");
}

std::optional<QUrl> ConversionRecorder::placeResult(const QUrl& result)
{
    if (!isZip(result))
        return result;
    // Read the folder before forget() is called for the same path. When one is known, the pages
    // are already unpacked and are moved instead of being extracted again.
    const auto pages = WrittenPages::folderOf(result.toLocalFile());
    WrittenPages::forget(result.toLocalFile());
    if (pages)
        return LocalFileManager::moveUnpackedToOutput(result, *pages);
    return LocalFileManager::extractZipToOutput(result);
}

QString ConversionRecorder::unpackFailure()
{
    return QStringLiteral("the converted archive could not be unpacked");
}

} // namespace vellumin
