#pragma once

#include "platform/ui/NavigationItem.h"

#include <QPointer>
#include <QWidget>

namespace platform::ui {

class NavigationController;

// A screen. Subclasses build their widgets in viewDidLoad (called once, before the screen is first
// shown) and react to the appearance calls, which the navigation stack makes around every
// transition, animated or not.
class ViewController : public QWidget {
    Q_OBJECT
public:
    explicit ViewController(QWidget* parent = nullptr);

    NavigationItem& navigationItem() { return m_navigationItem; }
    // The stack this screen is on, or null.
    NavigationController* navigationController() const;

    bool isViewLoaded() const { return m_loaded; }
    void loadViewIfNeeded();
    // True between viewDidAppear and viewWillDisappear.
    bool isVisibleOnScreen() const { return m_onScreen; }

    // The height the navigation bar covers at the top of this screen (zero off a stack): the bar
    // draws over the screen's own header.
    int topLayoutGuide() const;

protected:
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { Q_UNUSED(animated) }
    virtual void viewDidAppear(bool animated) { Q_UNUSED(animated) }
    virtual void viewWillDisappear(bool animated) { Q_UNUSED(animated) }
    virtual void viewDidDisappear(bool animated) { Q_UNUSED(animated) }

private:
    friend class NavigationController;
    void willAppear(bool animated);
    void didAppear(bool animated);
    void willDisappear(bool animated);
    void didDisappear(bool animated);

    NavigationItem m_navigationItem;
    QPointer<NavigationController> m_navigationController;
    bool m_loaded = false;
    bool m_onScreen = false;
};

} // namespace platform::ui
