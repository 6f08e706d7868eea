#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace vellumin {

class BaseViewController;

// Closing the window while a screen's work runs asks first: Keep Converting, or Stop and Quit, which
// stops the work, leaves the screen and closes the window. It follows the screen into whichever
// window holds it.
class QuitGuard : public QObject {
    Q_OBJECT
public:
    QuitGuard(BaseViewController& screen, std::function<bool()> busy, std::function<void()> stop);
    ~QuitGuard() override;

    // Watches the window the screen is in now; called when the screen loads and appears.
    void watch();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ask();

    BaseViewController& m_screen;
    std::function<bool()> m_busy;
    std::function<void()> m_stop;
    QPointer<QWidget> m_window;
};

} // namespace vellumin
