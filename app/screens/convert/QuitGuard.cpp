/*
 * Holds back a window's close while work runs in it. watch() puts an event filter on the screen's
 * top-level window, the filter swallows a Close while m_busy() is true, and the alert's stop
 * action ends the work and closes the window again. That second close meets the same filter, so
 * m_stop() must have made m_busy() false by then, or the question returns.
 */
#include "app/screens/convert/QuitGuard.h"

#include "app/core/Localization.h"
#include "app/screens/BaseViewController.h"

#include <QEvent>

namespace vellumin {

QuitGuard::QuitGuard(BaseViewController& screen, std::function<bool()> busy, std::function<void()> stop)
    : QObject(&screen)
    , m_screen(screen)
    , m_busy(std::move(busy))
    , m_stop(std::move(stop))
{
}

QuitGuard::~QuitGuard()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

void QuitGuard::watch()
{
    QWidget* top = m_screen.window();
    // A screen not yet placed in a window is its own window(), so there is nothing to watch yet.
    if (top == &m_screen || top == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = top;
    top->installEventFilter(this);
}

bool QuitGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Close && m_busy()) {
        event->ignore();
        ask();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void QuitGuard::ask()
{
    Alert alert;
    alert.title = Localization::text("A conversion is running");
    alert.message = Localization::text("Quitting now stops it.");
    alert.actions.push_back({Localization::text("Keep Converting"), AlertAction::Style::cancel,
                             QStringLiteral("cap_convert_quit_keep"), {}});
    alert.actions.push_back({Localization::text("Stop and Quit"), AlertAction::Style::destructive,
                             QStringLiteral("cap_convert_quit_stop"), [this] {
                                 // Taken before m_stop(), which may destroy this guard along with
                                 // its screen; afterwards the local pointer alone is read.
                                 QPointer<QWidget> top = m_window;
                                 m_stop();
                                 if (top)
                                     top->close();
                             }});
    m_screen.present(alert);
}

} // namespace vellumin
