#include "platform/ui/AlertController.h"

#include "platform/ui/Accessibility.h"
#include "platform/ui/Palette.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace platform::ui {

namespace {

QPointer<AlertController>& current()
{
    static QPointer<AlertController> alert;
    return alert;
}

constexpr int kWidth = 300;
constexpr int kMargin = 12;

// The card draws itself: white, rounded, with a hairline.
class Card : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
        painter.fillPath(shape, Palette::white());
        painter.setPen(QPen(QColor(0, 0, 0, 30), 1));
        painter.drawPath(shape);
    }
};

} // namespace

AlertController::AlertController(const QString& title, const QString& message, Style style)
    : m_style(style)
{
    setObjectName(style == Style::alert ? QStringLiteral("alert") : QStringLiteral("action_sheet"));
    // A screen reader announces an alert as one and a sheet as a dialog, not as an unnamed filler; the
    // role is set before anything asks for the widget's interface (setting a name does).
    Accessibility::setRole(this, style == Style::alert ? QAccessible::AlertMessage : QAccessible::Dialog);
    setAccessibleName(title.isEmpty() ? message : title);
    setAccessibleDescription(message);
    hide();
    m_card = std::make_unique<Card>(this).release();
    m_card->setObjectName(QStringLiteral("alert_card"));
    m_card->setFixedWidth(kWidth);
    m_layout = std::make_unique<QVBoxLayout>(m_card).release();
    m_layout->setContentsMargins(18, 18, 18, 14);
    m_layout->setSpacing(8);
    auto addLabel = [this](const QString& text, const char* name, bool bold) {
        if (text.isEmpty())
            return;
        auto label = std::make_unique<QLabel>(text, m_card);
        label->setObjectName(QString::fromLatin1(name));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(bold ? Fonts::bold(16) : Fonts::regular(14));
        Palette::setTextColor(label.get(), bold ? Palette::darkText() : Palette::secondaryText());
        m_layout->addWidget(label.release());
    };
    addLabel(title, "alert_title", true);
    addLabel(message, "alert_message", false);
    m_fieldsLayout = std::make_unique<QVBoxLayout>().release();
    m_buttonsLayout = std::make_unique<QVBoxLayout>().release();
    m_buttonsLayout->setSpacing(4);
    m_layout->addLayout(m_fieldsLayout);
    m_layout->addSpacing(6);
    m_layout->addLayout(m_buttonsLayout);
}

QLineEdit* AlertController::addTextField(const QString& placeholder, const QString& identifier)
{
    auto field = std::make_unique<QLineEdit>(m_card);
    field->setPlaceholderText(placeholder);
    field->setAccessibleName(placeholder);
    field->setObjectName(identifier.isEmpty() ? QStringLiteral("alert_field_%1").arg(m_fields.size()) : identifier);
    field->setMinimumHeight(34);
    field->setFont(Fonts::regular(15));
    QLineEdit* raw = field.release();
    m_fieldsLayout->addWidget(raw);
    m_fields.push_back(raw);
    return raw;
}

QPushButton* AlertController::addAction(Action action)
{
    // A title's "&" is shown as written, not taken as a keyboard mnemonic ("Help & FAQs").
    auto button = std::make_unique<QPushButton>(QString(action.title).replace(QLatin1Char('&'), QStringLiteral("&&")), m_card);
    button->setObjectName(action.identifier);
    button->setAccessibleName(action.title);
    button->setMinimumHeight(40);
    button->setCursor(Qt::PointingHandCursor);
    QColor text = Palette::linkBlue();
    if (action.style == ActionStyle::destructive)
        text = QColor(0xFF, 0x3B, 0x30);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 10px; background: %1; color: %2; }"
                                         "QPushButton:focus { background: #E3E2EA; }"
                                         "QPushButton:pressed { background: #D6D5DE; }")
                              .arg(Palette::lightBox().name(), text.name()));
    // The size of the texts around it, not the style's small default.
    button->setFont(action.style == ActionStyle::cancel ? Fonts::bold(15) : Fonts::regular(15));
    const int index = static_cast<int>(m_actions.size());
    connect(button.get(), &QPushButton::clicked, this, [this, index] { choose(index); });
    // Enter runs the first default action; a cancel action never becomes the default.
    const bool firstDefault = action.style == ActionStyle::defaultStyle &&
                              std::none_of(m_actions.begin(), m_actions.end(),
                                           [](const Action& a) { return a.style == ActionStyle::defaultStyle; });
    button->setAutoDefault(false);
    button->setDefault(firstDefault);
    QPushButton* raw = button.release();
    m_buttonsLayout->addWidget(raw);
    m_actions.push_back(std::move(action));
    m_buttons.push_back(raw);
    return raw;
}

QPushButton* AlertController::button(const QString& identifier) const
{
    for (QPushButton* b : m_buttons)
        if (b->objectName() == identifier)
            return b;
    return nullptr;
}

