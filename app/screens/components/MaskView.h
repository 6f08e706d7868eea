#pragma once

#include <QList>
#include <QWidget>

namespace vellumin {

// Fades its content out towards two opposite edges: fully visible between the second and third
// location, one tenth visible at the ends.
class MaskView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool isVertical READ isVertical WRITE setVertical)
public:
    explicit MaskView(QWidget* parent = nullptr);

    bool isVertical() const { return m_vertical; }
    void setVertical(bool vertical);
    QList<double> locations() const { return m_locations; }
    // Four ascending positions between 0 and 1; anything else is refused and changes nothing.
    bool setLocations(const QList<double>& locations);
    // The content's visibility (0 to 1) at a point of the view.
    double visibilityAt(const QPointF& point) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateMask();

    bool m_vertical = false;
    QList<double> m_locations{0, 0.05, 0.95, 1};
};

} // namespace vellumin
