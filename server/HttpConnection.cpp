#include "server/HttpConnection.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core/bind_handler.hpp>
#include <boost/beast/core/stream_traits.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>

#include <algorithm>
#include <array>
#include <limits>
#include <type_traits>

namespace server {

namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace net = boost::asio;

namespace {

template <class Stream>
constexpr bool kTls = !std::is_same_v<Stream, beast::tcp_stream>;

// Methods the server knows; any other is a malformed request.
constexpr std::array<std::string_view, 7> kMethods = {"GET", "HEAD", "POST", "PUT", "DELETE", "OPTIONS", "PATCH"};

// A fault in what the client sent (as opposed to the connection ending or timing out): it is answered.
bool malformed(const beast::error_code& error)
{
    return error.category() == http::make_error_code(http::error::bad_method).category() &&
           error != http::error::end_of_stream && error != http::error::partial_message && error != http::error::need_more;
}

bool bodyless(int status)
{
    return status / 100 == 1 || status == 204 || status == 304;
}

} // namespace

template <class Stream>
HttpConnection<Stream>::HttpConnection(Stream stream, HttpSite& site, std::string address)
    : m_stream(std::move(stream))
    , m_site(site)
    , m_address(std::move(address))
    , m_buffer(2 * site.limits.headBytes)
    , m_delay(m_stream.get_executor())
{
    ++m_site.connections;
}

template <class Stream>
HttpConnection<Stream>::~HttpConnection()
{
    --m_site.connections;
    m_site.letGo(m_address);
}

template <class Stream>
auto& HttpConnection<Stream>::socketLayer()
{
    return beast::get_lowest_layer(m_stream);
}

template <class Stream>
void HttpConnection<Stream>::start()
{
    // One deadline for the handshake and the whole first head: a client that trickles either is cut.
    socketLayer().expires_after(m_site.limits.headDeadline);
    if constexpr (kTls<Stream>) {
        m_stream.async_handshake(net::ssl::stream_base::server, [self = this->shared_from_this()](beast::error_code error) {
            if (!error)
                self->readHead();
        });
    } else {
        net::dispatch(m_stream.get_executor(), [self = this->shared_from_this()] { self->readHead(); });
    }
}

template <class Stream>
void HttpConnection<Stream>::readHead()
{
    m_request = {};
    m_headOnly = false;
    m_bodyUnread = false;
    m_head.emplace();
    m_head->header_limit(static_cast<std::uint32_t>(m_site.limits.headBytes));
    // The owner judges a declared length itself, on the head. (The largest value rather than none: this
    // version of the parser takes none for "below any length" when it checks a declared one.)
    m_head->body_limit(std::numeric_limits<std::uint64_t>::max());
    if (m_served > 0)
        socketLayer().expires_after(m_site.limits.keepAliveWait);
    http::async_read_header(m_stream, m_buffer, *m_head,
                            [self = this->shared_from_this()](beast::error_code error, std::size_t) { self->onHead(error); });
}

template <class Stream>
void HttpConnection<Stream>::onHead(beast::error_code error)
{
    if (error == http::error::header_limit || error == http::error::buffer_overflow)
        return answer(HttpResponse::refusal(431, "the request head is too large"));
    if (error) {
        // A client that went, or did not finish its head in time, gets no answer.
        if (malformed(error))
            answer(HttpResponse::refusal(400, "the request could not be read"));
        return;
    }
    const auto& message = m_head->get();
    m_request.method = std::string(message.method_string());
    m_request.target = std::string(message.target());
    m_request.path = HttpRequest::decodedPath(m_request.target);
    for (const auto& field : message)
        m_request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    m_request.keepAlive = message.keep_alive();
    m_request.version = static_cast<int>(message.version());
    m_keepAlive = m_request.keepAlive;
    m_headOnly = m_request.method == "HEAD";
    m_bodyUnread = m_head->chunked() || m_head->content_length().value_or(0) > 0;

    if (m_request.headers.size() > m_site.limits.headerCount)
        return answer(HttpResponse::refusal(431, "the request head is too large"));
    if (m_request.target.size() > m_site.limits.targetBytes)
        return answer(HttpResponse::refusal(414, "the request line is too long"));
    if (std::find(kMethods.begin(), kMethods.end(), m_request.method) == kMethods.end())
        return answer(HttpResponse::refusal(400, "the request could not be read"));
    if (auto refusal = m_site.handlers.screen(m_request))
        return answer(std::move(*refusal));
    if (!m_bodyUnread)
        return dispatch();
    if (beast::iequals(message[http::field::expect], "100-continue")) {
        // The client waits for a word before it sends its body: the head has passed.
        m_continue.emplace(http::status::continue_, 11);
        socketLayer().expires_after(m_site.limits.bodyDeadline);
        http::async_write(m_stream, *m_continue, [self = this->shared_from_this()](beast::error_code written, std::size_t) {
            self->m_continue.reset();
            if (!written)
                self->readBody();
        });
        return;
    }
    readBody();
}

template <class Stream>
void HttpConnection<Stream>::readBody()
{
    m_body.emplace(std::move(*m_head));
    m_head.reset();
    m_body->body_limit(m_site.limits.bodyBytes);
    socketLayer().expires_after(m_site.limits.bodyDeadline);
    http::async_read(m_stream, m_buffer, *m_body,
                     [self = this->shared_from_this()](beast::error_code error, std::size_t) { self->onBody(error); });
}

template <class Stream>
void HttpConnection<Stream>::onBody(beast::error_code error)
{
    if (error == http::error::body_limit)
        return answer(HttpResponse::refusal(413, "the request body is too large"));
    if (error) {
        if (malformed(error))
            answer(HttpResponse::refusal(400, "the request could not be read"));
        return;
    }
    m_request.body = std::move(m_body->get().body());
    m_body.reset();
    m_bodyUnread = false;
    dispatch();
}

template <class Stream>
void HttpConnection<Stream>::dispatch()
{
    if (m_site.pending.fetch_add(1) >= m_site.limits.pendingRequests) {
        --m_site.pending;
        HttpResponse busy = HttpResponse::refusal(503, "the server is busy");
        busy.headers.emplace_back("Retry-After", "5");
        return answer(std::move(busy));
    }
    net::post(*m_site.workers, [self = this->shared_from_this(), request = std::move(m_request)]() mutable {
        HttpResponse response = self->m_site.answer(request);
        // The file is opened here, as the handler decided: a confirm that deletes it while it is sent
        // does not cut the transfer short.
        std::optional<StreamedFileBody::value_type> file;
        if (!response.filePath.empty()) {
            file.emplace();
            if (!file->open(response.filePath)) {
                file.reset();
                response = HttpResponse{};
                response.status = 404;
            }
        }
        --self->m_site.pending;
        net::post(self->m_stream.get_executor(), [self, response = std::move(response), file = std::move(file)]() mutable {
            self->answer(std::move(response), std::move(file));
        });
    });
}

template <class Stream>
void HttpConnection<Stream>::answer(HttpResponse response, std::optional<StreamedFileBody::value_type> file)
{
    if (response.status != 401)
        return send(std::move(response), std::move(file));
    // A refused credential waits, longer after each refusal on this connection; the timer holds no thread,
    // and other connections are not slowed.
    ++m_failures;
    auto delay = m_site.limits.firstFailureDelay;
    for (int i = 1; i < m_failures && delay < m_site.limits.longestFailureDelay; ++i)
        delay *= 2;
    m_delay.expires_after(std::min(delay, m_site.limits.longestFailureDelay));
    m_delay.async_wait([self = this->shared_from_this(), response = std::move(response), file = std::move(file)](
                           beast::error_code) mutable { self->send(std::move(response), std::move(file)); });
}

template <class Stream>
template <class AnswerBody>
void HttpConnection<Stream>::fillHead(http::response<AnswerBody>& message, const HttpResponse& response,
                                      std::uint64_t length) const
{
    message.version(11);
    message.result(static_cast<http::status>(response.status));
    for (const auto& [name, value] : response.headers)
        message.insert(name, value);
    if (!response.contentType.empty())
        message.set(http::field::content_type, response.contentType);
    else if (length > 0)
        message.set(http::field::content_type, "text/plain");
    if (m_closeAfter)
        message.set(http::field::connection, "close");
    else
        message.set(http::field::keep_alive, "timeout=" +
                                                 std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                                                                    m_site.limits.keepAliveWait)
                                                                    .count()) +
                                                 ", max=" + std::to_string(m_site.limits.requestsPerConnection));
    if (!bodyless(response.status))
        message.set(http::field::content_length, std::to_string(length));
}