void AlertController::present(QWidget* over)
{
    QWidget* window = over ? over->window() : nullptr;
    if (!window)
        return;
    setParent(window);
    window->installEventFilter(this);
    m_owner = over;
    connect(over, &QObject::destroyed, this, &AlertController::dismiss);
    if (auto* appWindow = qobject_cast<Window*>(window))
        connect(appWindow, &Window::rootWillBeReplaced, this, &AlertController::dismiss);
    // Sized for its width once it wears the window's style: a wrapped title measured before that
    // would be cut off.
    for (QWidget* part : m_card->findChildren<QWidget*>())
        part->ensurePolished();
    m_card->ensurePolished();
    const int height = m_card->heightForWidth(kWidth);
    m_card->resize(kWidth, height > 0 ? height : m_card->sizeHint().height());
    place();
    current() = this;
    show();
    raise();
    if (!m_fields.empty())
        m_fields.front()->setFocus(Qt::OtherFocusReason);
    else if (!m_buttons.empty())
        m_buttons.front()->setFocus(Qt::OtherFocusReason);
}

void AlertController::place()
{
    QWidget* window = parentWidget();
    setGeometry(window->rect());
    const QSize size = m_card->size();
    QPoint topLeft(width() / 2 - size.width() / 2, height() / 2 - size.height() / 2);
    if (m_style == Style::actionSheet) {
        if (m_source && m_source->isVisible() && m_source->window() == window) {
            // Beside the control: below it when there is room, above otherwise.
            const QRect anchor(m_source->mapTo(window, QPoint(0, 0)), m_source->size());
            topLeft = QPoint(anchor.center().x() - size.width() / 2, anchor.bottom() + 6);
            if (topLeft.y() + size.height() > height() - kMargin)
                topLeft.setY(anchor.top() - 6 - size.height());
        } else {
            topLeft = QPoint(width() / 2 - size.width() / 2, height() - size.height() - kMargin);
        }
        topLeft.setX(std::clamp(topLeft.x(), kMargin, std::max(kMargin, width() - kMargin - size.width())));
        topLeft.setY(std::clamp(topLeft.y(), kMargin, std::max(kMargin, height() - kMargin - size.height())));
    }
    m_card->move(topLeft);
}

AlertController* AlertController::presented()
{
    return current();
}

void AlertController::choose(int index)
{
    if (m_chosen)
        return;
    std::function<void()> handler = m_actions[static_cast<size_t>(index)].handler;
    // An action belongs to the screen that asked; with that screen gone it has nothing to act on.
    const bool ownerAlive = !m_owner.isNull();
    // The alert is gone before its action runs, as the action may present another.
    finish();
    if (handler && ownerAlive)
        handler();
}

void AlertController::cancel()
{
    for (size_t i = 0; i < m_actions.size(); ++i) {
        if (m_actions[i].style == ActionStyle::cancel) {
            choose(static_cast<int>(i));
            return;
        }
    }
    // An alert without a cancel action waits for an answer; a sheet closes like a tap beside it.
    if (m_style == Style::actionSheet)
        finish();
}

void AlertController::dismiss()
{
    if (!m_chosen)
        finish();
}

void AlertController::finish()
{
    m_chosen = true;
    if (current() == this)
        current() = nullptr;
    hide();
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    deleteLater();
}

bool AlertController::event(QEvent* event)
{
    // Keys the alert answers never become the window's shortcuts (Escape is back there).
    if (event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

bool AlertController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void AlertController::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        cancel();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        for (QPushButton* b : m_buttons) {
            if (b->hasFocus() && b->isEnabled()) {
                b->click();
                return;
            }
        }
        for (QPushButton* b : m_buttons) {
            if (b->isDefault() && b->isEnabled()) {
                b->click();
                return;
            }
        }
        return;
    default:
        // Nothing reaches the screen behind.
        event->accept();
    }
}

void AlertController::mousePressEvent(QMouseEvent* event)
{
    // A click beside the card: a sheet takes it as cancel, an alert ignores it. Either way the
    // screen behind gets nothing.
    event->accept();
    if (m_style == Style::actionSheet)
        cancel();
}

bool AlertController::focusNextPrevChild(bool next)
{
    // Tab stays within the alert.
    std::vector<QWidget*> chain(m_fields.begin(), m_fields.end());
    chain.insert(chain.end(), m_buttons.begin(), m_buttons.end());
    if (chain.empty())
        return true;
    auto at = std::find(chain.begin(), chain.end(), QApplication::focusWidget());
    qsizetype index = at == chain.end() ? -1 : at - chain.begin();
    const auto count = static_cast<qsizetype>(chain.size());
    index = next ? (index + 1) % count : (index <= 0 ? count - 1 : index - 1);
    chain[static_cast<size_t>(index)]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void AlertController::paintEvent(QPaintEvent*)
{
    // An alert dims the window; a sheet leaves it as it is.
    if (m_style == Style::alert)
        QPainter(this).fillRect(rect(), QColor(0, 0, 0, 90));
}

} // namespace platform::ui
