/*
 * Keeps objects as plain files under one root folder. An upload copies its source on a worker
 * thread of Qt's global pool, while lookup and deletion touch the disk on the calling thread.
 * Object names pass through pathOf() first, so a name that leads outside the root is turned away
 * before a file is opened. Results and progress go through MainThread::post, whichever thread did
 * the work.
 */
#include "platform/objectstore/LocalFolderStore.h"

#include "platform/MainThread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThreadPool>

#include <atomic>

namespace platform {

namespace {

class CopyTask : public UploadTask {
public:
    void cancel() override { cancelled = true; }
    // Set by the thread that cancels and read by the worker, hence atomic.
    std::atomic<bool> cancelled{false};
};

constexpr qint64 kChunk = 1 << 20;

} // namespace

LocalFolderStore::LocalFolderStore(QString root)
    : m_root(std::move(root))
{
}

std::optional<QString> LocalFolderStore::pathOf(const QString& objectPath) const
{
    const QString root = QDir::cleanPath(m_root);
    // cleanPath() resolves ".." before the prefix test: under /data/objects, "a/../b" gives
    // /data/objects/b, while "../x" gives /data/x and is refused. The slash in the prefix also
    // keeps out a sibling such as /data/objects2.
    const QString path = QDir::cleanPath(root + QLatin1Char('/') + objectPath);
    if (objectPath.isEmpty() || !path.startsWith(root + QLatin1Char('/')))
        return std::nullopt;
    return path;
}

std::shared_ptr<UploadTask> LocalFolderStore::upload(const QString& localPath, const QString& objectPath,
                                                     Progress progress, std::function<void(UploadResult)> completion)
{
    auto task = std::make_shared<CopyTask>();
    const auto target = pathOf(objectPath);
    QThreadPool::globalInstance()->start([task, localPath, target, progress, completion] {
        auto finish = [completion](UploadResult result) { MainThread::post([completion, result] { completion(result); }); };
        if (!target) {
            finish({std::nullopt, QStringLiteral("The object name is not valid.")});
            return;
        }
        QFile source(localPath);
        if (!source.open(QIODevice::ReadOnly)) {
            finish({std::nullopt, source.errorString()});
            return;
        }
        QDir().mkpath(QFileInfo(*target).absolutePath());
        // QSaveFile writes to a temporary file and renames it on commit(), so a failed or
        // cancelled copy leaves an existing object as it was.
        QSaveFile destination(*target);
        if (!destination.open(QIODevice::WriteOnly)) {
            finish({std::nullopt, destination.errorString()});
            return;
        }
        const qint64 total = source.size();
        qint64 done = 0;
        QByteArray buffer;
        while (!source.atEnd()) {
            // Looked at once per chunk; a cancel that comes after the last chunk's check has no
            // effect.
            if (task->cancelled) {
                destination.cancelWriting();
                finish({std::nullopt, QStringLiteral("The upload was cancelled.")});
                return;
            }
            buffer = source.read(kChunk);
            if (buffer.isEmpty() || destination.write(buffer) != buffer.size()) {
                destination.cancelWriting();
                finish({std::nullopt, destination.errorString()});
                return;
            }
            done += buffer.size();
            if (progress)
                MainThread::post([progress, done, total] { progress(done, total); });
        }
        if (!destination.commit()) {
            finish({std::nullopt, destination.errorString()});
            return;
        }
        finish({total, std::nullopt});
    });
    return task;
}

void LocalFolderStore::downloadUrl(const QString& objectPath,
                                   std::function<void(std::optional<QUrl>, std::optional<QString>)> completion)
{
    const auto path = pathOf(objectPath);
    // A folder at that path does not count as an object.
    if (path && QFileInfo(*path).isFile())
        MainThread::post([completion, url = QUrl::fromLocalFile(*path)] { completion(url, std::nullopt); });
    else
        MainThread::post([completion] { completion(std::nullopt, QStringLiteral("Object does not exist.")); });
}

void LocalFolderStore::remove(const QString& objectPath, std::function<void(std::optional<QString>)> completion)
{
    const auto path = pathOf(objectPath);
    std::optional<QString> error;
    if (!path || !QFile::remove(*path))
        error = QStringLiteral("Object does not exist.");
    MainThread::post([completion, error] {
        if (completion)
            completion(error);
    });
}

} // namespace platform
