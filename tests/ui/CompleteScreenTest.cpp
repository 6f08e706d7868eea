#include "app/core/ConvertHistory.h"
#include "app/screens/complete/CompleteViewController.h"
#include "app/screens/complete/ReviewPrompt.h"
#include "app/screens/components/FileTypeView.h"
#include "app/screens/history/HistoryViewController.h"
#include "app/storage/ConvertHistoryManager.h"
#include "app/storage/LocalFileManager.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/preview/FilePreview.h"
#include "platform/ui/preview/PreviewWindow.h"
#include "platform/ui/share/ShareMenu.h"

#include "tests/support/ImageFixture.h"
#include "tests/support/MediaFixture.h"
#include "tests/support/ScreenSweep.h"
#include "tests/support/TempHome.h"
#include "tests/ui/ScreenHarness.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>

using namespace vellumin;
using platform::ui::ShareMenu;

class CompleteScreenTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        // Registered before a screen is opened, because open() hands this container to the screen.
        container.registerInstance<EventManagerProtocol>(events);
        // QFile does not create folders, so output() could not write its files without this one.
        QDir().mkpath(LocalFileManager::outputFolder().toLocalFile());
        // Stands in for the real share activities. Each call adds one line of activity, first file
        // name and subject, such as "copy take.mp3 Vellumin - take.mp3".
        ShareMenu::setPerformerForTesting([this](const QString& activity, const QList<QUrl>& items, const QString& subject, QWidget*) {
            performed << activity + QLatin1Char(' ') + items.first().fileName() + QLatin1Char(' ') + subject;
            // Copy is really carried out, so that a test can inspect the clipboard.
            if (activity == QLatin1String(ShareMenu::kCopy))
                ShareMenu::copyToClipboard(items);
            return true;
        });
        screens = std::make_unique<ScreenWindow>();
    }
    // The screens go first, while the container and the performer they may use still exist. The
    // performer is cleared next because its lambda holds a pointer to this fixture, which does not
    // outlive the test.
    void TearDown() override
    {
        screens.reset();
        ShareMenu::setPerformerForTesting(nullptr);
        TempHomeTest::TearDown();
    }
    // Writes a file below the output folder and returns its full path. The name may lead into a
    // subfolder, as in "pages/pages-1.png", but that folder must exist already. The content is
    // written as given, so "ID3" is enough where nothing decodes the file.
    QString output(const QString& name, const QByteArray& content)
    {
        const QString path = LocalFileManager::outputFolder().toLocalFile() + QLatin1Char('/') + name;
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return path;
    }
    // Pushes a result screen for a finished conversion from wav. The output type is independent of
    // the path's extension, and a folder is passed when the result was unpacked into one. The
    // returned pointer is borrowed: the navigation owns the screen, so do not use it after
    // popping.
    CompleteViewController* open(const QString& path, const char* outputType, std::optional<QUrl> folder = std::nullopt)
    {
        auto file = std::make_shared<File>(File{FileType{QStringLiteral("wav"), {}}, QUrl::fromLocalFile(scratch() + QStringLiteral("/in.wav")),
                                                FileType{QString::fromLatin1(outputType), {}}, std::nullopt, true});
        auto screen = std::make_unique<CompleteViewController>(container, file, QUrl::fromLocalFile(path), folder);
        CompleteViewController* shown = screen.get();
        screens->navigation->pushViewController(std::move(screen), false);
        return shown;
    }
    // Saves one entry per status, each dated one later than the one before: three statuses get
    // 1700000000, 1700000001 and 1700000002. The last in the list is therefore the newest.
    static void history(std::initializer_list<ConvertStatus> oldestFirst)
    {
        std::vector<ConvertHistory> entries;
        double date = 1'700'000'000;
        File file{FileType{QStringLiteral("wav"), {}}, QUrl::fromLocalFile(QStringLiteral("/x.wav")), std::nullopt, std::nullopt, true};
        for (ConvertStatus status : oldestFirst)
            entries.push_back(ConvertHistory{date++, file, status, std::nullopt});
        ConvertHistoryManager::saveHistory(entries);
    }
    // Searches the whole window, not just the top screen, and returns null when nothing has that
    // name.
    QWidget* cell(const char* identifier) const
    {
        return screens->window->findChild<QWidget*>(QString::fromLatin1(identifier));
    }

    ServiceContainer container;
    // The container shares this same object, so tests read here what the screens log.
    std::shared_ptr<RecordedEvents> events = std::make_shared<RecordedEvents>();
    std::unique_ptr<ScreenWindow> screens;
    QStringList performed;
};

