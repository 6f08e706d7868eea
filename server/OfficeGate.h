#pragma once

#include <deque>
#include <functional>

namespace server {

// Lets one LibreOffice conversion run at a time: instances that share a profile hand their work to
// each other instead of doing it. Main thread only.
class OfficeGate {
public:
    using Turn = std::function<void()>;
    // Runs turn now when the gate is free, else when it is this caller's turn.
    void enter(Turn turn);
    void leave();

private:
    bool m_busy = false;
    std::deque<Turn> m_waiting;
};

} // namespace server
