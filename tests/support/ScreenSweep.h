#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// UI tests visit each screen and state they reach. On an application window the visit lays the
// screen out at the smallest, the default and a large window size and fails the test for any text
// that is cut off instead of wrapped or elided. When $VELLUMIN_SCREENSHOTS names a folder, it also
// leaves a PNG there: "<screen>-<state>.png" at the size the test left, and
// "<screen>-<state>@<width>x<height>.png" at the other sizes; alerts and popups over the window are
// drawn where they stand.
class ScreenSweep {
public:
    static bool saving();
    static void visit(QWidget* window, const QString& screen, const QString& state);
    // Every visible text under root that does not fit its room, as "objectName: text".
    static QStringList clippedTexts(QWidget* root);
};
