#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

// One request as the HTTP layer read it. Before the body is read (when the owner screens it), the
// body is empty.
struct HttpRequest {
    std::string method;
    std::string target; // as sent: path and query
    std::string path;   // the target's path, percent-decoded
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    bool keepAlive = true;
    int version = 11; // 10 for HTTP/1.0, 11 for HTTP/1.1

    // The first value of the field of that name (names compare without case); empty when none.
    std::string header(std::string_view name) const;
    bool hasHeader(std::string_view name) const;
    std::size_t headerCount(std::string_view name) const;

    // The path of a target, %XX sequences decoded; the query is left out.
    static std::string decodedPath(std::string_view target);
};

} // namespace server
