#pragma once

#include <QString>

class QWidget;

// When $VELLUMIN_SCREENSHOTS names a folder, UI tests leave a PNG of each screen and state they
// reach there ("<screen>-<state>.png"): the window with whatever alerts and popups lie over it.
// Otherwise this does nothing.
class Screenshots {
public:
    static bool enabled();
    static void save(QWidget* window, const QString& screen, const QString& state);
};
