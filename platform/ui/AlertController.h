#pragma once

#include <QWidget>
#include <QPointer>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace platform::ui {

// An alert (a card over the dimmed window) or an action sheet (a card beside the control that opened
// it, or at the bottom of the window). Both live inside the window and take every click and key meant
// for it until answered. Each action is a button whose object name is its identifier. Presenting
// never blocks: the alert deletes itself once an action has run or it was dismissed.
// Keys: Escape runs the cancel action, Enter the default one, Tab walks fields and buttons.
class AlertController : public QWidget {
    Q_OBJECT
public:
    enum class Style { alert, actionSheet };
    enum class ActionStyle { defaultStyle, cancel, destructive };
    struct Action {
        QString title;
        ActionStyle style = ActionStyle::defaultStyle;
        QString identifier;
        std::function<void()> handler;
    };

    AlertController(const QString& title, const QString& message, Style style);

    QLineEdit* addTextField(const QString& placeholder, const QString& identifier = {});
    QPushButton* addAction(Action action);
    const std::vector<QLineEdit*>& textFields() const { return m_fields; }
    QPushButton* button(const QString& identifier) const;
    Style style() const { return m_style; }

    // An action sheet opens beside this control.
    void setSourceView(QWidget* source) { m_source = source; }
    // Shows the alert over the window of `over`; the window owns it from here on. Once `over` is gone,
    // or the window's stack is replaced, the alert closes and no action runs.
    void present(QWidget* over);
    // Closes the alert without running any action.
    void dismiss();
    // The card that holds texts, fields and buttons.
    QWidget* card() const { return m_card; }

    // The alert on screen now, if any: what a test answers.
    static AlertController* presented();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void choose(int index);
    // Escape, or a click beside a sheet.
    void cancel();
    void finish();
    void place();

    Style m_style;
    QWidget* m_card = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QVBoxLayout* m_fieldsLayout = nullptr;
    QVBoxLayout* m_buttonsLayout = nullptr;
    std::vector<QLineEdit*> m_fields;
    std::vector<Action> m_actions;
    std::vector<QPushButton*> m_buttons;
    QPointer<QWidget> m_source;
    QPointer<QWidget> m_owner;
    bool m_chosen = false;
};

} // namespace platform::ui
