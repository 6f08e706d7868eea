#pragma once

#include "app/core/ServiceContainer.h"

#include <QUrl>

#include <memory>

namespace platform::ui {
class ViewController;
class Window;
} // namespace platform::ui

namespace vellumin {

// Brings the application up with its window and takes the URLs it is opened with.
class AppDelegate {
public:
    AppDelegate();
    ~AppDelegate();

    // Services, remote values of the last launch, user property, overlay, folders, then the window
    // with a fresh input screen at the root of its navigation stack.
    bool didFinishLaunching();
    // Stores a handed-over file in the shared container, then rebuilds the stack with a fresh input
    // screen and raises the window.
    bool openUrl(const QUrl& url);

    ServiceContainer& container() { return m_container; }
    platform::ui::Window* window() const { return m_window.get(); }

private:
    std::unique_ptr<platform::ui::ViewController> makeInputScreen();
    void showInputScreen();

    ServiceContainer m_container;
    std::unique_ptr<platform::ui::Window> m_window;
};

} // namespace vellumin
