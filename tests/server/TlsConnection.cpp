/*
 * Opens a blocking TCP socket to loopback and, if asked, runs a TLS client over it, so that a test
 * decides which bytes reach the server and when. The constructor connects, handshake() adds TLS,
 * and send() and read() need that handshake, while sendPlain() writes to the bare socket. Failures
 * come back as false or an empty Answer, and socket timeouts keep a silent server from blocking a
 * test for good.
 */
#include "tests/server/TlsConnection.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

// Set as the socket's receive and send timeout, so it limits each blocking call.
constexpr int kWaitSeconds = 10;

} // namespace

// When the socket cannot be made or connected, m_socket stays or becomes -1, which connected() and
// the other methods test for.
TlsConnection::TlsConnection(int port)
{
    // OpenSSL writes with send() without MSG_NOSIGNAL: a server that hangs up must fail a write, not end the test.
    std::signal(SIGPIPE, SIG_IGN);
    // Close-on-exec keeps the descriptor out of programs the test starts later; a copy held there
    // would keep the connection open after this object closes it.
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_socket < 0)
        return;
    // Neither side of a test waits forever on a server that does not move.
    const timeval wait{kWaitSeconds, 0};
    ::setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    ::setsockopt(m_socket, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(m_socket);
        // Without the reset the destructor would close the same number again, which by then may
        // belong to another descriptor.
        m_socket = -1;
    }
}

TlsConnection::~TlsConnection()
{
    // The SSL object refers to the socket, so it goes first. Freeing it does not close a
    // descriptor given through SSL_set_fd, hence the close below.
    m_tls.reset();
    if (m_socket >= 0)
        ::close(m_socket);
}

bool TlsConnection::handshake(int version, const char* suites)
{
    if (m_socket < 0)
        return false;
    m_context.reset(SSL_CTX_new(TLS_client_method()));
    if (!m_context)
        return false;
    SSL_CTX_set_verify(m_context.get(), SSL_VERIFY_NONE, nullptr);
    // The session tickets that follow a TLS 1.3 handshake would read as the server answering.
    SSL_CTX_set_max_proto_version(m_context.get(), version == 0 ? TLS1_2_VERSION : version);
    // Equal lower and upper limits leave one version to offer. With version 0 only the upper limit
    // is set, and the library's default decides the lower one.
    if (version != 0)
        SSL_CTX_set_min_proto_version(m_context.get(), version);
    // Fails here, before any byte is sent, when OpenSSL knows none of the named suites.
    if (suites && SSL_CTX_set_cipher_list(m_context.get(), suites) != 1)
        return false;
    m_tls.reset(SSL_new(m_context.get()));
    return m_tls && SSL_set_fd(m_tls.get(), m_socket) == 1 && SSL_connect(m_tls.get()) == 1;
}

bool TlsConnection::sendPlain(const QByteArray& bytes)
{
    return m_socket >= 0 && ::send(m_socket, bytes.constData(), static_cast<size_t>(bytes.size()), MSG_NOSIGNAL) == bytes.size();
}

bool TlsConnection::send(const QByteArray& bytes)
{
    if (!m_tls)
        return false;
    size_t written = 0;
    return SSL_write_ex(m_tls.get(), bytes.constData(), static_cast<size_t>(bytes.size()), &written) == 1 &&
           written == static_cast<size_t>(bytes.size());
}

bool TlsConnection::answerWaiting(int milliseconds) const
{
    // Bytes OpenSSL has already decrypted are gone from the socket, so poll() alone could miss the
    // rest of a record that was read in part.
    if (m_tls && SSL_pending(m_tls.get()) > 0)
        return true;
    pollfd ready{m_socket, POLLIN, 0};
    // poll() also returns a positive count for a hang-up or an error, so a closed connection
    // counts as an answer.
    return m_socket >= 0 && ::poll(&ready, 1, milliseconds) > 0;
}

TlsConnection::Answer TlsConnection::read(int milliseconds)
{
    Answer answer;
    if (!m_tls)
        return answer;
    QByteArray received;
    const QDeadlineTimer deadline(milliseconds);
    char buffer[16 * 1024];
    while (!deadline.hasExpired()) {
        // The wait shrinks with each round, so many small pieces cannot stretch the total. It is
        // kept at 0 or above because poll() takes a negative timeout as no limit.
        if (!answerWaiting(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0))))
            break;
        size_t got = 0;
        if (SSL_read_ex(m_tls.get(), buffer, sizeof buffer, &got) != 1) {
            // The three errors stand for an orderly TLS close, a broken connection and a protocol
            // failure. A receive timeout reports a wish to read again instead and leaves closed
            // false.
            const int error = SSL_get_error(m_tls.get(), 0);
            answer.closed = error == SSL_ERROR_ZERO_RETURN || error == SSL_ERROR_SYSCALL || error == SSL_ERROR_SSL;
            break;
        }
        received.append(buffer, static_cast<qsizetype>(got));
    }
    // The status line opens the answer, and "HTTP/1.1 404 " takes 13 bytes, so the first 64 are
    // plenty.
    static const QRegularExpression kStatus(QStringLiteral("^HTTP/1\\.[01] (\\d{3}) "));
    if (const auto match = kStatus.match(QString::fromLatin1(received.left(64))); match.hasMatch())
        answer.status = match.captured(1).toInt();
    return answer;
}
