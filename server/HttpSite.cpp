/*
 * Turns an exception from a handler into a 500, and counts open connections by client address
 * under one mutex, so that network threads can admit and let go at once.
 */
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

bool HttpSite::admit(const std::string& address)
{
    std::lock_guard lock(m_addressesMutex);
    int& open = m_openByAddress[address];
    if (open >= limits.connectionsPerAddress) {
        // The lookup above inserts a zero for an unknown address; with a limit of 0 it must go
        // again.
        if (open == 0)
            m_openByAddress.erase(address);
        return false;
    }
    ++open;
    return true;
}

void HttpSite::letGo(const std::string& address)
{
    std::lock_guard lock(m_addressesMutex);
    const auto found = m_openByAddress.find(address);
    if (found != m_openByAddress.end() && --found->second <= 0)
        m_openByAddress.erase(found);
}

} // namespace server
