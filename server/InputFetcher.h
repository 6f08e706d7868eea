#pragma once

#include "server/AddressPolicy.h"

#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

namespace server {

// Fetches a job's input into a file on a thread of its own: http and https from permitted addresses
// (every connection is checked, redirects included), or a file: URL inside the shared object folder.
// The completion runs on the main thread, once, unless the fetcher is gone by then.
class InputFetcher {
public:
    struct Limits {
        qint64 maxBytes = 0;
        int maxRedirects = 5;
        QString objectFolder;
        QStringList allowedEndpoints;
        // A source slower than this for that long, or a fetch past the deadline, is given up.
        long lowSpeedBytesPerSecond = 1024;
        long lowSpeedSeconds = 60;
        long deadlineSeconds = 20 * 60;
    };
    // error is a text for the user; size the bytes written.
    using Completion = std::function<void(std::optional<QString> error, qint64 size)>;

    InputFetcher(QUrl source, QString target, Limits limits, Completion completion);
    ~InputFetcher(); // cancels and waits for the thread

    InputFetcher(const InputFetcher&) = delete;
    InputFetcher& operator=(const InputFetcher&) = delete;

    // Runs the fetch on the calling thread; what the thread does.
    static std::pair<std::optional<QString>, qint64> fetch(const QUrl& source, const QString& target, const Limits& limits,
                                                           const std::atomic<bool>& cancelled);

private:
    std::atomic<bool> m_cancelled{false};
    std::shared_ptr<std::atomic<bool>> m_alive;
    std::thread m_thread;
};

} // namespace server
