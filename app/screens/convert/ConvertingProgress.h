#pragma once

#include <QWidget>

class QLabel;
class QPropertyAnimation;

namespace platform::ui {
class ProgressRing;
}

namespace vellumin {

class FPActivityLoader;

// The circular display of the convert screen: the status image in a round box over two soft shadows,
// a progress ring around it (0 to 100) and a spinning arc for phases without a figure. The failed
// look turns the coloured shadow red and hides ring and arc.
class ConvertingProgress : public QWidget {
    Q_OBJECT
public:
    explicit ConvertingProgress(QWidget* parent = nullptr);

    void setNormalLook();
    void setFailedLook();
    bool isFailedLook() const { return m_failed; }

    // Sets the ring at once, or moves it there over durationMs.
    void setProgress(double percent, int durationMs = 0);
    double progress() const;
    void setActivityVisible(bool visible);
    bool isActivityVisible() const;
    void setStatusImage(const QString& name);
    QString statusImage() const { return m_imageName; }

    platform::ui::ProgressRing* ring() const { return m_ring; }
    FPActivityLoader* activityLoader() const { return m_loader; }
    QColor glowColor() const;

    QSize sizeHint() const override { return {220, 220}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    void drawImage();

    QWidget* m_greenShadow = nullptr;
    QWidget* m_blackShadow = nullptr;
    QWidget* m_statusContainer = nullptr;
    QLabel* m_statusImageView = nullptr;
    platform::ui::ProgressRing* m_ring = nullptr;
    FPActivityLoader* m_loader = nullptr;
    QPropertyAnimation* m_ringAnimation = nullptr;
    QString m_imageName;
    bool m_failed = false;
};

} // namespace vellumin
