/*
 * Shows one NavigationItem at a time by borrowing its widgets into two slots and later giving them
 * back to their owner. Both setItem() and the item's changed signal lead to refresh(), which first
 * returns what is on show and then reads the item afresh. The borrowed widgets are remembered
 * separately, because the item may already hold different ones when it signals.
 */
#include "platform/ui/NavigationBar.h"

#include "platform/ui/FittedLabel.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace platform::ui {

namespace {

constexpr int kSlotWidth = 48;

// The slot belongs to the parent passed in, which deletes it.
QWidget* makeSlot(QWidget* parent)
{
    auto slot = std::make_unique<QWidget>(parent);
    auto layout = std::make_unique<QHBoxLayout>();
    layout->setContentsMargins(0, 0, 0, 0);
    slot->setLayout(layout.release());
    return slot.release();
}

} // namespace

NavigationBar::NavigationBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("navigation_bar"));
    setFixedHeight(kHeight);
    m_layout = std::make_unique<QHBoxLayout>(this).release();
    m_layout->setContentsMargins(12, 4, 12, 4);
    m_leftSlot = makeSlot(this);
    m_rightSlot = makeSlot(this);
    m_title = std::make_unique<FittedLabel>(this, FittedLabel::Elision::end, 0.7).release();
    m_title->setObjectName(QStringLiteral("navigation_title"));
    m_title->setAlignment(Qt::AlignCenter);
    m_layout->addWidget(m_leftSlot);
    m_layout->addWidget(m_title, 1);
    m_layout->addWidget(m_rightSlot);
    setAppearance(m_appearance);
}

void NavigationBar::setAppearance(const NavigationBarAppearance& appearance)
{
    m_appearance = appearance;
    // Goes through setBaseFont() because the label's fitting would overwrite a font set directly.
    m_title->setBaseFont(appearance.titleFont);
    Palette::setTextColor(m_title, appearance.titleColor);
    // Bar items without colours of their own inherit the tint from this palette; the title has
    // just been given its own.
    QPalette own = this->palette();
    own.setColor(QPalette::ButtonText, appearance.tintColor);
    own.setColor(QPalette::WindowText, appearance.tintColor);
    setPalette(own);
    update();
}

QString NavigationBar::title() const
{
    return m_title->fullText();
}

void NavigationBar::setItem(NavigationItem* item, QWidget* owner)
{
    if (m_item)
        disconnect(m_item, nullptr, this, nullptr);
    // Must come before m_owner changes, or the old screen's widgets would be handed to the new
    // owner.
    returnWidgets();
    m_item = item;
    m_owner = owner;
    if (item)
        connect(item, &NavigationItem::changed, this, &NavigationBar::refresh);
    refresh();
}

void NavigationBar::returnWidgets()
{
    // A widget destroyed while on show reads as null here and is skipped.
    for (QPointer<QWidget>* shown : {&m_shownLeft, &m_shownRight}) {
        if (*shown) {
            (*shown)->hide();
            (*shown)->setParent(m_owner);
        }
        *shown = nullptr;
    }
}

void NavigationBar::refresh()
{
    returnWidgets();
    m_title->setFullText(m_item ? m_item->title() : QString());
    if (!m_item)
        return;
    if (QWidget* left = m_item->leftBarItem()) {
        m_leftSlot->layout()->addWidget(left);
        // The widget may have been hidden by returnWidgets(), so it has to be shown explicitly.
        left->show();
        m_shownLeft = left;
    }
    if (QWidget* right = m_item->rightBarItem()) {
        m_rightSlot->layout()->addWidget(right);
        right->show();
        m_shownRight = right;
    }
    // Both slots as wide as the wider one, so that the title sits in the middle of the bar.
    const int side = std::max({kSlotWidth, m_leftSlot->sizeHint().width(), m_rightSlot->sizeHint().width()});
    // Items 30 and 80 wide give two slots of 80; with no items both are 48.
    m_leftSlot->setFixedWidth(side);
    m_rightSlot->setFixedWidth(side);
}

void NavigationBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_appearance.drawsBackground)
        painter.fillRect(rect(), m_appearance.background);
    // Painted after the background so that it stays visible, on the bottom row of pixels: y = 55
    // at a height of 56.
    if (m_appearance.drawsSeparator)
        painter.fillRect(QRect(0, height() - 1, width(), 1), QColor(0, 0, 0, 40));
}

} // namespace platform::ui
