#include "server/HttpServer.h"

#include "server/HttpConnection.h"

#include <boost/asio/ssl.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>

#include <openssl/ssl.h>

#include <algorithm>
#include <sys/resource.h>

namespace server {

namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

// The network threads only move bytes and run handshakes; two keep a handshake from delaying others.
constexpr int kNetworkThreads = 2;
constexpr int kListenBacklog = 512;
// Descriptors left for everything else the process opens (job files, the database, fetches).
constexpr rlim_t kDescriptorsKept = 256;
// TLS 1.2 is offered with forward secrecy and authenticated encryption only; TLS 1.3 has nothing else.
constexpr char kTls12Suites[] = "ECDHE+AESGCM:ECDHE+CHACHA20:!aNULL";

using PlainConnection = HttpConnection<boost::beast::tcp_stream>;
using TlsConnection = HttpConnection<boost::beast::ssl_stream<boost::beast::tcp_stream>>;

} // namespace

HttpServer::HttpServer(HttpSite::Handlers handlers, HttpSite::Limits limits)
{
    m_site.handlers = std::move(handlers);
    m_site.limits = limits;
}

HttpServer::~HttpServer()
{
    stop();
}

std::optional<std::string> HttpServer::start(const std::string& host, int port, const std::optional<Tls>& tls, int* boundPort)
{
    if (tls) {
        if (auto error = useTls(*tls))
            return error;
    }
    rlimit descriptors{};
    if (::getrlimit(RLIMIT_NOFILE, &descriptors) == 0 && descriptors.rlim_cur != RLIM_INFINITY &&
        descriptors.rlim_cur > kDescriptorsKept)
        m_site.limits.connections =
            static_cast<int>(std::min<rlim_t>(static_cast<rlim_t>(m_site.limits.connections), descriptors.rlim_cur - kDescriptorsKept));
    m_io = std::make_unique<net::io_context>(kNetworkThreads);
    if (auto error = listen(host, port, boundPort))
        return error;
    m_site.workers = std::make_unique<net::thread_pool>(static_cast<std::size_t>(m_site.limits.workers));
    m_acceptPause.emplace(*m_io);
    accept();
    for (int i = 0; i < kNetworkThreads; ++i)
        m_threads.emplace_back([io = m_io.get()] { io->run(); });
    return std::nullopt;
}

std::optional<std::string> HttpServer::useTls(const Tls& tls)
{
    try {
        m_tls.emplace(net::ssl::context::tls_server);
    } catch (const std::exception&) {
        return std::string("TLS could not be set up");
    }
    boost::system::error_code error;
    m_tls->set_options(net::ssl::context::default_workarounds | net::ssl::context::no_sslv2 |
                           net::ssl::context::no_sslv3 | net::ssl::context::no_tlsv1 | net::ssl::context::no_tlsv1_1 |
                           net::ssl::context::single_dh_use,
                       error);
    if (!error)
        m_tls->use_certificate_chain_file(tls.certificatePath, error);
    if (!error)
        m_tls->use_private_key_file(tls.keyPath, net::ssl::context::pem, error);
    if (error)
        return std::string("the TLS certificate or key could not be loaded");
    SSL_CTX* context = m_tls->native_handle();
    // A client may not renegotiate: each renegotiation costs the server a handshake's work.
    SSL_CTX_set_options(context, SSL_OP_NO_RENEGOTIATION | SSL_OP_CIPHER_SERVER_PREFERENCE);
    if (SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION) != 1 || SSL_CTX_set_cipher_list(context, kTls12Suites) != 1 ||
        SSL_CTX_check_private_key(context) != 1)
        return std::string("the TLS certificate or key could not be loaded");
    return std::nullopt;
}

std::optional<std::string> HttpServer::listen(const std::string& host, int port, int* boundPort)
{
    const std::string failed = "could not listen on " + host + ":" + std::to_string(port);
    boost::system::error_code error;
    net::ip::address address = net::ip::make_address(host, error);
    if (error) {
        // A name such as localhost: its first address.
        tcp::resolver resolver(*m_io);
        const auto found = resolver.resolve(host, std::to_string(port), tcp::resolver::passive, error);
        if (error || found.empty())
            return failed;
        address = found.begin()->endpoint().address();
    }
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    m_acceptor.emplace(*m_io);
    m_acceptor->open(endpoint.protocol(), error);
    if (!error)
        m_acceptor->set_option(net::socket_base::reuse_address(true), error);
    if (!error)
        m_acceptor->bind(endpoint, error);
    if (!error)
        m_acceptor->listen(kListenBacklog, error);
    if (error)
        return failed;
    const auto bound = m_acceptor->local_endpoint(error);
    if (error)
        return failed;
    *boundPort = bound.port();
    return std::nullopt;
}

