/*
 * Runs turns one at a time in order of arrival; each must be followed by leave(), which starts the
 * next.
 */
#include "server/OfficeGate.h"

namespace server {

void OfficeGate::enter(Turn turn)
{
    if (m_busy) {
        m_waiting.push_back(std::move(turn));
        return;
    }
    m_busy = true;
    turn();
}

void OfficeGate::leave()
{
    if (m_waiting.empty()) {
        m_busy = false;
        return;
    }
    Turn next = std::move(m_waiting.front());
    m_waiting.pop_front();
    next();
}

} // namespace server
