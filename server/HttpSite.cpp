#include "server/HttpSite.h"

#include <exception>

namespace server {

HttpResponse HttpSite::answer(const HttpRequest& request) const
{
    try {
        return handlers.answer(request);
    } catch (const std::exception&) {
        return HttpResponse::refusal(500, "the request could not be answered");
    }
}

} // namespace server
