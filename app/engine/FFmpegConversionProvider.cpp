#include "app/engine/FFmpegConversionProvider.h"

#include "app/core/Localization.h"
#include "app/engine/DurationWatch.h"
#include "app/engine/EncoderSettings.h"
#include "platform/AppPaths.h"
#include "platform/Console.h"
#include "platform/MainThread.h"
#include "platform/TypeTable.h"
#include "platform/ffmpeg/FFmpegEngine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vellumin {

FFmpegConversionProvider::FFmpegConversionProvider()
    : m_supportedFileTypes(platform::TypeTable::typesWith(platform::TypeTable::mediaInput | platform::TypeTable::mediaOutput))
{
}

bool FFmpegConversionProvider::canConvert(const File& file)
{
    return file.outputType && platform::TypeTable::takes(platform::TypeTable::Engine::media, file.inputType.type, file.outputType->type);
}

namespace {

constexpr int kErrorLevel = 16; // libav's AV_LOG_ERROR: errors and worse

// FFmpeg's last error line. One that names the input is its refusal to open it: the file is the cause.
QString causeOf(const QString& lastError, const QString& input)
{
    const QString opening = input + QStringLiteral(": ");
    if (lastError.startsWith(opening))
        return Localization::text("the file is damaged or incomplete: %1").arg(lastError.mid(opening.size()));
    return lastError;
}

} // namespace

QString FFmpegConversionProvider::failureCause() const
{
    return m_failureCause;
}

void FFmpegConversionProvider::convert(const File& file)
{
    const QString inputPath = file.inputUrl.toLocalFile();
    const QString folder = platform::AppPaths::newWorkFolder();
    const QUrl outputUrl = QUrl::fromLocalFile(folder + QLatin1Char('/') + file.outputDisplayName());
    const QString outputPath = outputUrl.toLocalFile();

    // The command text is kept for the log only: the runner gets the arguments as a list, so a quote
    // or a space in a file name cannot change the command. Without a choice they are the five of
    // "-i IN -qscale 0 OUT".
    const QStringList settings = EncoderSettings::ffmpegArguments(file.options, file.outputType ? file.outputType->type : QString());
    const QString command = QStringLiteral("-i \"%1\" %2 \"%3\"").arg(inputPath, settings.join(QLatin1Char(' ')), outputPath);
    platform::Console::line(QStringLiteral("FFmpeg command: ") + command);
    const QStringList arguments = QStringList{QStringLiteral("-i"), inputPath} + settings + QStringList{outputPath};

    // The runner refuses an existing output; a file that was there before is not ours to remove.
    const bool existedBefore = QFileInfo::exists(outputPath);
    m_cancelRequested = false;

    auto watch = std::make_shared<DurationWatch>();
    // Written and read on the run's callback thread only: the log entries come before the completion.
    auto lastError = std::make_shared<QString>();
    m_failureCause.clear();
    // The callbacks keep the provider alive until the run has reported, even when the dispatcher has
    // moved on to another provider.
    auto self = shared_from_this();
    platform::FFmpegEngine* engine = platform::FFmpegEngine::shared();
    if (!engine) {
        // Without the media module this job fails like any other failed run; the program goes on.
        platform::MainThread::post([self] {
            if (const auto receiver = self->delegate.lock())
                receiver->didFailLocalConversion(Localization::text("Encode failed"));
        });
        return;
    }
    // A run still going when the application ends is stopped and waited for, so that nothing of it
    // reaches an application that is gone.
    platform::MainThread::beforeExit(QStringLiteral("media runs"), [engine] { engine->stopAll(std::chrono::seconds(10)); });
    m_sessin = engine->start(
        arguments,
        [self, outputUrl, existedBefore, lastError, inputPath](const std::shared_ptr<platform::FFmpegSession>& session) {
            platform::MainThread::post([self, session, outputUrl, existedBefore, cause = causeOf(*lastError, inputPath)] {
                const auto code = session ? session->returnCode() : std::nullopt;
                const bool delivered = !self->m_cancelRequested && code && platform::FFmpegSession::isSuccess(*code);
                // Either the result is delivered or nothing of it stays behind: a partial or a
                // cancelled file would only block the next run of the same name.
                if (!delivered && !existedBefore)
                    QFile::remove(outputUrl.toLocalFile());
                if (!delivered)
                    self->m_failureCause = cause;
                const auto receiver = self->delegate.lock();
                if (!receiver)
                    return;
                if (delivered)
                    receiver->didFinishLocalConversion(outputUrl);
                else
                    receiver->didFailLocalConversion(Localization::text("Encode failed"));
            });
        },
        [watch, lastError](const platform::FFmpegLogEntry& entry) {
            if (entry.level <= kErrorLevel && !entry.message.trimmed().isEmpty())
                *lastError = entry.message.trimmed();
            if (watch->isKnown() || entry.message.isEmpty())
                return;
            platform::Console::line(entry.message);
            watch->feed(entry.message);
        },
        [self, watch](int32_t timeMs) {
            if (!watch->isKnown())
                return;
            platform::MainThread::post([self, watch, timeMs] {
                const double percent = static_cast<double>(timeMs) / static_cast<double>(watch->durationMs()) * 100;
                if (const auto receiver = self->delegate.lock())
                    receiver->didUpdateLocalProgress(percent);
            });
        });
}

void FFmpegConversionProvider::cancel()
{
    m_cancelRequested = true;
    if (m_sessin)
        m_sessin->cancel();
}

} // namespace vellumin
