/*
 * Builds styled widgets that belong to the given parent; the returned pointers don't own them.
 */
#include "app/screens/output/OutputParts.h"

#include "platform/ui/Palette.h"

#include <QPushButton>
#include <QWidget>

#include <memory>

namespace vellumin {

using namespace platform::ui;

QWidget* OutputParts::box(QWidget* parent, const QString& name)
{
    auto box = std::make_unique<QWidget>(parent);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_StyledBackground);
    // The selector names this one widget, so the background and corners don't spread to its
    // children. The name must therefore work as a style sheet identifier.
    box->setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: 14px; }").arg(name, Palette::lightBox().name()));
    box->setMinimumHeight(84);
    return box.release();
}

QPushButton* OutputParts::textButton(QWidget* parent, const QString& text, const QString& identifier)
{
    auto button = std::make_unique<QPushButton>(text, parent);
    button->setObjectName(identifier);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(Fonts::bold(14));
    QColor pressed = Palette::accent();
    pressed.setAlpha(40);
    // The transparent border reserves the 2 pixels that focus colours, so the text doesn't move.
    // HexArgb keeps the alpha of 40, which a plain colour name would drop.
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 2px solid transparent; border-radius: 10px;"
                                         " padding: 6px 10px; background: transparent; }"
                                         "QPushButton:focus { border-color: %1; }"
                                         "QPushButton:pressed { background: %2; }")
                              .arg(Palette::accent().name(), pressed.name(QColor::HexArgb)));
    return button.release();
}

} // namespace vellumin