void HttpServer::accept()
{
    // Each connection runs on a strand of its own: its steps never overlap, whichever thread runs them.
    m_acceptor->async_accept(net::make_strand(*m_io), [this](boost::system::error_code error, tcp::socket socket) {
        onAccept(error, std::move(socket));
    });
}

void HttpServer::onAccept(boost::system::error_code error, tcp::socket socket)
{
    if (error == net::error::operation_aborted || !m_acceptor->is_open())
        return;
    if (error) {
        // Out of descriptors, most likely: try again shortly rather than spin on the failure.
        m_acceptPause->expires_after(std::chrono::milliseconds(100));
        m_acceptPause->async_wait([this](boost::system::error_code waited) {
            if (!waited)
                accept();
        });
        return;
    }
    boost::system::error_code ignored;
    const std::string address = socket.remote_endpoint(ignored).address().to_string();
    if (m_site.connections.load() >= m_site.limits.connections) {
        socket.close(ignored);
    } else if (!m_site.admit(address)) {
        refuse(std::move(socket));
    } else {
        socket.set_option(tcp::no_delay(true), ignored);
        if (m_tls)
            awaitHello(std::move(socket), address);
        else
            std::make_shared<PlainConnection>(boost::beast::tcp_stream(std::move(socket)), m_site, address)->start();
    }
    accept();
}

void HttpServer::awaitHello(tcp::socket socket, const std::string& address)
{
    // TLS state is some 70 KiB a connection (the session and its record buffers): it is made once the
    // client has sent something, so that a connection that sends nothing costs only its socket.
    ++m_site.connections;
    auto waiting = std::make_shared<tcp::socket>(std::move(socket));
    auto deadline = std::make_shared<net::steady_timer>(waiting->get_executor(), m_site.limits.headDeadline);
    deadline->async_wait([waiting](boost::system::error_code error) {
        boost::system::error_code ignored;
        if (!error)
            waiting->cancel(ignored);
    });
    waiting->async_wait(tcp::socket::wait_read, [this, waiting, deadline, address](boost::system::error_code error) {
        deadline->cancel();
        --m_site.connections;
        // A client that closed without a word (readable at its end) is let go without TLS state too.
        char first = 0;
        if (!error && waiting->receive(net::buffer(&first, 1), tcp::socket::message_peek, error) == 0 && !error)
            error = net::error::eof;
        if (error) {
            boost::system::error_code ignored;
            waiting->close(ignored);
            m_site.letGo(address);
            return;
        }
        std::make_shared<TlsConnection>(boost::beast::ssl_stream<boost::beast::tcp_stream>(std::move(*waiting), *m_tls),
                                        m_site, address)
            ->start();
    });
}

void HttpServer::refuse(tcp::socket socket)
{
    // Plain HTTP gets a line that says why; a TLS client could read nothing before a handshake, which
    // would cost what the limit saves, and is only closed.
    if (m_tls) {
        boost::system::error_code ignored;
        socket.close(ignored);
        return;
    }
    static const std::string kRefusal = "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain\r\n"
                                        "Connection: close\r\nContent-Length: 39\r\n\r\n"
                                        "too many connections from your address\n";
    auto held = std::make_shared<tcp::socket>(std::move(socket));
    net::async_write(*held, net::buffer(kRefusal), [held](boost::system::error_code, std::size_t) {
        boost::system::error_code ignored;
        held->shutdown(tcp::socket::shutdown_send, ignored);
        held->close(ignored);
    });
}

void HttpServer::stop()
{
    if (!m_io)
        return;
    m_io->stop();
    for (std::thread& thread : m_threads)
        thread.join();
    m_threads.clear();
    // Handlers still running finish; those waiting are dropped with the connections they hold.
    if (m_site.workers) {
        m_site.workers->stop();
        m_site.workers->join();
    }
    m_acceptPause.reset();
    m_acceptor.reset();
    m_site.workers.reset();
    m_io.reset();
}

} // namespace server
