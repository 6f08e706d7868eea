#pragma once

#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

// Downloads one URL into a file on a worker thread with libcurl: the body streams to disk, so memory
// stays flat whatever the size. Progress and the completion are handed to the main thread. The
// server's certificate is checked against the system's authorities and those the deployment adds.
class FileDownload : public std::enable_shared_from_this<FileDownload> {
public:
    using Progress = std::function<void(qint64 received, qint64 total)>;
    // The error's description, or nothing when the file was written whole.
    using Completion = std::function<void(std::optional<QString> error, bool wroteData)>;

    static std::shared_ptr<FileDownload> start(const QUrl& url, const QString& path, Progress progress, Completion completion);

    // Stops the transfer; the completion follows with an error.
    void cancel() { m_cancelled = true; }

    // Waits until every download's worker has finished, for an orderly end of the process.
    static bool waitForAll(int timeoutMs);

private:
    FileDownload(QUrl url, QString path, Progress progress, Completion completion);
    void run();

    QUrl m_url;
    QString m_path;
    Progress m_progress;
    Completion m_completion;
    std::atomic<bool> m_cancelled{false};
    qint64 m_lastReported = -1;
};

} // namespace platform
