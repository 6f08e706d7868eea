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
    start(source, name.base, name.extension, context, [picked = std::move(picked)](std::optional<QUrl> copied) {
        if (copied)
            picked(*copied);
    });
}

} // namespace vellumin
