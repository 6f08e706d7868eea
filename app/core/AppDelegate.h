#pragma once

#include "app/core/ServiceContainer.h"

#include <QUrl>

#include <functional>

namespace vellumin {

// Brings the application up and takes the URLs it is opened with.
class AppDelegate {
public:
    AppDelegate() = default;

    // Registers the services, applies the remote values of an earlier launch, sets the user property
    // and makes sure Imported and Output exist.
    bool didFinishLaunching();
    // Stores a handed-over file in the shared container (not for "roruvevuvoz://" itself), then
    // rebuilds the screens.
    bool openUrl(const QUrl& url);

    ServiceContainer& container() { return m_container; }
    // Builds a fresh input screen as the root of the window; set by the window once it exists.
    std::function<void()> showInputScreen;

private:
    ServiceContainer m_container;
};

} // namespace vellumin
