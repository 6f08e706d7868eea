#include "server/HttpResponse.h"

namespace server {

HttpResponse HttpResponse::content(std::string body, std::string contentType, int status)
{
    HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    response.contentType = std::move(contentType);
    return response;
}

HttpResponse HttpResponse::refusal(int status, const std::string& text)
{
    // The texts are the server's own words: no character of them needs escaping.
    HttpResponse response = content("{\"error\":\"" + text + "\"}", "application/json", status);
    response.close = true;
    return response;
}

} // namespace server
