/*
 * Brings a job's input into a target file, over HTTP with libcurl or by copying from a folder on
 * disk, and gives back an error text or the number of bytes. The constructor starts a thread that
 * runs fetch, and the result is posted to the main thread. During a download, libcurl calls back
 * for each socket, each piece of the body and its progress; these callbacks share one Transfer,
 * which also records why they ended the download. A flag shared with the posted result keeps it
 * silent once the fetcher is destroyed.
 */
#include "server/InputFetcher.h"

#include "platform/MainThread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <curl/curl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace server {

namespace {

struct CurlCleanup {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// In English: the job puts them in its client's language.
const QString kNotFetched =
    QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "The file could not be fetched from its address."));
const QString kNotAllowed =
    QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "The file's address is not one this server may fetch from."));
const QString kTooLarge =
    QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "The file is larger than this server accepts."));

// Lives on fetch's stack while curl_easy_perform runs; the callbacks get it as their data pointer.
// The two flags are kept because curl's result code does not say which of our own refusals ended
// the transfer.
struct Transfer {
    const InputFetcher::Limits* limits;
    const AddressPolicy* policy;
    const std::atomic<bool>* cancelled;
    std::FILE* file;
    qint64 written = 0;
    bool refusedAddress = false;
    bool tooLarge = false;
};

// libcurl calls this with a resolved address before it connects. CURL_SOCKET_BAD makes that
// connection attempt fail.
curl_socket_t openSocket(void* data, curlsocktype purpose, curl_sockaddr* address)
{
    auto* transfer = static_cast<Transfer*>(data);
    if (purpose != CURLSOCKTYPE_IPCXN)
        return CURL_SOCKET_BAD;
    QHostAddress host;
    int port = 0;
    if (address->family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(&address->addr);
        host.setAddress(reinterpret_cast<const sockaddr*>(in));
        // Ports in a sockaddr are in network byte order, while the policy is asked with a host
        // number.
        port = ntohs(in->sin_port);
    } else if (address->family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&address->addr);
        host.setAddress(reinterpret_cast<const sockaddr*>(in6));
        port = ntohs(in6->sin6_port);
    }
    // The check is made on the address actually connected to, so neither a name that resolves
    // elsewhere later nor a redirect can lead past it.
    if (host.isNull() || !transfer->policy->permits(host, port)) {
        // Stays set even if curl goes on to another address of the same host; fetch looks at it
        // only after the transfer failed.
        transfer->refusedAddress = true;
        return CURL_SOCKET_BAD;
    }
    return socket(address->family, address->socktype, address->protocol);
}

size_t writeBody(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // Tested before writing, so the file never grows past the limit: with maxBytes 100 and 90
    // written, 10 more bytes are taken and 11 are refused whole. This also covers a response that
    // does not announce its length.
    if (transfer->written + static_cast<qint64>(bytes) > transfer->limits->maxBytes) {
        transfer->tooLarge = true;
        // A count other than the one offered makes curl end the transfer with an error. A short
        // fwrite below, as on a full disk, has the same effect.
        return 0;
    }
    transfer->written += static_cast<qint64>(bytes);
    return std::fwrite(data, 1, bytes, transfer->file);
}

// A copy of gigabytes takes a while: a cancel is heard between chunks, so whoever waits for the
// fetch to end waits for one chunk at most.
bool copyInChunks(const QString& source, const QString& target, const std::atomic<bool>& cancelled)
{
    QFile in(source);
    QFile out(target);
    // NewOnly makes the open fail when the target exists, which is why copyLocal removes it
    // beforehand.
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (;;) {
        if (cancelled.load())
            return false;
        const qint64 read = in.read(chunk.data(), chunk.size());
        if (read < 0)
            return false;
        if (read == 0)
            return out.flush();
        if (out.write(chunk.constData(), read) != read)
            return false;
    }
}

