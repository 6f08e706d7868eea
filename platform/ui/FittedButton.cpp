#include "platform/ui/FittedButton.h"

#include "platform/ui/Palette.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLayout>

#include <algorithm>
#include <memory>

namespace platform::ui {

FittedButton::FittedButton(QAbstractButton* button)
    : QObject(button)
    , m_button(button)
{
}

void FittedButton::fit(QAbstractButton* button, const QFont& base, qreal minimumScale)
{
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
    const QWidget* parent = m_button->parentWidget();
    QString title = m_button->text();
    title.remove(QStringLiteral("&&"));
    // The room the parent's layout has, less what the button draws around its title.
    const int chrome = m_button->sizeHint().width() - m_button->fontMetrics().horizontalAdvance(title);
    const int across = parent && parent->layout() ? parent->layout()->contentsRect().width() : parent ? parent->width() : 0;
    const int room = (across > 0 ? across : m_button->width()) - std::max(0, chrome);
    const QFont font = room > 0 ? Fonts::fitted(m_base, title, room, m_minimumScale) : m_base;
    if (font != m_button->font())
        m_button->setFont(font);
}

} // namespace platform::ui
