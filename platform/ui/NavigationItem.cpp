/*
 * Stores a screen's title and bar widgets and emits changed() after each store, so a listener that
 * reads the item in response finds the new values.
 */
#include "platform/ui/NavigationItem.h"

#include <QAbstractButton>

namespace platform::ui {

void NavigationItem::setTitle(const QString& title)
{
    m_title = title;
    Q_EMIT changed();
}

void NavigationItem::setLeftBarItem(QWidget* item, bool escapeActivates)
{
    m_left = item;
    m_escapeActivatesLeft = escapeActivates;
    Q_EMIT changed();
}

void NavigationItem::setRightBarItem(QWidget* item)
{
    m_right = item;
    Q_EMIT changed();
}

QAbstractButton* NavigationItem::backButton() const
{
    // The cast gives null for a left item that is not a button or no longer exists.
    return m_escapeActivatesLeft ? qobject_cast<QAbstractButton*>(m_left.data()) : nullptr;
}

} // namespace platform::ui
