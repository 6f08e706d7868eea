/*
 * Drives the process-wide progress overlay over a real window with one button behind it, and
 * checks how long it shows, what input it swallows and how it follows the window. The fixture sets
 * a two-second limit and gives the button focus before each test, and the click counter then tells
 * whether input got through. Overlay state is reached through static calls and a shared instance,
 * so the fixture dismisses it after each test.
 */
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Window.h"

#include "tests/support/ScreenSweep.h"
#include "tests/support/TempHome.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>

using namespace platform::ui;
using namespace std::chrono_literals;

class OverlayTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        ProgressOverlay::setDefaultMaskType(ProgressOverlay::MaskType::gradient);
        ProgressOverlay::setMaximumDismissTimeInterval(2s);
        window = std::make_unique<Window>();
        // The window is the button's parent and deletes it, so release() gives up ownership here
        // and the member stays a plain pointer.
        button = std::make_unique<QPushButton>(QStringLiteral("Convert"), window.get()).release();
        // A direct child of the window, so its centre (199, 424) also serves as a click position
        // in window coordinates.
        button->setGeometry(100, 400, 200, 50);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        button->setFocus();
    }
    void TearDown() override
    {
        ProgressOverlay::dismiss();
        TempHomeTest::TearDown();
    }

    bool overlayShown() const { return ProgressOverlay::instance() && ProgressOverlay::instance()->isVisible(); }

    std::unique_ptr<Window> window;
    QPushButton* button = nullptr;
    int clicks = 0;
};

TEST_F(OverlayTest, TextsGoByThemselvesWithinTwoSecondsAndBlockInputMeanwhile)
{
    const QString longText = QString(200, QLatin1Char('x'));
    EXPECT_LE(ProgressOverlay::displayDuration(longText), 2000ms);
    // Even an empty text stays for at least one second.
    EXPECT_GE(ProgressOverlay::displayDuration(QString()), 1000ms);

    for (const bool error : {false, true}) {
        QElapsedTimer clock;
        clock.start();
        if (error)
            ProgressOverlay::showError(longText);
        else
            ProgressOverlay::showInfo(QStringLiteral("All existing input and output files deleted."));
        ASSERT_TRUE(overlayShown());
        EXPECT_EQ(ProgressOverlay::instance()->mode(), error ? ProgressOverlay::Mode::error : ProgressOverlay::Mode::information);
        EXPECT_EQ(ProgressOverlay::instance()->geometry(), window->rect()) << "covers the window";
        ScreenSweep::visit(window.get(), QStringLiteral("overlay"), error ? QStringLiteral("error") : QStringLiteral("information"));

        // A click and a key aimed at the button behind reach nothing.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, button->geometry().center());
        // The key goes to the window, not to the button; Space would press the button if it still
        // had the focus given in SetUp.
        QTest::keyClick(window->windowHandle(), Qt::Key_Space);
        EXPECT_EQ(clicks, 0);

        // Waits longer than the limit, so an overlay that goes at 2.5 s is reported with its
        // measured time by the next check.
        ASSERT_TRUE(waitUntil([&] { return !overlayShown(); }, 3000));
        EXPECT_LE(clock.elapsed(), 2000 + 250);
        EXPECT_EQ(ProgressOverlay::instance()->mode(), ProgressOverlay::Mode::hidden);
    }
    // Gone, it takes nothing: clicks reach the button and the keyboard went back to it.
    EXPECT_TRUE(button->hasFocus());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, button->geometry().center());
    EXPECT_EQ(clicks, 1);
}

TEST_F(OverlayTest, BusyStaysUntilDismissedAndANewCallReplacesIt)
{
    ProgressOverlay::showBusy();
    ASSERT_TRUE(overlayShown());
    EXPECT_EQ(ProgressOverlay::instance()->mode(), ProgressOverlay::Mode::busy);
    ScreenSweep::visit(window.get(), QStringLiteral("overlay"), QStringLiteral("busy"));
    // The condition never holds, so this waits out the full 2.3 s, past the limit set in SetUp.
    waitUntil([] { return false; }, 2300);
    EXPECT_TRUE(overlayShown()) << "a busy indicator has no time limit";
    ProgressOverlay::showInfo(QStringLiteral("Protected item"));
    EXPECT_EQ(ProgressOverlay::instance()->mode(), ProgressOverlay::Mode::information);
    EXPECT_EQ(ProgressOverlay::instance()->text(), QStringLiteral("Protected item"));
    ProgressOverlay::dismiss();
    EXPECT_FALSE(overlayShown());
    ProgressOverlay::dismiss(); // twice is harmless
}

TEST_F(OverlayTest, FollowsTheWindowsSize)
{
    ProgressOverlay::showBusy();
    window->resize(600, 900);
    // Compared without waiting, so the overlay must have its new size by the time resize()
    // returns.
    EXPECT_EQ(ProgressOverlay::instance()->geometry(), window->rect());
}
