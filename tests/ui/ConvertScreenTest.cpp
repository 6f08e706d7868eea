/*
 * Runs the conversion screen in a window, with a test server and with recorders for events and
 * notifications. A screen opened as unconvertable has no job, so a test can call the manager's
 * callbacks on it directly and check the answer at once. Opened with the default state it starts a
 * job, and the test waits with waitUntil for the step it needs. Outcomes are read from the labels,
 * the top of the navigation stack, the stored history and the recorded events. A test that closes
 * the screen must not use its pointer afterwards, because a popped screen is deleted.
 */
#include "app/core/BackgroundPlayer.h"
#include "app/core/ConvertHistory.h"
#include "app/engine/ConvertManager.h"
#include "app/screens/complete/CompleteViewController.h"
#include "app/screens/convert/ConvertViewController.h"
#include "app/screens/convert/ConvertingProgress.h"
#include "app/screens/convert/ConvertingProgressSlider.h"
#include "app/storage/ConvertHistoryManager.h"
#include "app/storage/LocalFileManager.h"
#include "platform/AppPaths.h"
#include "platform/SharedNetwork.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/UrlOpener.h"

#include "tests/support/MediaFixture.h"
#include "tests/support/ScreenSweep.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestConversionServer.h"
#include "tests/support/ZipFixture.h"
#include "tests/ui/ScreenHarness.h"

#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QTextDocumentFragment>

using namespace vellumin;
using Step = ConvertingProgressSlider::StepLook;

// GoogleTest builds a new instance for each test, so recorded events, opened addresses and the
// window never carry over from one test to the next.
class ConvertScreenTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        // The server takes over this process's conversions before a screen exists, because pushing
        // a screen can start a job at once.
        server = std::make_unique<TestConversionServer>();
        server->serveThisProcess();
        // The recorders are registered under the interface types the app asks the container for.
        // The fixture keeps its own shared pointers to them, so a test can read what was reported
        // even after the screen that reported it has closed.
        container.registerInstance<EventManagerProtocol>(events);
        container.registerInstance<platform::NotificationCenter>(notifications);
        // The on-device tests write their input straight into Imported, and opening a file for
        // writing does not create missing folders, so both folders must exist before a test body
        // runs.
        QDir().mkpath(LocalFileManager::outputFolder().toLocalFile());
        QDir().mkpath(LocalFileManager::importedFolder().toLocalFile());
        // Keeps pages from opening in a browser: the address is stored for the test, and true
        // tells the caller it was opened. The lambda captures the fixture, which is why TearDown
        // removes the handler before the fixture is destroyed.
        platform::ui::UrlOpener::setHandlerForTesting([this](const QUrl& url) {
            opened << url;
            return true;
        });
        screens = std::make_unique<ScreenWindow>();
    }
    void TearDown() override
    {
        // The window goes first, while the server and the container are still alive, since
        // destroying a screen with a running job makes it cancel that job. Doing this after the
        // wait below would leave the requests it causes unanswered.
        screens.reset();
        // A job the closing screen cancelled may still have a request out (a start whose id must then
        // be deleted): it is answered before the test server goes, as the app waits for it before it ends.
        waitUntil([] { return platform::SharedNetwork::outstanding() == 0; }, 10000);
        platform::ui::UrlOpener::setHandlerForTesting(nullptr);
        TempHomeTest::TearDown();
    }

    // Builds the file description a screen is opened with. A null out leaves the output type
    // unset, which is not the same as an empty type name. With local false the path is parsed as a
    // web address instead of being turned into a file URL.
    static std::shared_ptr<File> job(const QString& path, const char* in, const char* out, bool local = true)
    {
        std::optional<FileType> output;
        if (out)
            output = FileType{QString::fromLatin1(out), QString()};
        return std::make_shared<File>(File{FileType{QString::fromLatin1(in), QString()},
                                           local ? QUrl::fromLocalFile(path) : QUrl(path), output, std::nullopt, local});
    }
    // Pushes a screen without animation and returns a plain pointer to it. The navigation
    // controller owns the screen, so the pointer holds only until the screen is popped. Passing
    // active as false makes the app look as if it were in the background, which is when
    // notifications are expected.
    ConvertViewController* open(const std::shared_ptr<File>& file, ConvertingState state = ConvertingState::uploading,
                                 bool active = true)
    {
        auto screen = std::make_unique<ConvertViewController>(container, file, state);
        // Set before the push, because the push may start the job and the answer must be in place
        // by the time a result arrives.
        screen->setActivityCheck([active] { return active; });
        ConvertViewController* shown = screen.get();
        screens->navigation->pushViewController(std::move(screen), false);
        return shown;
    }
    CompleteViewController* completeScreen() const
    {
        // The cast gives null while another kind of screen is on top, so this doubles as the test
        // for whether the complete screen has been reached.
        return qobject_cast<CompleteViewController*>(screens->navigation->topViewController());
    }
    // The status details are rich text. Comparing the plain text keeps the expectations on the
    // wording and free of markup.
    static QString plain(const QLabel* label) { return QTextDocumentFragment::fromHtml(label->text()).toPlainText(); }
    static QStringList statuses()
    {
        // Turns each history entry into its status number, a colon and its error text, so one
        // comparison checks the number of entries, their order and their content. An entry without
        // an error ends in the colon; a status 2 with the error "Too big" would read "2:Too big".
        QStringList list;
        for (const ConvertHistory& entry : ConvertHistoryManager::loadHistory())
            list << QString::number(static_cast<int>(entry.status)) + QLatin1Char(':') + entry.error.value_or(QString());
        return list;
    }
    QString resultOf(size_t i) const { return events->events.at(i).second.value(QStringLiteral("result")).toString(); }

    ServiceContainer container;
    std::shared_ptr<RecordedEvents> events = std::make_shared<RecordedEvents>();
    std::shared_ptr<RecordedNotifications> notifications = std::make_shared<RecordedNotifications>();
    std::unique_ptr<TestConversionServer> server;
    std::unique_ptr<ScreenWindow> screens;
    QList<QUrl> opened;
};

