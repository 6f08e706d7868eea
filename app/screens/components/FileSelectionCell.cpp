/*
 * Builds a grid cell that behaves as a button but leaves its drawing to a child container. The
 * container reads tint, pressed state and focus from the cell while painting, so the cell must ask
 * it to repaint whenever one of them changes. configure stores the looked-up texts in full, and
 * fitTexts derives the visible ones from them, then and after a resize.
 */
#include "app/screens/components/FileSelectionCell.h"

#include "app/core/Localization.h"
#include "app/screens/components/FileSelectionConfigurable.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Palette.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace vellumin {

using namespace platform::ui;

namespace {

constexpr qreal cornerRadius = 14;
constexpr int kIconSize = 40;

// The rounded box behind the cell's content: the tint at alpha 0.12, children clipped to it.
class TintedContainer : public QWidget {
public:
    explicit TintedContainer(FileSelectionCell* cell)
        : QWidget(cell)
        , m_cell(cell)
    {
        // The container covers the whole cell, so mouse events have to pass through it to reach
        // the button.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
        QColor fill = m_cell->tint();
        // The tint doubles in strength while the button is held down.
        fill.setAlphaF(m_cell->isDown() ? 0.24f : 0.12f);
        painter.fillPath(shape, fill);
        if (m_cell->hasFocus()) {
            QColor ring = m_cell->tint();
            // The clip leaves the inner half of the pen, a ring 2 wide that stays within the
            // rounded shape.
            painter.setClipPath(shape);
            painter.setPen(QPen(ring, 4)); // half of it is clipped away
            painter.drawPath(shape);
        }
    }

    void resizeEvent(QResizeEvent*) override
    {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
        // The painted shape does not clip child widgets; the mask does. It depends on the size, so
        // it is rebuilt on resize.
        setMask(QRegion(shape.toFillPolygon().toPolygon()));
    }

private:
    FileSelectionCell* m_cell;
};

constexpr int kTextMargin = 16;

void fit(QLabel* label, const QFont& base, const QString& text, int room)
{
    // A cell no wider than its two margins has no room to fit into, so the text goes in whole and
    // is fitted at a later resize.
    if (room <= 0) {
        label->setFont(base);
        label->setText(text);
        return;
    }
    const QFont font = Fonts::fitted(base, text, room, 0.75);
    label->setFont(font);
    // Measured with the fitted font, so the ellipsis appears only if the smaller letters are still
    // too wide.
    label->setText(QFontMetrics(font).elidedText(text, Qt::ElideRight, room));
}

} // namespace

FileSelectionCell::FileSelectionCell(QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(cellHeight);

    auto container = std::make_unique<TintedContainer>(this);
    auto layout = std::make_unique<QVBoxLayout>(container.get());
    layout->setContentsMargins(kTextMargin, 16, kTextMargin, 14);
    layout->setSpacing(2);

    auto icon = std::make_unique<QLabel>(container.get());
    icon->setFixedSize(kIconSize, kIconSize);
    m_iconView = icon.get();
    layout->addWidget(icon.release(), 0, Qt::AlignLeft);
    layout->addStretch();

    auto title = std::make_unique<QLabel>(container.get());
    Palette::setTextColor(title.get(), Palette::darkText());
    m_titleLabel = title.get();
    layout->addWidget(title.release());

    auto details = std::make_unique<QLabel>(container.get());
    Palette::setTextColor(details.get(), Palette::secondaryText());
    m_detailsLabel = details.get();
    layout->addWidget(details.release());

    layout.release();
    // The container always covers the cell, whatever order the cell's size and its texts settle in.
    auto outer = std::make_unique<QVBoxLayout>(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(container.get());
    outer.release();
    m_containerView = container.release();
    // isDown changes with these signals, and the container would otherwise keep the old fill.
    connect(this, &QAbstractButton::pressed, m_containerView, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::released, m_containerView, qOverload<>(&QWidget::update));
}

void FileSelectionCell::configure(const FileSelectionConfigurable& option)
{
    m_tint = option.tint();
    m_iconName = option.iconName();
    const QString title = Localization::text(option.title());
    const QString details = Localization::text(option.details());
    // The labels may hold shortened text, so the originals are kept; a cell that grows wider can
    // then show more again.
    m_title = title;
    m_details = details;
    fitTexts();
    // The icon is drawn in the tint at the screen's pixel ratio, so a changed tint or icon needs
    // another configure.
    m_iconView->setPixmap(ImageAsset::pixmap(m_iconName, QSize(kIconSize, kIconSize), devicePixelRatioF(), m_tint));
    setObjectName(option.accessibilityIdentifier());
    // Screen readers and the tool tip get the full texts, even where the labels end in an
    // ellipsis.
    setAccessibleName(title);
    setAccessibleDescription(details);
    setToolTip(details);
    m_containerView->update();
}

QSize FileSelectionCell::sizeHint() const
{
    return {160, cellHeight};
}

// QAbstractButton declares this pure virtual, so the empty override has to stay.
void FileSelectionCell::paintEvent(QPaintEvent*)
{
    // The container draws the cell.
}

void FileSelectionCell::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    fitTexts();
}

void FileSelectionCell::fitTexts()
{
    // At the hinted width of 160 this leaves 128 for the text.
    const int room = width() - 2 * kTextMargin;
    fit(m_titleLabel, Fonts::bold(18), m_title, room);
    fit(m_detailsLabel, Fonts::regular(12), m_details, room);
}

void FileSelectionCell::focusInEvent(QFocusEvent* event)
{
    QAbstractButton::focusInEvent(event);
    m_containerView->update();
}

void FileSelectionCell::focusOutEvent(QFocusEvent* event)
{
    QAbstractButton::focusOutEvent(event);
    m_containerView->update();
}

void FileSelectionCell::keyPressEvent(QKeyEvent* event)
{
    // QAbstractButton handles Space itself. animateClick also presses and releases visibly, so the
    // container repaints as for a mouse click.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        animateClick();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

} // namespace vellumin
