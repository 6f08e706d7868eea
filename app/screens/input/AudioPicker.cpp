/*
 * Turns one audio file into a stored copy and reports it to the delegate as a "music" pick. The
 * dialog in present() only supplies a URL; take() rejects anything but an existing local file,
 * then leaves the tag reading and copying to a pool thread. The outcome is posted back to the main
 * thread, where the overlay and the delegate are touched. Guarded pointers let the picker be
 * destroyed while a dialog or a copy is still running.
 */
#include "app/screens/input/AudioPicker.h"

#include "app/core/File.h"
#include "app/core/Localization.h"
#include "app/screens/FileNameCleaner.h"
#include "app/storage/LocalFileManager.h"
#include "platform/MainThread.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/ProgressOverlay.h"

#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QThreadPool>

namespace vellumin {

using platform::ui::ProgressOverlay;

AudioPicker::AudioPicker(AudioPickerProtocol& delegate, std::shared_ptr<const AudioTagReader> tags, QObject* parent)
    : QObject(parent)
    , m_delegate(delegate)
    , m_tags(std::move(tags))
{
}

// A title of only spaces trims to nothing and falls through to the file's name; if that cleans to
// nothing too, the result is "file", so it is never empty.
QString AudioPicker::baseName(const std::optional<QString>& title, const QString& fileBaseName)
{
    if (title) {
        const QString cleaned = FileNameCleaner::removeReservedCharacters(*title).trimmed();
        if (!cleaned.isEmpty())
            return cleaned;
    }
    // A title of nothing but reserved characters would give a hidden file: the file's name serves.
    const QString cleaned = FileNameCleaner::removeReservedCharacters(fileBaseName).trimmed();
    return cleaned.isEmpty() ? QStringLiteral("file") : cleaned;
}

void AudioPicker::present()
{
    platform::ui::FileDialogRequest request;
    request.title = Localization::text("Music");
    request.startFolder = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    request.mimeTypes = {QStringLiteral("audio/*")};
    QPointer<AudioPicker> self(this);
    platform::ui::FileDialog::open(request, m_delegate.pickerParent(), [self](const QList<QUrl>& urls) {
        if (self && !urls.isEmpty())
            self->take(urls.first());
    });
}

void AudioPicker::take(const QUrl& url)
{
    if (!url.isLocalFile() || !QFileInfo(url.toLocalFile()).isFile())
        return;
    ProgressOverlay::showBusy();
    QPointer<AudioPicker> self(this);
    // The task holds its own copies of the URL and the shared reader, so it does not need the
    // picker to stay alive.
    QThreadPool::globalInstance()->start([url, tags = m_tags, self] {
        const FileName name = FileName::of(url);
        const platform::AudioFileTags found = tags->read(url.toLocalFile());
        // Returning here comes before the copy, so a protected track leaves nothing in the store
        // and the delegate hears nothing.
        if (found.isProtected) {
            platform::MainThread::post([] { ProgressOverlay::showInfo(Localization::text("This media is protected")); });
            return;
        }
        const std::optional<QUrl> copied =
            LocalFileManager::copyToImported(url, baseName(found.title, name.base), name.extension);
        platform::MainThread::post([self, copied] {
            ProgressOverlay::dismiss();
            // The overlay closes even when the copy failed or the picker is gone; only the report
            // is skipped.
            if (self && copied)
                self->m_delegate.didPickFile(*copied, QStringLiteral("music"));
        });
    });
}

} // namespace vellumin
