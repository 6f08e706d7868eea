#pragma once

#include <QFont>
#include <QPushButton>

class QPainter;

namespace vellumin {

// What the two large buttons share: their font, height and width, and an icon set before the centred title.
class RoundedButton : public QPushButton {
    Q_OBJECT
public:
    explicit RoundedButton(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintTitle(QPainter& painter, const QColor& ink);
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // A title longer than the button (a longer language) is drawn smaller rather than cut.
    void fitTitle();

    QFont m_designedFont;
    bool m_fitting = false;
};

} // namespace vellumin
