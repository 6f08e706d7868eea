#pragma once

#include <QAccessible>
#include <QString>
#include <QStringList>

class QWidget;

namespace platform::ui {

// Controls carry the application's identifier as their object name (tests and scripts find them by
// it) and a name a screen reader speaks.
class Accessibility {
public:
    static void identify(QWidget* control, const QString& identifier, const QString& spokenName = {});
    // The role assistive technology sees for a widget that Qt would show as a plain container: a
    // window as a frame, an overlay's message as an alert, a panel as a dialog. Set it before the
    // widget is first shown.
    static void setRole(QWidget* widget, QAccessible::Role role);
    // What assistive technology sees of a widget.
    static QString name(QWidget* widget);
    static QAccessible::Role role(QWidget* widget);
    // Visible controls under root that take focus or clicks but have no spoken name, as
    // "objectName (class)" lines: what a check for screen-reader coverage reports.
    static QStringList unnamedControls(QWidget* root);
};

} // namespace platform::ui
