#include "platform/ui/Palette.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QWidget>

namespace platform::ui {

void Palette::setTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
    // A style sheet on any parent re-resolves the palettes below it; a widget's own rule wins.
    widget->setStyleSheet(QStringLiteral("color: rgba(%1, %2, %3, %4);")
                              .arg(color.red())
                              .arg(color.green())
                              .arg(color.blue())
                              .arg(color.alpha()));
}

QFont Fonts::named(const QString& family, qreal pointSize)
{
    QFont font = QFontDatabase::families().contains(family) ? QFont(family) : QGuiApplication::font();
    font.setPointSizeF(pointSize);
    // The weight is part of the name; the system font stands in with the same weight.
    if (family.endsWith(QStringLiteral("-Bold")))
        font.setWeight(QFont::Bold);
    else if (family.endsWith(QStringLiteral("-Heavy")))
        font.setWeight(QFont::Black);
    return font;
}

QFont Fonts::fitted(QFont font, const QString& text, qreal width, qreal minimumScale)
{
    const qreal needed = QFontMetricsF(font).horizontalAdvance(text);
    if (needed <= width || needed <= 0)
        return font;
    const qreal scale = std::max(minimumScale, width / needed);
    font.setPointSizeF(font.pointSizeF() * scale);
    return font;
}

} // namespace platform::ui
