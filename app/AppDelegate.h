#pragma once

#include "app/core/ServiceContainer.h"

#include <QUrl>

#include <memory>

namespace platform::ui {
class ViewController;
class Window;
} // namespace platform::ui

namespace vellumin {

class BaseViewController;

// Brings the application up with its window and takes the URLs it is opened with.
class AppDelegate {
public:
    AppDelegate();
    ~AppDelegate();

    // Services, remote values of the last launch, user property, overlay, folders, then the window
    // with a fresh input screen at the root of its navigation stack.
    bool didFinishLaunching();
    // Stores a handed-over file in the shared container (a large one off the main thread, behind the
    // busy overlay), then rebuilds the stack with a fresh input screen and raises the window. While a
    // conversion runs, asks first: kept, the file waits for the input screen's next appearance. A folder
    // or an address without a file is refused aloud, and nothing is stored: false.
    bool openUrl(const QUrl& url);
    // Several files handed over at once reach the window as one batch.
    bool openUrls(const QList<QUrl>& urls);
    // What a later start sends: encoded URLs parted by spaces, the files of one start a batch; nothing
    // shows the window.
    void openMessage(const QString& text);

    ServiceContainer& container() { return m_container; }
    platform::ui::Window* window() const { return m_window.get(); }

private:
    std::unique_ptr<platform::ui::ViewController> makeInputScreen();
    void showInputScreen();
    // What follows a stored hand-over: a fresh stack, unless the running conversion is to be kept.
    void handOver();
    // Says that a handed-over file could not be stored, and leaves the screens alone.
    void reportFailedCopy(const QUrl& url);
    BaseViewController* runningConversion() const;

    ServiceContainer m_container;
    std::unique_ptr<platform::ui::Window> m_window;
    // Handed-over files still being copied: the window is not rebuilt under them.
    int m_copying = 0;
};

} // namespace vellumin
