#pragma once

#include <QColor>
#include <QFont>

class QWidget;

namespace platform::ui {

// The application's colours, in the current Appearance. Light is the product's own palette; dark
// inverts its text and backgrounds with the same accent and greys; high contrast raises the light
// palette's faint texts. Every text colour reaches 4.5:1 on the backgrounds it is used on (3:1 for
// large text) in dark and in high contrast.
class Palette {
public:
    static QColor accent() { return QColor(0x02, 0xE2, 0xB7); }
    static QColor gradientStart() { return QColor(0x01, 0xDE, 0xC6); }
    static QColor gradientEnd() { return QColor(0x01, 0xE6, 0xA2); }
    // Boxes, rows and tracks on the screen's background.
    static QColor lightBox();
    // Body text.
    static QColor darkText();
    static QColor secondaryText();
    // The screen's background (white in the light appearance).
    static QColor white();
    static QColor linkBlue();
    // Secondary lines people read (a file's state, its types): darker than secondaryText.
    static QColor readableSecondaryText();
    // Failure texts: dark enough to read on white and on the light boxes.
    static QColor errorText();
    // Titles and icons drawn on the accent gradient (the header, the main button).
    static QColor onAccent();
    // Text in the accent colour (a chosen row, a link in a disclaimer).
    static QColor accentText();
    // The title of an action that destroys something.
    static QColor destructiveText();
    // Shadows and dimming behind cards: dark in both appearances.
    static QColor shadow() { return QColor(0x23, 0x23, 0x26); }

    // WCAG contrast ratio of two opaque colours, 1 to 21.
    static qreal contrast(const QColor& a, const QColor& b);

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
