#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

namespace vellumin {

// A fill with a rounded cut-out where another view lies, so that view shows through.
class ViewWithHole : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kCornerRadius = 14;

    explicit ViewWithHole(QWidget* parent = nullptr);

    QColor fillColor() const { return m_fill; }
    void setFillColor(const QColor& color);
    // Held weakly: when that view goes, the fill has no hole.
    QWidget* transparentHoleView() const { return m_hole; }
    void setTransparentHoleView(QWidget* view);
    // The hole in this view's coordinates; empty without a hole view.
    QRectF holeRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QColor m_fill;
    QPointer<QWidget> m_hole;
};

} // namespace vellumin
