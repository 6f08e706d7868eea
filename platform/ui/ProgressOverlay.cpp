/*
 * Keeps a single overlay widget on the current window and moves it between hidden, busy and text
 * states. The static show calls obtain the overlay through forCurrentWindow and pass it to
 * present, which sets text, geometry and focus and starts either the endless spinner or the
 * single-shot dismiss timer. Both that timer and dismiss end in hideOverlay, which stops the two
 * and gives the focus back. The mask and the longest duration are process-wide settings read at
 * the moment of use, so painting and key handling follow a new mask even while the overlay is
 * showing.
 */
#include "platform/ui/ProgressOverlay.h"

#include "platform/ui/Accessibility.h"
#include "platform/ui/Palette.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QVariantAnimation>

#include <algorithm>

namespace platform::ui {

namespace {

struct Configuration {
    ProgressOverlay::MaskType mask = ProgressOverlay::MaskType::none;
    std::chrono::milliseconds longest{5000};
};

Configuration& configuration()
{
    static Configuration value;
    return value;
}

// The host window owns the overlay as its child; the QPointer turns null when the host destroys
// it, so instance and dismiss never touch a dead widget.
QPointer<ProgressOverlay>& overlay()
{
    static QPointer<ProgressOverlay> value;
    return value;
}

constexpr std::chrono::milliseconds kShortest{1000};
constexpr int kBoxPadding = 20;
constexpr int kSymbolSize = 32;

} // namespace

void ProgressOverlay::setDefaultMaskType(MaskType type)
{
    configuration().mask = type;
}

void ProgressOverlay::setMaximumDismissTimeInterval(std::chrono::milliseconds longest)
{
    configuration().longest = longest;
}

std::chrono::milliseconds ProgressOverlay::displayDuration(const QString& text)
{
    const std::chrono::milliseconds wanted(500 + 60 * text.size());
    // The upper limit is applied last, so a configured maximum below kShortest still wins. With
    // the default maximum, 5 characters want 800 ms and get 1000, 40 get 2900, and 100 want 6500
    // and get 5000.
    return std::min(std::max(wanted, kShortest), configuration().longest);
}

void ProgressOverlay::showBusy()
{
    if (ProgressOverlay* o = forCurrentWindow())
        o->present(Mode::busy, {});
}

void ProgressOverlay::showInfo(const QString& text)
{
    if (ProgressOverlay* o = forCurrentWindow())
        o->present(Mode::information, text);
}

void ProgressOverlay::showError(const QString& text)
{
    if (ProgressOverlay* o = forCurrentWindow())
        o->present(Mode::error, text);
}

void ProgressOverlay::dismiss()
{
    if (overlay())
        overlay()->hideOverlay();
}

ProgressOverlay* ProgressOverlay::instance()
{
    return overlay();
}

ProgressOverlay* ProgressOverlay::forCurrentWindow()
{
    QWidget* host = Window::current();
    if (!host)
        host = QApplication::activeWindow();
    // With neither a Window nor an active window there is nothing to cover, and the show calls do
    // nothing.
    if (!host)
        return nullptr;
    if (overlay() && overlay()->parentWidget() == host)
        return overlay();
    // The overlay sits on another host. Deletion waits for the event loop, so this may run from
    // inside the old overlay's own handlers; the shared pointer moves on at once.
    if (overlay())
        overlay()->deleteLater();
    overlay() = std::make_unique<ProgressOverlay>(host).release();
    return overlay();
}

ProgressOverlay::ProgressOverlay(QWidget* host)
    : QWidget(host)
{
    setObjectName(QStringLiteral("progress_overlay"));
    // Its text is announced as an alert when it appears.
    Accessibility::setRole(this, QAccessible::AlertMessage);
    setAccessibleName(QStringLiteral("Progress"));
    setFocusPolicy(Qt::StrongFocus);
    // An explicit hide keeps the overlay from appearing along with its host when the host is first
    // shown.
    hide();
    // A child is not resized with its parent, so eventFilter watches the host's resizes.
    host->installEventFilter(this);
    m_dismissTimer.setSingleShot(true);
    connect(&m_dismissTimer, &QTimer::timeout, this, &ProgressOverlay::hideOverlay);
    m_spinner = std::make_unique<QVariantAnimation>(this).release();
    m_spinner->setStartValue(0.0);
    m_spinner->setEndValue(360.0);
    m_spinner->setDuration(1000);
    // The animation repeats, one turn a second, until it is stopped; each step stores the angle
    // and asks for a repaint.
    m_spinner->setLoopCount(-1);
    connect(m_spinner, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_angle = value.toReal();
        update();
    });
}

void ProgressOverlay::present(Mode mode, const QString& text)
{
    m_mode = mode;
    m_text = text;
    setAccessibleName(text.isEmpty() ? QStringLiteral("Progress") : text);
    // Without a mask, clicks pass through to the widgets below; with one they arrive here and
    // event swallows them. This is refreshed only in present, so a mask changed while showing
    // affects the mouse from the next call on.
    setAttribute(Qt::WA_TransparentForMouseEvents, configuration().mask == MaskType::none);
    setGeometry(parentWidget()->rect());
    // The focus is noted only when coming from hidden. On a repeated call the overlay may hold the
    // focus itself, and the widget to return to would be lost.
    if (!isVisible()) {
        m_focusBefore = QApplication::focusWidget();
        show();
    }
    raise();
    if (configuration().mask != MaskType::none)
        setFocus(Qt::OtherFocusReason);
    // A timer left from an earlier text would hide the busy indicator, so it is stopped. A text
    // restarts the timer and so gets its full duration.
    if (mode == Mode::busy) {
        m_dismissTimer.stop();
        m_spinner->start();
    } else {
        m_spinner->stop();
        m_dismissTimer.start(displayDuration(text));
    }
    update();
}

