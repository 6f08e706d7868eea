#pragma once

#include "server/HttpSite.h"
#include "server/StreamedFileBody.h"

#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/serializer.hpp>
#include <boost/beast/http/string_body.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace server {

// One client connection, from its TLS handshake (when Stream is a TLS stream) to its close. Every step
// waits asynchronously on the connection's strand; only the owner's handler runs on a worker.
template <class Stream>
class HttpConnection : public std::enable_shared_from_this<HttpConnection<Stream>> {
public:
    // address: the client's, admitted by the site; let go when the connection ends.
    HttpConnection(Stream stream, HttpSite& site, std::string address);
    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    void start();

private:
    using Head = boost::beast::http::request_parser<boost::beast::http::empty_body>;
    using Body = boost::beast::http::request_parser<boost::beast::http::string_body>;
    using TextAnswer = boost::beast::http::response<boost::beast::http::string_body>;
    using FileAnswer = boost::beast::http::response<StreamedFileBody>;

    auto& socketLayer();
    void readHead();
    void onHead(boost::beast::error_code error);
    void readBody();
    void onBody(boost::beast::error_code error);
    void dispatch();
    void answer(HttpResponse response, std::optional<StreamedFileBody::value_type> file = std::nullopt);
    void send(HttpResponse response, std::optional<StreamedFileBody::value_type> file);
    template <class AnswerBody>
    void fillHead(boost::beast::http::response<AnswerBody>& message, const HttpResponse& response, std::uint64_t length) const;
    template <class AnswerBody>
    void writeSome(boost::beast::http::response_serializer<AnswerBody>& serializer);
    void sent();
    void close();
    void linger();
    void drain();

    Stream m_stream;
    HttpSite& m_site;
    const std::string m_address;
    boost::beast::flat_buffer m_buffer;
    std::optional<Head> m_head;
    std::optional<Body> m_body;
    HttpRequest m_request;
    bool m_headOnly = false;    // a HEAD request: the answer's head, not its body
    bool m_keepAlive = true;    // as the client asked
    bool m_bodyUnread = false;  // a body follows the head that will not be read
    bool m_closeAfter = false;
    bool m_abrupt = false;      // ended after a refusal: the client may still be sending
    int m_served = 0;
    int m_failures = 0;         // credentials refused on this connection
    boost::asio::steady_timer m_delay;
    std::optional<boost::beast::http::response<boost::beast::http::empty_body>> m_continue;
    std::optional<TextAnswer> m_text;
    std::optional<boost::beast::http::response_serializer<boost::beast::http::string_body>> m_textWriter;
    std::optional<FileAnswer> m_file;
    std::optional<boost::beast::http::response_serializer<StreamedFileBody>> m_fileWriter;
    std::vector<char> m_drained;
    std::size_t m_drainedBytes = 0;
};

} // namespace server
