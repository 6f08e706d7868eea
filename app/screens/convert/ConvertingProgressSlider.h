#pragma once

#include <QWidget>

#include <array>

class QLabel;
class QPushButton;

namespace vellumin {

// The three-step bar of the server phases (upload, convert, download). Marking only ever adds: a step
// once current or done never goes back.
class ConvertingProgressSlider : public QWidget {
    Q_OBJECT
public:
    enum class StepLook { waiting, current, done };

    explicit ConvertingProgressSlider(QWidget* parent = nullptr);

    // n from 1 to 3; anything else does nothing.
    void markStep(int n);
    StepLook stepLook(int n) const;
    bool isBarMarked(int n) const; // bar 1 lies between steps 1 and 2, bar 2 between 2 and 3
    QPushButton* step(int n) const;

private:
    void setLook(int n, StepLook look);
    void setBar(int n);

    std::array<QPushButton*, 3> m_steps{};
    std::array<QWidget*, 2> m_bars{};
    std::array<StepLook, 3> m_looks{StepLook::waiting, StepLook::waiting, StepLook::waiting};
    std::array<bool, 2> m_barsMarked{false, false};
};

} // namespace vellumin
