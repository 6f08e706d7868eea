#include "app/AppDelegate.h"
#include "app/core/File.h"
#include "app/screens/output/OutputViewController.h"
#include "handoff/ShareFileManager.h"
#include "platform/AppPaths.h"
#include "platform/SingleInstance.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include "tests/support/Screenshots.h"
#include "tests/support/Strings.h"
#include "tests/support/TempHome.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace vellumin;
using platform::ui::Accessibility;

class AppWindowTest : public TempHomeTest {
protected:
    platform::ui::NavigationController* stack(AppDelegate& delegate)
    {
        return delegate.window()->rootViewController();
    }
    // The base name of the file that the input screen took from the shared container and carried on to
    // the output screen; empty when none came.
    QString takenUpBaseName(AppDelegate& delegate)
    {
        waitUntil([&] { return qobject_cast<OutputViewController*>(stack(delegate)->topViewController()) != nullptr; });
        const auto* output = qobject_cast<OutputViewController*>(stack(delegate)->topViewController());
        if (!output || ShareFileManager::loadSharedObject())
            return {};
        return FileName::of(output->file()->inputUrl).base;
    }
};

TEST_F(AppWindowTest, StartsWithTheInputScreenAndEveryControlIsNamed)
{
    AppDelegate delegate;
    ASSERT_TRUE(delegate.didFinishLaunching());
    platform::ui::Window* window = delegate.window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(window->size(), platform::ui::Window::kDefaultSize);
    EXPECT_TRUE(QFileInfo(home() + QStringLiteral("/Documents/Imported")).isDir());
    ASSERT_EQ(stack(delegate)->viewControllers().size(), 1u);
    EXPECT_EQ(stack(delegate)->topViewController()->objectName(), QStringLiteral("InputViewController"));

    auto* settings = window->findChild<QPushButton*>(QStringLiteral("cap_input_settings"));
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(Accessibility::name(settings), QStringLiteral("Settings"));
    EXPECT_EQ(Accessibility::role(settings), QAccessible::Button);
    EXPECT_EQ(Accessibility::unnamedControls(window), QStringList());
    Screenshots::save(window, QStringLiteral("InputViewController"), QStringLiteral("start"));

    QTest::mouseClick(settings, Qt::LeftButton);
    stack(delegate)->finishTransition();
    EXPECT_EQ(stack(delegate)->topViewController()->objectName(), QStringLiteral("SettingsViewController"));
    auto* close = window->findChild<QPushButton*>(QStringLiteral("cap_settings_close"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(Accessibility::name(close), QStringLiteral("Back"));
    Screenshots::save(window, QStringLiteral("SettingsViewController"), QStringLiteral("pushed"));
    EXPECT_EQ(Accessibility::unnamedControls(window), QStringList());
    QTest::keyClick(window, Qt::Key_Escape);
    stack(delegate)->finishTransition();
    EXPECT_EQ(stack(delegate)->viewControllers().size(), 1u);
}

TEST_F(AppWindowTest, OpeningAUrlRebuildsTheStackWithAFreshInputScreen)
{
    AppDelegate delegate;
    delegate.didFinishLaunching();
    QTest::mouseClick(delegate.window()->findChild<QPushButton*>(QStringLiteral("cap_input_settings")), Qt::LeftButton);
    stack(delegate)->finishTransition();
    QPointer<platform::ui::NavigationController> before = stack(delegate);
    ASSERT_EQ(before->viewControllers().size(), 2u);

    delegate.openUrl(QUrl(QStringLiteral("roruvevuvoz://")));
    EXPECT_NE(stack(delegate), before.data());
    ASSERT_EQ(stack(delegate)->viewControllers().size(), 1u);
    EXPECT_EQ(stack(delegate)->topViewController()->objectName(), QStringLiteral("InputViewController"));
    EXPECT_FALSE(ShareFileManager::loadSharedObject());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(before.isNull()) << "the old stack is dropped";

    // The handed-over file is stored in the shared container, and the fresh input screen takes it up.
    const QString song = scratchFile(QStringLiteral("Song.mp3"), "ID3");
    delegate.openUrl(QUrl::fromLocalFile(song));
    EXPECT_EQ(takenUpBaseName(delegate), QStringLiteral("Song"));
}

// The second start is the real program: it finds this process's instance and hands the URL over.
TEST_F(AppWindowTest, ASecondStartHandsItsUrlToTheRunningInstance)
{
    AppDelegate delegate;
    delegate.didFinishLaunching();
    platform::SingleInstance instance(platform::SingleInstance::serverName(platform::AppPaths::home()));
    ASSERT_TRUE(instance.listen());
    QObject::connect(&instance, &platform::SingleInstance::messageReceived, [&](const QString& text) {
        delegate.openUrl(QUrl(text));
    });
    QPointer<platform::ui::NavigationController> before = stack(delegate);

    const QString song = scratchFile(QStringLiteral("Track 1.mp3"), "ID3");
    for (const QString& argument : {QStringLiteral("roruvevuvoz://"), song}) {
        QProcess second;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        second.setProcessEnvironment(env);
        second.setWorkingDirectory(scratch());
        second.start(QStringLiteral(VELLUMIN_BIN), {argument == song ? QStringLiteral("Track 1.mp3") : argument});
        // The instance answers from this event loop while the second start waits for it.
        ASSERT_TRUE(waitUntil([&] { return second.state() == QProcess::NotRunning; }, 20000));
        EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    }
    EXPECT_NE(stack(delegate), before.data()) << "the stack was rebuilt";
    EXPECT_EQ(takenUpBaseName(delegate), QStringLiteral("Track 1")) << "a relative path reached the instance as a file URL";

    // Another app home is another instance: nothing answers there.
    EXPECT_NE(platform::SingleInstance::serverName(scratch()), platform::SingleInstance::serverName(home()));
    EXPECT_FALSE(platform::SingleInstance::sendToRunning(platform::SingleInstance::serverName(scratch()), QString(), 500));
}

TEST_F(AppWindowTest, AMissingPathIsRefusedWithoutStarting)
{
    QProcess run;
    run.setWorkingDirectory(scratch());
    run.start(QStringLiteral(VELLUMIN_BIN), {QStringLiteral("nothing-here.mp3")});
    ASSERT_TRUE(run.waitForFinished(20000));
    EXPECT_EQ(run.exitCode(), 2);
    EXPECT_TRUE(run.readAllStandardError().contains("no such file"));
}
