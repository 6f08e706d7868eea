/*
 * Drives the History screen over a real folder tree and checks the shown list together with the
 * files on disk. The fixture writes the tree, puts a plain controller at the bottom of a
 * navigation stack and pushes a History screen on it; tests then act through clicks, keys and
 * answers to sheets. Events and URLs meant for other programs are recorded instead of acted on. A
 * screen does not see files added behind its back, so tests that write more of them open another
 * screen, which lies above the earlier one and becomes the one the helpers work on.
 */
#include "app/core/EventManager.h"
#include "app/core/LanguageTables.h"
#include "app/core/ServiceContainer.h"
#include "app/screens/history/HistoryDataSource.h"
#include "app/screens/history/HistoryListView.h"
#include "app/screens/history/HistoryViewController.h"
#include "app/screens/output/OutputViewController.h"
#include "app/storage/LocalFileManager.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Palette.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/UrlOpener.h"
#include "platform/ui/Window.h"
#include "platform/ui/preview/PreviewWindow.h"
#include "platform/ui/share/ShareMenu.h"

#include "tests/support/Pixels.h"
#include "tests/support/ScreenSweep.h"
#include "tests/support/Strings.h"
#include "tests/support/RecordedEvents.h"
#include "tests/support/TempHome.h"
#include "tests/support/ZipFixture.h"

#include <QAccessible>
#include <QDir>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

using namespace vellumin;
using platform::ui::AlertController;
using platform::ui::Palette;

// A generated tree under the documents folder:
//   Imported/ (in.wav)  Output/ (song.mp3, Album/track.flac)  Notes (a plain file without extension)
//   Archive.ZIP  big.wav (2 MiB)
class HistoryScreenTest : public TempHomeTest {
protected:
    // The order counts: the home comes first, then the tree and the event recorder, and open()
    // last, because it builds the screen from all of them.
    void SetUp() override
    {
        TempHomeTest::SetUp();
        docs = LocalFileManager::documentsFolder().toLocalFile();
        LocalFileManager::ensureDirectory(LocalFileManager::importedFolder());
        LocalFileManager::ensureDirectory(LocalFileManager::outputFolder());
        write(QStringLiteral("Imported/in.wav"), "RIFF");
        write(QStringLiteral("Output/song.mp3"), "ID3");
        write(QStringLiteral("Output/Album/track.flac"), "fLaC");
        write(QStringLiteral("Notes"), "plain text");
        // 2,097,162 bytes, just over 2 MiB, while the other files hold a few bytes each.
        write(QStringLiteral("big.wav"), QByteArray(2 * 1024 * 1024 + 10, 'x'));
        // The extension is in capitals so that the unzip test can show that case does not matter.
        ASSERT_TRUE(ZipFixture::write(docs + QStringLiteral("/Archive.ZIP"),
                                      {{QStringLiteral("inside.txt"), "hello"}}));
        // Returning true reports the URL as opened, so the app carries on as usual while no other
        // program starts. The handler holds this fixture and has to be taken back in TearDown.
        platform::ui::UrlOpener::setHandlerForTesting([this](const QUrl& url) {
            opened << url;
            return true;
        });
        container.registerInstance<EventManagerProtocol>(events);
        auto nav = std::make_unique<platform::ui::NavigationController>(std::make_unique<platform::ui::ViewController>());
        // The bottom controller bears the input screen's object name, so a test can look for it
        // there; it also gives the History screen something to go back to.
        nav->viewControllers().front()->setObjectName(QStringLiteral("InputViewController"));
        // Taken before ownership moves to the window. The pointer is good until TearDown destroys
        // the window.
        stack = nav.get();
        window = std::make_unique<platform::ui::Window>();
        window->setRootViewController(std::move(nav));
        window->show();
        open();
    }
    void TearDown() override
    {
        // The window goes first, because its screens were given the container and work on the
        // home. Deletions that this posts are run next, while both still exist.
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The handler is global and points to this fixture, so it must not outlive the test.
        platform::ui::UrlOpener::setHandlerForTesting({});
        TempHomeTest::TearDown();
    }