TEST_F(CompleteScreenTest, ReviewPromptOnlyAfterThreeSuccesses)
{
    using S = ConvertStatus;
    struct Case {
        const char* name;
        std::initializer_list<ConvertStatus> history;
        bool prompt;
    };
    // Only the newest three entries count. Failed, success, success has a failure among them and
    // gives no prompt, while a failure followed by three successes has slid out of reach and does.
    const Case cases[] = {
        {"two entries", {S::success, S::success}, false},
        {"newest failed", {S::success, S::success, S::failed}, false},
        {"oldest of three failed", {S::failed, S::success, S::success}, false},
        {"three successes", {S::success, S::success, S::success}, true},
        {"three newest succeeded", {S::failed, S::success, S::success, S::success}, true},
    };
    const QString path = output(QStringLiteral("take.mp3"), "ID3");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The history has to be in place before the screen opens, since opening it is what brings
        // up the prompt.
        history(c.history);
        events->events.clear();
        // One allowance per case: the yearly limit is a test of its own.
        platform::UserDefaults::standard()->remove(QStringLiteral("kReviewPromptDates"));
        open(path, "mp3");
        EXPECT_EQ(ReviewPrompt::presented() && ReviewPrompt::presented()->isVisible(), c.prompt);
        EXPECT_EQ(events->names().count(QStringLiteral("review_requested")), c.prompt ? 1 : 0);
        if (c.prompt)
            ScreenSweep::visit(screens->window.get(), QStringLiteral("complete"), QStringLiteral("review"));
        // Left open, this prompt would still be the presented one when the next case expects none.
        if (ReviewPrompt* prompt = ReviewPrompt::presented())
            prompt->reject();
        screens->navigation->popToRootViewController(false);
        QApplication::processEvents();
    }
}

// The requests fall on days 0, 30, 60, 90 and 120; the first three are granted and the last two
// refused. By day 366 day 0 is more than a year back, leaving two granted dates, so one more fits.
// It also shows that a refusal uses up no allowance: counting days 90 and 120 would leave four.
TEST_F(CompleteScreenTest, ReviewPromptShowsAtMostThreeTimesAYear)
{
    const QDateTime start = QDateTime::currentDateTimeUtc();
    int shown = 0;
    for (int day = 0; day < 5; ++day) {
        // The date is an argument, so the test can move through a year without waiting.
        if (ReviewPrompt::requestReview(screens->window.get(), start.addDays(day * 30)))
            ++shown;
        if (ReviewPrompt* prompt = ReviewPrompt::presented())
            prompt->reject();
    }
    EXPECT_EQ(shown, 3);
    EXPECT_TRUE(ReviewPrompt::requestReview(screens->window.get(), start.addDays(366))) << "the first has aged out";
    if (ReviewPrompt* prompt = ReviewPrompt::presented())
        prompt->reject();
}

