/*
 * Keeps a stack of screens below one bar and moves between them. Pushing, popping and replacing
 * follow one path: end a running slide, change m_stack, then call transition(), which updates the
 * bar, sends the appearance callbacks and either ends at once or slides. The closing work is a
 * single closure, run directly or when the animation finishes. The screens are Qt children of
 * m_content, while m_stack holds guarded pointers that turn null if a screen is destroyed
 * elsewhere. A non-null m_animation means that a slide is running.
 */
#include "platform/ui/NavigationController.h"

#include <QAbstractButton>
#include <QEasingCurve>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QShortcut>

namespace platform::ui {

NavigationController::NavigationController(std::unique_ptr<ViewController> root, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("navigation_controller"));
    m_content = std::make_unique<QWidget>(this).release();
    m_bar = std::make_unique<NavigationBar>(this).release();
    // The content fills the whole area, including the strip under the bar, so the bar has to lie
    // above it.
    m_bar->raise();
    // The back button is looked up at each press, so Escape follows the current top screen and
    // does nothing when that has no enabled back button.
    auto escape = std::make_unique<QShortcut>(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape.release(), &QShortcut::activated, this, [this] {
        ViewController* top = topViewController();
        if (QAbstractButton* back = top ? top->navigationItem().backButton() : nullptr; back && back->isEnabled())
            back->click();
    });
    // The root is placed without a transition; its appearance callbacks wait for showEvent().
    ViewController* first = adopt(std::move(root));
    m_stack.push_back(first);
    first->show();
    m_bar->setItem(&first->navigationItem(), first);
}

NavigationController::~NavigationController()
{
    // The bar must hand the top screen's items back before the screens go.
    m_bar->setItem(nullptr, nullptr);
}

// Takes a non-null screen and makes m_content its owner. The controller pointer and the geometry
// are set before the view loads, so loading code can rely on both. The screen stays hidden until
// it is shown by the caller or by transition().
ViewController* NavigationController::adopt(std::unique_ptr<ViewController> screen)
{
    ViewController* raw = screen.release();
    raw->setParent(m_content);
    raw->m_navigationController = this;
    raw->setGeometry(m_content->rect());
    raw->hide();
    raw->loadViewIfNeeded();
    return raw;
}

void NavigationController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show sends callbacks. Screens pushed before it got none from transition(), so
    // the pair goes once, to whichever screen is on top by now.
    if (m_appeared)
        return;
    m_appeared = true;
    if (ViewController* top = topViewController()) {
        top->willAppear(false);
        top->didAppear(false);
    }
}

std::vector<ViewController*> NavigationController::viewControllers() const
{
    std::vector<ViewController*> screens;
    for (const auto& screen : m_stack)
        if (screen)
            screens.push_back(screen);
    return screens;
}

ViewController* NavigationController::topViewController() const
{
    for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it)
        if (*it)
            return *it;
    return nullptr;
}

void NavigationController::pushViewController(std::unique_ptr<ViewController> screen, bool animated)
{
    // Ending the previous slide first means m_animation and m_finishAnimation serve one transition
    // at a time.
    finishTransition();
    ViewController* from = topViewController();
    ViewController* to = adopt(std::move(screen));
    m_stack.push_back(to);
    transition(from, to, {}, animated, Direction::forward);
}

void NavigationController::popViewController(bool animated)
{
    finishTransition();
    if (m_stack.size() < 2)
        return;
    ViewController* from = m_stack.back();
    // Taken off before the call so that topViewController() yields the screen underneath; the
    // popped one lives on in the leaving list until the transition ends.
    m_stack.pop_back();
    transition(from, topViewController(), {from}, animated, Direction::backward);
}

void NavigationController::popToRootViewController(bool animated)
{
    finishTransition();
    if (m_stack.size() < 2)
        return;
    ViewController* from = topViewController();
    std::vector<ViewController*> leaving;
    // From A, B, C this leaves A and collects C and B. Only C slides; B goes along to be deleted.
    while (m_stack.size() > 1) {
        if (m_stack.back())
            leaving.push_back(m_stack.back());
        m_stack.pop_back();
    }
    transition(from, topViewController(), std::move(leaving), animated, Direction::backward);
}

void NavigationController::setViewControllers(std::vector<std::unique_ptr<ViewController>> screens, bool animated)
{
    // An empty list changes nothing and does not even end a running slide.
    if (screens.empty())
        return;
    finishTransition();
    ViewController* from = topViewController();
    // Collected before clear(), which drops the guarded pointers without deleting the screens.
    std::vector<ViewController*> leaving = viewControllers();
    m_stack.clear();
    for (auto& screen : screens)
        m_stack.push_back(adopt(std::move(screen)));
    transition(from, topViewController(), std::move(leaving), animated, Direction::forward);
}