    // The path is relative to the documents folder, and missing parent folders are created. The
    // file is closed when the function returns, so its content can be read from then on.
    void write(const QString& relative, const QByteArray& data)
    {
        const QString path = docs + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }

    // Pushes a further screen and leaves the earlier ones below it. Without a root the list starts
    // at the documents folder; with one, such as "Output/Album", it starts there.
    void open(std::optional<QString> root = {})
    {
        stack->pushViewController(std::make_unique<HistoryViewController>(container, std::move(root)), false);
        history = qobject_cast<HistoryViewController*>(stack->topViewController());
        ASSERT_NE(history, nullptr);
    }

    // Compares the whole shown name, case included, and returns an invalid index when nothing
    // fits. An index holds until the list is reloaded, so look it up again after entering a folder
    // or deleting.
    QModelIndex rowNamed(const QString& name) const
    {
        QAbstractItemModel* model = history->tableView()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data().toString() == name)
                return model->index(row, 0);
        return {};
    }
    // Clicks the row, as a person opens a folder or a file's options.
    void activate(const QString& name)
    {
        const QModelIndex index = rowNamed(name);
        ASSERT_TRUE(index.isValid()) << name.toStdString();
        HistoryListView* list = history->tableView();
        // A row outside the viewport has its rectangle outside too, and the click would miss it,
        // so it is scrolled into view first.
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    }
    // Controls of the screen on top (an earlier History screen may lie below it).
    // Controls of the screen on top (an earlier History screen may lie below it); the bar holds the
    // top screen's bar buttons while it shows them.
    QPushButton* control(const QString& identifier) const
    {
        // Starts from the current screen and not from the window: with two History screens on the
        // stack a wider search could return the button of the lower one.
        if (auto* own = history->findChild<QPushButton*>(identifier))
            return own;
        return stack->navigationBar()->findChild<QPushButton*>(identifier);
    }
    // A button that is absent and one that is hidden both count as not shown, since a person sees
    // no difference.
    bool deleteFolderShown() const
    {
        QPushButton* button = control(QStringLiteral("cap_history_delete_folder"));
        return button && button->isVisible();
    }
    // Answers the sheet on screen.
    void answer(const QString& identifier)
    {
        AlertController* sheet = AlertController::presented();
        ASSERT_NE(sheet, nullptr) << identifier.toStdString();
        ASSERT_NE(sheet->button(identifier), nullptr) << identifier.toStdString();
        QTest::mouseClick(sheet->button(identifier), Qt::LeftButton);
        // Carries out deletions that the answer has posted, so the next lookup does not meet
        // remains of this sheet.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void search(const QString& text)
    {
        auto* field = history->findChild<QLineEdit*>(QStringLiteral("cap_history_search"));
        // With the old text selected, typing replaces it. Empty text has no keys to press, so
        // Backspace removes the selection instead.
        field->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, text);
    }
    void sortBy(const char* identifier)
    {
        // Goes through the sheet as a person does, so no other sheet may be up when this is
        // called.
        QTest::mouseClick(control(QStringLiteral("cap_history_sort")), Qt::LeftButton);
        answer(QString::fromLatin1(identifier));
    }
    QString title() const { return stack->navigationBar()->title(); }

    QString docs;
    ServiceContainer container;
    // Shared with the container, which lets a test read afterwards what the screens reported.
    std::shared_ptr<RecordedEvents> events = std::make_shared<RecordedEvents>();
    // Declared after the container and the events, so it is destroyed before them even if TearDown
    // did not run.
    std::unique_ptr<platform::ui::Window> window;
    platform::ui::NavigationController* stack = nullptr;
    // Owned by the stack. open() moves it to the newest screen, and it is no longer valid once
    // that screen has left the stack.
    HistoryViewController* history = nullptr;
    // URLs that would have gone to another program. Staying empty is how a test proves that the
    // app handled a file itself.
    QList<QUrl> opened;
};

