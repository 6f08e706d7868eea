#pragma once

#include "platform/ui/NavigationBar.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QParallelAnimationGroup;

namespace platform::ui {

// A stack of screens under one bar. Animated transitions slide the screens sideways; the rest happen
// at once. The stack owns its screens: a screen taken off it is deleted once its transition ends.
class NavigationController : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSlideMs = 250;

    explicit NavigationController(std::unique_ptr<ViewController> root, QWidget* parent = nullptr);
    ~NavigationController() override;

    void pushViewController(std::unique_ptr<ViewController> screen, bool animated);
    // Does nothing on the root screen.
    void popViewController(bool animated);
    void popToRootViewController(bool animated);
    // Replaces the whole stack; the last screen is the new top.
    void setViewControllers(std::vector<std::unique_ptr<ViewController>> screens, bool animated);

    std::vector<ViewController*> viewControllers() const;
    ViewController* topViewController() const;
    NavigationBar* navigationBar() const { return m_bar; }
    int navigationBarHeight() const { return NavigationBar::kHeight; }
    bool isTransitioning() const { return m_animation != nullptr; }
    // Ends a running slide at once, as if its time had passed.
    void finishTransition();

Q_SIGNALS:
    // The top screen has appeared (after the slide, when animated).
    void transitionFinished();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    enum class Direction { forward, backward };
    ViewController* adopt(std::unique_ptr<ViewController> screen);
    // Moves from the current top to `to`; `leaving` are deleted at the end.
    void transition(ViewController* from, ViewController* to, std::vector<ViewController*> leaving, bool animated,
                    Direction direction);
    void layoutScreens();

    QWidget* m_content = nullptr;
    NavigationBar* m_bar = nullptr;
    std::vector<QPointer<ViewController>> m_stack;
    QParallelAnimationGroup* m_animation = nullptr;
    std::function<void()> m_finishAnimation;
    bool m_appeared = false;
};

} // namespace platform::ui
