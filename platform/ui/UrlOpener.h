#pragma once

#include <QUrl>

#include <functional>

namespace platform::ui {

// Hands addresses to the desktop (the system browser, the default application). Tests put a handler
// in its place so that nothing leaves the process.
class UrlOpener {
public:
    static bool canOpen(const QUrl& url);
    static bool open(const QUrl& url);
    // Null restores the desktop.
    static void setHandlerForTesting(std::function<bool(const QUrl&)> handler);
};

} // namespace platform::ui
