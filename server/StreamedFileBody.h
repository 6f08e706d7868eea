#pragma once

#include <boost/asio/buffer.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/file.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/optional.hpp>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace server {

// A file as the body of an answer, read in pieces as the connection sends them: a result of gigabytes
// costs one piece of memory, and few system calls.
struct StreamedFileBody {
    static constexpr std::size_t kPiece = 256 * 1024;

    class writer;

    class value_type {
    public:
        // Opens the file for reading and takes its size now; false when it cannot be read.
        bool open(const std::string& path);
        std::uint64_t size() const { return m_size; }

    private:
        friend class StreamedFileBody::writer;
        boost::beast::file m_file;
        std::uint64_t m_size = 0;
    };

    static std::uint64_t size(const value_type& body) { return body.size(); }

    class writer {
    public:
        using const_buffers_type = boost::asio::const_buffer;

        template <bool isRequest, class Fields>
        writer(boost::beast::http::header<isRequest, Fields>&, value_type& body)
            : m_body(body)
            , m_remaining(body.size())
        {
        }

        void init(boost::beast::error_code& error)
        {
            m_piece.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, m_remaining)));
            error = {};
        }

        boost::optional<std::pair<const_buffers_type, bool>> get(boost::beast::error_code& error);

    private:
        value_type& m_body;
        std::uint64_t m_remaining;
        std::vector<char> m_piece;
    };
};

} // namespace server