// A file: URL is taken only from inside the shared object folder, links resolved.
std::pair<std::optional<QString>, qint64> copyLocal(const QUrl& source, const QString& target,
                                                    const InputFetcher::Limits& limits, const std::atomic<bool>& cancelled)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // Without a configured folder, file: URLs are refused altogether.
    if (limits.objectFolder.isEmpty())
        return {kNotAllowed, 0};
    const fs::path folder = fs::canonical(QFile::encodeName(limits.objectFolder).toStdString(), error);
    if (error)
        return {kNotAllowed, 0};
    // Judged on the name first: whether a path outside the folder exists is none of a client's business.
    const QString named = QDir::cleanPath(source.toLocalFile());
    // The slash keeps out siblings that share a prefix: with the root /srv/in, /srv/in/a is inside
    // and /srv/in2/a is not. cleanPath has already folded any ".." in the name.
    const auto within = [&named](const QString& root) {
        const QString cleanRoot = QDir::cleanPath(root);
        return named.startsWith(cleanRoot + QLatin1Char('/'));
    };
    // The client may spell the folder as configured or with its links resolved; either is
    // accepted.
    if (!within(limits.objectFolder) && !within(QFile::decodeName(folder.c_str())))
        return {kNotAllowed, 0};
    const fs::path file = fs::canonical(QFile::encodeName(source.toLocalFile()).toStdString(), error);
    if (error)
        return {kNotFetched, 0};
    // The second check is on the resolved path, since a link inside the folder may point out of
    // it. For the folder /srv/in, a link to /etc/x gives ../../etc/x, whose first part is "..",
    // and is refused.
    const auto relative = file.lexically_relative(folder);
    if (relative.empty() || *relative.begin() == "..")
        return {kNotAllowed, 0};
    // A directory has no content to copy, and opening a pipe could block.
    if (!fs::is_regular_file(file, error))
        return {kNotFetched, 0};
    const auto size = static_cast<qint64>(fs::file_size(file, error));
    if (error)
        return {kNotFetched, 0};
    if (size > limits.maxBytes)
        return {kTooLarge, 0};
    QFile::remove(target);
    if (!copyInChunks(QFile::decodeName(file.c_str()), target, cancelled)) {
        QFile::remove(target);
        return {kNotFetched, 0};
    }
    return {std::nullopt, size};
}

} // namespace

std::pair<std::optional<QString>, qint64> InputFetcher::fetch(const QUrl& source, const QString& target,
                                                              const Limits& limits, const std::atomic<bool>& cancelled)
{
    if (source.isLocalFile())
        return copyLocal(source, target, limits, cancelled);
    const QString scheme = source.scheme().toLower();
    if (scheme != QStringLiteral("http") && scheme != QStringLiteral("https"))
        return {kNotAllowed, 0};

    // The policy, the file and the Transfer must outlive curl_easy_perform, as curl holds plain
    // pointers to them.
    const AddressPolicy policy(limits.allowedEndpoints);
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(QFile::encodeName(target).constData(), "wb"));
    std::unique_ptr<CURL, CurlCleanup> curl(curl_easy_init());
    if (!file || !curl)
        return {kNotFetched, 0};
    Transfer transfer{&limits, &policy, &cancelled, file.get()};
    CURL* c = curl.get();
    const QByteArray url = source.toEncoded();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, static_cast<long>(limits.maxRedirects));
    // No proxy from the environment: the address check must see the real peer.
    curl_easy_setopt(c, CURLOPT_PROXY, "");
    // A status of 400 or above fails the transfer; otherwise the error page would be stored as the
    // job's input.
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    // Keeps curl from using signals for its timeouts, which does not suit a process with several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, limits.deadlineSeconds);
    // Refuses early when the size is announced; writeBody counts what really arrives.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(c, CURLOPT_OPENSOCKETFUNCTION, openSocket);
    curl_easy_setopt(c, CURLOPT_OPENSOCKETDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    // Progress calls are off by default, and the cancel below is heard only through them.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION,
                     +[](void* data, curl_off_t, curl_off_t, curl_off_t, curl_off_t) -> int {
                         return static_cast<Transfer*>(data)->cancelled->load() ? 1 : 0;
                     });
    const CURLcode code = curl_easy_perform(c);
    // The last bytes may still sit in the stdio buffer, so a write error can show up only here and
    // must count as a failure.
    const bool flushed = std::fflush(file.get()) == 0;
    file.reset();
    if (code == CURLE_OK && flushed)
        return {std::nullopt, transfer.written};
    QFile::remove(target);
    // The recorded reasons come first, as curl's code for them would only give the general text. A
    // cancelled fetch ends with the general text too.
    if (transfer.refusedAddress)
        return {kNotAllowed, 0};
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        return {kTooLarge, 0};
    return {kNotFetched, 0};
}

InputFetcher::InputFetcher(QUrl source, QString target, Limits limits, Completion completion)
    : m_alive(std::make_shared<std::atomic<bool>>(true))
{
    // The thread uses m_cancelled through this, which holds because the destructor joins it. The
    // alive flag is shared instead, since the posted result can run after the fetcher is gone.
    m_thread = std::thread([this, alive = m_alive, source = std::move(source), target = std::move(target),
                            limits = std::move(limits), completion = std::move(completion)] {
        auto [error, size] = fetch(source, target, limits, m_cancelled);
        platform::MainThread::post([alive, completion, error = std::move(error), size = size] {
            if (alive->load())
                completion(error, size);
        });
    });
}

InputFetcher::~InputFetcher()
{
    // Cleared before the join, so that a result already posted, or posted while waiting, does not
    // call the completion. The cancel then shortens the wait.
    m_alive->store(false);
    m_cancelled = true;
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace server
