/*
 * Turns the navigation stack's appearance calls into a screen's virtual hooks and tracks whether
 * it is loaded and on screen. Loading comes first in willAppear, so viewDidLoad precedes
 * viewWillAppear.
 */
#include "platform/ui/ViewController.h"

#include "platform/ui/NavigationController.h"

namespace platform::ui {

ViewController::ViewController(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

NavigationController* ViewController::navigationController() const
{
    return m_navigationController;
}

void ViewController::loadViewIfNeeded()
{
    if (m_loaded)
        return;
    // Set before the hook, so a nested call from viewDidLoad returns at once instead of recursing.
    m_loaded = true;
    viewDidLoad();
}

int ViewController::topLayoutGuide() const
{
    return m_navigationController ? m_navigationController->navigationBarHeight() : 0;
}

void ViewController::willAppear(bool animated)
{
    loadViewIfNeeded();
    viewWillAppear(animated);
}

void ViewController::didAppear(bool animated)
{
    m_onScreen = true;
    viewDidAppear(animated);
}

void ViewController::willDisappear(bool animated)
{
    m_onScreen = false;
    viewWillDisappear(animated);
}

void ViewController::didDisappear(bool animated)
{
    viewDidDisappear(animated);
}

} // namespace platform::ui