template <class Stream>
void HttpConnection<Stream>::send(HttpResponse response, std::optional<StreamedFileBody::value_type> file)
{
    ++m_served;
    // A body left unread cannot be told from the next request: the connection ends after the answer.
    m_abrupt = response.close || m_bodyUnread;
    m_closeAfter = m_abrupt || !m_keepAlive || m_served >= m_site.limits.requestsPerConnection;
    if (file && !m_headOnly) {
        m_file.emplace();
        const std::uint64_t size = file->size();
        m_file->body() = std::move(*file);
        fillHead(*m_file, response, size);
        m_fileWriter.emplace(*m_file);
        return writeSome(*m_fileWriter);
    }
    m_text.emplace();
    const std::uint64_t length = file ? file->size() : response.body.size();
    if (file && response.contentType.empty())
        response.contentType = "application/octet-stream";
    fillHead(*m_text, response, length);
    if (!m_headOnly)
        m_text->body() = std::move(response.body);
    m_textWriter.emplace(*m_text);
    writeSome(*m_textWriter);
}

template <class Stream>
template <class AnswerBody>
void HttpConnection<Stream>::writeSome(http::response_serializer<AnswerBody>& serializer)
{
    // The deadline is for progress, not for the whole answer: a large result takes as long as it takes.
    socketLayer().expires_after(m_site.limits.writeStall);
    http::async_write_some(m_stream, serializer,
                           [self = this->shared_from_this(), &serializer](beast::error_code error, std::size_t) {
                               if (error)
                                   return;
                               if (!serializer.is_done())
                                   return self->writeSome(serializer);
                               self->sent();
                           });
}

