/*
 * Runs each download on its own detached thread. start() counts the worker and launches run(),
 * which opens the file, sets up a libcurl handle, transfers, and posts the completion to the main
 * thread. Progress reports travel the same way from within libcurl's callback. The thread and the
 * posted completion each hold a shared pointer, so the object outlives a caller that drops its
 * own. waitForAll() watches the shared count of workers.
 */
#include "platform/http/FileDownload.h"

#include "platform/DeploymentSettings.h"
#include "platform/MainThread.h"
#include "platform/ServerTrust.h"
#include "platform/http/CurlLibrary.h"

#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <cstdio>
#include <thread>

namespace platform {

namespace {

std::atomic<int> gRunning{0};

// Runs only for a handle that easyInit made, so the library is loaded by then; unique_ptr skips
// its deleter for null.
struct CurlEasyCleanup {
    void operator()(CURL* curl) const { CurlLibrary::shared()->easyCleanup(curl); }
};
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

size_t writeBody(char* data, size_t size, size_t count, void* userData)
{
    // fwrite counts items, so the product is the number of bytes taken. When it is less than
    // libcurl offered, as on a full disk, libcurl ends the transfer with a write error.
    return std::fwrite(data, size, count, static_cast<std::FILE*>(userData)) * size;
}

} // namespace

FileDownload::FileDownload(QUrl url, QString path, Progress progress, Completion completion)
    : m_url(std::move(url))
    , m_path(std::move(path))
    , m_progress(std::move(progress))
    , m_completion(std::move(completion))
{
}

bool FileDownload::waitForAll(int timeoutMs)
{
    // The steady clock keeps the wait right when the system time is changed. A false result means
    // that some workers are still running; nothing here stops them.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (gRunning.load() > 0) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Zero means that the workers have posted their completions, not that the main thread has run
    // them.
    return true;
}

std::shared_ptr<FileDownload> FileDownload::start(const QUrl& url, const QString& path, Progress progress,
                                                  Completion completion)
{
    auto download = std::shared_ptr<FileDownload>(new FileDownload(url, path, std::move(progress), std::move(completion)));
    // Counted before the thread exists, so that a waitForAll() right after start() cannot miss
    // this download.
    ++gRunning;
    std::thread([download] {
        download->run();
        --gRunning;
    }).detach();
    return download;
}

void FileDownload::run()
{
    // Each failure below only fills in error and falls through to the end, so every run posts
    // exactly one completion.
    std::optional<QString> error;
    bool wrote = false;
    const CurlLibrary* lib = CurlLibrary::shared();
    if (!lib) {
        error = QStringLiteral("The download could not be started: ") + CurlLibrary::error();
    } else {
        // "wb" empties a file that is already there. The file is declared before the curl handle,
        // so the handle is cleaned up first, and both are gone before the completion is posted:
        // the receiver finds the file closed.
        std::unique_ptr<std::FILE, FileCloser> file(std::fopen(QFile::encodeName(m_path).constData(), "wb"));
        std::unique_ptr<CURL, CurlEasyCleanup> curl(lib->easyInit());
        if (!file) {
            error = QStringLiteral("The file “%1” couldn’t be created.").arg(m_path);
        } else if (!curl) {
            error = QStringLiteral("The download could not be started.");
        } else {
            const QByteArray url = m_url.toEncoded();
            // The conversion server's own certificate vouches for the server's host only.
            const QByteArray extraAuthorities =
                ServerTrust::isServerHost(m_url) ? QFile::encodeName(ServerTrust::authorityFile()) : QByteArray();
            CURL* c = curl.get();
            lib->easySetopt(c, CURLOPT_URL, url.constData());
            // Web addresses only, however the server redirects: a file: or gopher: address would copy
            // a private file into the results or speak raw bytes to a local service.
            // A libcurl that cannot hold to that downloads nothing.
            const bool webOnly = lib->easySetopt(c, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
                                 lib->easySetopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
            lib->easySetopt(c, CURLOPT_FOLLOWLOCATION, 1L);
            lib->easySetopt(c, CURLOPT_MAXREDIRS, 10L);
            // A server that goes silent ends the download instead of stalling it for good.
            const long timeout = DeploymentSettings::networkTimeoutSeconds();
            lib->easySetopt(c, CURLOPT_CONNECTTIMEOUT, timeout);
            // An average under 1 byte per second for the whole timeout ends the transfer. There is
            // no limit on the total time, so a slow download that keeps moving may finish.
            lib->easySetopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
            lib->easySetopt(c, CURLOPT_LOW_SPEED_TIME, timeout);
            // An HTTP status of 400 or above becomes an error; without this the server's error
            // page would be saved as the file.
            lib->easySetopt(c, CURLOPT_FAILONERROR, 1L);
            // Keeps libcurl from using signals for its timeouts, which is unsafe in a process with
            // several threads.
            lib->easySetopt(c, CURLOPT_NOSIGNAL, 1L);
            lib->easySetopt(c, CURLOPT_BUFFERSIZE, 512L * 1024);
            lib->easySetopt(c, CURLOPT_WRITEFUNCTION, writeBody);
            lib->easySetopt(c, CURLOPT_WRITEDATA, file.get());
            // CAINFO replaces libcurl's default bundle, so the system's directory is named beside
            // it; otherwise a redirect from the server to a public host could fail its certificate
            // check.
            if (!extraAuthorities.isEmpty()) {
                lib->easySetopt(c, CURLOPT_CAINFO, extraAuthorities.constData());
                lib->easySetopt(c, CURLOPT_CAPATH, "/etc/ssl/certs");
            }
            // libcurl leaves the progress callback uncalled unless this is switched off, and
            // cancelling depends on that callback.
            lib->easySetopt(c, CURLOPT_NOPROGRESS, 0L);
            lib->easySetopt(c, CURLOPT_XFERINFODATA, this);
            // The plus sign turns the lambda into a plain function pointer, which a variadic C
            // function needs. With m_lastReported starting at -1 and a total of 1000, the first
            // report comes at 9 bytes, since (9 + 1) * 100 reaches 1000, and the next at 19. An
            // unknown total is 0 and gives no reports. A non-zero return makes libcurl abort the
            // transfer.
            lib->easySetopt(c, CURLOPT_XFERINFOFUNCTION,
                             +[](void* self, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) -> int {
                                 auto* download = static_cast<FileDownload*>(self);
                                 if (download->m_cancelled)
                                     return 1;
                                 // About one report per percent; the screen needs no more.
                                 if (download->m_progress && total > 0 &&
                                     (received - download->m_lastReported) * 100 >= total) {
                                     download->m_lastReported = received;
                                     // The callback is copied into the posted task, so the task
                                     // does not depend on the member, which the completion clears.
                                     MainThread::post([progress = download->m_progress, received, total] {
                                         progress(received, total);
                                     });
                                 }
                                 return 0;
                             });
            const CURLcode code = webOnly ? lib->easyPerform(c) : CURLE_UNSUPPORTED_PROTOCOL;
            curl_off_t downloaded = 0;
            lib->easyGetinfo(c, CURLINFO_SIZE_DOWNLOAD_T, &downloaded);
            // Set for a failed transfer too when part of the body arrived; that part stays on
            // disk, and the completion learns of it through its second argument.
            wrote = downloaded > 0;
            // Cancelling gets its own fixed text in place of libcurl's. The flush comes last
            // because the final bytes may still sit in the stdio buffer; a full disk then shows as
            // an error here, whereas the result of fclose is dropped.
            if (code == CURLE_ABORTED_BY_CALLBACK)
                error = QStringLiteral("cancelled");
            else if (code != CURLE_OK)
                error = QString::fromUtf8(lib->easyStrerror(code));
            else if (std::fflush(file.get()) != 0)
                error = QStringLiteral("The file “%1” couldn’t be written.").arg(m_path);
        }
    }
    // Ends the progress at full even when the server never told the length and no report was made.
    if (m_progress && wrote && !error) {
        MainThread::post([progress = m_progress] { progress(1, 1); });
    }
    // The captured pointer keeps the object alive until the main thread has run this. The
    // completion is called without a test for emptiness, so start() must be given a callable one;
    // progress may be empty.
    MainThread::post([self = shared_from_this(), error, wrote] {
        // Let go of the callbacks: they may hold the object that holds this download.
        const Completion completion = std::move(self->m_completion);
        // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
        self->m_completion = nullptr;
        self->m_progress = nullptr;
        completion(error, wrote);
    });
}

} // namespace platform