// Expects m_stack to be updated already, no slide to be running and `to` to be non-null; `from`
// may be null. The "will" callbacks come before the bar and the screens change, the "did"
// callbacks after the old screen is hidden.
void NavigationController::transition(ViewController* from, ViewController* to, std::vector<ViewController*> leaving,
                                      bool animated, Direction direction)
{
    // Nobody sees a slide in a hidden controller, so the change is then immediate and sends no
    // appearance callbacks.
    const bool onScreen = isVisible();
    animated = animated && onScreen && from && from != to;
    if (from && onScreen)
        from->willDisappear(animated);
    if (onScreen)
        to->willAppear(animated);
    // Also hands the old screen's bar widgets back to it while it is still alive, so they are
    // deleted with it and not left in the bar.
    m_bar->setItem(&to->navigationItem(), to);
    to->setGeometry(m_content->rect());
    to->show();
    to->raise();

    QPointer<ViewController> fromGuard = from;
    QPointer<ViewController> toGuard = to;
    std::vector<QPointer<ViewController>> leavingGuards(leaving.begin(), leaving.end());
    // Captured by copy, because with animation this runs after the function has returned. The
    // guards cover screens destroyed in the meantime.
    auto finish = [this, fromGuard, toGuard, leavingGuards, animated, onScreen] {
        if (fromGuard && fromGuard != toGuard) {
            fromGuard->hide();
            // A screen that stays in the stack was slid aside and must be back at the origin for
            // its next showing.
            fromGuard->move(0, 0);
            if (onScreen)
                fromGuard->didDisappear(animated);
        }
        for (const auto& gone : leavingGuards) {
            if (gone && gone != toGuard) {
                gone->hide();
                gone->m_navigationController = nullptr;
                // Deferred because the pop may come from a click handler of a button on this very
                // screen.
                gone->deleteLater();
            }
        }
        if (toGuard) {
            toGuard->move(0, 0);
            if (onScreen)
                toGuard->didAppear(animated);
        }
        Q_EMIT transitionFinished();
    };

    if (!animated) {
        finish();
        return;
    }
    const int width = m_content->width();
    auto group = std::make_unique<QParallelAnimationGroup>(this);
    auto slide = [&](QWidget* widget, QPoint start, QPoint end) {
        auto animation = std::make_unique<QPropertyAnimation>(widget, "pos");
        animation->setDuration(kSlideMs);
        animation->setStartValue(start);
        animation->setEndValue(end);
        animation->setEasingCurve(QEasingCurve::OutCubic);
        group->addAnimation(animation.release());
    };
    // At a width of 900, forward brings the new screen from 900 to 0 while the old one drifts to
    // -300; backward mirrors this.
    if (direction == Direction::forward) {
        slide(to, QPoint(width, 0), QPoint(0, 0));
        slide(from, QPoint(0, 0), QPoint(-width / 3, 0));
    } else {
        // The new screen was raised above, but going back the old one must slide off on top of it.
        from->raise();
        slide(from, QPoint(0, 0), QPoint(width, 0));
        slide(to, QPoint(-width / 3, 0), QPoint(0, 0));
    }
    m_animation = group.release();
    m_finishAnimation = finish;
    connect(m_animation, &QAbstractAnimation::finished, this, [this] {
        // The closure is moved out and both members are cleared before it runs, since a callback
        // or a transitionFinished handler may start the next transition, which sets them again.
        auto done = std::move(m_finishAnimation);
        m_finishAnimation = nullptr;
        // The animation is still emitting its signal here, so it cannot be deleted directly.
        m_animation->deleteLater();
        m_animation = nullptr;
        if (done)
            done();
    });
    m_animation->start();
}

// Works synchronously: the "did" callbacks have run and the leaving screens are scheduled for
// deletion when it returns.
void NavigationController::finishTransition()
{
    if (!m_animation)
        return;
    // Jumping to the end finishes the group, which runs the end of the transition.
    m_animation->setCurrentTime(m_animation->totalDuration());
}

void NavigationController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutScreens();
}

void NavigationController::layoutScreens()
{
    m_content->setGeometry(rect());
    m_bar->setGeometry(0, 0, width(), m_bar->height());
    // During a slide only the size is changed, because the animation drives the position and
    // setting the geometry would make the screen jump.
    for (const auto& screen : m_stack)
        if (screen && !isTransitioning())
            screen->setGeometry(m_content->rect());
        else if (screen)
            screen->resize(m_content->size());
}

} // namespace platform::ui
