#pragma once

#include <QColor>
#include <QFont>

class QWidget;

namespace platform::ui {

// The application's colours.
class Palette {
public:
    static QColor accent() { return QColor(0x02, 0xE2, 0xB7); }
    static QColor gradientStart() { return QColor(0x01, 0xDE, 0xC6); }
    static QColor gradientEnd() { return QColor(0x01, 0xE6, 0xA2); }
    static QColor lightBox() { return QColor(0xF5, 0xF4, 0xF9); }
    static QColor darkText() { return QColor(0x23, 0x23, 0x26); }
    static QColor secondaryText() { return QColor(0x9A, 0x99, 0xA2); }
    static QColor white() { return QColor(0xFF, 0xFF, 0xFF); }
    static QColor linkBlue() { return QColor(0x00, 0x85, 0xFF); }
    // Secondary lines people read (a file's state, its types): darker than secondaryText.
    static QColor readableSecondaryText() { return QColor(0x5E, 0x5D, 0x66); }
    // Failure texts: dark enough to read on white and on the light boxes.
    static QColor errorText() { return QColor(0xC0, 0x1C, 0x28); }

    // The colour a label or other widget draws its text in.
    static void setTextColor(QWidget* widget, const QColor& color);
};

// Named fonts; a family that is not installed gives the system font of the same size.
class Fonts {
public:
    static QFont named(const QString& family, qreal pointSize);
    static QFont bold(qreal pointSize) { return named(QStringLiteral("SFProDisplay-Bold"), pointSize); }
    static QFont regular(qreal pointSize) { return named(QStringLiteral("SFProDisplay-Regular"), pointSize); }
    static QFont heavy(qreal pointSize) { return named(QStringLiteral("SFProDisplay-Heavy"), pointSize); }
    // The font made smaller, down to minimumScale of its size, until text fits width; a text that
    // still does not fit is left to be elided.
    static QFont fitted(QFont font, const QString& text, qreal width, qreal minimumScale);
};

} // namespace platform::ui
