/*
 * Checks the navigation stack and the window that holds it. Small screens write each lifecycle
 * call into a shared journal, so a test can compare the exact order of calls after a push, a pop
 * or a replacement of the stack. Changes without animation are complete when the call returns and
 * are checked directly, while slides and the deletion of popped screens need waiting or a flush of
 * pending events. Tests clear the journal before the step they examine.
 */
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include "tests/support/Strings.h"
#include "tests/support/TempHome.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace platform::ui;

namespace {

// A screen that writes its lifecycle calls into a shared journal.
class Journaled : public ViewController {
public:
    // The journal is held by reference and must outlive the screen, which still writes to it while
    // it disappears.
    Journaled(QString name, QStringList& journal, bool withBack = false)
        : m_name(std::move(name))
        , m_journal(journal)
        , m_withBack(withBack)
    {
        setObjectName(m_name);
    }

protected:
    void viewDidLoad() override
    {
        m_journal << m_name + QStringLiteral(" loaded");
        navigationItem().setTitle(m_name);
        if (m_withBack) {
            auto back = std::make_unique<QPushButton>(QStringLiteral("Back"), this);
            back->setObjectName(m_name + QStringLiteral("_back"));
            // The screen is the context object, so the connection ends with it. The click pops the
            // very screen that owns this handler, which works because popped screens are deleted
            // later and not during the call.
            connect(back.get(), &QPushButton::clicked, this, [this] { navigationController()->popViewController(false); });
            navigationItem().setLeftBarItem(back.release(), true);
        }
        auto field = std::make_unique<QPushButton>(m_name, this);
        field->setObjectName(m_name + QStringLiteral("_button"));
        field->setGeometry(20, 100, 120, 30);
        // The button already has the screen as its parent, which deletes it. Keeping the
        // unique_ptr would destroy the button at the end of this function.
        field.release();
    }
    void viewWillAppear(bool) override { m_journal << m_name + QStringLiteral(" willAppear"); }
    void viewDidAppear(bool) override { m_journal << m_name + QStringLiteral(" didAppear"); }
    void viewWillDisappear(bool) override { m_journal << m_name + QStringLiteral(" willDisappear"); }
    void viewDidDisappear(bool) override { m_journal << m_name + QStringLiteral(" didDisappear"); }

private:
    QString m_name;
    QStringList& m_journal;
    bool m_withBack;
};

QStringList names(const NavigationController& nav)
{
    QStringList list;
    for (ViewController* screen : nav.viewControllers())
        list << screen->objectName();
    return list;
}

} // namespace

class NavigationTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        window = std::make_unique<Window>();
        auto root = std::make_unique<NavigationController>(std::make_unique<Journaled>(QStringLiteral("root"), journal));
        // Taken before the move below, which hands ownership to the window. The pointer stays
        // valid as long as the window keeps this root.
        nav = root.get();
        window->setRootViewController(std::move(root));
        window->makeKeyAndVisible();
        // Key presses such as Escape are sent to the window, so it has to be active before a test
        // starts.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    std::unique_ptr<Journaled> screen(const QString& name, bool withBack = true)
    {
        return std::make_unique<Journaled>(name, journal, withBack);
    }

    // Declared before the window so that it is destroyed after it and after the screens that refer
    // to it.
    QStringList journal;
    std::unique_ptr<Window> window;
    NavigationController* nav = nullptr;
};

TEST_F(NavigationTest, PushPopAndLifecycleInOrder)
{
    EXPECT_EQ(journal, (strings({"root loaded", "root willAppear", "root didAppear"})));
    journal.clear();
    nav->pushViewController(screen(QStringLiteral("second")), false);
    // The new screen is loaded before the old one is told anything. Both "will" calls then come
    // before both "did" calls, with the leaving screen first each time; the pop below keeps the
    // same pattern.
    EXPECT_EQ(journal, (strings({"second loaded", "root willDisappear", "second willAppear", "root didDisappear",
                                    "second didAppear"})));
    EXPECT_EQ(nav->navigationBar()->title(), QStringLiteral("second"));
    EXPECT_FALSE(window->findChild<QPushButton*>(QStringLiteral("root_button"))->isVisible());

    // The back button sits in the bar while its screen is on top, and Escape presses it.
    QPointer<ViewController> second = nav->topViewController();
    auto* back = window->findChild<QPushButton*>(QStringLiteral("second_back"));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isVisible());
    // The button was created as a child of its screen. Being two levels below the bar now shows
    // that the bar has taken it over.
    EXPECT_EQ(back->parentWidget()->parentWidget(), nav->navigationBar());
    journal.clear();
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(journal, (strings({"second willDisappear", "root willAppear", "second didDisappear", "root didAppear"})));
    EXPECT_EQ(names(*nav), strings({"root"}));
    EXPECT_EQ(nav->navigationBar()->title(), QStringLiteral("root"));
    ASSERT_TRUE(waitUntil([&] { return second.isNull(); })) << "a popped screen is deleted";

    // Escape on the root, which has no back button, does nothing.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    // Popping the last screen is ignored as well, so the stack never becomes empty.
    nav->popViewController(false);
    EXPECT_EQ(names(*nav), strings({"root"}));
}

