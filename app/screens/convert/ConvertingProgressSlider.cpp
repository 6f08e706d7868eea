/*
 * Shows three numbered steps joined by two bars and moves them forward as markStep() is called
 * with 1, 2 and 3. A call finishes the step before, colours the bar between and makes the given
 * step current. Steps and bars are numbered from 1 for callers and stored from 0, and their state
 * is kept beside the widgets so that it can be read back without parsing styles.
 */
#include "app/screens/convert/ConvertingProgressSlider.h"

#include "platform/ui/ImageAsset.h"
#include "platform/ui/Palette.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace vellumin {

using namespace platform::ui;

namespace {

constexpr int kStepSide = 20;

} // namespace

ConvertingProgressSlider::ConvertingProgressSlider(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("statusProgress"));
    auto layout = std::make_unique<QHBoxLayout>(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    for (int i = 0; i < 3; ++i) {
        auto step = std::make_unique<QPushButton>(QString::number(i + 1), this);
        step->setObjectName(QStringLiteral("step%1").arg(i + 1));
        step->setFixedSize(kStepSide, kStepSide);
        step->setFont(Fonts::bold(14));
        // The buttons serve as indicators: the Tab key skips them, and mouse events pass through.
        step->setFocusPolicy(Qt::NoFocus);
        step->setAttribute(Qt::WA_TransparentForMouseEvents);
        step->setIconSize(QSize(10, 10));
        step->setAccessibleName(tr("Step %1").arg(i + 1));
        m_steps[static_cast<size_t>(i)] = step.get();
        layout->addWidget(step.release());
        if (i < 2) {
            auto bar = std::make_unique<QWidget>(this);
            bar->setObjectName(QStringLiteral("progress%1").arg(i + 1));
            bar->setAttribute(Qt::WA_StyledBackground);
            bar->setFixedHeight(4);
            bar->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(Palette::lightBox().name()));
            m_bars[static_cast<size_t>(i)] = bar.get();
            // Only the bars stretch: of 284 px, three steps take 60 and four gaps 24, which leaves
            // 100 for each bar.
            layout->addWidget(bar.release(), 1);
        }
        setLook(i + 1, StepLook::waiting);
    }
    // The widget has owned the layout since its construction, so letting go here avoids a second
    // delete.
    layout.release();
}

QPushButton* ConvertingProgressSlider::step(int n) const
{
    return n >= 1 && n <= 3 ? m_steps[static_cast<size_t>(n - 1)] : nullptr;
}

ConvertingProgressSlider::StepLook ConvertingProgressSlider::stepLook(int n) const
{
    return n >= 1 && n <= 3 ? m_looks[static_cast<size_t>(n - 1)] : StepLook::waiting;
}

bool ConvertingProgressSlider::isBarMarked(int n) const
{
    return n >= 1 && n <= 2 && m_barsMarked[static_cast<size_t>(n - 1)];
}

void ConvertingProgressSlider::markStep(int n)
{
    if (n < 1 || n > 3)
        return;
    if (n >= 2) {
        // Only the step directly before is finished, so calls must come in order. markStep(1) and
        // then markStep(2) give done, current, waiting; a late markStep(1) changes nothing.
        setLook(n - 1, StepLook::done);
        setBar(n - 1);
    }
    // A step already done stays done.
    if (stepLook(n) != StepLook::done)
        setLook(n, StepLook::current);
}

// There is no range check: n must be 1 or 2, which markStep() ensures by passing n - 1 for 2 or 3.
void ConvertingProgressSlider::setBar(int n)
{
    m_barsMarked[static_cast<size_t>(n - 1)] = true;
    m_bars[static_cast<size_t>(n - 1)]->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 2px;").arg(Palette::accent().name()));
}

// Each look sets text, icon and style together, so nothing of the previous look remains.
void ConvertingProgressSlider::setLook(int n, StepLook look)
{
    QPushButton* button = m_steps[static_cast<size_t>(n - 1)];
    m_looks[static_cast<size_t>(n - 1)] = look;
    const int radius = kStepSide / 2;
    switch (look) {
    case StepLook::waiting:
        button->setText(QString::number(n));
        button->setIcon(QIcon());
        button->setStyleSheet(QStringLiteral("QPushButton { background: white; border: 2px solid %1; border-radius: %2px; color: %3; padding: 0; }")
                                  .arg(Palette::lightBox().name()).arg(radius).arg(Palette::secondaryText().name()));
        break;
    case StepLook::current: {
        QColor faint = Palette::accent();
        faint.setAlphaF(0.2);
        button->setText(QString::number(n));
        button->setIcon(QIcon());
        // HexArgb carries the 0.2 alpha into the style; plain name() would drop it and paint a
        // solid fill.
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 2px solid %2; border-radius: %3px; color: %2; padding: 0; }")
                                  .arg(faint.name(QColor::HexArgb), Palette::accent().name()).arg(radius));
        break;
    }
    case StepLook::done:
        // The tick replaces the number, but the accessible name set in the constructor still tells
        // which step it is.
        button->setText(QString());
        button->setIcon(ImageAsset::icon(QStringLiteral("checkmark_icon"), Palette::white()));
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 2px solid %1; border-radius: %2px; padding: 0; }")
                                  .arg(Palette::accent().name()).arg(radius));
        break;
    }
}

} // namespace vellumin
