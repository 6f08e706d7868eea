#include "platform/ui/Palette.h"

#include "platform/ui/Appearance.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

bool dark()
{
    return Appearance::isDark();
}

bool raised()
{
    return !Appearance::isDark() && Appearance::highContrast();
}

qreal luminance(const QColor& color)
{
    const auto channel = [](qreal c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

} // namespace

QColor Palette::lightBox()
{
    return dark() ? QColor(0x34, 0x33, 0x3A) : QColor(0xF5, 0xF4, 0xF9);
}

QColor Palette::darkText()
{
    return dark() ? QColor(0xF5, 0xF4, 0xF9) : QColor(0x23, 0x23, 0x26);
}

QColor Palette::secondaryText()
{
    if (dark())
        return QColor(0xAD, 0xAC, 0xB5);
    return raised() ? QColor(0x5E, 0x5D, 0x66) : QColor(0x9A, 0x99, 0xA2);
}

QColor Palette::white()
{
    return dark() ? QColor(0x23, 0x23, 0x26) : QColor(0xFF, 0xFF, 0xFF);
}

QColor Palette::linkBlue()
{
    if (dark())
        return QColor(0x7D, 0xBD, 0xFF);
    return raised() ? QColor(0x00, 0x64, 0xC2) : QColor(0x00, 0x85, 0xFF);
}

QColor Palette::readableSecondaryText()
{
    return dark() ? QColor(0xC4, 0xC3, 0xCC) : QColor(0x5E, 0x5D, 0x66);
}

QColor Palette::errorText()
{
    return dark() ? QColor(0xFF, 0x7B, 0x7B) : QColor(0xC0, 0x1C, 0x28);
}

QColor Palette::onAccent()
{
    return dark() || raised() ? QColor(0x23, 0x23, 0x26) : QColor(0xFF, 0xFF, 0xFF);
}

QColor Palette::accentText()
{
    return raised() ? QColor(0x00, 0x7A, 0x63) : accent();
}

QColor Palette::destructiveText()
{
    if (dark())
        return QColor(0xFF, 0x7B, 0x7B);
    return raised() ? errorText() : QColor(0xFF, 0x3B, 0x30);
}

qreal Palette::contrast(const QColor& a, const QColor& b)
{
    const qreal la = luminance(a);
    const qreal lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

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
