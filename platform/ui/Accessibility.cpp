#include "platform/ui/Accessibility.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QWidget>

#include <memory>

namespace platform::ui {

namespace {

const char* const kRoleProperty = "vellumin_accessible_role";
const char* const kModalProperty = "vellumin_accessible_modal";
const char* const kCoversProperty = "vellumin_accessible_covers";

bool covered(const QWidget* widget)
{
    return widget->property(kCoversProperty).toInt() > 0;
}

// A widget shown with the role it was given; Qt keeps the widget's own name, state and children.
// Under a modal widget it is neither showing nor a way to what lies beneath, as a reader must not
// wander behind a dialog.
class RoleAccessible : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (covered(widget())) {
            state.invisible = true;
            state.focusable = false;
        }
        if (widget()->property(kModalProperty).toBool())
            state.modal = true;
        return state;
    }
    int childCount() const override { return covered(widget()) ? 0 : QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override
    {
        return covered(widget()) ? nullptr : QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return covered(widget()) ? -1 : QAccessibleWidget::indexOfChild(child);
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        return covered(widget()) ? nullptr : QAccessibleWidget::childAt(x, y);
    }
};

void announce(QWidget* widget, QAccessible::Event what)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent shown(widget, what);
    QAccessible::updateAccessibility(&shown);
}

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
    static const bool installed = [] {
        QAccessible::installFactory(roleFactory);
        return true;
    }();
    Q_UNUSED(installed)
    widget->setProperty(kRoleProperty, int(role));
}

void Accessibility::setModal(QWidget* widget)
{
    widget->setProperty(kModalProperty, true);
}

void Accessibility::cover(QWidget* widget)
{
    const int covers = widget->property(kCoversProperty).toInt();
    widget->setProperty(kCoversProperty, covers + 1);
    if (covers == 0 && widget->isVisible())
        announce(widget, QAccessible::ObjectHide);
}

void Accessibility::uncover(QWidget* widget)
{
    const int covers = widget->property(kCoversProperty).toInt();
    if (covers <= 0)
        return;
    widget->setProperty(kCoversProperty, covers - 1);
    if (covers == 1 && widget->isVisible()) {
        announce(widget, QAccessible::ObjectShow);
        announce(widget, QAccessible::ObjectReorder);
    }
}

bool Accessibility::isCovered(QWidget* widget)
{
    return covered(widget);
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
