#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include <cstdlib>

// How many pixels of a widget, as it draws itself, lie within tolerance of a colour: text drawn in
// a colour has its inner strokes exactly in it.
inline int pixelsNear(QWidget* widget, const QColor& colour, int tolerance = 8)
{
    const QImage image = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 200 && std::abs(c.red() - colour.red()) <= tolerance &&
                std::abs(c.green() - colour.green()) <= tolerance && std::abs(c.blue() - colour.blue()) <= tolerance)
                ++count;
        }
    }
    return count;
}