TEST_F(CompleteScreenTest, Mp3ResultOffersOpenAndShare)
{
    const QString path = output(QStringLiteral("take.mp3"), "ID3");
    CompleteViewController* screen = open(path, "mp3");
    ScreenSweep::visit(screens->window.get(), QStringLiteral("complete"), QStringLiteral("mp3"));
    EXPECT_EQ(screen->outputFileName()->fullText(), QStringLiteral("take.mp3"));
    EXPECT_EQ(platform::ui::Accessibility::name(screen->findChild<QPushButton*>(QStringLiteral("cap_complete_file_name"))),
              QStringLiteral("take.mp3"))
        << "the file button speaks the file's name";
    EXPECT_EQ(screen->outputFileType()->fileType().toLower(), QStringLiteral("mp3"));
    // No folder was passed to open(), so there is nothing to lead into.
    EXPECT_FALSE(screen->outputFileNavigationButton()->isVisible());
    ASSERT_NE(cell("cap_complete_open_in"), nullptr);
    ASSERT_NE(cell("cap_complete_share"), nullptr);
    // No history was saved here, so the three successes are missing.
    EXPECT_EQ(ReviewPrompt::presented(), nullptr);

    // The name shares at once.
    screen->outputFileNameButton()->click();
    ShareMenu* menu = ShareMenu::presented();
    ASSERT_NE(menu, nullptr);
    ScreenSweep::visit(screens->window.get(), QStringLiteral("complete"), QStringLiteral("share-menu"));
    menu->action(QString::fromLatin1(ShareMenu::kCopy))->trigger();
    // Triggering the action in code does not close the menu as a click would, so it is hidden by
    // hand.
    menu->hide();
    // The log entry may arrive only after the event loop has run, hence the wait.
    ASSERT_TRUE(waitUntil([&] { return events->names().contains(QStringLiteral("completeView_shared_selected - copy")); }));
    EXPECT_EQ(performed, QStringList{QStringLiteral("copy take.mp3 Vellumin - take.mp3")});
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->urls(), QList<QUrl>{QUrl::fromLocalFile(path)});
    // File managers such as GNOME's read this format: the word copy on the first line, then the
    // file addresses.
    EXPECT_TRUE(copied->data(QStringLiteral("x-special/gnome-copied-files")).startsWith("copy\nfile://"));
    EXPECT_EQ(events->names().first(), QStringLiteral("completeView_file_selected"));
}

// Tab walks the screen in the order it reads: the bar, the file, its options, then Convert Another.
TEST_F(CompleteScreenTest, TabFollowsTheScreenFromTopToBottom)
{
    CompleteViewController* screen = open(output(QStringLiteral("take.mp3"), "ID3"), "mp3");
    const QStringList expected = {QStringLiteral("cap_complete_back"), QStringLiteral("cap_complete_help"),
                                  QStringLiteral("cap_complete_file_name"), QStringLiteral("cap_complete_open_in"),
                                  QStringLiteral("cap_complete_share"), QStringLiteral("cap_complete_home")};
    QWidget* at = screen->window()->findChild<QWidget*>(expected.first());
    ASSERT_NE(at, nullptr);
    QStringList walked{at->objectName()};
    for (qsizetype step = 1; step < expected.size(); ++step) {
        // Steps over widgets that Tab would skip, either by focus policy or because they are
        // hidden. The focus chain is a ring, so a wrong order ends in a failed comparison, not in
        // running off its end.
        do
            at = at->nextInFocusChain();
        while (!(at->focusPolicy() & Qt::TabFocus) || !at->isVisibleTo(screen->window()));
        walked << at->objectName();
    }
    EXPECT_EQ(walked, expected);
}

// Hiding the menu without choosing anything still logs an outcome, "unknown", and must not reach
// the performer.
TEST_F(CompleteScreenTest, DismissedShareMenuLogsUnknown)
{
    const QString path = output(QStringLiteral("take.mp3"), "ID3");
    open(path, "mp3");
    QTest::mouseClick(qobject_cast<QAbstractButton*>(cell("cap_complete_share")), Qt::LeftButton);
    ShareMenu* menu = ShareMenu::presented();
    ASSERT_NE(menu, nullptr);
    menu->hide();
    ASSERT_TRUE(waitUntil([&] { return events->names().contains(QStringLiteral("completeView_shared_selected - unknown")); }));
    EXPECT_EQ(events->names(), QStringList({QStringLiteral("completeView_share_selected"),
                                            QStringLiteral("completeView_shared_selected - unknown")}));
    EXPECT_TRUE(performed.isEmpty());
}

