/*
 * Runs the application inside the test process through an AppDelegate and checks what reaches its
 * navigation stack when files come from outside, by URL or from a second process. Apart from the
 * refused-path test, a test builds a delegate, brings it to some screen, hands something over and
 * reads the stack, the presented alert, the shared container and the stored history. The container
 * and the history are read through static calls and outlive a delegate, so loops compare against
 * counts taken beforehand and clear what is left waiting. Deferred deletes are flushed by hand
 * before a test asserts that an old screen is gone.
 */
#include "app/AppDelegate.h"
#include "app/core/ConvertHistory.h"
#include "app/core/File.h"
#include "app/screens/ScreenRoutes.h"
#include "app/screens/complete/CompleteViewController.h"
#include "app/screens/convert/BatchConvertViewController.h"
#include "app/screens/convert/ConvertViewController.h"
#include "app/screens/history/HistoryListView.h"
#include "app/screens/history/HistoryViewController.h"
#include "app/screens/output/BatchOutputViewController.h"
#include "app/screens/output/OutputViewController.h"
#include "app/storage/ConvertHistoryManager.h"
#include "app/storage/LocalFileManager.h"
#include "handoff/ShareFileManager.h"
#include "platform/AppPaths.h"
#include "platform/SingleInstance.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include "tests/support/MediaFixture.h"
#include "tests/support/ScreenSweep.h"
#include "tests/support/Strings.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestConversionServer.h"
#include "tests/support/ZipFixture.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace vellumin;
using platform::ui::Accessibility;

// Adds two helpers to the temporary home of the base fixture. Both take the delegate as an
// argument, because the tests decide when it is built and how many there are.
class AppWindowTest : public TempHomeTest {
protected:
    // Asks the window on each call, because a hand-over can install another root controller. A
    // test that wants to prove a rebuild keeps its own pointer from before and compares.
    platform::ui::NavigationController* stack(AppDelegate& delegate)
    {
        return delegate.window()->rootViewController();
    }
    // The base name of the file that the input screen took from the shared container and carried on to
    // the output screen; empty when none came.
    QString takenUpBaseName(AppDelegate& delegate)
    {
        // The result of the wait is dropped because the cast below decides: after a timeout
        // another screen is still on top, the cast gives null and the caller gets an empty name.
        waitUntil([&] { return qobject_cast<OutputViewController*>(stack(delegate)->topViewController()) != nullptr; });
        const auto* output = qobject_cast<OutputViewController*>(stack(delegate)->topViewController());
        // Reaching the output screen is not enough. An object still lying in the container means
        // that it was not consumed, and that counts as nothing taken up.
        if (!output || ShareFileManager::loadSharedObject())
            return {};
        // The base leaves out the extension, so "Song.mp3" is reported as "Song".
        return FileName::of(output->file()->inputUrl).base;
    }
};