TEST_F(ConvertScreenTest, UnconvertableOpensWithoutAJobAndCloseRecordsIt)
{
    const QString input = scratchFile(QStringLiteral("song.mp3"), QByteArray(3000, 'x'));
    ConvertViewController* screen = open(job(input, "mp3", "pdf"), ConvertingState::unconvertable);
    ScreenSweep::visit(screens->window.get(), QStringLiteral("convert"), QStringLiteral("unconvertable"));

    // No manager means that nothing was started, so no server or encoder can change the screen
    // during the checks below. The tests that feed in their own progress events rely on this.
    EXPECT_EQ(screen->convertManager(), nullptr);
    EXPECT_TRUE(notifications->calls.isEmpty()) << "no permission asked";
    EXPECT_EQ(screen->titleLabel()->text(), QStringLiteral("Unconvertable"));
    EXPECT_EQ(screen->detailsLabel()->text(), QStringLiteral("This conversion is not possible."));
    EXPECT_EQ(plain(screen->statusDetailsLabel()), QStringLiteral("We do not support MP3 to PDF conversions."));
    EXPECT_EQ(screen->statusTitleLabel()->text(), QStringLiteral("Unconvertable"));
    EXPECT_TRUE(screen->progressView()->isFailedLook());
    EXPECT_TRUE(screen->errorContainer()->isVisible());
    EXPECT_FALSE(screen->statusContainer()->isVisible());
    EXPECT_EQ(screen->moreInfoButton()->text(), QStringLiteral("More Info about MP3 files"));
    EXPECT_TRUE(screen->keepsScreenOn());

    screen->moreInfoButton()->click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.front().toString().contains(QStringLiteral("mp3"))) << opened.front().toString().toStdString();

    // A real mouse click on the button found by its object name also proves that the button is
    // reachable and wired up, which calling onCloseButton() would not.
    QTest::mouseClick(screens->window->findChild<QPushButton*>(QStringLiteral("cap_convert_close")), Qt::LeftButton);
    EXPECT_EQ(screens->topName(), QStringLiteral("InputViewController"));
    // Exactly one entry with an empty error: giving up on an impossible pair is recorded under its
    // own status, neither as a failure nor as a cancellation.
    EXPECT_EQ(statuses(), QStringList{QString::number(static_cast<int>(ConvertStatus::unconvertable)) + QLatin1Char(':')});
    ASSERT_EQ(events->events.size(), 1u);
    EXPECT_EQ(events->events[0].first, QStringLiteral("conversion"));
    EXPECT_EQ(resultOf(0), QStringLiteral("unconvertable"));
    EXPECT_EQ(events->events[0].second.value(QStringLiteral("input_output")).toString(), QStringLiteral("mp3_pdf"));
}