// One walk down and up again in the same screen. After each step the title, the path and the
// button for deleting the folder must agree.
TEST_F(HistoryScreenTest, WalksTheTreeWithTitleAndDeleteFolderRules)
{
    EXPECT_EQ(title(), QStringLiteral("Converted Files"));
    // Capitals sort before small letters, "O" being 79 and "b" 98, which puts big.wav last.
    EXPECT_EQ(history->shownNames(), strings({"Archive.ZIP", "Imported", "Notes", "Output", "big.wav"}));
    EXPECT_FALSE(deleteFolderShown()) << "never at the top";
    EXPECT_TRUE(rowNamed(QStringLiteral("Imported")).data(HistoryDataSource::IsFolderRole).toBool());
    EXPECT_FALSE(rowNamed(QStringLiteral("Notes")).data(HistoryDataSource::IsFolderRole).toBool()) << "a file without extension";
    ScreenSweep::visit(window.get(), QStringLiteral("HistoryViewController"), QStringLiteral("top"));

    struct Step {
        const char* enter; // empty: back
        const char* title;
        const char* path;
        bool deleteFolder;
    };
    // The path goes from the top to Output, Output/Album, Output, the top, Imported and the top
    // again. The delete button is expected in Album alone; Output and Imported, the app's own
    // folders, do not offer it.
    const Step steps[] = {
        {"Output", "Output", "Output", false},
        {"Album", "Album", "Output/Album", true},
        {nullptr, "Output", "Output", false},
        {nullptr, "Converted Files", "", false},
        {"Imported", "Imported", "Imported", false},
        {nullptr, "Converted Files", "", false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.title);
        if (step.enter)
            activate(QString::fromLatin1(step.enter));
        else
            QTest::mouseClick(control(QStringLiteral("cap_history_close")), Qt::LeftButton);
        EXPECT_EQ(title(), QString::fromLatin1(step.title));
        EXPECT_EQ(history->currentPath(), QString::fromLatin1(step.path));
        EXPECT_EQ(deleteFolderShown(), step.deleteFolder);
        // The pointer is compared because a screen pushed for each folder could show the same
        // title and path.
        EXPECT_EQ(stack->topViewController(), history) << "folders stay inside one screen";
        if (QString::fromLatin1(step.path) == QLatin1String("Output/Album")) {
            EXPECT_EQ(history->shownNames(), strings({"track.flac"}));
            ScreenSweep::visit(window.get(), QStringLiteral("HistoryViewController"), QStringLiteral("folder"));
        }
    }
    // Back at the top leaves the screen.
    QTest::mouseClick(control(QStringLiteral("cap_history_close")), Qt::LeftButton);
    stack->finishTransition();
    EXPECT_EQ(stack->viewControllers().size(), 1u);
}

// Entering Album by a click gives the title "Album", as the walk above shows. A screen that starts
// there has not entered it and keeps the general title, while the delete button goes by the path
// in both cases.
TEST_F(HistoryScreenTest, OpenedOnARootFolderKeepsTheGenericTitle)
{
    open(QStringLiteral("Output/Album"));
    EXPECT_EQ(title(), QStringLiteral("Converted Files"));
    EXPECT_TRUE(deleteFolderShown());
    EXPECT_EQ(history->shownNames(), strings({"track.flac"}));
}

TEST_F(HistoryScreenTest, SearchMatchesTheWholeNameInAnyCase)
{
    activate(QStringLiteral("Output"));
    // The cases run one after another in the same field. "song.m" reaches across the dot, so the
    // name is matched together with its extension, and the empty text at the end brings the whole
    // folder back.
    const struct {
        const char* text;
        QStringList shown;
    } cases[] = {
        {"MP3", strings({"song.mp3"})},
        {"song.m", strings({"song.mp3"})},
        {"al", strings({"Album"})},
        {"zzz", {}},
        {"", strings({"Album", "song.mp3"})},
    };
    for (const auto& c : cases) {
        search(QString::fromUtf8(c.text));
        EXPECT_EQ(history->shownNames(), c.shown) << c.text;
    }
    // Text that is not typed filters too: pasted, or set through the accessibility interface.
    auto* field = history->findChild<QLineEdit*>(QStringLiteral("cap_history_search"));
    // setText() emits textChanged but not textEdited, so a filter tied to typing alone would miss
    // this.
    field->setText(QStringLiteral("alb"));
    EXPECT_EQ(history->shownNames(), strings({"Album"}));
    field->clear();
    // The field is empty from here on, which the count of placeholder pixels needs: Qt draws the
    // placeholder while there is no text.
    EXPECT_EQ(history->shownNames(), strings({"Album", "song.mp3"}));
    // What was typed reads dark; grey is the placeholder's.
    EXPECT_GT(pixelsNear(field, Palette::secondaryText()), 10) << "the placeholder";
    search(QStringLiteral("song"));
    EXPECT_GT(pixelsNear(field, Palette::darkText()), 10) << "the typed text";
    EXPECT_EQ(pixelsNear(field, Palette::secondaryText(), 4), 0);
    // A reload empties the field.
    QTest::mouseClick(control(QStringLiteral("cap_history_close")), Qt::LeftButton);
    EXPECT_TRUE(history->findChild<QLineEdit*>(QStringLiteral("cap_history_search"))->text().isEmpty());
    // The five entries of the top folder. An old "song" filter would have left none of them.
    EXPECT_EQ(history->shownNames().size(), 5);
}

