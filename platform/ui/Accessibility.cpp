#include "platform/ui/Accessibility.h"

#include <QAbstractButton>
#include <QWidget>

namespace platform::ui {

void Accessibility::identify(QWidget* control, const QString& identifier, const QString& spokenName)
{
    control->setObjectName(identifier);
    if (!spokenName.isEmpty())
        control->setAccessibleName(spokenName);
}

QString Accessibility::name(QWidget* widget)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Name) : QString();
}

QAccessible::Role Accessibility::role(QWidget* widget)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->role() : QAccessible::NoRole;
}

QStringList Accessibility::unnamedControls(QWidget* root)
{
    QStringList unnamed;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        if (!widget->isVisibleTo(root->window()) && widget != root)
            continue;
        const bool control = widget->focusPolicy() != Qt::NoFocus || qobject_cast<QAbstractButton*>(widget);
        if (control && name(widget).trimmed().isEmpty())
            unnamed << QStringLiteral("%1 (%2)").arg(widget->objectName(), QString::fromLatin1(widget->metaObject()->className()));
    }
    return unnamed;
}

} // namespace platform::ui
