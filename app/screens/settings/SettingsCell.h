#pragma once

#include <QAbstractButton>

namespace vellumin {

// A settings row: the title in bold on the left, a disclosure arrow in the accent colour on the
// right. Clicks, Enter and Space select it.
class SettingsCell : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kHeight = 64;

    explicit SettingsCell(const QString& title, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace vellumin
