#pragma once

#include <QColor>
#include <QProgressBar>

namespace platform::ui {

// A circular progress indicator. It is a progress bar underneath, so screen readers speak its value.
class ProgressRing : public QProgressBar {
    Q_OBJECT
    Q_PROPERTY(double progress READ progress WRITE setProgress)
public:
    explicit ProgressRing(QWidget* parent = nullptr);

    // 0 to 1; values outside are clamped.
    double progress() const;
    void setProgress(double progress);
    void setLineWidth(qreal width);
    qreal lineWidth() const { return m_lineWidth; }
    void setTrackColor(const QColor& color);
    void setProgressColors(const QColor& start, const QColor& end);

    QSize sizeHint() const override { return {120, 120}; }
    QSize minimumSizeHint() const override { return {24, 24}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int kSteps = 1000;
    qreal m_lineWidth = 8;
    QColor m_track;
    QColor m_start;
    QColor m_end;
};

} // namespace platform::ui
