#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class QAbstractButton;

namespace platform::ui {

// What a screen shows in the navigation bar while it is on top: a title and a widget in each of the
// two slots. The screen owns the widgets; the bar only shows them.
class NavigationItem : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    QString title() const { return m_title; }
    void setTitle(const QString& title);

    QWidget* leftBarItem() const { return m_left; }
    QWidget* rightBarItem() const { return m_right; }
    // escapeActivates: the button is the screen's way back, so Escape clicks it. A Close that
    // cancels work is not: it takes a deliberate click.
    void setLeftBarItem(QWidget* item, bool escapeActivates = false);
    void setRightBarItem(QWidget* item);
    // The button that Escape clicks, if any.
    QAbstractButton* backButton() const;

Q_SIGNALS:
    void changed();

private:
    QString m_title;
    QPointer<QWidget> m_left;
    QPointer<QWidget> m_right;
    bool m_escapeActivatesLeft = false;
};

} // namespace platform::ui
