/*
 * Runs file copies on the global thread pool and posts each outcome to the main thread, where the
 * caller's callback runs if its context still exists. A single pick goes through take to start,
 * while takeAll handles its whole list in one pool job. The busy overlay goes up before the job is
 * queued and comes down in the posted step.
 */
#include "app/screens/input/PickedFileCopy.h"

#include "app/core/File.h"
#include "app/storage/LocalFileManager.h"
#include "platform/MainThread.h"
#include "platform/ui/ProgressOverlay.h"

#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>

namespace vellumin {

void PickedFileCopy::start(const QUrl& source, const QString& baseName, const QString& extension, QObject* context,
                           std::function<void(std::optional<QUrl>)> done)
{
    const bool busy = QFileInfo(source.toLocalFile()).size() >= kBusyThresholdBytes;
    if (busy)
        platform::ui::ProgressOverlay::showBusy();
    QPointer<QObject> guard(context);
    QThreadPool::globalInstance()->start([source, baseName, extension, busy, guard, done = std::move(done)]() mutable {
        std::optional<QUrl> copied = LocalFileManager::copyToImported(source, baseName, extension);
        platform::MainThread::post([copied, busy, guard, done = std::move(done)] {
            // Dismissed before the guard is tested, so the overlay also goes away when the context
            // was destroyed during the copy.
            if (busy)
                platform::ui::ProgressOverlay::dismiss();
            if (guard)
                done(copied);
        });
    });
}

void PickedFileCopy::take(const QUrl& source, QObject* context, std::function<void(const QUrl&)> picked)
{
    if (!source.isLocalFile() || !QFileInfo(source.toLocalFile()).isFile())
        return;
    const FileName name = FileName::of(source);
    // A failed copy ends here without a word to the caller: picked is not called.
    start(source, name.base, name.extension, context, [picked = std::move(picked)](std::optional<QUrl> copied) {
        if (copied)
            picked(*copied);
    });
}

void PickedFileCopy::takeAll(const QList<QUrl>& sources, QObject* context, std::function<void(const QList<QUrl>&)> picked)
{
    QList<QUrl> files;
    qint64 bytes = 0;
    for (const QUrl& source : sources) {
        // Drops any query before the file is checked and named, keeping the original URL if the
        // stripped one is not valid.
        const QUrl plain = source.adjusted(QUrl::RemoveQuery);
        const QUrl file = plain.isValid() ? plain : source;
        if (file.isLocalFile() && QFileInfo(file.toLocalFile()).isFile()) {
            files << file;
            // The sizes are summed for the whole pick: three files of 12 MiB make 36 MiB and show
            // the overlay, though none would alone.
            bytes += QFileInfo(file.toLocalFile()).size();
        }
    }
    if (files.isEmpty())
        return;
    const bool busy = bytes >= kBusyThresholdBytes;
    if (busy)
        platform::ui::ProgressOverlay::showBusy();
    QPointer<QObject> guard(context);
    QThreadPool::globalInstance()->start([files, busy, guard, picked = std::move(picked)]() mutable {
        QList<QUrl> copies;
        for (const QUrl& file : files) {
            const FileName name = FileName::of(file);
            if (const std::optional<QUrl> copied = LocalFileManager::copyToImported(file, name.base, name.extension))
                copies << *copied;
        }
        platform::MainThread::post([copies, busy, guard, picked = std::move(picked)] {
            if (busy)
                platform::ui::ProgressOverlay::dismiss();
            // When every copy failed, picked is not called at all, so it can count on a list that
            // is not empty.
            if (guard && !copies.isEmpty())
                picked(copies);
        });
    });
}

} // namespace vellumin
