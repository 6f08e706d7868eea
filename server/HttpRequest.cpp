/*
 * Looks up header fields by name, ignoring case, with a linear scan of the request's list, and
 * derives a percent-decoded path from a request target.
 */
#include "server/HttpRequest.h"

#include <algorithm>
#include <cctype>

namespace server {

namespace {

bool sameName(std::string_view a, std::string_view b)
{
    // The casts matter: std::tolower is undefined for a negative char other than EOF.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// The first match wins when a field repeats; an absent field and an empty one both give "", which
// hasHeader tells apart.
std::string HttpRequest::header(std::string_view name) const
{
    const auto found = std::find_if(headers.begin(), headers.end(), [&](const auto& field) { return sameName(field.first, name); });
    return found == headers.end() ? std::string() : found->second;
}

bool HttpRequest::hasHeader(std::string_view name) const
{
    return headerCount(name) > 0;
}

std::size_t HttpRequest::headerCount(std::string_view name) const
{
    return static_cast<std::size_t>(
        std::count_if(headers.begin(), headers.end(), [&](const auto& field) { return sameName(field.first, name); }));
}

std::string HttpRequest::decodedPath(std::string_view target)
{
    // Without a '?', find gives npos and substr keeps the whole target.
    const std::string_view path = target.substr(0, target.find('?'));
    std::string decoded;
    decoded.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        // An incomplete or non-hex escape is kept literally, '%' included.
        if (path[i] == '%' && i + 2 < path.size()) {
            const int high = hexValue(path[i + 1]);
            const int low = hexValue(path[i + 2]);
            if (high >= 0 && low >= 0) {
                // "%41" gives 4 * 16 + 1 = 65, 'A'. Output is not rescanned, so "%2541" becomes
                // "%41".
                decoded += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        decoded += path[i];
    }
    return decoded;
}

} // namespace server