TEST_F(ConvertScreenTest, NoOutputTypeNamesOnlyTheInput)
{
    const QString input = scratchFile(QStringLiteral("clip.xyz"), "abc");
    ConvertViewController* screen = open(job(input, "xyz", nullptr), ConvertingState::unconvertable);
    // Without an output type the sentence leaves out the "to" part, and the event recorded on
    // close carries "unknown" in its place.
    EXPECT_EQ(plain(screen->statusDetailsLabel()), QStringLiteral("We do not support XYZ conversions"));
    screen->onCloseButton();
    EXPECT_EQ(events->events.at(0).second.value(QStringLiteral("output_type")).toString(), QStringLiteral("unknown"));
}

// The screen's answers to the manager's progress events, one case at a time.
TEST_F(ConvertScreenTest, ProgressIsClampedAndRounded)
{
    struct Case {
        const char* name;
        ConvertingState state;
        bool upload;
        double percent;
        ConvertingState expectedState;
        const char* title;
        double ring;
        bool activity;
    };
    // The title shows the rounded value, while the ring and the change of state use the exact one.
    // So 99.6 reads "Uploading 100%" yet is still uploading, and only 100 moves on to convert.
    // 42.6 reads 43% with the ring at 42.6, and 150 is cut to 100 for both. At 0 the title has no
    // number and the activity indicator is shown instead.
    const Case cases[] = {
        {"upload 99.6", ConvertingState::uploading, true, 99.6, ConvertingState::uploading, "Uploading 100%", 99.6, false},
        {"upload 100", ConvertingState::uploading, true, 100, ConvertingState::convert, "Converting", 0, true},
        {"progress 0", ConvertingState::convert, false, 0, ConvertingState::convert, "Converting", 0, true},
        {"progress 42.6", ConvertingState::convert, false, 42.6, ConvertingState::convert, "Converting 43%", 42.6, false},
        {"progress 150", ConvertingState::download, false, 150, ConvertingState::download, "Downloading 100%", 100, false},
    };
    const QString input = scratchFile(QStringLiteral("in.doc"), "abc");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened without a job, so that only these events reach the screen.
        ConvertViewController* screen = open(job(input, "doc", "pdf"), ConvertingState::unconvertable);
        // The screen was opened as unconvertable, so the state has to be set before the progress
        // event, which is answered according to it.
        screen->didChangeState(c.state);
        if (c.upload)
            screen->didUpdateUploadProgress(c.percent);
        else
            screen->didUpdateProgress(c.percent);
        EXPECT_EQ(screen->convertingState(), c.expectedState);
        EXPECT_EQ(screen->statusTitleLabel()->text(), QString::fromLatin1(c.title));
        // Cases that expect 0 skip the ring check, since the activity indicator stands in for the
        // ring there.
        if (c.ring > 0) {
            EXPECT_NEAR(screen->progressView()->progress(), c.ring, 0.1);
        }
        EXPECT_EQ(screen->progressView()->isActivityVisible(), c.activity);
        // Reaching convert, whether set directly or through a finished upload, must make step 2
        // current and mark the bar that leads to it.
        if (c.expectedState == ConvertingState::convert) {
            EXPECT_EQ(screen->statusProgress()->stepLook(2), Step::current);
            EXPECT_TRUE(screen->statusProgress()->isBarMarked(1));
        }
        // Back to the root, so that each case starts on a new screen and the steps marked by the
        // previous case cannot make the next one pass.
        screens->navigation->popToRootViewController(false);
    }
}

