#pragma once

#include "server/HttpSite.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace server {

// HTTP/1.1 over TCP, with TLS or without, on Boost.Beast. A few network threads do every handshake,
// read and write asynchronously, so a socket that is idle or slow holds no thread; each request head
// is read under a deadline and size limits and screened by the owner before any body is read; only
// then does a request go to a worker, of which there is a fixed number.
class HttpServer {
public:
    struct Tls {
        std::string certificatePath;
        std::string keyPath;
    };

    HttpServer(HttpSite::Handlers handlers, HttpSite::Limits limits);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds host:port (port 0: one the system picks), listens and starts serving; the port bound, or
    // the error text.
    std::optional<std::string> start(const std::string& host, int port, const std::optional<Tls>& tls, int* boundPort);
    // Stops accepting and ends every connection; a handler that runs is waited for.
    void stop();

private:
    std::optional<std::string> listen(const std::string& host, int port, int* boundPort);
    std::optional<std::string> useTls(const Tls& tls);
    void accept();
    void onAccept(boost::system::error_code error, boost::asio::ip::tcp::socket socket);
    // Starts TLS on the connection once its first bytes are in; closes it if none come in time.
    void awaitHello(boost::asio::ip::tcp::socket socket, const std::string& address);
    // Answers a connection over its address's limit, and closes it.
    void refuse(boost::asio::ip::tcp::socket socket);

    HttpSite m_site;
    std::optional<boost::asio::ssl::context> m_tls;
    std::unique_ptr<boost::asio::io_context> m_io;
    std::optional<boost::asio::ip::tcp::acceptor> m_acceptor;
    std::optional<boost::asio::steady_timer> m_acceptPause;
    std::vector<std::thread> m_threads;
};

} // namespace server
