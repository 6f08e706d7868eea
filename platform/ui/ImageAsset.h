#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace platform::ui {

// The application's images: SVG files under ":/images/", drawn at whatever size and pixel ratio they
// are shown, optionally in one tint colour (every opaque pixel takes the tint).
class ImageAsset {
public:
    static QString path(const QString& name);
    static bool exists(const QString& name);
    static QIcon icon(const QString& name, const QColor& tint = {});
    // A pixmap of `size` logical pixels at `devicePixelRatio`.
    static QPixmap pixmap(const QString& name, const QSize& size, qreal devicePixelRatio = 1.0, const QColor& tint = {});
};

} // namespace platform::ui