TEST_F(ConvertScreenTest, StepsAreOnlyEverAdded)
{
    const QString input = scratchFile(QStringLiteral("in.doc"), "abc");
    ConvertViewController* screen = open(job(input, "doc", "pdf"), ConvertingState::unconvertable);
    ConvertingProgressSlider* steps = screen->statusProgress();
    // Download comes first on purpose. It marks step 2 done and step 3 current; going back to
    // uploading then marks step 1 without clearing them, so two steps are current at the same
    // time.
    screen->didChangeState(ConvertingState::download);
    screen->didChangeState(ConvertingState::uploading);
    EXPECT_EQ(steps->stepLook(2), Step::done);
    EXPECT_EQ(steps->stepLook(3), Step::current);
    EXPECT_TRUE(steps->isBarMarked(2));
    EXPECT_EQ(steps->stepLook(1), Step::current) << "marking step 1 again adds nothing to steps 2 and 3";
}

TEST_F(ConvertScreenTest, WebAddressGoesStraightToConvert)
{
    // The job has to be still running when Home is pressed, so the server is told never to finish
    // it.
    server->ending = TestConversionServer::Ending::never;
    ConvertViewController* screen =
        open(job(QStringLiteral("https://example.com/talk.mp4"), "mp4", "mp3", false));
    ScreenSweep::visit(screens->window.get(), QStringLiteral("convert"), QStringLiteral("convert"));
    EXPECT_EQ(screen->convertingState(), ConvertingState::convert);
    EXPECT_NE(screen->statusProgress()->stepLook(1), Step::current) << "step 1 is never current";
    EXPECT_EQ(screen->statusProgress()->stepLook(2), Step::current);
    EXPECT_TRUE(screen->statusProgress()->isBarMarked(1));
    EXPECT_TRUE(screen->isConverting());
    // Home may only be pressed once the start has reached the server, as otherwise there might be
    // no server job to delete and the last check would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return !server->starts.empty(); }));
    // Home drops the running job as Close does: cancelled and recorded, never left to land unseen.
    screen->onHomeButton();
    // History and event are written while Home is being handled, so they are checked without
    // waiting. The delete is a network request and needs the wait that follows.
    EXPECT_EQ(statuses(), QStringList{QString::number(static_cast<int>(ConvertStatus::canceled)) + QLatin1Char(':')});
    EXPECT_EQ(resultOf(0), QStringLiteral("cancelled"));
    EXPECT_TRUE(waitUntil([&] { return !server->deleted.empty(); })) << "the server job is deleted";
}

TEST_F(ConvertScreenTest, OnDeviceWavToMp3LandsOnTheCompleteScreen)
{
    const QString input = home() + QStringLiteral("/Documents/Imported/take.wav");
    ASSERT_TRUE(MediaFixture::tone(input, 1.0));
    // The screen is asked for uploading but switches to localConverting by itself, because the
    // file is local and this pair can be converted on the device. Being inactive is what makes the
    // closing notification appear.
    ConvertViewController* screen = open(job(input, "wav", "mp3"), ConvertingState::uploading, false);
    EXPECT_EQ(screen->convertingState(), ConvertingState::localConverting);
    EXPECT_EQ(screen->detailsLabel()->text(), QStringLiteral("WAV to MP3"));
    EXPECT_TRUE(screen->localConvertingContainer()->isVisible());
    EXPECT_FALSE(screen->statusContainer()->isVisible());
    EXPECT_TRUE(screen->backgroundPlayer()->enabled);
    ScreenSweep::visit(screens->window.get(), QStringLiteral("convert"), QStringLiteral("localConverting"));

    ASSERT_TRUE(waitUntil([&] { return completeScreen() != nullptr; }, 30000));
    CompleteViewController* complete = completeScreen();
    // The result must have been moved out of the temporary folder into Output, and its content
    // must really be MP3: a renamed WAV would pass the name and existence checks but not the
    // description.
    EXPECT_TRUE(complete->url().toLocalFile().startsWith(LocalFileManager::outputFolder().toLocalFile()));
    EXPECT_TRUE(QFileInfo::exists(complete->url().toLocalFile()));
    EXPECT_TRUE(MediaFixture::describe(complete->url().toLocalFile()).startsWith(QStringLiteral("mp3")));
    EXPECT_EQ(statuses(), QStringList{QString::number(static_cast<int>(ConvertStatus::success)) + QLatin1Char(':')});
    ASSERT_FALSE(events->events.empty());
    EXPECT_EQ(events->events[0].first, QStringLiteral("local_conversion"));
    EXPECT_EQ(resultOf(0), QStringLiteral("success"));
    // The first recorded call is left out. The following three must come in this order: old
    // notifications are removed, permission is asked for, and then the new notification is added.
    EXPECT_EQ(notifications->calls.mid(1), QStringList({QStringLiteral("removeAll"), QStringLiteral("authorize"),
                                                        QStringLiteral("add Conversion Done!")}))
        << "the window was not the active one";
    // Holds when the folder is empty and also when it has been removed, so it only demands that no
    // intermediate file is left behind.
    EXPECT_TRUE(QDir(LocalFileManager::temporaryFolder().toLocalFile()).isEmpty());
}

