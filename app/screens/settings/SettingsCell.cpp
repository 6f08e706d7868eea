/*
 * Draws one settings row by hand and makes it behave as a button. The title is kept as the
 * button's text, which both sizeHint and paintEvent read, and a click reaches the owner through
 * the clicked signal of QAbstractButton.
 */
#include "app/screens/settings/SettingsCell.h"

#include "platform/ui/Palette.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace vellumin {

using platform::ui::Fonts;
using platform::ui::Palette;

SettingsCell::SettingsCell(const QString& title, QWidget* parent)
    : QAbstractButton(parent)
{
    setText(title);
    setAccessibleName(title);
    setFont(Fonts::bold(18));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize SettingsCell::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(text()) + 80, kHeight};
}

void SettingsCell::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter are turned into a click and go no further; other keys, Space among them,
    // are left to the base class.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void SettingsCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(12, 4, -12, -4);
    // Strong focus is also taken by a mouse click, so the box stays after the button is released,
    // until focus moves on.
    if (isDown() || hasFocus()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Palette::lightBox());
        painter.drawRoundedRect(area, 12, 12);
    }
    painter.setPen(Palette::darkText());
    painter.setFont(font());
    // The elision limit equals the width of the text box: in a row 400 wide the area is 376, and
    // 376 - 16 - 44 leaves 316. The title then ends at 344, and the arrow starts at 364.
    painter.drawText(area.adjusted(16, 0, -44, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(text(), Qt::ElideRight, int(area.width()) - 60));

    // The disclosure arrow: a chevron pointing right.
    const QPointF tip(area.right() - 18, area.center().y());
    QPainterPath chevron;
    chevron.moveTo(tip + QPointF(-6, -7));
    chevron.lineTo(tip);
    chevron.lineTo(tip + QPointF(-6, 7));
    painter.setPen(QPen(Palette::accent(), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(chevron);
}

} // namespace vellumin
