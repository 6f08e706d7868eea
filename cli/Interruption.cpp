/*
 * Carries a Unix signal from its handler into the Qt event loop through a pipe: the handler writes
 * the signal number as one byte, the socket notifier wakes, and its slot emits interrupted() once.
 * request() reaches the same state without a signal. The pipe is global because a signal handler
 * has no object to work on.
 */
#include "cli/Interruption.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace vellumin {

namespace {

int gPipe[2] = {-1, -1};

constexpr int kHandled[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void onSignal(int number)
{
    const char byte = static_cast<char>(number);
    // Only async-signal-safe work here: the event loop reads the pipe.
    [[maybe_unused]] const auto written = ::write(gPipe[1], &byte, 1);
}

} // namespace

Interruption::Interruption(QObject* parent)
    : QObject(parent)
{
    if (gPipe[0] < 0 && ::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char buffer[16];
        int first = 0;
        ssize_t count = 0;
        // Reads until the pipe is empty; O_NONBLOCK makes that last read fail instead of hanging
        // the event loop. The first byte wins: SIGINT followed by SIGTERM keeps 2, so exitStatus()
        // gives 130.
        while ((count = ::read(gPipe[0], buffer, sizeof buffer)) > 0) {
            if (first == 0)
                first = buffer[0];
        }
        if (!m_happened && first != 0) {
            m_happened = true;
            m_signal = first;
            Q_EMIT interrupted();
        }
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : kHandled)
        sigaction(number, &action, nullptr);
}

void Interruption::request()
{
    if (m_happened)
        return;
    m_happened = true;
    m_signal = SIGINT;
    Q_EMIT interrupted();
}

Interruption::~Interruption()
{
    for (const int number : kHandled)
        std::signal(number, SIG_DFL);
}

} // namespace vellumin