TEST_F(ConvertScreenTest, OnDeviceFailureRestartsOnTheServer)
{
    // Not audio at all: the on-device encoder gives up, the server takes it.
    const QString input = home() + QStringLiteral("/Documents/Imported/broken.wav");
    QFile file(input);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, '\x07'));
    file.close();
    // Keeps the second attempt running, so that the checks below see the server job under way and
    // not its result.
    server->ending = TestConversionServer::Ending::never;
    ConvertViewController* screen = open(job(input, "wav", "mp3"));
    // The history entry is the sign that the on-device attempt has ended. Waiting for a screen
    // state would be less certain, since the failure is never shown as an error and the screen
    // moves straight on to the server.
    ASSERT_TRUE(waitUntil([&] { return !statuses().isEmpty(); }, 30000));
    EXPECT_NE(screen->convertingState(), ConvertingState::error) << "an on-device failure is not shown";
    EXPECT_NE(screen->convertingState(), ConvertingState::localConverting);
    // Either current or done is accepted, because a 4096 byte upload may already be over when this
    // line runs.
    EXPECT_EQ(screen->statusProgress()->stepLook(1) != Step::waiting, true) << "the upload step is marked";
    EXPECT_TRUE(screen->statusContainer()->isVisible());
    EXPECT_FALSE(screen->localConvertingContainer()->isVisible());
    const auto history = ConvertHistoryManager::loadHistory();
    // One conversion gives one failed entry so far, with the encoder's error text. The server
    // attempt adds nothing yet because it has not ended.
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].status, ConvertStatus::failed);
    EXPECT_FALSE(history[0].error.value_or(QString()).isEmpty());
    EXPECT_EQ(resultOf(0), QStringLiteral("error"));
    // The event for this failure is named "conversion", unlike the on-device success above, which
    // is recorded as "local_conversion".
    EXPECT_EQ(events->events[0].first, QStringLiteral("conversion"));
    EXPECT_TRUE(screen->backgroundPlayer()->enabled) << "the server attempt goes on in the background too";
    ASSERT_TRUE(waitUntil([&] { return !server->starts.empty(); }, 20000)) << "the server was asked";
    ScreenSweep::visit(screens->window.get(), QStringLiteral("convert"), QStringLiteral("uploading-after-device-failure"));
    screen->onCloseButton();
}

TEST_F(ConvertScreenTest, ServerFailureWithAndWithoutMessage)
{
    const QString input = scratchFile(QStringLiteral("in.doc"), "abc");
    // The first round has no message and the second has "Too big". A missing message must show as
    // an empty description, and the notification text is then just "add " with nothing after it.
    for (const std::optional<QString>& message : {std::optional<QString>(), std::optional<QString>(QStringLiteral("Too big"))}) {
        ConvertViewController* screen = open(job(input, "doc", "pdf"), ConvertingState::unconvertable, false);
        screen->didChangeState(ConvertingState::convert);
        // Cleared after the change of state, so that first() and last() below see only the calls
        // made by the failure itself.
        notifications->calls.clear();
        screen->didFailConversion(message);
        EXPECT_EQ(screen->convertingState(), ConvertingState::error);
        EXPECT_EQ(screen->errorDescriptionLabel()->text(), message.value_or(QString()));
        EXPECT_EQ(screen->titleLabel()->text(), QStringLiteral("Error"));
        EXPECT_EQ(plain(screen->statusDetailsLabel()), QStringLiteral("Your DOC to PDF conversion failed"));
        EXPECT_TRUE(screen->progressView()->isFailedLook());
        EXPECT_EQ(notifications->calls.last(), QStringLiteral("add ") + message.value_or(QString()));
        EXPECT_EQ(notifications->calls.first(), QStringLiteral("removeAll"));
        if (!message)
            ScreenSweep::visit(screens->window.get(), QStringLiteral("convert"), QStringLiteral("error"));
        screens->navigation->popToRootViewController(false);
    }
}

