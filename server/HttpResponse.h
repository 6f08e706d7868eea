#pragma once

#include <string>
#include <utility>
#include <vector>

namespace server {

// One answer for the HTTP layer to send. The layer adds Content-Length and the connection's fate.
struct HttpResponse {
    int status = 200;
    std::string contentType; // none when empty
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    // When set, the body is this file, opened as the answer is handed over and sent as it is read.
    std::string filePath;
    // End the connection once this answer is sent.
    bool close = false;

    static HttpResponse content(std::string body, std::string contentType, int status = 200);
    // {"error": text}, and the connection ends: whatever the client sends next is not read.
    static HttpResponse refusal(int status, const std::string& text);
};

} // namespace server
