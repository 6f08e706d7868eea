/*
 * Grabs a window into a pixmap, paints its visible child windows over it, and writes the result as
 * a PNG.
 */
#include "tests/support/Screenshots.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QWidget>

bool Screenshots::enabled()
{
    return !qEnvironmentVariableIsEmpty("VELLUMIN_SCREENSHOTS");
}

void Screenshots::save(QWidget* window, const QString& screen, const QString& state)
{
    if (!enabled() || !window)
        return;
    // Pending events run first, so that the grab shows the state the test has just reached.
    QApplication::processEvents();
    const QString folder = qEnvironmentVariable("VELLUMIN_SCREENSHOTS");
    QDir().mkpath(folder);
    QPixmap image = window->grab();
    {
        // Windows of their own (alerts, sheets) over this one are drawn where they stand.
        QPainter painter(&image);
        // Both positions are global: a popup at (130, 90) over a window at (100, 50) is painted at
        // (30, 40).
        const QPoint origin = window->mapToGlobal(QPoint(0, 0));
        for (QWidget* other : QApplication::topLevelWidgets()) {
            if (other == window || !other->isVisible() || other->parentWidget() != window)
                continue;
            painter.drawPixmap(other->mapToGlobal(QPoint(0, 0)) - origin, other->grab());
        }
    }
    image.save(QStringLiteral("%1/%2-%3.png").arg(folder, screen, state));
}