// Covers the launch state, then one push to Settings and the way back by keyboard. Names of
// controls are checked on both screens, since a screen's controls can be checked once it has been
// built.
TEST_F(AppWindowTest, StartsWithTheInputScreenAndEveryControlIsNamed)
{
    AppDelegate delegate;
    ASSERT_TRUE(delegate.didFinishLaunching());
    platform::ui::Window* window = delegate.window();
    ASSERT_NE(window, nullptr);
    // Activation comes from the window system some time after the window is shown, so the test
    // waits for it before it reads the size and sends input.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(window->size(), platform::ui::Window::kDefaultSize);
    EXPECT_TRUE(QFileInfo(home() + QStringLiteral("/Documents/Imported")).isDir());
    ASSERT_EQ(stack(delegate)->viewControllers().size(), 1u);
    EXPECT_EQ(stack(delegate)->topViewController()->objectName(), QStringLiteral("InputViewController"));

    auto* settings = window->findChild<QPushButton*>(QStringLiteral("cap_input_settings"));
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(Accessibility::name(settings), QStringLiteral("Settings"));
    EXPECT_EQ(Accessibility::role(settings), QAccessible::Button);
    // Comparing with an empty list, instead of asking whether the list is empty, lets a failure
    // print what the list held.
    EXPECT_EQ(Accessibility::unnamedControls(window), QStringList());
    ScreenSweep::visit(window, QStringLiteral("InputViewController"), QStringLiteral("start"));

    QTest::mouseClick(settings, Qt::LeftButton);
    // The click starts a transition; it is brought to its end so that the stack and the new screen
    // are settled before they are read.
    stack(delegate)->finishTransition();
    EXPECT_EQ(stack(delegate)->topViewController()->objectName(), QStringLiteral("SettingsViewController"));
    auto* close = window->findChild<QPushButton*>(QStringLiteral("cap_settings_close"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(Accessibility::name(close), QStringLiteral("Back"));
    ScreenSweep::visit(window, QStringLiteral("SettingsViewController"), QStringLiteral("pushed"));
    EXPECT_EQ(Accessibility::unnamedControls(window), QStringList());
    QTest::keyClick(window, Qt::Key_Escape);
    stack(delegate)->finishTransition();
    // Back to one entry: Escape took Settings off the stack and did not put a second input screen
    // on it.
    EXPECT_EQ(stack(delegate)->viewControllers().size(), 1u);
}

// A handed-over file that cannot be copied (here one that no read gets through) replaces nothing and
// leaves no record.
TEST_F(AppWindowTest, AHandOverThatCannotBeCopiedLeavesTheScreensAlone)
{
    AppDelegate delegate;
    delegate.didFinishLaunching();
    // Settings is opened so that the stack holds two screens. A rebuilt stack would hold one, so
    // an unwanted rebuild shows in the size as well as in the pointer.
    QTest::mouseClick(delegate.window()->findChild<QPushButton*>(QStringLiteral("cap_input_settings")), Qt::LeftButton);
    stack(delegate)->finishTransition();
    platform::ui::NavigationController* before = stack(delegate);
    // On Linux this file exists and a process may open its own, but a read at offset 0 fails
    // because nothing is mapped at that address. The copy thus breaks at reading, after the file
    // has looked usable.
    EXPECT_FALSE(delegate.openUrl(QUrl::fromLocalFile(QStringLiteral("/proc/self/mem"))));
    EXPECT_EQ(stack(delegate), before);
    EXPECT_EQ(before->viewControllers().size(), 2u);
    EXPECT_FALSE(ShareFileManager::loadSharedObject());
}

// Two hand-overs in a row on one delegate: first the bare app address, which brings no file, then
// a local file. The first must rebuild the stack and leave the container empty, the second must
// end on the output screen.
TEST_F(AppWindowTest, OpeningAUrlRebuildsTheStackWithAFreshInputScreen)
{
    AppDelegate delegate;
    delegate.didFinishLaunching();
    QTest::mouseClick(delegate.window()->findChild<QPushButton*>(QStringLiteral("cap_input_settings")), Qt::LeftButton);
    stack(delegate)->finishTransition();
    // A QPointer becomes null when its object is deleted, so it can later prove that the old stack
    // is gone; a raw pointer could not tell.
    QPointer<platform::ui::NavigationController> before = stack(delegate);
    ASSERT_EQ(before->viewControllers().size(), 2u);

    delegate.openUrl(QUrl(QStringLiteral("roruvevuvoz://")));
    EXPECT_NE(stack(delegate), before.data());
    ASSERT_EQ(stack(delegate)->viewControllers().size(), 1u);
    EXPECT_EQ(stack(delegate)->topViewController()->objectName(), QStringLiteral("InputViewController"));
    EXPECT_FALSE(ShareFileManager::loadSharedObject());
    // deleteLater() takes effect in an event loop, and none runs at this point, so the posted
    // deletions are carried out by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(before.isNull()) << "the old stack is dropped";

    // The handed-over file is stored in the shared container, and the fresh input screen takes it up.
    const QString song = scratchFile(QStringLiteral("Song.mp3"), "ID3");
    // Three bytes of content are enough, because the test reads the name of the file that was
    // taken up and converts nothing.
    delegate.openUrl(QUrl::fromLocalFile(song));
    EXPECT_EQ(takenUpBaseName(delegate), QStringLiteral("Song"));
}

// The second start is the real program: it finds this process's instance and hands the URL over.
TEST_F(AppWindowTest, ASecondStartHandsItsUrlToTheRunningInstance)
{
    AppDelegate delegate;
    delegate.didFinishLaunching();
    // The server name is derived from the app's home. The started program finds this instance as
    // long as it works with the same home; the end of the test shows that another home gives
    // another name.
    platform::SingleInstance instance(platform::SingleInstance::serverName(platform::AppPaths::home()));
    ASSERT_TRUE(instance.listen());
    // The handler holds the delegate by reference. The instance is declared after the delegate and
    // so destroyed first, which ends the connection before the delegate goes.
    QObject::connect(&instance, &platform::SingleInstance::messageReceived, [&](const QString& text) {
        delegate.openMessage(text);
    });
    QPointer<platform::ui::NavigationController> before = stack(delegate);

    const QString song = scratchFile(QStringLiteral("Track 1.mp3"), "ID3");
    // Two starts, one with the bare address and one with a file. The stack comparison after the
    // loop covers both, while the name taken up can come from the second alone.
    for (const QString& argument : {QStringLiteral("roruvevuvoz://"), song}) {
        QProcess second;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With the offscreen platform the child needs no display and puts no window in front of
        // the one under test.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        second.setProcessEnvironment(env);
        second.setWorkingDirectory(scratch());
        // For the song the child gets the bare name and the working directory set above. It has to
        // make the path absolute before sending it, since the receiver need not share that
        // directory.
        second.start(QStringLiteral(VELLUMIN_BIN), {argument == song ? QStringLiteral("Track 1.mp3") : argument});
        // The instance answers from this event loop while the second start waits for it.
        ASSERT_TRUE(waitUntil([&] { return second.state() == QProcess::NotRunning; }, 20000));
        EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    }
    EXPECT_NE(stack(delegate), before.data()) << "the stack was rebuilt";
    EXPECT_EQ(takenUpBaseName(delegate), QStringLiteral("Track 1")) << "a relative path reached the instance as a file URL";

    // Several files in one start, as a file manager's "Open in Vellumin" passes them: one batch.
    QStringList names{QStringLiteral("One.mp3"), QStringLiteral("Two.wav"), QStringLiteral("Three.mp3")};
    for (const QString& name : names)
        scratchFile(name, "ID3");
    QProcess several;
    several.setWorkingDirectory(scratch());
    several.start(QStringLiteral(VELLUMIN_BIN), names);
    ASSERT_TRUE(waitUntil([&] { return several.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(several.exitCode(), 0) << several.readAllStandardError().toStdString();
    // Each poll completes the transition in progress before it looks at the top, so the wait
    // depends on the screens that come up and not on the length of their animation.
    ASSERT_TRUE(waitUntil([&] {
        stack(delegate)->finishTransition();
        return stack(delegate)->topViewController()->objectName() == QStringLiteral("BatchOutputViewController");
    }));
    const auto* batch = qobject_cast<BatchOutputViewController*>(stack(delegate)->topViewController());
    QStringList taken;
    // Base and extension are joined again so that whole names are compared; with the base alone a
    // changed extension would pass.
    for (const auto& file : batch->files())
        taken << FileName::of(file->inputUrl).base + QLatin1Char('.') + FileName::of(file->inputUrl).extension;
    // Sorted by name the list would read One, Three, Two, so a batch that sorts its files fails
    // here.
    EXPECT_EQ(taken, names) << "in the order given";

    // Another app home is another instance: nothing answers there.
    EXPECT_NE(platform::SingleInstance::serverName(scratch()), platform::SingleInstance::serverName(home()));
    // Nobody listens under the name made from the scratch folder, so the call has to report
    // failure instead of reaching the instance above.
    EXPECT_FALSE(platform::SingleInstance::sendToRunning(platform::SingleInstance::serverName(scratch()), QString(), 500));
}

TEST_F(AppWindowTest, AMissingPathIsRefusedWithoutStarting)
{
    // waitForFinished() may block this process here: no instance listens in this test, so the
    // child needs no answer from its event loop.
    QProcess run;
    run.setWorkingDirectory(scratch());
    run.start(QStringLiteral(VELLUMIN_BIN), {QStringLiteral("nothing-here.mp3")});
    ASSERT_TRUE(run.waitForFinished(20000));
    // The exit code together with the text on standard error tells a refusal from a crash or from
    // a normal start, which ends with 0 in the test above.
    EXPECT_EQ(run.exitCode(), 2);
    EXPECT_TRUE(run.readAllStandardError().contains("no such file"));
}

namespace {

using platform::ui::AlertController;

// Where the window is when a file is handed over: something presented over a screen, or a job running.
struct HandOverState {
    // Shown in the trace of each round, so a failure in the long loop body names the state it
    // belongs to.
    const char* name;
    // Leaves the state on screen; returns the button of the presented sheet that would act (empty when a
    // job runs instead).
    std::function<QString(AppDelegate&, platform::ui::NavigationController&)> arrange;
    // True where a job is running. The hand-over then has to ask first, and the state is played
    // twice, once with the job kept and once with it stopped.
    bool converting = false;
    int jobs = 1; // recorded as cancelled when the hand-over stops them
};

// The convert screen on top, of one file or of a batch, while it runs.
bool running(QWidget* screen)
{
    // A null pointer or any other kind of screen fails both casts and gives false, so callers may
    // pass whatever is on top.
    if (auto* one = qobject_cast<ConvertViewController*>(screen))
        return one->isConverting();
    auto* many = qobject_cast<BatchConvertViewController*>(screen);
    return many && many->isConverting();
}

// Null stands for two cases, no alert on screen or an alert without such a button. Callers that
// click the result at once need the alert to be up already.
QPushButton* presentedButton(const QString& identifier)
{
    AlertController* alert = AlertController::presented();
    return alert ? alert->button(identifier) : nullptr;
}

// An ASSERT returns from this function alone, not from the test. The caller goes on, and the
// failure shows again when the sheet it expected is missing.
void click(platform::ui::Window* window, const QString& identifier)
{
    auto* button = window->findChild<QAbstractButton*>(identifier);
    ASSERT_NE(button, nullptr) << identifier.toStdString();
    ASSERT_TRUE(button->isVisible()) << identifier.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

// Rooted at Output, because that is where each round writes song.mp3 and Pages.zip. The new screen
// is on top as soon as the push returns, so it can be read back from there.
HistoryViewController* openHistory(AppDelegate& delegate, platform::ui::NavigationController& stack)
{
    stack.pushViewController(ScreenRoutes::history(delegate.container(), QStringLiteral("Output")), false);
    return qobject_cast<HistoryViewController*>(stack.topViewController());
}

// Options of the row named `name` in a history screen, as a tap opens them.
void activateRow(HistoryViewController* history, const QString& name)
{
    // Emits the view's signal directly, so the row needs no place in the viewport. A name that is
    // not listed emits nothing, and then no sheet appears.
    QAbstractItemModel* model = history->tableView()->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 0).data().toString() == name)
            Q_EMIT history->tableView()->rowActivated(model->index(row, 0));
    }
}

// Meant for differences: the history grows from round to round, so one call's number says little
// without the number from before the hand-over.
long cancelled(const std::vector<ConvertHistory>& history)
{
    return std::count_if(history.begin(), history.end(),
                         [](const ConvertHistory& entry) { return entry.status == ConvertStatus::canceled; });
}

// Describes a job without opening or checking the file. That lets a state pair song.mp3 with a
// target such as "xyz".
std::shared_ptr<File> job(const QString& path, const char* in, const char* out)
{
    return std::make_shared<File>(File{FileType{QString::fromLatin1(in), QString()}, QUrl::fromLocalFile(path),
                                       FileType{QString::fromLatin1(out), QString()}, std::nullopt, true});
}

} // namespace

// The question a hand-over asks during a conversion is asked only when a file was handed over, and
// goes when the conversion ends before it is answered.
TEST_F(AppWindowTest, AHandOverAsksOnlyForAFileAndOnlyWhileTheConversionRuns)
{
    const QString sound = scratch() + QStringLiteral("/take.wav");
    ASSERT_TRUE(MediaFixture::tone(sound, 120)); // a second or two to convert
    AppDelegate delegate;
    delegate.didFinishLaunching();
    platform::ui::NavigationController* screens = stack(delegate);
    screens->pushViewController(ScreenRoutes::convert(delegate.container(), job(sound, "wav", "mp3"), ConvertingState::uploading),
                                false);
    screens->finishTransition();
    // Without a running conversion the next check would pass for the wrong reason, as no question
    // is due then anyway.
    ASSERT_TRUE(running(screens->topViewController()));

    delegate.openUrl(ShareFileManager::appAddress());
    EXPECT_EQ(AlertController::presented(), nullptr) << "nothing was handed over";

    delegate.openUrl(QUrl::fromLocalFile(scratchFile(QStringLiteral("Handed.mp3"), "ID3")));
    ASSERT_NE(presentedButton(QStringLiteral("cap_convert_handover_keep")), nullptr);
    // Nobody clicks either answer. The question has to go by itself when the conversion ends; the
    // limit of 60 seconds leaves ample room for the sound made above.
    ASSERT_TRUE(waitUntil([] { return AlertController::presented() == nullptr; }, 60000)) << "the question outlived the conversion";
    EXPECT_EQ(screens->topViewController()->objectName(), QStringLiteral("CompleteViewController"));
    EXPECT_TRUE(ShareFileManager::loadSharedObject()) << "the handed-over file waits, as if kept";
    // Nothing took the file up in this test, so the container is emptied by hand.
    ShareFileManager::clearSharedObject();
}

// A file handed over in any state: nothing presented by the old stack survives or acts, the busy overlay
// goes, and a running job is either kept on screen or cancelled and recorded.
TEST_F(AppWindowTest, AHandOverInAnyStateLeavesNothingBehindAndLosesNoJob)
{
    TestConversionServer server;
    server.serveThisProcess();
    // With this ending the server conversion cannot finish before the hand-over arrives, however
    // fast the machine is.
    server.ending = TestConversionServer::Ending::never;
    const QString output = LocalFileManager::outputFolder().toLocalFile();
    QDir().mkpath(output);
    const QString longSound = scratch() + QStringLiteral("/long.wav");
    // Longer than the 120 of the test above, because here the conversion must still be running
    // after the question has been answered with "keep".
    ASSERT_TRUE(MediaFixture::tone(longSound, 300));
    const QString document = scratchFile(QStringLiteral("letter.doc"), "a letter");

    // The functions run later, once in each round and each time on a new delegate. They therefore
    // capture paths by value and get the delegate and its stack as arguments.
    const std::vector<HandOverState> states = {
        {"history options", [](AppDelegate& d, platform::ui::NavigationController& s) {
             activateRow(openHistory(d, s), QStringLiteral("song.mp3"));
             return QStringLiteral("cap_history_option_delete");
         }},
        {"history sort", [](AppDelegate& d, platform::ui::NavigationController& s) {
             openHistory(d, s);
             click(d.window(), QStringLiteral("cap_history_sort"));
             return QStringLiteral("cap_history_sort_date");
         }},
        {"history delete confirmation", [](AppDelegate& d, platform::ui::NavigationController& s) {
             activateRow(openHistory(d, s), QStringLiteral("song.mp3"));
             // Choosing Delete in the first sheet brings up the confirmation, so the button named
             // in the return value belongs to the second sheet.
             presentedButton(QStringLiteral("cap_history_option_delete"))->click();
             return QStringLiteral("cap_history_delete_file_yes");
         }},
        {"history unzip", [](AppDelegate& d, platform::ui::NavigationController& s) {
             activateRow(openHistory(d, s), QStringLiteral("Pages.zip"));
             // Unzipping works in the background with no sheet, hence the empty name. It is no
             // conversion either, so the hand-over is not expected to ask.
             presentedButton(QStringLiteral("cap_history_option_unzipe"))->click();
             return QString();
         }},
        {"settings delete all", [](AppDelegate& d, platform::ui::NavigationController& s) {
             s.pushViewController(ScreenRoutes::settings(d.container()), false);
             click(d.window(), QStringLiteral("cap_settings_delete"));
             return QStringLiteral("cap_setting_delete_yes");
         }},
        {"validator's confirmation", [output](AppDelegate& d, platform::ui::NavigationController& s) {
             // Input and output are both mp3, which makes the Convert button ask for confirmation
             // instead of starting.
             s.pushViewController(ScreenRoutes::output(d.container(), job(output + QStringLiteral("/song.mp3"), "mp3", "mp3")), false);
             click(d.window(), QStringLiteral("cap_output_convert"));
             return QStringLiteral("cap_convert_distinction_convert");
         }},
        {"convert help", [output](AppDelegate& d, platform::ui::NavigationController& s) {
             s.pushViewController(ScreenRoutes::convert(d.container(), job(output + QStringLiteral("/song.mp3"), "mp3", "xyz"),
                                                        ConvertingState::unconvertable),
                                  false);
             click(d.window(), QStringLiteral("cap_convert_help"));
             return QStringLiteral("cap_convert_help_help");
         }},
        {"complete help", [output](AppDelegate& d, platform::ui::NavigationController& s) {
             const QString song = output + QStringLiteral("/song.mp3");
             // Built directly on this round's song, with no conversion before it; the help sheet
             // is all that is needed here.
             s.pushViewController(std::make_unique<CompleteViewController>(d.container(), job(song, "wav", "mp3"),
                                                                          QUrl::fromLocalFile(song), std::nullopt),
                                  false);
             click(d.window(), QStringLiteral("cap_complete_help"));
             return QStringLiteral("cap_complete_help_contact");
         }},
        {"device conversion", [longSound](AppDelegate& d, platform::ui::NavigationController& s) {
             s.pushViewController(ScreenRoutes::convert(d.container(), job(longSound, "wav", "mp3"), ConvertingState::uploading), false);
             return QString();
         }, true},
        {"server conversion", [document](AppDelegate& d, platform::ui::NavigationController& s) {
             s.pushViewController(ScreenRoutes::convert(d.container(), job(document, "doc", "pdf"), ConvertingState::uploading), false);
             return QString();
         }, true},
        {"batch", [longSound](AppDelegate& d, platform::ui::NavigationController& s) {
             // Two jobs on the same sound. Each gets its own history entry when stopped, which is
             // why this state carries 2 where the others keep the default of 1.
             s.pushViewController(ScreenRoutes::batchConvert(d.container(), {job(longSound, "wav", "mp3"), job(longSound, "wav", "flac")}),
                                  false);
             return QString();
         }, true, 2},
    };
    for (const HandOverState& state : states) {
        for (const bool keep : {true, false}) {
            // With no job there is no question to answer, so the "kept" round is skipped. Eight
            // states run once and three run twice, 14 rounds in all.
            if (!state.converting && keep)
                continue;
            SCOPED_TRACE(std::string(state.name) + (keep ? " (kept)" : ""));
            QFile song(output + QStringLiteral("/song.mp3"));
            ASSERT_TRUE(song.open(QIODevice::WriteOnly));
            song.write("ID3");
            song.close();
            // 4 << 20 is 4,194,304 bytes, 4 MiB, which gives the unzip state real work to do.
            ASSERT_TRUE(ZipFixture::write(output + QStringLiteral("/Pages.zip"), {{QStringLiteral("page.txt"), QByteArray(4 << 20, 'p')}}));
            const QString handed = scratchFile(QStringLiteral("Handed.mp3"), "ID3");
            // Taken anew in each round, since stopped jobs of earlier rounds stay in the history.
            // A batch that starts at 3 entries must end at 5.
            const auto historyBefore = ConvertHistoryManager::loadHistory().size();
            const auto cancelledBefore = cancelled(ConvertHistoryManager::loadHistory());

            AppDelegate delegate;
            delegate.didFinishLaunching();
            platform::ui::NavigationController* before = stack(delegate);
            const QString acting = state.arrange(delegate, *before);
            before->finishTransition();
            // Held weakly on purpose: the button should die with the old stack, and the check for
            // null near the end of the round is the proof.
            QPointer<QPushButton> lateButton = acting.isEmpty() ? nullptr : presentedButton(acting);
            if (!acting.isEmpty()) {
                ASSERT_FALSE(lateButton.isNull()) << acting.toStdString();
            }
            // Weak as well, because it is asked again after the hand-over, when a wrongly dropped
            // screen would be gone.
            QPointer<QWidget> converting = before->topViewController();
            if (state.converting) {
                ASSERT_TRUE(converting && running(converting));
            }

            delegate.openUrl(QUrl::fromLocalFile(handed));
            if (state.converting) {
                // Asked first; kept, the job stays on screen and the file waits for the input screen.
                ASSERT_NE(presentedButton(QStringLiteral("cap_convert_handover_keep")), nullptr);
                if (keep) {
                    presentedButton(QStringLiteral("cap_convert_handover_keep"))->click();
                    // Had the old stack been dropped in spite of "keep", its deletion would be
                    // carried out here and the checks that follow would notice.
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    EXPECT_EQ(stack(delegate), before);
                    EXPECT_TRUE(converting && running(converting));
                    EXPECT_TRUE(ShareFileManager::loadSharedObject()) << "the handed-over file waits";
                    EXPECT_EQ(ConvertHistoryManager::loadHistory().size(), historyBefore);
                    // The kept job is ended by closing its screen. The single screen closes at
                    // once, while the batch screen asks first and needs its stop button clicked.
                    if (auto* one = qobject_cast<ConvertViewController*>(converting.data())) {
                        one->onCloseButton();
                    } else {
                        qobject_cast<BatchConvertViewController*>(converting.data())->onCloseButton();
                        presentedButton(QStringLiteral("cap_convert_close_stop"))->click();
                    }
                    // A prefix is compared, which leaves room for a suffix on the copy when
                    // earlier rounds already brought in a file of that name.
                    EXPECT_TRUE(takenUpBaseName(delegate).startsWith(QStringLiteral("Handed"))) << "taken when the input screen shows";
                    ShareFileManager::clearSharedObject();
                    // Skips the clean-up at the end of the round. The next round is the "stopped"
                    // one of the same state; it writes the song and the archive again and then
                    // clears the folder.
                    continue;
                }
                presentedButton(QStringLiteral("cap_convert_handover_stop"))->click();
                // Read with no wait in between, so the jobs have to be in the history by the time
                // the click on "stop" returns.
                const auto history = ConvertHistoryManager::loadHistory();
                ASSERT_EQ(history.size(), historyBefore + state.jobs);
                EXPECT_EQ(cancelled(history), cancelledBefore + state.jobs) << "recorded as cancelled";
            }
            EXPECT_EQ(AlertController::presented(), nullptr);
            // A closed alert may still exist until its deferred deletion runs, so being found is
            // fine and being visible is not.
            for (AlertController* alert : delegate.window()->findChildren<AlertController*>())
                EXPECT_FALSE(alert->isVisible()) << "left over: " << alert->objectName().toStdString();
            EXPECT_NE(stack(delegate), before);
            EXPECT_TRUE(takenUpBaseName(delegate).startsWith(QStringLiteral("Handed")));
            // A late answer to the dead screen's sheet runs nothing (it used to reach freed screens).
            if (lateButton)
                lateButton->click();
            // Needed before the null check, as the sheet may be waiting for its deferred deletion.
            // States without a sheet start with null and pass.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(lateButton.isNull());
            // Three of the late buttons delete when they work, so a song that is still there shows
            // that the click had no effect.
            EXPECT_TRUE(QFileInfo::exists(output + QStringLiteral("/song.mp3")));
            // The overlay is down, also once a job the old screen started (an unzip) ends.
            waitUntil([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }, 10000);
            // An idle pool does not mean that its results have arrived. Calls queued to this
            // thread wait for the event loop, so it runs once before the overlay is read.
            QCoreApplication::processEvents();
            // No instance means that no overlay was ever put up, which is as good as a hidden one.
            EXPECT_TRUE(!platform::ui::ProgressOverlay::instance() ||
                        platform::ui::ProgressOverlay::instance()->mode() == platform::ui::ProgressOverlay::Mode::hidden);
            // Emptied in each round, so whatever the check after the loop finds was written by a
            // job that outlived its screen.
            QDir(output).removeRecursively();
            QDir().mkpath(output);
        }
    }
    // No job started by the screens went on unseen: nothing landed in Output.
    EXPECT_TRUE(QDir(output).isEmpty());
}
