#pragma once

#include <QUrl>

namespace vellumin {

class ServiceContainer;

// The parts of start-up that need no window, shared by the window and the command line.
class AppLaunch {
public:
    // Registers the services, applies the remote values of an earlier launch, sets the user property.
    static void startServices(ServiceContainer& container);
    // Makes sure Imported and Output exist.
    static void ensureFolders();
    // Stores a handed-over file in the shared container under a free name and records it (not for
    // "roruvevuvoz://" itself). A folder, an address without a file name or a failed copy writes no
    // record: false.
    static bool storeHandedOverUrl(const QUrl& url);
    // Says why a hand-over was refused: on standard error and as a desktop notification.
    static void reportRefusedHandOver(const QString& reason);
};

} // namespace vellumin