TEST_F(CompleteScreenTest, ZipResultLeadsIntoItsFolder)
{
    const QString folder = LocalFileManager::outputFolder().toLocalFile() + QStringLiteral("/pages");
    QDir().mkpath(folder);
    for (const char* name : {"pages-1.png", "pages-2.png", "pages-3.png"})
        output(QStringLiteral("pages/") + QString::fromLatin1(name), "png");
    // The archive is never written: the screen gets its path, and the files to browse come from
    // the folder.
    CompleteViewController* screen =
        open(scratch() + QStringLiteral("/pages.zip"), "png", QUrl::fromLocalFile(folder));
    EXPECT_TRUE(screen->outputFileNavigationButton()->isVisible());
    ScreenSweep::visit(screens->window.get(), QStringLiteral("complete"), QStringLiteral("zip"));

    // With a folder behind the result, the name opens a sheet of options instead of the share
    // menu.
    screen->outputFileNameButton()->click();
    platform::ui::AlertController* sheet = platform::ui::AlertController::presented();
    ASSERT_NE(sheet, nullptr);
    EXPECT_NE(sheet->button(QStringLiteral("cap_complete_option_share")), nullptr);
    EXPECT_NE(sheet->button(QStringLiteral("cap_complete_option_cancel")), nullptr);
    ScreenSweep::visit(screens->window.get(), QStringLiteral("complete"), QStringLiteral("zip-options"));
    sheet->button(QStringLiteral("cap_complete_option_view"))->click();
    // Completes the push, so that the top controller read next is the browser.
    screens->navigation->finishTransition();
    auto* browser = qobject_cast<HistoryViewController*>(screens->navigation->topViewController());
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->currentPath(), QStringLiteral("Output/pages"));
    EXPECT_EQ(browser->shownNames().size(), 3);
    EXPECT_EQ(events->names(), QStringList({QStringLiteral("completeView_file_selected"),
                                            QStringLiteral("completeView_fileFolder_selected")}));
}

// All four files are opened with the type png, so the preview cannot be chosen by that type; each
// must still get its own kind of view.
TEST_F(CompleteScreenTest, OpenPreviewsImagesPdfsAndText)
{
    const QString image = LocalFileManager::outputFolder().toLocalFile() + QStringLiteral("/shot.png");
    QImage pixels(800, 600, QImage::Format_RGB32);
    pixels.fill(Qt::darkCyan);
    ASSERT_TRUE(pixels.save(image));
    const QString text = output(QStringLiteral("notes.txt"), "plain words\n");
    const QString pages = LocalFileManager::outputFolder().toLocalFile() + QStringLiteral("/pages.pdf");
    ASSERT_TRUE(ImageFixture::writePdf(pages, 2));
    const QString song = LocalFileManager::outputFolder().toLocalFile() + QStringLiteral("/song.mp3");
    ASSERT_TRUE(MediaFixture::tone(song, 3));
    struct Case {
        QString path;
        const char* content;
    };
    for (const Case& c : {Case{image, "preview_image"}, Case{text, "preview_text"}, Case{pages, "preview_pdf"},
                          Case{song, "preview_player"}}) {
        SCOPED_TRACE(c.content);
        open(c.path, "png");
        QTest::mouseClick(qobject_cast<QAbstractButton*>(cell("cap_complete_open_in")), Qt::LeftButton);
        platform::ui::PreviewWindow* preview = platform::ui::PreviewWindow::presented();
        ASSERT_NE(preview, nullptr);
        EXPECT_NE(preview->findChild<QWidget*>(QString::fromLatin1(c.content)), nullptr);
        EXPECT_EQ(ShareMenu::presented(), nullptr);
        if (QByteArray(c.content) == "preview_image") {
            // Without fitting, the label must hold the picture at its own 800 by 600.
            preview->setFitToWindow(false);
            EXPECT_EQ(preview->findChild<QLabel*>(QStringLiteral("preview_image"))->pixmap().size(), QSize(800, 600));
            ScreenSweep::visit(preview, QStringLiteral("preview"), QStringLiteral("image"));
        }
        if (QByteArray(c.content) == "preview_player") {
            // The player has read the file: its bar spans the three seconds.
            auto* position = preview->findChild<QSlider*>(QStringLiteral("preview_position"));
            ASSERT_NE(position, nullptr);
            // Loading happens in the background, so the length is awaited. The slider counts
            // milliseconds: 3 seconds is about 3000, and 500 either way allows for MP3's whole
            // frames.
            EXPECT_TRUE(waitUntil([&] { return position->maximum() > 2500; })) << position->maximum();
            EXPECT_LT(position->maximum(), 3500);
            ScreenSweep::visit(preview, QStringLiteral("preview"), QStringLiteral("sound"));
        }
        preview->close();
        screens->navigation->popToRootViewController(false);
        // Deletes at once what was left to deleteLater. Otherwise a popped screen could linger in
        // the window, and cell() might find its button instead of the new screen's.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
