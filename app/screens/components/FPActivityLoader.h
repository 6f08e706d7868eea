#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

namespace vellumin {

// A spinning arc: the stroke grows from its start and shrinks from its end while the whole turns.
// Stopping it freezes the arc where it stands; starting again goes on from there.
class FPActivityLoader : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool animating READ isAnimating WRITE setAnimating)
public:
    explicit FPActivityLoader(QWidget* parent = nullptr);

    bool isAnimating() const { return m_animating; }
    void setAnimating(bool animating);
    bool hideWhenNotAnimating() const { return m_hideWhenNotAnimating; }
    void setHideWhenNotAnimating(bool hide);
    QColor strokeColor() const { return m_strokeColor; }
    void setStrokeColor(const QColor& color);
    qreal lineWidth() const { return m_lineWidth; }
    void setLineWidth(qreal width);
    int circleTimeMs() const { return m_circleTimeMs; }
    void setCircleTimeMs(int ms);

    // Where the animations stand: time into the current turn, the drawn part of the circle (0 to 1)
    // and the turn in degrees.
    int currentTimeMs() const;
    double strokeStart() const;
    double strokeEnd() const;
    double rotationDegrees() const;
    // The arc's radius for the current size.
    qreal radius() const;

    QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setUpAnimations();

    QVariantAnimation* m_animation = nullptr;
    QColor m_strokeColor = Qt::black;
    bool m_animating = true;
    bool m_hideWhenNotAnimating = true;
    qreal m_lineWidth = 2;
    int m_circleTimeMs = 1500;
};

} // namespace vellumin
