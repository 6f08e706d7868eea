/*
 * Feeds a file to Beast's serializer in pieces. The size taken at opening is counted down with
 * each read, so a file that grows meanwhile still sends just that many bytes.
 */
#include "server/StreamedFileBody.h"

#include <boost/system/error_code.hpp>

namespace server {

bool StreamedFileBody::value_type::open(const std::string& path)
{
    boost::beast::error_code error;
    m_file.open(path.c_str(), boost::beast::file_mode::scan, error);
    if (error)
        return false;
    m_size = m_file.size(error);
    return !error;
}

boost::optional<std::pair<StreamedFileBody::writer::const_buffers_type, bool>>
StreamedFileBody::writer::get(boost::beast::error_code& error)
{
    error = {};
    if (m_remaining == 0)
        return boost::none;
    const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(m_piece.size(), m_remaining));
    const std::size_t got = m_body.m_file.read(m_piece.data(), wanted, error);
    if (error)
        return boost::none;
    // A file that shrank while it was sent: the answer ends short, as an error, never padded.
    if (got == 0) {
        error = boost::system::errc::make_error_code(boost::system::errc::io_error);
        return boost::none;
    }
    m_remaining -= got;
    // The buffer points into m_piece, which the next call overwrites. 600 KiB go out as 256, 256
    // and 88, the last with false for no more.
    return std::make_pair(const_buffers_type(m_piece.data(), got), m_remaining > 0);
}

} // namespace server