TEST_F(HistoryScreenTest, SortsAreStableAndCompareNormalisedScalarValues)
{
    // The same word spelled in two ways: here "é" is the one character U+00E9, below it is "e"
    // followed by the accent U+0301. That makes 3 against 5 characters, equal only after
    // normalising.
    const QString precomposed = QStringLiteral("\u00e9t\u00e9.mp3");
    const QString decomposed = QStringLiteral("e\u0301te\u0301.wav");
    QDir(docs).mkpath(QStringLiteral("Sorting"));
    const QStringList names = {QStringLiteral("a.wav"), QStringLiteral("a.mp3"), precomposed, QStringLiteral("b.mp3"),
                               decomposed, QStringLiteral("B.mp3"), QStringLiteral("\U0001F600.mp3"),
                               QStringLiteral("\uFB01.mp3")};
    for (const QString& name : names)
        write(QStringLiteral("Sorting/") + name, "x");
    // The one file here above 1 MiB; the eight others hold a single byte.
    write(QStringLiteral("Sorting/huge.aac"), QByteArray(3 * 1024 * 1024, 'x'));
    open(); // the list is read when the screen loads
    activate(QStringLiteral("Sorting"));

    // Name: by scalar value, so "B" before "a", U+FB01 before U+1F600 (UTF-16 order would swap
    // them); equal names (a.mp3/a.wav, the two spellings of "été") keep the listing order.
    const QStringList byName = history->shownNames();
    const auto before = [&](const QString& x, const QString& y) { return byName.indexOf(x) < byName.indexOf(y); };
    EXPECT_TRUE(before(QStringLiteral("B.mp3"), QStringLiteral("a.mp3")));
    // "b" is U+0062. It comes before "é" whether that is taken as U+00E9 or, split up, starts with
    // "e", U+0065.
    EXPECT_TRUE(before(QStringLiteral("b.mp3"), precomposed));
    // In UTF-16 the second name starts with the surrogate 0xD83D, which is less than 0xFB01. As
    // scalar values 0xFB01 is less than 0x1F600.
    EXPECT_TRUE(before(QStringLiteral("\uFB01.mp3"), QStringLiteral("\U0001F600.mp3")));
    // Neighbours in either order: which spelling comes first is left to the listing, but no other
    // name may stand between them.
    EXPECT_EQ(std::abs(byName.indexOf(precomposed) - byName.indexOf(decomposed)), 1) << "equivalent names are equal";

    // The listing order decides between equal names; a stable sort keeps it.
    QStringList listing;
    for (const QUrl& url : LocalFileManager::listFolder(QStringLiteral("Sorting")))
        listing << url.fileName();
    const auto listedFirst = [&](const QString& x, const QString& y) { return listing.indexOf(x) < listing.indexOf(y); };
    // No fixed order is written down, because the listing may come out differently from one file
    // system to the next. The test asks for it and expects the same answer from the sorted list.
    EXPECT_EQ(before(QStringLiteral("a.mp3"), QStringLiteral("a.wav")), listedFirst(QStringLiteral("a.mp3"), QStringLiteral("a.wav")));
    EXPECT_EQ(before(precomposed, decomposed), listedFirst(precomposed, decomposed));

    // Size: largest first; everything below 1 MiB ties and keeps the name order it had.
    sortBy("cap_history_sort_size");
    // Built from the name order by moving huge.aac to the front, so the eight tied files have to
    // keep the exact places they had among themselves.
    QStringList expected = byName;
    expected.removeAll(QStringLiteral("huge.aac"));
    expected.prepend(QStringLiteral("huge.aac"));
    EXPECT_EQ(history->shownNames(), expected);
    ScreenSweep::visit(window.get(), QStringLiteral("HistoryViewController"), QStringLiteral("sorted-by-size"));

    // Cancel changes nothing; the option lives in this screen only.
    QTest::mouseClick(control(QStringLiteral("cap_history_sort")), Qt::LeftButton);
    ScreenSweep::visit(window.get(), QStringLiteral("HistoryViewController"), QStringLiteral("sort-sheet"));
    answer(QStringLiteral("cap_history_sort_cancel"));
    // Size was chosen before the sheet was cancelled, so a cancel that fell back to some default
    // would show here.
    EXPECT_EQ(history->sortOption(), HistorySortOption::size);
    sortBy("cap_history_sort_name");
    // The size sort left the tied files in name order, so the way back gives the first list again,
    // equal names included.
    EXPECT_EQ(history->shownNames(), byName);
}