TEST_F(ConvertScreenTest, UpperCaseZipResultIsUnpackedBeforeTheCompleteScreen)
{
    const QString input = scratchFile(QStringLiteral("pages.pdf"), "%PDF");
    ConvertViewController* screen = open(job(input, "pdf", "png"), ConvertingState::unconvertable);
    screen->didChangeState(ConvertingState::download);
    // The result is placed in the temporary folder, where a finished job would leave it. The upper
    // case ending checks that archives are recognised whatever the case of their extension.
    const QString result = LocalFileManager::temporaryFolder().toLocalFile() + QStringLiteral("/pages.ZIP");
    QDir().mkpath(QFileInfo(result).absolutePath());
    ASSERT_TRUE(ZipFixture::write(result, {{QStringLiteral("pages-1.png"), "one"}, {QStringLiteral("pages-2.png"), "two"}}));
    // Unpacking happens inside this call, so the complete screen is already on top when it returns
    // and no wait is needed. The second argument is true here, and the event is recorded as
    // "local_conversion".
    screen->didCompleteConversion(QUrl::fromLocalFile(result), true);

    CompleteViewController* complete = completeScreen();
    ASSERT_NE(complete, nullptr);
    // The folder takes the archive's name without its extension, so pages.ZIP becomes Output/pages
    // with the two images in it.
    const QString folder = LocalFileManager::outputFolder().toLocalFile() + QStringLiteral("/pages");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2) << folder.toStdString();
    EXPECT_EQ(complete->sharedItem().toLocalFile(), folder) << "the archive itself is gone with the temporary folder";
    EXPECT_FALSE(QFileInfo::exists(result));
    EXPECT_EQ(resultOf(0), QStringLiteral("success"));
    EXPECT_EQ(events->events[0].first, QStringLiteral("local_conversion"));
}

TEST_F(ConvertScreenTest, ArchiveThatDoesNotUnpackIsAFailure)
{
    const QString input = scratchFile(QStringLiteral("pages.pdf"), "%PDF");
    ConvertViewController* screen = open(job(input, "pdf", "png"), ConvertingState::unconvertable);
    screen->didChangeState(ConvertingState::download);
    const QString result = LocalFileManager::temporaryFolder().toLocalFile() + QStringLiteral("/pages.zip");
    QDir().mkpath(QFileInfo(result).absolutePath());
    QFile bad(result);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not an archive");
    bad.close();
    // The conversion itself reports success; only the unpacking fails. That must end like any
    // failed conversion, with the error state, a failed history entry and an "error" event, and
    // without a complete screen.
    screen->didCompleteConversion(QUrl::fromLocalFile(result), false);
    EXPECT_EQ(completeScreen(), nullptr);
    EXPECT_EQ(screen->convertingState(), ConvertingState::error);
    EXPECT_EQ(resultOf(0), QStringLiteral("error"));
    EXPECT_EQ(ConvertHistoryManager::loadHistory().at(0).status, ConvertStatus::failed);
}

