/*
 * Picks a button's font so that its title fits the width of its parent. fit() attaches one helper
 * per button and stores the base font and smallest scale; the helper then fits again whenever the
 * parent is resized or the button is shown. A changed title alone triggers nothing, so it needs
 * another fit() call or one of those events.
 */
#include "platform/ui/FittedButton.h"

#include "platform/ui/Palette.h"

#include <QAbstractButton>
#include <QEvent>
#include <QScopedValueRollback>

#include <memory>

namespace platform::ui {

FittedButton::FittedButton(QAbstractButton* button)
    : QObject(button)
    , m_button(button)
{
}

void FittedButton::fit(QAbstractButton* button, const QFont& base, qreal minimumScale)
{
    // A second call finds the existing helper and just updates its values, so event filters don't
    // pile up.
    auto* fitter = button->findChild<FittedButton*>(QString(), Qt::FindDirectChildrenOnly);
    if (!fitter) {
        fitter = std::unique_ptr<FittedButton>(new FittedButton(button)).release(); // the button owns it
        button->installEventFilter(fitter);
        if (button->parentWidget())
            button->parentWidget()->installEventFilter(fitter);
    }
    fitter->m_base = base;
    fitter->m_minimumScale = minimumScale;
    fitter->refit();
}

bool FittedButton::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == m_button->parentWidget())
        refit();
    else if (event->type() == QEvent::Show && watched == m_button)
        refit();
    return QObject::eventFilter(watched, event);
}

void FittedButton::refit()
{
    // A new font lays the parent out again, which may resize it: that resize is this fit's own.
    if (m_fitting)
        return;
    const QScopedValueRollback<bool> fitting(m_fitting, true);
    const QWidget* parent = m_button->parentWidget();
    // A parent 208 wide inside its margins leaves 200 for the title; a button without a parent
    // uses its own width.
    const int room = parent ? parent->contentsRect().width() - 8 : m_button->width();
    QString title = m_button->text();
    title.remove(QStringLiteral("&&"));
    // Always measured from the base font, not the current one, so the title can grow back when
    // room returns. Before layout the room may be zero, and the base font stands in until a
    // resize.
    const QFont font = room > 0 ? Fonts::fitted(m_base, title, room, m_minimumScale) : m_base;
    // Setting an equal font is skipped to spare the parent a needless layout.
    if (font != m_button->font())
        m_button->setFont(font);
}

} // namespace platform::ui