TEST_F(HistoryScreenTest, DateIsDayMonthAndCalendarYear)
{
    // By ISO weeks this Monday already belongs to week 1 of 2025, so a week-based year would print
    // 2025.
    EXPECT_EQ(HistoryDataSource::dateText(QDateTime(QDate(2024, 12, 30), QTime(12, 0))), QStringLiteral("30 Dec 2024"));
    // The opposite case: this Friday falls in week 53 of 2020. It also shows that the day has two
    // digits.
    EXPECT_EQ(HistoryDataSource::dateText(QDateTime(QDate(2021, 1, 1), QTime(12, 0))), QStringLiteral("01 Jan 2021"));
}

TEST_F(HistoryScreenTest, DateFollowsATranslatedLanguageWithTheWholeYear)
{
    const QDateTime date(QDate(2024, 12, 30), QTime(12, 0));
    {
        // The block ends the life of the German tables before the loop creates others.
        const LanguageTables german(QStringList{QStringLiteral("de_DE")});
        EXPECT_EQ(HistoryDataSource::dateText(date), QStringLiteral("30.12.2024"));
    }
    for (const QString& language : LanguageTables::shipped()) {
        const LanguageTables tables(QStringList{language});
        const QString text = HistoryDataSource::dateText(date);
        // Asks for the four-digit year and no English month, and leaves the rest of the form to
        // the language. The comparison respects case, so a small "dec" in a translation would
        // pass.
        EXPECT_TRUE(text.contains(QStringLiteral("2024")) && !text.contains(QStringLiteral("Dec"))) << text.toStdString();
    }
    // The layout check keeps the English form, as English does.
    const LanguageTables pseudo(QStringList{QStringLiteral("pseudo")});
    EXPECT_EQ(HistoryDataSource::dateText(date), QStringLiteral("30 Dec 2024"));
}

