/*
 * Draws the panel as two stacked siblings of equal geometry, one carrying the shadow and one
 * carrying the scrolling rows. They are separate because the content is masked to its rounded
 * shape, which would cut off a shadow drawn outside it. The anchor, the row count and the widget's
 * size are the inputs; a change to any of them ends in layOut, which places both siblings and
 * rebuilds the mask.
 */
#include "app/screens/output/FileTypeSelectionContainer.h"

#include "app/screens/BaseViewController.h"
#include "app/screens/output/FileTypeSelectionCell.h"

#include <QGraphicsDropShadowEffect>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vellumin {

FileTypeSelectionContainer::FileTypeSelectionContainer(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, false);

    // Created before the content view, so it lies beneath it in the stacking order.
    auto shadow = std::make_unique<QWidget>(this);
    shadow->setObjectName(QStringLiteral("shadowView"));
    shadow->setAttribute(Qt::WA_StyledBackground);
    shadow->setStyleSheet(QStringLiteral("#shadowView { background: white; border-radius: 14px; }"));
    auto effect = std::make_unique<QGraphicsDropShadowEffect>();
    effect->setColor(Qt::black);
    effect->setOffset(0, 0);
    effect->setBlurRadius(20); // a layer shadow of radius 10
    shadow->setGraphicsEffect(effect.release());
    m_shadowView = shadow.release();

    auto content = std::make_unique<QWidget>(this);
    content->setObjectName(QStringLiteral("contentView"));
    content->setAttribute(Qt::WA_StyledBackground);
    content->setStyleSheet(QStringLiteral("#contentView { background: white; border-radius: 14px; }"));
    auto layout = std::make_unique<QVBoxLayout>(content.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto scroll = std::make_unique<QScrollArea>(content.get());
    scroll->setObjectName(QStringLiteral("tableScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The table follows the viewport's width, so rows shrink with the panel and need no horizontal
    // scrolling.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, #tableView { background: transparent; }"));
    // The table has no parent until setWidget takes it over. Its layout is installed before that
    // call, as QScrollArea requires for the widget to show.
    auto table = std::make_unique<QWidget>();
    table->setObjectName(QStringLiteral("tableView"));
    auto rows = std::make_unique<QVBoxLayout>(table.get());
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->setAlignment(Qt::AlignTop);
    rows.release();
    m_tableView = table.get();
    scroll->setWidget(table.release());
    m_scroll = scroll.get();
    layout->addWidget(scroll.release());
    layout.release();
    m_contentView = content.release();
}

void FileTypeSelectionContainer::setContainerTomAnchor(int top)
{
    m_containerTomAnchor = top;
    layOut();
}

void FileTypeSelectionContainer::setRowCount(int rows)
{
    m_rows = rows;
    layOut();
}

void FileTypeSelectionContainer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

// With a height of 700 and a top of 300, 376 pixels are available: three rows give a panel of 180,
// while ten want 600, get 376 and scroll. An empty list still takes one row's height, and so does
// a top too low to leave room.
void FileTypeSelectionContainer::layOut()
{
    const int available = std::max(FileTypeSelectionCell::kRowHeight, height() - m_containerTomAnchor - kBottomMargin);
    const int wanted = std::max(1, m_rows) * FileTypeSelectionCell::kRowHeight;
    // The list lies over the screen's content column, as wide as it.
    const int panelWidth = std::max(0, std::min(width() - 2 * kSideMargin, BaseViewController::kMaxContentWidth));
    // Centred horizontally; the width was held at zero or more for an overlay narrower than its
    // two margins.
    const QRect panel((width() - panelWidth) / 2, m_containerTomAnchor, panelWidth, std::min(wanted, available));
    m_shadowView->setGeometry(panel);
    m_contentView->setGeometry(panel);
    // Rows are clipped to the rounded corners.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, panel.width(), panel.height()), 14, 14);
    m_contentView->setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

} // namespace vellumin
