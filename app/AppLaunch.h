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
    // Stores a handed-over file in the shared container and records it (not for "roruvevuvoz://"
    // itself). A failed copy is ignored; the record is written all the same.
    static void storeHandedOverUrl(const QUrl& url);
};

} // namespace vellumin
