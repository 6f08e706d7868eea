/*
 * Gives widgets the identifiers, spoken names and roles that assistive technology sees, and reads
 * them back through Qt's accessibility interfaces. A role is stored as a property on the widget,
 * and a factory registered with Qt reads it when the widget's interface is created.
 */
#include "platform/ui/Accessibility.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QWidget>

#include <memory>

namespace platform::ui {

namespace {

const char* const kRoleProperty = "vellumin_accessible_role";

// A widget shown with the role it was given; Qt keeps the widget's own name, state and children.
class RoleAccessible : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;
};

// The factory is handed just a class name and an object, so the property carries the role.
// Returning null leaves the object to Qt's other factories.
QAccessibleInterface* roleFactory(const QString&, QObject* object)
{
    const QVariant role = object ? object->property(kRoleProperty) : QVariant();
    if (!role.isValid() || !object->isWidgetType())
        return nullptr;
    // Qt owns the interfaces a factory makes.
    return std::make_unique<RoleAccessible>(static_cast<QWidget*>(object), QAccessible::Role(role.toInt())).release();
}

} // namespace

void Accessibility::identify(QWidget* control, const QString& identifier, const QString& spokenName)
{
    control->setObjectName(identifier);
    if (!spokenName.isEmpty())
        control->setAccessibleName(spokenName);
}

void Accessibility::setRole(QWidget* widget, QAccessible::Role role)
{
    // The static initializer registers the factory once, however many roles are set.
    static const bool installed = [] {
        QAccessible::installFactory(roleFactory);
        return true;
    }();
    Q_UNUSED(installed)
    widget->setProperty(kRoleProperty, int(role));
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
    // findChildren leaves out root itself.
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        // Visibility is judged relative to the window, so the check also works before the window
        // is shown. Root is examined even when hidden.
        if (!widget->isVisibleTo(root->window()) && widget != root)
            continue;
        // A button that refuses focus can still be clicked, so it counts as a control too.
        const bool control = widget->focusPolicy() != Qt::NoFocus || qobject_cast<QAbstractButton*>(widget);
        if (control && name(widget).trimmed().isEmpty())
            unnamed << QStringLiteral("%1 (%2)").arg(widget->objectName(), QString::fromLatin1(widget->metaObject()->className()));
    }
    return unnamed;
}

} // namespace platform::ui
