#include "app/screens/input/PickedFileCopy.h"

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

} // namespace vellumin
