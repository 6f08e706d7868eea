#pragma once

#include <QByteArray>

#include <memory>

#include <openssl/ssl.h>

// One raw connection to a server on loopback, for requests no well-behaved client would send: partial,
// oversized or never finished. The server's certificate is not checked; only its limits are under test.
class TlsConnection {
public:
    explicit TlsConnection(int port);
    ~TlsConnection();
    TlsConnection(const TlsConnection&) = delete;
    TlsConnection& operator=(const TlsConnection&) = delete;

    bool connected() const { return m_socket >= 0; }
    // The TLS handshake; false when the server refused or did not finish it within 10 s. With a version,
    // only that one is offered; with suites, only those (for TLS 1.2 and older).
    bool handshake(int version = 0, const char* suites = nullptr);
    // Bytes as they are, outside TLS (the first part of a hello, for one).
    bool sendPlain(const QByteArray& bytes);
    // Bytes over TLS; false once the server stops taking them (closed, reset, or 10 s without progress).
    bool send(const QByteArray& bytes);
    // True when the server has sent something (or closed) within the wait.
    bool answerWaiting(int milliseconds) const;

    struct Answer {
        int status = 0;      // 0 without a status line
        bool closed = false; // the server ended the connection after its answer
    };
    // Reads until the server closes or the wait ends.
    Answer read(int milliseconds);

private:
    int m_socket = -1;
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> m_context{nullptr, &SSL_CTX_free};
    std::unique_ptr<SSL, decltype(&SSL_free)> m_tls{nullptr, &SSL_free};
};