TEST_F(ConvertScreenTest, CloseDuringDownloadCancelsAndRecordsIt)
{
    // Large enough that the download is still running when the close arrives; a pair that only the
    // server converts.
    const QString input = scratchFile(QStringLiteral("big.docx"), QByteArray(24 * 1024 * 1024, 'a'));
    server->runningPolls = 0;
    ConvertViewController* screen = open(job(input, "docx", "pdf"));
    // The limit is generous because the whole 24 MiB input has to be uploaded and converted before
    // the download begins.
    ASSERT_TRUE(waitUntil([&] { return screen->convertingState() == ConvertingState::download; }, 60000));
    ScreenSweep::visit(screens->window.get(), QStringLiteral("convert"), QStringLiteral("download"));
    QTest::mouseClick(screens->window->findChild<QPushButton*>(QStringLiteral("cap_convert_close")), Qt::LeftButton);
    EXPECT_EQ(screens->topName(), QStringLiteral("InputViewController"));
    EXPECT_EQ(statuses(), QStringList{QString::number(static_cast<int>(ConvertStatus::canceled)) + QLatin1Char(':')});
    EXPECT_EQ(resultOf(0), QStringLiteral("cancelled"));
    // No result ever lands in Output, also after the rest of the download would have come.
    waitUntil([] { return false; }, 1000);
    // The wait before this line has a condition that is never true, so it simply lets events run
    // for a second. A result delivered late by the cancelled job would show up here as a file.
    EXPECT_TRUE(QDir(LocalFileManager::outputFolder().toLocalFile()).entryList(QDir::Files).isEmpty());
}

TEST_F(ConvertScreenTest, ClosingTheWindowWhileConvertingAsksFirst)
{
    server->ending = TestConversionServer::Ending::never;
    const QString input = scratchFile(QStringLiteral("in.doc"), "abc");
    ConvertViewController* screen = open(job(input, "doc", "pdf"));
    ASSERT_TRUE(screen->isConverting());

    // close() returns false when the window refuses the close event. The window stays open while
    // the question is shown, and the answer decides what happens next.
    EXPECT_FALSE(screens->window->close()) << "the close waits for an answer";
    platform::ui::AlertController* ask = platform::ui::AlertController::presented();
    ASSERT_NE(ask, nullptr);
    ScreenSweep::visit(screens->window.get(), QStringLiteral("convert"), QStringLiteral("quit-confirmation"));
    ask->button(QStringLiteral("cap_convert_quit_keep"))->click();
    EXPECT_TRUE(screens->window->isVisible());
    // Keeping on must leave no trace: the job goes on and nothing is recorded as cancelled.
    EXPECT_TRUE(statuses().isEmpty());

    screens->window->close();
    // Fetched again because the first question has been answered and the second close presents its
    // own. The old pointer must not be used for it.
    ask = platform::ui::AlertController::presented();
    ASSERT_NE(ask, nullptr);
    ask->button(QStringLiteral("cap_convert_quit_stop"))->click();
    EXPECT_FALSE(screens->window->isVisible());
    // Stopping from the window records the same single cancelled entry as the Close button does,
    // so quitting does not lose the job from the history.
    EXPECT_EQ(statuses(), QStringList{QString::number(static_cast<int>(ConvertStatus::canceled)) + QLatin1Char(':')});
    EXPECT_EQ(resultOf(0), QStringLiteral("cancelled"));
}

TEST_F(ConvertScreenTest, HelpSheetOffersThePages)
{
    const QString input = scratchFile(QStringLiteral("in.doc"), "abc");
    ConvertViewController* screen = open(job(input, "doc", "pdf"), ConvertingState::unconvertable);
    screen->onHelp();
    platform::ui::AlertController* sheet = platform::ui::AlertController::presented();
    ASSERT_NE(sheet, nullptr);
    ScreenSweep::visit(screens->window.get(), QStringLiteral("convert"), QStringLiteral("help"));
    QPushButton* help = sheet->button(QStringLiteral("cap_convert_help_help"));
    ASSERT_NE(help, nullptr);
    // Shown as "Help & FAQs": the ampersand is no mnemonic that would draw "Help _FAQs".
    EXPECT_EQ(help->accessibleName(), QStringLiteral("Help & FAQs"));
    // In button text a doubled ampersand stands for a literal one and gives no shortcut, so an
    // empty mnemonic shows that the text is escaped. The accessible name is read out as it is and
    // keeps the single ampersand.
    EXPECT_TRUE(QKeySequence::mnemonic(help->text()).isEmpty()) << help->text().toStdString();
    EXPECT_NE(sheet->button(QStringLiteral("cap_convert_help_contact")), nullptr);
    sheet->button(QStringLiteral("cap_convert_help_cancel"))->click();
}