TEST_F(HistoryScreenTest, ZipOfferedUnzipInAnyCaseAndUnpacksInPlace)
{
    activate(QStringLiteral("Archive.ZIP"));
    AlertController* sheet = AlertController::presented();
    ASSERT_NE(sheet, nullptr);
    QStringList ids;
    for (QPushButton* button : sheet->findChildren<QPushButton*>())
        ids << button->objectName();
    // Compared as a list, so an option that is missing, extra or out of place fails.
    EXPECT_EQ(ids, strings({"cap_history_option_share", "cap_history_option_open", "cap_history_option_unzipe",
                            "cap_history_option_convert", "cap_history_option_delete", "cap_history_option_cancel"}));
    ScreenSweep::visit(window.get(), QStringLiteral("HistoryViewController"), QStringLiteral("options"));
    answer(QStringLiteral("cap_history_option_cancel"));

    // Share offers the share menu for the file.
    activate(QStringLiteral("Archive.ZIP"));
    answer(QStringLiteral("cap_history_option_share"));
    platform::ui::ShareMenu* menu = platform::ui::ShareMenu::presented();
    ASSERT_NE(menu, nullptr);
    menu->close();

    activate(QStringLiteral("Archive.ZIP"));
    answer(QStringLiteral("cap_history_option_unzipe"));
    // Unpacking runs in the background, and the list reloads by itself when it is done. The new
    // folder bears the archive's name without ".ZIP".
    ASSERT_TRUE(waitUntil([&] { return rowNamed(QStringLiteral("Archive")).isValid(); }));
    // Once the new row can be seen, the overlay has to be down already; nothing waits for it here.
    EXPECT_EQ(platform::ui::ProgressOverlay::instance()->mode(), platform::ui::ProgressOverlay::Mode::hidden);
    EXPECT_FALSE(QDir(docs + QStringLiteral("/Archive")).isEmpty());

    // A file not named .zip gets no Unzip; Open previews it in the app, as the complete screen does.
    activate(QStringLiteral("Notes"));
    ASSERT_NE(AlertController::presented(), nullptr);
    EXPECT_EQ(AlertController::presented()->button(QStringLiteral("cap_history_option_unzipe")), nullptr);
    answer(QStringLiteral("cap_history_option_open"));
    platform::ui::PreviewWindow* preview = platform::ui::PreviewWindow::presented();
    ASSERT_NE(preview, nullptr);
    // "Notes" has no extension to go by, and yet it is shown as text.
    EXPECT_NE(preview->findChild<QWidget*>(QStringLiteral("preview_text")), nullptr);
    EXPECT_TRUE(opened.isEmpty()) << "nothing is handed to another program";
    preview->close();
}

