#pragma once

#include <QFont>
#include <QObject>

class QAbstractButton;

namespace platform::ui {

// A one-line text button that keeps its whole title in view: when the room beside it (its parent's
// width) is too narrow for the title in `base`, the font shrinks down to minimumScale of its size.
class FittedButton : public QObject {
    Q_OBJECT
public:
    static void fit(QAbstractButton* button, const QFont& base, qreal minimumScale);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FittedButton(QAbstractButton* button);
    void refit();

    QAbstractButton* m_button;
    QFont m_base;
    qreal m_minimumScale = 1;
    bool m_fitting = false;
};

} // namespace platform::ui