template <class Stream>
void HttpConnection<Stream>::sent()
{
    m_textWriter.reset();
    m_text.reset();
    m_fileWriter.reset();
    m_file.reset();
    if (m_closeAfter)
        return close();
    readHead();
}

template <class Stream>
void HttpConnection<Stream>::close()
{
    if constexpr (kTls<Stream>) {
        if (!m_abrupt) {
            // A client that is done says goodbye in turn; one that does not is not waited for long.
            socketLayer().expires_after(m_site.limits.lingerTime);
            m_stream.async_shutdown([self = this->shared_from_this()](beast::error_code) { self->linger(); });
            return;
        }
    }
    linger();
}

template <class Stream>
void HttpConnection<Stream>::linger()
{
    // Only our side ends at once. Closing with the client's bytes unread would reset the connection,
    // and a reset can destroy the answer before the client reads it; what still comes is dropped, up
    // to a bound.
    beast::error_code ignored;
    socketLayer().socket().shutdown(net::ip::tcp::socket::shutdown_send, ignored);
    socketLayer().expires_after(m_site.limits.lingerTime);
    m_drained.resize(16 * 1024);
    drain();
}

template <class Stream>
void HttpConnection<Stream>::drain()
{
    socketLayer().async_read_some(net::buffer(m_drained), [self = this->shared_from_this()](beast::error_code error, std::size_t got) {
        self->m_drainedBytes += got;
        if (error || self->m_drainedBytes >= self->m_site.limits.lingerBytes) {
            self->socketLayer().close();
            return;
        }
        self->drain();
    });
}

template class HttpConnection<beast::tcp_stream>;
template class HttpConnection<beast::ssl_stream<beast::tcp_stream>>;

} // namespace server