// The file system decides what is a folder, and no list, delete or unzip leaves the documents folder
// through a link.
TEST_F(HistoryScreenTest, DottedFoldersAreFoldersAndLinksOutOfDocumentsAreRefused)
{
    write(QStringLiteral("Output/Podcast v1.2/episode.mp3"), "ID3");
    // A new screen, because the folder was written after the first one had read its list; it
    // starts in Output, where the folder lies.
    open(QStringLiteral("Output"));
    const QModelIndex dotted = rowNamed(QStringLiteral("Podcast v1.2"));
    ASSERT_TRUE(dotted.isValid());
    // Split at its last dot, "Podcast v1.2" would look like a file of type "2".
    EXPECT_TRUE(dotted.data(HistoryDataSource::IsFolderRole).toBool());
    EXPECT_TRUE(dotted.data(HistoryDataSource::ExtensionRole).toString().isEmpty()) << "no \"2\" badge";
    activate(QStringLiteral("Podcast v1.2"));
    EXPECT_EQ(history->shownNames(), strings({"episode.mp3"}));

    // A folder of the person's own outside the app, reached by a link inside Documents.
    const QString outside = scratch() + QStringLiteral("/Music");
    // The target holds a subfolder, a file and an archive, one for each way of reaching out:
    // listing or deleting below the link, deleting directly behind it, and unpacking.
    QDir().mkpath(outside + QStringLiteral("/Album"));
    for (const QString& name : {QStringLiteral("/Album/keep.flac"), QStringLiteral("/keep.mp3")}) {
        QFile file(outside + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("mine");
    }
    ASSERT_TRUE(ZipFixture::write(outside + QStringLiteral("/Songs.zip"), {{QStringLiteral("a.txt"), "a"}}));
    ASSERT_TRUE(QFile::link(outside, docs + QStringLiteral("/Output/Music")));
    // The target does have entries, so an empty result means that the listing was refused. The
    // next check goes one level deeper, where the last part of the path is an ordinary folder.
    EXPECT_TRUE(LocalFileManager::listFolder(QStringLiteral("Output/Music")).isEmpty());
    EXPECT_TRUE(LocalFileManager::listFolder(QStringLiteral("Output/Music/Album")).isEmpty());
    // These calls report nothing back; whether they were refused is read from the files further
    // down.
    LocalFileManager::deleteItem(QStringLiteral("Output/Music/Album"));
    LocalFileManager::deleteItem(QStringLiteral("Output/Music/keep.mp3"));
    bool unzipped = false;
    // The callback is expected even though nothing gets unpacked. Waiting for it makes sure that
    // the check for "Songs" comes after the attempt and not before it.
    LocalFileManager::extractZip(QUrl::fromLocalFile(docs + QStringLiteral("/Output/Music/Songs.zip")), [&] { unzipped = true; });
    ASSERT_TRUE(waitUntil([&] { return unzipped; }));
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/Album/keep.flac")));
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/keep.mp3")));
    EXPECT_FALSE(QFileInfo::exists(outside + QStringLiteral("/Songs"))) << "nothing is unpacked out there";
    // The link itself is the app's to remove; what it leads to stays.
    LocalFileManager::deleteItem(QStringLiteral("Output/Music"));
    // Asks about the link itself. exists() follows a link and would answer for its target.
    EXPECT_FALSE(QFileInfo(docs + QStringLiteral("/Output/Music")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/keep.mp3")));
}

TEST_F(HistoryScreenTest, ConvertFromInboxWorksOnACopyAndReplacesTheStack)
{
    // Written before open(), so the new screen lists the Inbox folder.
    write(QStringLiteral("Inbox/shared.wav"), "RIFF");
    open();
    activate(QStringLiteral("Inbox"));
    activate(QStringLiteral("shared.wav"));
    answer(QStringLiteral("cap_history_option_convert"));

    // The History screens have left the stack, so `history` must not be used from here to the end
    // of the test.
    ASSERT_EQ(stack->viewControllers().size(), 2u) << "the input screen and the output screen";
    EXPECT_EQ(stack->viewControllers()[0]->objectName(), QStringLiteral("InputViewController"));
    EXPECT_EQ(stack->viewControllers()[1]->objectName(), QStringLiteral("OutputViewController"));
    auto* output = qobject_cast<OutputViewController*>(stack->viewControllers()[1]);
    ASSERT_NE(output, nullptr);
    // The screen works on the copy in Imported, so the conversion does not depend on the file in
    // Inbox.
    EXPECT_EQ(output->file()->inputUrl, QUrl::fromLocalFile(docs + QStringLiteral("/Imported/shared.wav")));
    EXPECT_TRUE(QFileInfo::exists(docs + QStringLiteral("/Inbox/shared.wav"))) << "the Inbox file stays";
    ASSERT_EQ(events->events.size(), 1u);
    EXPECT_EQ(events->events[0].first, QStringLiteral("file_picked"));
    // The whole map is compared, so an additional parameter fails as well as a wrong one.
    EXPECT_EQ(events->events[0].second, (QVariantMap{{QStringLiteral("source"), QStringLiteral("history")},
                                                    {QStringLiteral("file_extension"), QStringLiteral("wav")}}));
}

// Each deletion is first cancelled and then confirmed, with the disk checked after both. By the
// end the test has emptied Output, which the last checks rely on.
TEST_F(HistoryScreenTest, DeleteFileAndFolderAskFirst)
{
    activate(QStringLiteral("Output"));
    activate(QStringLiteral("song.mp3"));
    answer(QStringLiteral("cap_history_option_delete"));
    ScreenSweep::visit(window.get(), QStringLiteral("HistoryViewController"), QStringLiteral("delete-file"));
    answer(QStringLiteral("cap_history_delete_file_cancel"));
    EXPECT_TRUE(QFileInfo::exists(docs + QStringLiteral("/Output/song.mp3")));

    // The Delete key asks the same question for the current row.
    HistoryListView* list = history->tableView();
    list->setFocus();
    // The key works on the current row, and the key event goes to the list, so both the row and
    // the focus are set first.
    list->setCurrentIndex(rowNamed(QStringLiteral("song.mp3")));
    QTest::keyClick(list, Qt::Key_Delete);
    answer(QStringLiteral("cap_history_delete_file_yes"));
    EXPECT_FALSE(QFileInfo::exists(docs + QStringLiteral("/Output/song.mp3")));
    EXPECT_EQ(history->shownNames(), strings({"Album"}));

    activate(QStringLiteral("Album"));
    QTest::mouseClick(control(QStringLiteral("cap_history_delete_folder")), Qt::LeftButton);
    answer(QStringLiteral("cap_history_delete_folder_cancel"));
    EXPECT_TRUE(QFileInfo(docs + QStringLiteral("/Output/Album")).isDir());
    QTest::mouseClick(control(QStringLiteral("cap_history_delete_folder")), Qt::LeftButton);
    answer(QStringLiteral("cap_history_delete_folder_yes"));
    EXPECT_FALSE(QFileInfo::exists(docs + QStringLiteral("/Output/Album")));
    EXPECT_EQ(history->currentPath(), QStringLiteral("Output")) << "goes back one level";
    // song.mp3 went earlier in this test and Album just now, so nothing is left to show, while
    // Output itself has to stay.
    EXPECT_TRUE(history->shownNames().isEmpty());
    EXPECT_TRUE(QFileInfo(docs + QStringLiteral("/Output")).isDir());
}

TEST_F(HistoryScreenTest, AScreenReaderActivatesARowAsAClickDoes)
{
    // The row's one accessible action, as a screen reader's default action calls it.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(history->tableView());
    ASSERT_NE(list, nullptr);
    QAccessibleInterface* row = nullptr;
    for (int i = 0; i < list->childCount(); ++i) {
        // The view's children are looked through by the name a screen reader would speak; a child
        // may be null, so it is tested before it is asked.
        if (list->child(i) && list->child(i)->text(QAccessible::Name) == QStringLiteral("Output"))
            row = list->child(i);
    }
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->actionInterface(), nullptr);
    const QStringList actions = row->actionInterface()->actionNames();
    ASSERT_FALSE(actions.isEmpty());
    // The first action in the list is the one called, with no position and no mouse event
    // involved.
    row->actionInterface()->doAction(actions.front());
    EXPECT_EQ(history->currentPath(), QStringLiteral("Output"));

    // A double click is one activation: the row that comes under the pointer is not opened too.
    QTest::mouseClick(control(QStringLiteral("cap_history_close")), Qt::LeftButton);
    HistoryListView* view = history->tableView();
    // Worked out while the top folder is shown and used again after the list has changed, just as
    // a pointer that does not move.
    const QPoint at = view->visualRect(rowNamed(QStringLiteral("Output"))).center();
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(history->currentPath().isEmpty()) << "a double click without its first click does nothing";
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    // The click before has entered Output, so this second half of the double click lands on the
    // new list at the same point. The path must stay "Output".
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(history->currentPath(), QStringLiteral("Output"));
}

TEST_F(HistoryScreenTest, KeyboardAndDragHabits)
{
    HistoryListView* list = history->tableView();
    list->setFocus();
    list->setCurrentIndex(rowNamed(QStringLiteral("Output")));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(history->currentPath(), QStringLiteral("Output"));

    // Shortcuts work in the active window, so the test makes sure that this one is active before
    // it sends Find.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keySequence(window.get(), QKeySequence::Find);
    EXPECT_TRUE(history->findChild<QLineEdit*>(QStringLiteral("cap_history_search"))->hasFocus());

    // Files drag out as copies of their URL; folders do not drag.
    const QModelIndex song = rowNamed(QStringLiteral("song.mp3"));
    EXPECT_TRUE(song.flags() & Qt::ItemIsDragEnabled);
    EXPECT_FALSE(rowNamed(QStringLiteral("Album")).flags() & Qt::ItemIsDragEnabled);
    // mimeData() hands its result over to the caller, so the test has to delete it.
    std::unique_ptr<QMimeData> mime(list->model()->mimeData({song}));
    ASSERT_TRUE(mime);
    EXPECT_EQ(mime->urls(), QList<QUrl>{QUrl::fromLocalFile(docs + QStringLiteral("/Output/song.mp3"))});
    // Copy is the one action on offer, so dropping a file elsewhere cannot move it out of the
    // documents folder.
    EXPECT_EQ(list->model()->supportedDragActions(), Qt::CopyAction);
}