TEST_F(NavigationTest, AnimatedTransitionsSlideThenSettle)
{
    // Created before the push so that the end of the slide cannot be missed.
    QSignalSpy finished(nav, &NavigationController::transitionFinished);
    nav->pushViewController(screen(QStringLiteral("second")), true);
    EXPECT_TRUE(nav->isTransitioning());
    ViewController* second = nav->topViewController();
    EXPECT_GT(second->x(), 0) << "starts off to the right";
    ASSERT_TRUE(finished.wait(2000));
    EXPECT_FALSE(nav->isTransitioning());
    EXPECT_EQ(second->pos(), QPoint(0, 0));
    EXPECT_TRUE(second->isVisibleOnScreen());

    // A new transition during a slide finishes the slide first.
    nav->pushViewController(screen(QStringLiteral("third")), true);
    nav->pushViewController(screen(QStringLiteral("fourth")), true);
    // All four names are there at once: the stack changes when the call is made, and the animation
    // only moves the screens into place.
    EXPECT_EQ(names(*nav), (strings({"root", "second", "third", "fourth"})));
    nav->popToRootViewController(true);
    // Waits for the state and not for the signal, because the interrupted slides may have sent
    // transitionFinished already.
    ASSERT_TRUE(waitUntil([&] { return !nav->isTransitioning(); }, 2000));
    EXPECT_EQ(names(*nav), strings({"root"}));
    EXPECT_TRUE(nav->topViewController()->isVisible());
    EXPECT_EQ(nav->topViewController()->pos(), QPoint(0, 0));
}

TEST_F(NavigationTest, ReplaceTheWholeStack)
{
    nav->pushViewController(screen(QStringLiteral("second")), false);
    QPointer<ViewController> oldRoot = nav->viewControllers().front();
    std::vector<std::unique_ptr<ViewController>> fresh;
    fresh.push_back(screen(QStringLiteral("a"), false));
    fresh.push_back(screen(QStringLiteral("b")));
    journal.clear();
    nav->setViewControllers(std::move(fresh), false);
    EXPECT_EQ(names(*nav), (strings({"a", "b"})));
    EXPECT_TRUE(journal.contains(QStringLiteral("b didAppear")));
    EXPECT_FALSE(journal.contains(QStringLiteral("a willAppear"))) << "only the top appears";
    // Deletes the screens queued for deletion right away, without returning to the event loop, so
    // the QPointer can be checked on the next line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(oldRoot.isNull()) << "screens off the stack are deleted";
    // Screen "a" was never shown while it lay under "b", so this also checks that a screen placed
    // below the top can be returned to.
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("b_back")), Qt::LeftButton);
    EXPECT_EQ(names(*nav), strings({"a"}));
    nav->setViewControllers({}, false); // an empty stack is refused
    EXPECT_EQ(names(*nav), strings({"a"}));
}

TEST_F(NavigationTest, WindowKeepsItsSizeAndPlace)
{
    const QString file = scratch() + QStringLiteral("/window.ini");
    {
        Window first(file);
        // The settings file does not exist yet, so the default size applies.
        EXPECT_EQ(first.size(), Window::kDefaultSize);
        first.resize(500, 700);
        first.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
        first.close();
    }
    // Created only after the first window is closed and destroyed, so that the size has been
    // written. 500 by 700 must be back before the window is even shown.
    Window second(file);
    EXPECT_EQ(second.size(), QSize(500, 700));
    second.resize(100, 100);
    EXPECT_EQ(second.size(), Window::kMinimumSize) << "no smaller than the minimum";
}