void ProgressOverlay::hideOverlay()
{
    m_dismissTimer.stop();
    m_spinner->stop();
    m_mode = Mode::hidden;
    m_text.clear();
    // Read before hide, which takes the focus away. Focus is returned only if the overlay still
    // had it and the earlier widget still exists.
    const bool hadFocus = hasFocus();
    hide();
    if (hadFocus && m_focusBefore)
        m_focusBefore->setFocus(Qt::OtherFocusReason);
}

bool ProgressOverlay::event(QEvent* event)
{
    // Keys never reach the screen behind, not even Tab or a shortcut.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    // Accepting ShortcutOverride makes Qt send the key as an ordinary press instead of firing a
    // shortcut, and that press is then swallowed here too. Keys arrive only while the overlay has
    // the focus, which present gives it under a mask.
    case QEvent::ShortcutOverride:
        if (configuration().mask != MaskType::none) {
            event->accept();
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        // An ignored mouse event would travel on to the parent, so it is accepted.
        event->accept();
        return true;
    default:
        break;
    }
    return QWidget::event(event);
}

bool ProgressOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

int ProgressOverlay::maxTextWidth() const
{
    // Leaves 40 pixels on each side, within 80 to 260: a 440 wide window gives 260, a 300 wide one
    // 220.
    return std::max(80, std::min(width() - 80, 260));
}

int ProgressOverlay::textFlags() const
{
    // Words wrap; a word too long for the box breaks wherever it must.
    const QFontMetrics metrics(Fonts::regular(13));
    const int words = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    // Word wrapping cannot split a long word, so the measured width exceeds the limit exactly when
    // one does not fit.
    if (metrics.boundingRect(QRect(0, 0, maxTextWidth(), 1000), words, m_text).width() <= maxTextWidth())
        return words;
    return Qt::AlignHCenter | Qt::AlignTop | Qt::TextWrapAnywhere;
}

QRectF ProgressOverlay::boxRect() const
{
    if (m_mode == Mode::busy)
        return QRectF(QPointF(width() / 2.0 - 50, height() / 2.0 - 50), QSizeF(100, 100));
    QFont font = Fonts::regular(13);
    const QFontMetrics metrics(font);
    const int maxText = maxTextWidth();
    // paintEvent draws with the same font and flags; change them together or the text no longer
    // fits the box.
    const QRect textRect = metrics.boundingRect(QRect(0, 0, maxText, 1000), textFlags(), m_text);
    const qreal w = std::max<qreal>(textRect.width() + 2 * kBoxPadding, 120);
    // A text measuring 200 by 18 gives a box of 240 by 102.
    const qreal h = kSymbolSize + 12 + textRect.height() + 2 * kBoxPadding;
    return QRectF(width() / 2.0 - w / 2, height() / 2.0 - h / 2, w, h);
}

void ProgressOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (configuration().mask) {
    case MaskType::gradient: {
        // Clear in the middle and darker outwards. At 440 by 860 the radius is about 573 and the
        // corners lie 483 away, so they reach an alpha of about 160, not the full 190.
        QRadialGradient dim(QRectF(rect()).center(), std::max(width(), height()) / 1.5);
        dim.setColorAt(0, QColor(0, 0, 0, 0));
        dim.setColorAt(1, QColor(0, 0, 0, 190));
        painter.fillRect(rect(), dim);
        break;
    }
    case MaskType::black:
        painter.fillRect(rect(), QColor(0, 0, 0, 120));
        break;
    case MaskType::clear:
    case MaskType::none:
        break;
    }
    const QRectF box = boxRect();
    QPainterPath card;
    card.addRoundedRect(box, 14, 14);
    painter.fillPath(card, Palette::white());

    const QColor ink = Palette::darkText();
    if (m_mode == Mode::busy) {
        const QRectF ring = box.adjusted(30, 30, -30, -30);
        painter.setPen(QPen(Palette::accent(), 4, Qt::SolidLine, Qt::RoundCap));
        // Angles are in sixteenths of a degree and count anticlockwise, so the negated start turns
        // the three-quarter arc clockwise.
        painter.drawArc(ring, static_cast<int>(-m_angle * 16), 270 * 16);
        return;
    }
    const QRectF symbol(box.center().x() - kSymbolSize / 2.0, box.top() + kBoxPadding, kSymbolSize, kSymbolSize);
    painter.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawEllipse(symbol.adjusted(1.5, 1.5, -1.5, -1.5));
    const QPointF c = symbol.center();
    if (m_mode == Mode::information) {
        painter.drawLine(QPointF(c.x(), c.y() - 2), QPointF(c.x(), c.y() + 8));
        painter.setBrush(ink);
        painter.drawEllipse(QPointF(c.x(), c.y() - 8), 1.3, 1.3);
    } else {
        painter.drawLine(c + QPointF(-6, -6), c + QPointF(6, 6));
        painter.drawLine(c + QPointF(6, -6), c + QPointF(-6, 6));
    }
    painter.setPen(ink);
    painter.setFont(Fonts::regular(13));
    // What remains is the measured text height: in a box 102 high the symbol ends at 52, the text
    // starts at 64 and has 18 left.
    const QRectF textBox(box.left() + kBoxPadding, symbol.bottom() + 12, box.width() - 2 * kBoxPadding,
                         box.bottom() - kBoxPadding - symbol.bottom() - 12);
    painter.drawText(textBox, textFlags(), m_text);
}

} // namespace platform::ui
