// The tables below are written with plain literals.
#undef QT_NO_CAST_FROM_ASCII

#include "app/core/AppSetting.h"
#include "app/core/EventManager.h"
#include "app/core/ServiceContainer.h"
#include "app/core/ConvertHistory.h"
#include "app/screens/complete/BatchCompleteViewController.h"
#include "app/screens/components/BatchFileRow.h"
#include "app/screens/convert/BatchConvertViewController.h"
#include "app/screens/input/InputViewController.h"
#include "app/screens/output/BatchOutputViewController.h"
#include "app/storage/ConvertHistoryManager.h"
#include "platform/ui/FittedLabel.h"
#include "app/screens/components/FileSelectionCell.h"
#include "app/screens/output/FileTypeSelectionCell.h"
#include "app/screens/output/FileTypeSelectionContainer.h"
#include "app/screens/output/OutputViewController.h"
#include "app/screens/convert/ConvertViewController.h"
#include "app/screens/settings/WebVC.h"
#include "app/storage/LocalFileManager.h"
#include "handoff/ShareFileManager.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Palette.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Window.h"

#include "tests/support/Pixels.h"
#include "tests/support/MediaFixture.h"
#include "tests/support/ScreenSweep.h"
#include "tests/support/RecordedEvents.h"
#include "tests/support/TempHome.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QScreen>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace vellumin;
using platform::ui::FileDialog;
using platform::ui::Palette;
using platform::ui::FileDialogRequest;

namespace {

// A tag reader that ignores the path and hands back whatever the test last put into `tags`. The
// field is read anew on every call, so a test that keeps its shared pointer can change the answer
// between two picks without starting the window again.
struct FixedTags : AudioTagReader {
    platform::AudioFileTags tags;
    platform::AudioFileTags read(const QString&) const override { return tags; }
};

} // namespace

// Drives the real screens through a window. A test prepares settings, handoffs or dialog answers,
// calls start() to show the input screen at the root of a navigation stack, then taps widgets by
// object name and waits for the next screen to come out on top. The file dialog is replaced by one
// that notes its request and answers from m_answer, and analytics land in m_events. The helpers
// that look at the window need start() first; tests of static functions leave the window out.
class InputOutputTest : public TempHomeTest {
protected:
    // The base set-up comes first here and its tear-down last in TearDown, so the folder, the
    // recorder and the window exist only inside the home it prepares.
    void SetUp() override
    {
        TempHomeTest::SetUp();
        // Only the folder for imported copies is made here. The output folder is left out on
        // purpose for the test that asserts it does not exist at its start and that the conversion
        // brings it about.
        LocalFileManager::ensureDirectory(LocalFileManager::importedFolder());
        m_events = std::make_shared<RecordedEvents>();
        // Has to be registered before start() builds the screens from this container, so that the
        // events they send end up in m_events.
        m_container.registerInstance<EventManagerProtocol>(m_events);
        // Answers inside the call itself: the request is recorded and the completion runs before
        // the tap returns. That is why tests can count requests straight after tapping, without a
        // wait.
        FileDialog::setChooser([this](const FileDialogRequest& request, QWidget*, FileDialog::Completion done) {
            m_requests.push_back(request);
            done(m_answer);
        });
    }
    void TearDown() override
    {
        // The chooser set in SetUp captured this fixture and is held statically, so it has to go
        // before the fixture does; a later call would otherwise reach a destroyed object.
        FileDialog::setChooser({});
        // The overlay is found through a static instance(), so a message left standing by one test
        // could be read by the next.
        platform::ui::ProgressOverlay::dismiss();
        // Destroys the window with its screens while the container and the base class's home are
        // still there.
        m_window.reset();
        TempHomeTest::TearDown();
    }

    // Drags the files onto the widget and drops them there, as a file manager does; whether the
    // drag and the drop were accepted.
    static std::pair<bool, bool> dropFiles(QWidget* target, const QList<QUrl>& files)
    {
        // Both events only point to this data. It may live on the stack because sendEvent()
        // delivers before it returns.
        QMimeData data;
        data.setUrls(files);
        // The event goes straight to the widget, with a position in the widget's own coordinates.
        // The drop below is sent whether or not the enter was accepted, so the two results are
        // independent of each other.
        QDragEnterEvent enter(QPoint(100, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(100, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        return {enter.isAccepted(), drop.isAccepted()};
    }
    // Builds the input screen as the root of a new stack in a new window and waits until it is
    // exposed. The returned pointer is not owning: the screen belongs to the stack, the stack to
    // m_window. Anything the screen reads when it is built or first appears, such as output types
    // or a pending handoff, has to be stored before this call.
    InputViewController* start(std::shared_ptr<const AudioTagReader> tags = AudioTagReader::standard())
    {
        auto input = std::make_unique<InputViewController>(m_container, std::move(tags));
        // Taken before the unique_ptr is moved into the navigation controller, after which `input`
        // is empty.
        InputViewController* screen = input.get();
        m_window = std::make_unique<platform::ui::Window>();
        m_window->setRootViewController(std::make_unique<platform::ui::NavigationController>(std::move(input)));
        m_window->makeKeyAndVisible();
        // EXPECT and not ASSERT, because a fatal assertion can only stand in a function returning
        // void.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        return screen;
    }
    platform::ui::NavigationController* stack() const { return m_window->rootViewController(); }
    QWidget* top() const { return stack()->topViewController(); }
    // Searches the whole window and not just the top screen, hidden widgets included, and gives
    // null when nothing of that type has the name. Without a template argument it looks for
    // buttons.
    template <class T = QAbstractButton>
    T* find(const QString& identifier) const
    {
        return m_window->findChild<T*>(identifier);
    }
    // Sends a mouse click to the named button. The ASSERT leaves only this helper when the button
    // is missing: the failure is recorded, but the calling test runs on.
    void tap(const QString& identifier)
    {
        auto* control = find<QAbstractButton>(identifier);
        ASSERT_NE(control, nullptr) << identifier.toStdString();
        QTest::mouseClick(control, Qt::LeftButton);
    }
    // Ends a running transition on each poll and asks for the top screen anew, since the push may
    // come only after some events have run. False when the screen does not arrive in time.
    bool waitForTop(const QString& screen)
    {
        return waitUntil([&] {
            stack()->finishTransition();
            return top()->objectName() == screen;
        });
    }
    // Null when another screen is on top, so tests wait for OutputViewController before they use
    // the result.
    OutputViewController* output() const { return qobject_cast<OutputViewController*>(top()); }

    // Members are destroyed in reverse order, so the window, declared last, would go before the
    // container and the recorder even without TearDown.
    ServiceContainer m_container;
    std::shared_ptr<RecordedEvents> m_events;
    // Grows through the whole test in the order of the taps; an index therefore stands for the nth
    // dialog asked for.
    std::vector<FileDialogRequest> m_requests;
    // What the replaced dialog answers. Empty, as at the start of each test, means the person
    // cancelled.
    QList<QUrl> m_answer;
    std::unique_ptr<platform::ui::Window> m_window;
};

// Checks the grid itself first, then goes through its cells: some lead to a web page, some to
// another screen, and three to a file dialog that is cancelled here. Every detour is popped again,
// so the stack must hold just the root at the end.
TEST_F(InputOutputTest, GridShowsSevenSourcesInOrderAndEachDispatches)
{
    InputViewController* input = start();
    const QStringList expected{"cap_input_app", "cap_input_url", "cap_input_photos", "cap_input_music",
                               "cap_input_computer", "cap_input_files", "cap_input_history"};
    QStringList shown;
    // The order compared is that of the object tree, not of the coordinates on screen. Hidden
    // cells are skipped, so a source that is switched off does not count as shown.
    for (auto* cell : input->collectionOption()->findChildren<QAbstractButton*>()) {
        if (cell->isVisible())
            shown << cell->objectName();
    }
    EXPECT_EQ(shown, expected);
    // find() sees hidden widgets as well, so this asks that no such button exists at all.
    EXPECT_EQ(find(QStringLiteral("cap_input_help")), nullptr);
    ScreenSweep::visit(m_window.get(), QStringLiteral("InputViewController"), QStringLiteral("grid"));
    // Titles dark, details grey, whatever the style sheets above them say.
    for (auto* cell : input->collectionOption()->findChildren<FileSelectionCell*>()) {
        // More than ten matching pixels are wanted, so a few stray edge pixels do not pass for
        // text. The count of zero against black below fails a details label that is drawn in black
        // as well as grey.
        EXPECT_GT(pixelsNear(cell->titleLabel(), Palette::darkText()), 10) << cell->objectName().toStdString();
        EXPECT_GT(pixelsNear(cell->detailsLabel(), Palette::secondaryText()), 10) << cell->objectName().toStdString();
        EXPECT_EQ(pixelsNear(cell->detailsLabel(), Qt::black, 24), 0) << cell->objectName().toStdString();
    }

    // Help pages open in the web page screen.
    const std::pair<QString, QString> pages[] = {{"cap_input_app", "/article/another-app"},
                                                 {"cap_input_url", "/article/convert-from-web"},
                                                 {"cap_input_computer", "/article/from-pc"}};
    for (const auto& [identifier, path] : pages) {
        tap(identifier);
        ASSERT_TRUE(waitForTop(QStringLiteral("WebVC"))) << identifier.toStdString();
        auto* web = qobject_cast<WebVC*>(top());
        ASSERT_TRUE(web && web->request());
        // Only the end of the path is compared, which leaves the host and any leading path free.
        EXPECT_TRUE(web->request()->url.path().endsWith(path)) << web->request()->url.toString().toStdString();
        // Back to the grid before the next cell is tapped; screens left on the stack would also
        // break the size check at the end.
        stack()->popViewController(false);
    }
    tap(QStringLiteral("cap_input_history"));
    EXPECT_TRUE(waitForTop(QStringLiteral("HistoryViewController")));
    stack()->popViewController(false);
    tap(QStringLiteral("cap_input_settings"));
    EXPECT_TRUE(waitForTop(QStringLiteral("SettingsViewController")));
    stack()->popViewController(false);

    // The three pickers ask for their folders and kinds; a cancelled dialog adds nothing.
    tap(QStringLiteral("cap_input_photos"));
    tap(QStringLiteral("cap_input_music"));
    tap(QStringLiteral("cap_input_files"));
    // Fatal, because the lines below index the list. The order is that of the taps: photos, music,
    // files.
    ASSERT_EQ(m_requests.size(), 3u);
    EXPECT_EQ(m_requests[0].mimeTypes, (QStringList{"image/*", "video/*"}));
    EXPECT_EQ(m_requests[1].mimeTypes, QStringList{"audio/*"});
    EXPECT_TRUE(m_requests[2].mimeTypes.isEmpty());
    EXPECT_EQ(m_requests[2].startFolder, QDir::homePath());
    EXPECT_TRUE(QDir(LocalFileManager::importedFolder().toLocalFile()).isEmpty());
    EXPECT_EQ(stack()->viewControllers().size(), 1u);
}

// Runs one window through four picks, popping to the root between them, and then refuses a fifth.
// The imported folder is not emptied between rounds, so a later pick meets the copies of the
// earlier ones.
TEST_F(InputOutputTest, EveryPickerCopiesIntoImportedAndOpensTheOutputScreen)
{
    // The test keeps this pointer next to the one the screen gets; setting isProtected further
    // down thus changes what the same running screen reads.
    auto tags = std::make_shared<FixedTags>();
    tags->tags.readable = true;
    // Holds characters that the stored name must lose: the dot, the colon and the question mark go
    // and the inner space stays, which gives "AB C".
    tags->tags.title = QStringLiteral("A.B: C?");
    start(tags);
    // `picked` is the name in the scratch folder, `stored` the name expected for the copy, and
    // `source` the value the event must carry.
    struct Case {
        QString identifier;
        QString picked;
        QString stored;
        QString source;
    };
    // The order matters. Both music rows carry the same title, so the first is stored as "AB
    // C.mp3" and the second, finding that name taken, as "AB C-1.mp3". The photo and the document
    // keep their own names although the reader would offer a title, and "MP3" keeps its capitals.
    const Case cases[] = {
        {"cap_input_photos", "Holiday.jpg", "Holiday.jpg", "photos"},
        {"cap_input_music", "track01.mp3", "AB C.mp3", "music"},
        {"cap_input_music", "track02.mp3", "AB C-1.mp3", "music"},
        {"cap_input_files", "Song.MP3", "Song.MP3", "files"},
    };
    for (const Case& c : cases) {
        m_answer = {QUrl::fromLocalFile(scratchFile(c.picked, "data"))};
        tap(c.identifier);
        ASSERT_TRUE(waitForTop(QStringLiteral("OutputViewController"))) << c.picked.toStdString();
        const std::shared_ptr<File>& file = output()->file();
        EXPECT_EQ(FileName::of(file->inputUrl).base + "." + FileName::of(file->inputUrl).extension, c.stored);
        // absolutePath() drops the file name on the left, absoluteFilePath() keeps the folder's
        // whole path on the right, so both sides name a folder.
        EXPECT_EQ(QFileInfo(file->inputUrl.toLocalFile()).absolutePath(), QFileInfo(LocalFileManager::importedFolder().toLocalFile()).absoluteFilePath());
        EXPECT_TRUE(file->isLocalFile);
        ASSERT_FALSE(m_events->events.empty());
        // The pick has to be the latest event: anything recorded after it on the way to the output
        // screen would fail here.
        EXPECT_EQ(m_events->events.back().first, QStringLiteral("file_picked"));
        EXPECT_EQ(m_events->events.back().second.value("source").toString(), c.source);
        // Taken from the picked name and not the stored one, with its letter case: "Song.MP3"
        // reports "MP3".
        EXPECT_EQ(m_events->events.back().second.value("file_extension").toString(), FileName::of(QUrl(c.picked)).extension);
        stack()->popToRootViewController(false);
    }
    EXPECT_TRUE(QFileInfo::exists(scratch() + "/Song.MP3")) << "the picked file stays where it was";

    // Protected audio is refused with a message and not copied.
    tags->tags.isProtected = true;
    m_answer = {QUrl::fromLocalFile(scratchFile(QStringLiteral("locked.m4p"), "data"))};
    tap(QStringLiteral("cap_input_music"));
    // There may be no overlay yet when polling starts, hence the null check before its text is
    // read.
    ASSERT_TRUE(waitUntil([] {
        auto* overlay = platform::ui::ProgressOverlay::instance();
        return overlay && overlay->text() == QStringLiteral("This media is protected");
    }));
    EXPECT_FALSE(QFileInfo::exists(LocalFileManager::importedFolder().toLocalFile() + "/locked.m4p"));
    EXPECT_EQ(stack()->viewControllers().size(), 1u);
}

// Without the desktop portal Qt's own dialog answers: a path typed into it and Enter import the file,
// Escape imports nothing.
TEST_F(InputOutputTest, TheFallbackDialogImportsATypedPathAndCancelsOnEscape)
{
    // Replaces the recording chooser from SetUp, so m_requests and m_answer play no part in this
    // test. TearDown removes this one in the same way.
    FileDialog::setChooser(&FileDialog::openWithQt);
    start();
    // Looks the dialog up by name on every poll, since it comes into being only after the tap, and
    // waits until it is visible. Null if none turned up, which the callers assert on.
    const auto dialog = [this]() -> QFileDialog* {
        QFileDialog* shown = nullptr;
        waitUntil([&] {
            shown = m_window->findChild<QFileDialog*>(QStringLiteral("file_dialog"));
            return shown && shown->isVisible();
        });
        return shown;
    };
    const std::pair<QString, QString> picks[] = {{"cap_input_files", "Song.MP3"}, {"cap_input_photos", "Holiday.jpg"}};
    for (const auto& [identifier, name] : picks) {
        SCOPED_TRACE(name.toStdString());
        const QString picked = scratchFile(name, "data");
        tap(identifier);
        QFileDialog* shown = dialog();
        ASSERT_NE(shown, nullptr);
        // Qt's own size (about 600 px) cuts the name, size and date columns. The test screen is 800 px
        // wide, or 400 at twice the density, and the chooser takes most of it.
        EXPECT_GE(shown->width(), shown->screen()->availableSize().width() * 85 / 100);
        // The object name Qt gives the name field inside its own widget-based dialog; a native
        // dialog would have no such child.
        auto* edit = shown->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->setText(picked); // pasted: typing lets the completer walk the folders on the way
        QTest::keyClick(edit, Qt::Key_Return);
        ASSERT_TRUE(waitForTop(QStringLiteral("OutputViewController")));
        // The name is kept without a suffix, because the two picks have different names and the
        // folder starts out empty.
        EXPECT_EQ(output()->file()->inputUrl.fileName(), name);
        EXPECT_EQ(QFileInfo(output()->file()->inputUrl.toLocalFile()).absolutePath(),
                  QFileInfo(LocalFileManager::importedFolder().toLocalFile()).absoluteFilePath());
        stack()->popToRootViewController(false);
    }

    tap(QStringLiteral("cap_input_files"));
    QFileDialog* shown = dialog();
    ASSERT_NE(shown, nullptr);
    QTest::keyClick(shown, Qt::Key_Escape);
    // Carries out pending deleteLater() calls now. A closed dialog still waiting for its deletion
    // would be found by name in the next line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_window->findChild<QFileDialog*>(QStringLiteral("file_dialog")), nullptr);
    EXPECT_EQ(stack()->viewControllers().size(), 1u);
    // The two files from the loop above; the cancelled third dialog added none.
    EXPECT_EQ(QDir(LocalFileManager::importedFolder().toLocalFile()).entryList(QDir::Files).size(), 2);
}

// makeFile() is static, so no window is needed. The test creates nothing at these paths: type and
// name come from the file name alone.
TEST_F(InputOutputTest, RecordTakesTheInputTypeLetterCaseCountingOrMakesOneUp)
{
    // An empty `name` means the display name is not checked in that row.
    struct Case {
        QString fileName;
        QString type;
        QString name;
    };
    // "Song.mp3" finds its type by the exact extension. "Song.MP3" finds none, so the record gets
    // the type "MP3" and takes the base name "Song" as its name. "README" has no extension and
    // falls back to the type "file".
    const Case cases[] = {
        {"Song.mp3", "mp3", ""},   // from the catalog: its own display name
        {"Song.MP3", "MP3", "Song"}, // no match: letter case counts
        {"README", "file", "README"},
    };
    for (const Case& c : cases) {
        const auto file = InputViewController::makeFile(QUrl::fromLocalFile("/tmp/" + c.fileName), true);
        EXPECT_EQ(file->inputType.type, c.type) << c.fileName.toStdString();
        if (!c.name.isEmpty()) {
            EXPECT_EQ(file->inputType.name, c.name) << c.fileName.toStdString();
        }
        // A new record has no target yet. Choosing a type fills the first of these fields later,
        // and renaming fills the second.
        EXPECT_FALSE(file->outputType);
        EXPECT_FALSE(file->outputName);
    }
}

// Three handoffs in one window with three different ends: left pending, cleared without effect,
// and imported. The input screen looks for them whenever it appears, so each later round goes to
// the settings screen and back to make it appear again.
TEST_F(InputOutputTest, HandoffIsTakenUpOnAppearanceKeptWhenNotAUrlClearedWhenTheCopyFails)
{
    // Not a URL: stays pending, nothing happens.
    ShareFileManager::saveSharedObject({true, QStringLiteral("http://exa mple.com/%zz")});
    start();
    stack()->finishTransition();
    EXPECT_TRUE(ShareFileManager::loadSharedObject());
    EXPECT_EQ(stack()->viewControllers().size(), 1u);

    // A web address cannot be copied: the handoff is cleared, nothing shown.
    ShareFileManager::saveSharedObject({false, QStringLiteral("https://example.com/song.mp3")});
    // A detour whose only purpose is the way back: popping the settings screen lets the input
    // screen appear again and take up what was just saved.
    tap(QStringLiteral("cap_input_settings"));
    ASSERT_TRUE(waitForTop(QStringLiteral("SettingsViewController")));
    stack()->popViewController(false);
    // Read straight after the pop without a wait, so the failed copy must have been dealt with
    // while the input screen was appearing.
    EXPECT_FALSE(ShareFileManager::loadSharedObject());
    EXPECT_EQ(stack()->viewControllers().size(), 1u);

    // A shared file is taken up when the screen appears again.
    const auto shared = ShareFileManager::sharedContainerURL(QStringLiteral("Voice.wav"));
    ASSERT_TRUE(shared);
    // QFile creates a file but not the folders above it, so the shared container's folder is made
    // first.
    QDir().mkpath(QFileInfo(shared->toLocalFile()).absolutePath());
    QFile file(shared->toLocalFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("RIFF");
    // Closed before the handoff is saved, so that the bytes are out of QFile's buffer when the
    // screen copies the file.
    file.close();
    ShareFileManager::saveSharedObject({true, shared->toString()});
    tap(QStringLiteral("cap_input_settings"));
    ASSERT_TRUE(waitForTop(QStringLiteral("SettingsViewController")));
    stack()->popViewController(false);
    ASSERT_TRUE(waitForTop(QStringLiteral("OutputViewController")));
    EXPECT_EQ(FileName::of(output()->file()->inputUrl).base, QStringLiteral("Voice"));
    EXPECT_FALSE(ShareFileManager::loadSharedObject());
    EXPECT_FALSE(QFileInfo::exists(shared->toLocalFile())) << "the shared file is deleted";
    EXPECT_EQ(m_events->events.back().second.value("source").toString(), QStringLiteral("share_extension"));
}

// A drop takes the same road as the document picker: the file is copied, the output screen opens,
// and the event even names the same source, "files".
TEST_F(InputOutputTest, ADroppedFileEntersAsADocumentPick)
{
    InputViewController* input = start();
    const auto [entered, dropped] = dropFiles(input, {QUrl::fromLocalFile(scratchFile("First.wav", "RIFF"))});
    EXPECT_TRUE(entered);
    EXPECT_TRUE(dropped);
    ASSERT_TRUE(waitForTop(QStringLiteral("OutputViewController")));
    EXPECT_EQ(FileName::of(output()->file()->inputUrl).base, QStringLiteral("First"));
    EXPECT_EQ(m_events->events.back().second.value("source").toString(), QStringLiteral("files"));
    EXPECT_EQ(QDir(LocalFileManager::importedFolder().toLocalFile()).entryList(QDir::Files).size(), 1);

    QMimeData text;
    text.setText(QStringLiteral("not a file"));
    // Text without file addresses is not taken. takeFiles() is called directly here, because its
    // result says so without a drag.
    EXPECT_FALSE(input->takeFiles(text));
}

// cleanedRename() is static and gets the typed text and the current name, here "Song" throughout.
// No value means that there is nothing to rename.
TEST_F(InputOutputTest, RenameCleansTheTextAndLeavesUnchangedNamesAlone)
{
    struct Case {
        QString typed;
        std::optional<QString> result;
    };
    // "Song" as it stands gives no rename, but " Song " gives "Song": the comparison with the
    // current name is made on the text as typed, before it is trimmed. "?:*" has nothing left
    // after cleaning and counts as no rename, like empty text. "../up" loses its dots and slash,
    // while the space inside "a b" stays.
    const Case cases[] = {
        {"  My:Song?  ", QStringLiteral("MySong")},
        {"Song", std::nullopt},
        {" Song ", QStringLiteral("Song")},
        {"", std::nullopt},
        {"?:*", std::nullopt},
        {"a b", QStringLiteral("a b")},
        {"../up", QStringLiteral("up")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OutputViewController::cleanedRename(c.typed, QStringLiteral("Song")), c.result) << c.typed.toStdString();
}

TEST_F(InputOutputTest, AnEmptyTypeListLeavesNoOutputTypeAndNoList)
{
    // Stored before start(), so that the screens find the empty list from the beginning.
    AppSetting().setOutputTypes({});
    start();
    m_answer = {QUrl::fromLocalFile(scratchFile("Song.wav", "RIFF"))};
    tap(QStringLiteral("cap_input_files"));
    ASSERT_TRUE(waitForTop(QStringLiteral("OutputViewController")));
    EXPECT_FALSE(output()->file()->outputType);
    EXPECT_EQ(output()->typeSelection(), nullptr);
    // The label still joins base name, dot and extension; with no output type the last part is
    // empty, which leaves "Song." with its dot.
    EXPECT_EQ(find<QLabel>(QStringLiteral("outputFileNameLabel"))->accessibleName(), QStringLiteral("Song."));
}

// The whole road with a real sound: dropped, MP3 picked from the list, converted on this machine with
// the convert screen showing it, and the complete screen holding the result that lies in Output (a
// folder that is not there yet, as after a person removed it).
TEST_F(InputOutputTest, ADroppedSongEndsOnTheCompleteScreenWithItsMp3)
{
    // Guards the point of the test: if the folder were already there, the run would not show that
    // the conversion creates it.
    ASSERT_FALSE(QFileInfo::exists(LocalFileManager::outputFolder().toLocalFile()));
    InputViewController* input = start();
    const QString song = scratch() + QStringLiteral("/Song.wav");
    // A real sound is needed because the converter has to decode it. The four-byte "RIFF" files
    // used elsewhere serve only tests that do not depend on the result.
    ASSERT_TRUE(MediaFixture::tone(song, 2));
    dropFiles(input, {QUrl::fromLocalFile(song)});
    ASSERT_TRUE(waitForTop(QStringLiteral("OutputViewController")));
    // The rows exist only while the list is open, so the tap on the MP3 row has to wait for it.
    ASSERT_TRUE(waitUntil([&] { return output()->typeSelection() != nullptr; }));
    tap(QStringLiteral("cap_output_file_type_mp3"));
    tap(QStringLiteral("cap_output_convert"));
    ASSERT_TRUE(waitForTop(QStringLiteral("ConvertViewController")));
    EXPECT_EQ(qobject_cast<ConvertViewController*>(top())->convertingState(), ConvertingState::localConverting);
    // Polls as waitForTop() does but with a limit of its own, since a whole conversion lies
    // between the two screens. On failure the name of the screen that was reached is printed.
    ASSERT_TRUE(waitUntil([&] {
        stack()->finishTransition();
        return top()->objectName() == QStringLiteral("CompleteViewController");
    }, 60000)) << top()->objectName().toStdString();
    const QString result = LocalFileManager::outputFolder().toLocalFile() + QStringLiteral("/Song.mp3");
    EXPECT_EQ(MediaFixture::describe(result), QStringLiteral("mp3,audio mp3"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("outputFileName"))->text(), QStringLiteral("Song.mp3"));
}

// Started as a new user would: a WAV dropped on the window, MP3 from the list that opens, a new name,
// Convert.
TEST_F(InputOutputTest, DropPickRenameConvert)
{
    InputViewController* input = start();
    dropFiles(input, {QUrl::fromLocalFile(scratchFile("Take 1.wav", "RIFF"))});
    ASSERT_TRUE(waitForTop(QStringLiteral("OutputViewController")));
    // Stays valid after Convert, because the convert screen is pushed on top of this one and the
    // stack keeps it.
    OutputViewController* screen = output();
    ASSERT_TRUE(waitUntil([&] { return screen->typeSelection() != nullptr; })) << "the list opens by itself";
    auto* panel = screen->typeSelection()->container();
    auto* typeButton = find(QStringLiteral("cap_output_file_type"));
    // The button's lower edge, mapped into the screen's coordinates, has to be the panel's upper
    // edge, so the list hangs directly below the button.
    EXPECT_EQ(panel->containerTomAnchor(), typeButton->mapTo(screen, QPoint(0, typeButton->height())).y());
    ScreenSweep::visit(m_window.get(), QStringLiteral("OutputViewController"), QStringLiteral("type-list"));
    // The chosen row in the accent colour with its check; the others' names grey, extensions dark.
    for (auto* row : panel->findChildren<FileTypeSelectionCell*>()) {
        const bool chosen = row->isChosen();
        const QColor name = chosen ? Palette::accent() : Palette::secondaryText();
        const QColor extension = chosen ? Palette::accent() : Palette::darkText();
        EXPECT_GT(pixelsNear(row->fileNameLable(), name), 10) << row->objectName().toStdString();
        EXPECT_GT(pixelsNear(row->fileNameExtensionLable(), extension), 10) << row->objectName().toStdString();
        EXPECT_EQ(pixelsNear(row->fileNameLable(), Qt::black, 24), 0) << row->objectName().toStdString();
        // Compares two truth values, which covers both directions: the chosen row must show its
        // check and the other rows must not.
        EXPECT_EQ(pixelsNear(row->iconView(), Palette::accent()) > 10, chosen) << row->objectName().toStdString();
    }

    // Keyboard: typing "mp" jumps to MP3; Enter chooses it.
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    // Both letters go to the widget that had the focus at the start, even if "m" alone already
    // moves it. The focus is therefore read again afterwards.
    QTest::keyClicks(focused, QStringLiteral("mp"));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("cap_output_file_type_mp3"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return screen->typeSelection() == nullptr; }));
    ASSERT_TRUE(screen->file()->outputType);
    EXPECT_EQ(screen->file()->outputType->type, QStringLiteral("mp3"));
    // The label shows the extension in capitals, while the record holds the type as "mp3".
    EXPECT_EQ(find<QLabel>(QStringLiteral("outputFileNameLabel"))->accessibleName(), QStringLiteral("Take 1.MP3"));

    tap(QStringLiteral("cap_input_file_rename"));
    auto* alert = platform::ui::AlertController::presented();
    ASSERT_NE(alert, nullptr);
    ASSERT_EQ(alert->textFields().size(), 1u);
    EXPECT_EQ(alert->textFields().front()->text(), QStringLiteral("Take 1"));
    alert->textFields().front()->setText(QStringLiteral("  My:Song?  "));
    QTest::mouseClick(alert->button(QStringLiteral("cap_input_rename_rename")), Qt::LeftButton);
    // Renaming moves the imported copy along with the record: inputUrl gets the new base name, and
    // a file must exist at that address.
    EXPECT_EQ(FileName::of(screen->file()->inputUrl).base, QStringLiteral("MySong"));
    EXPECT_EQ(screen->file()->outputName, QStringLiteral("MySong"));
    EXPECT_TRUE(QFileInfo::exists(screen->file()->inputUrl.toLocalFile()));
    ScreenSweep::visit(m_window.get(), QStringLiteral("OutputViewController"), QStringLiteral("renamed"));

    // The current name with outer spaces goes through the store, which adds a suffix.
    tap(QStringLiteral("cap_input_file_rename"));
    alert = platform::ui::AlertController::presented();
    ASSERT_NE(alert, nullptr);
    // Traced: " MySong " differs from the current "MySong" as typed, so it counts as a rename and
    // is cleaned to "MySong". That name is taken by the very file being renamed, so the result is
    // "MySong-1".
    alert->textFields().front()->setText(QStringLiteral(" MySong "));
    QTest::mouseClick(alert->button(QStringLiteral("cap_input_rename_rename")), Qt::LeftButton);
    EXPECT_EQ(screen->file()->outputName, QStringLiteral("MySong-1"));

    // Held so that the check below can compare pointers: the convert screen must work on this same
    // object and not on a copy.
    const std::shared_ptr<File> job = screen->file();
    tap(QStringLiteral("cap_output_convert"));
    ASSERT_TRUE(waitForTop(QStringLiteral("ConvertViewController")));
    auto* convert = qobject_cast<ConvertViewController*>(top());
    ASSERT_NE(convert, nullptr);
    EXPECT_EQ(convert->file(), job);
    EXPECT_NE(convert->convertingState(), ConvertingState::unconvertable);
    EXPECT_EQ(job->outputType->type, QStringLiteral("mp3"));
    EXPECT_EQ(job->outputName, QStringLiteral("MySong-1"));
    EXPECT_EQ(FileName::of(job->inputUrl).base, QStringLiteral("MySong-1"));

    // Back on the output screen (the job may have reached the complete screen by now) the list opens
    // again; Escape closes it without a change, and does not take the window back a screen.
    while (top() != screen)
        stack()->popViewController(false);
    // The list opened by itself on the first visit and has to do so again on the return, although
    // an output type is chosen by now.
    ASSERT_TRUE(waitUntil([&] { return screen->typeSelection() != nullptr; }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // no event loop runs here to do it
    ASSERT_TRUE(waitUntil([&] { return screen->typeSelection() == nullptr; }));
    // Had Escape gone past the list, the navigation stack would have popped this screen.
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(job->outputType->type, QStringLiteral("mp3"));
}

// The open list is modal: the keyboard stays in it, Escape and a click on the dimmed bar close it, and
// Convert File pressed behind it (as a screen reader can) closes it before the screen goes.
TEST_F(InputOutputTest, TheOpenTypeListHoldsTheKeyboardAndClosesCleanly)
{
    InputViewController* input = start();
    dropFiles(input, {QUrl::fromLocalFile(scratchFile("Take.wav", "RIFF"))});
    ASSERT_TRUE(waitForTop(QStringLiteral("OutputViewController")));
    OutputViewController* screen = output();
    ASSERT_TRUE(waitUntil([&] { return screen->typeSelection() != nullptr; }));
    QWidget* list = screen->typeSelection();
    // The pattern is Tab, Tab, Backtab. In 40 presses that makes 27 steps forward and 13 back, so
    // the focus moves on by 14 and has to wrap round in a shorter list. Before each press the
    // focus must lie inside the list.
    for (int press = 0; press < 40; ++press) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        ASSERT_TRUE(list->isAncestorOf(focused)) << press << " " << focused->objectName().toStdString();
        QTest::keyClick(focused, press % 3 == 2 ? Qt::Key_Backtab : Qt::Key_Tab);
    }

    // The rename dialog took the keyboard for a while; Escape afterwards still closes only the list.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(screen->typeSelection(), nullptr);
    tap(QStringLiteral("cap_input_file_rename"));
    ASSERT_NE(platform::ui::AlertController::presented(), nullptr);
    QTest::mouseClick(platform::ui::AlertController::presented()->button(QStringLiteral("cap_input_rename_cancel")), Qt::LeftButton);
    tap(QStringLiteral("cap_output_file_type"));
    ASSERT_TRUE(waitUntil([&] { return screen->typeSelection() != nullptr; }));
    // Sent to whatever has the focus. It reaches the list only if reopening took the keyboard back
    // after the rename dialog.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(screen->typeSelection(), nullptr);
    EXPECT_EQ(top(), screen) << "Escape never pops the screen under the list";

    // A click on the dimmed navigation bar closes the list like a click on the dimmed page.
    tap(QStringLiteral("cap_output_file_type"));
    ASSERT_TRUE(waitUntil([&] { return screen->typeSelection() != nullptr; }));
    // The navigation bar lies outside the output screen, so its dimming is a separate widget. It
    // has to vanish together with the list, or it would go on catching clicks on the bar.
    auto* cover = m_window->findChild<QWidget*>(QStringLiteral("typeListBarCover"));
    ASSERT_NE(cover, nullptr);
    QTest::mouseClick(cover, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(screen->typeSelection(), nullptr);
    EXPECT_EQ(m_window->findChild<QWidget*>(QStringLiteral("typeListBarCover")), nullptr);
    EXPECT_EQ(top(), screen);

    tap(QStringLiteral("cap_output_file_type"));
    ASSERT_TRUE(waitUntil([&] { return screen->typeSelection() != nullptr; }));
    // A QPointer turns null when its object is destroyed, so the last line can tell a deleted list
    // from one that is merely hidden or detached. A plain pointer would dangle there.
    QPointer<QWidget> open = screen->typeSelection();
    ASSERT_FALSE(open.isNull());
    // click() triggers the button directly without a mouse event, so it works although the open
    // list lies over the button.
    find(QStringLiteral("cap_output_convert"))->click();
    ASSERT_TRUE(waitForTop(QStringLiteral("ConvertViewController")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(open.isNull());
}

// Several files dropped at once come in together: the batch's output screen lists them and offers only
// the types that every one of them converts to, and says so when none fits.
TEST_F(InputOutputTest, SeveralFilesBecomeOneBatchOfferingOnlyTypesAllAccept)
{
    InputViewController* input = start();
    const auto [entered, dropped] = dropFiles(
        input, {QUrl::fromLocalFile(scratchFile("First.wav", "RIFF")), QUrl::fromLocalFile(scratchFile("Second.mp3", "ID3")),
                QUrl::fromLocalFile(scratchFile("Clip.mp4", "data"))});
    EXPECT_TRUE(entered);
    EXPECT_TRUE(dropped);
    ASSERT_TRUE(waitForTop(QStringLiteral("BatchOutputViewController")));
    auto* batch = qobject_cast<BatchOutputViewController*>(top());
    ASSERT_EQ(batch->files().size(), 3u);
    EXPECT_EQ(QDir(LocalFileManager::importedFolder().toLocalFile()).entryList(QDir::Files).size(), 3);
    EXPECT_EQ(m_window->findChildren<BatchFileRow*>().size(), 3);
    // One entry for each file's input type, in capitals and in the order of the drop.
    EXPECT_EQ(find<QLabel>(QStringLiteral("batchTypesLabel"))->text(), QStringLiteral("WAV, MP3, MP4"));
    QStringList offered;
    // Gathers the type codes on offer. WAV, MP3 and MP4 all convert to mp3 and flac, so these must
    // appear, while png and pdf fail for the sounds even if another file would allow them.
    for (const FileType& type : batch->supportedTypes())
        offered << type.type;
    EXPECT_TRUE(offered.contains(QStringLiteral("mp3")));
    EXPECT_TRUE(offered.contains(QStringLiteral("flac")));
    EXPECT_FALSE(offered.contains(QStringLiteral("png"))) << "a sound makes no picture";
    EXPECT_FALSE(offered.contains(QStringLiteral("pdf")));
    ASSERT_TRUE(waitUntil([&] { return batch->typeSelection() != nullptr; })) << "the list opens by itself";
    EXPECT_EQ(find(QStringLiteral("cap_output_file_type_png")), nullptr);
    EXPECT_NE(find(QStringLiteral("cap_output_file_type_mp3")), nullptr);
    ScreenSweep::visit(m_window.get(), QStringLiteral("BatchOutputViewController"), QStringLiteral("type-list"));

    // A sound and a picture share no type: nothing is offered and nothing can start.
    stack()->popToRootViewController(false);
    // `input` is still valid here, because it is the root that popToRootViewController() leaves in
    // place.
    dropFiles(input, {QUrl::fromLocalFile(scratchFile("Take.wav", "RIFF")), QUrl::fromLocalFile(scratchFile("Photo.png", "PNG"))});
    ASSERT_TRUE(waitForTop(QStringLiteral("BatchOutputViewController")));
    // Assigned again because the first batch screen has been popped; the old pointer must not be
    // used any more.
    batch = qobject_cast<BatchOutputViewController*>(top());
    EXPECT_TRUE(batch->supportedTypes().empty());
    EXPECT_TRUE(batch->noTypeLabel()->isVisible());
    EXPECT_FALSE(batch->convertButton()->isEnabled());
    ScreenSweep::visit(m_window.get(), QStringLiteral("BatchOutputViewController"), QStringLiteral("no-type"));

    QMimeData text;
    text.setText(QStringLiteral("not a file"));
    EXPECT_FALSE(input->takeFiles(text));
}

// Four sounds and a text dressed as a WAV: each file shows its own state, the batch ends on the
// complete screen with the count and the failure's reason, the four results lie in Output, and the
// history holds every file.
TEST_F(InputOutputTest, ABatchRunsToTheCompleteScreenAndNamesItsFailure)
{
    InputViewController* input = start();
    QList<QUrl> files;
    for (const QString& name : {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three"),
                                QStringLiteral("A recording with a rather long name from the field trip")}) {
        const QString path = scratch() + QLatin1Char('/') + name + QStringLiteral(".wav");
        ASSERT_TRUE(MediaFixture::tone(path, 2));
        files << QUrl::fromLocalFile(path);
    }
    // Index 1 puts the broken file second, right after "One", so the batch has to get past a
    // failure with files still to come.
    files.insert(1, QUrl::fromLocalFile(scratchFile("Broken.wav", "this is no sound")));
    dropFiles(input, files);
    ASSERT_TRUE(waitForTop(QStringLiteral("BatchOutputViewController")));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<BatchOutputViewController*>(top())->typeSelection() != nullptr; }));
    tap(QStringLiteral("cap_output_file_type_mp3"));
    tap(QStringLiteral("cap_output_convert"));
    ASSERT_TRUE(waitForTop(QStringLiteral("BatchConvertViewController")));
    auto* converting = qobject_cast<BatchConvertViewController*>(top());
    ASSERT_EQ(converting->rows().size(), 5u);
    // Only the part up to the colon is checked, because the state after it changes while the batch
    // runs.
    EXPECT_TRUE(converting->rows()[0]->accessibleName().startsWith(QStringLiteral("One.WAV: ")))
        << converting->rows()[0]->accessibleName().toStdString();
    ASSERT_TRUE(waitUntil([&] {
        stack()->finishTransition();
        return top()->objectName() == QStringLiteral("BatchCompleteViewController");
    }, 60000)) << top()->objectName().toStdString();

    auto* complete = qobject_cast<BatchCompleteViewController*>(top());
    EXPECT_EQ(complete->headingDetailsLabel()->text(), QStringLiteral("4 files converted, 1 failed"));
    ASSERT_EQ(complete->failureRows().size(), 1u);
    EXPECT_EQ(complete->failureRows()[0]->nameLabel()->fullText(), QStringLiteral("Broken.WAV"));
    // The file is what was wrong, as the device saw; no server answered here, and the app is not to blame.
    const QString why = complete->failureRows()[0]->statusLabel()->text();
    // The message has two halves, the cause found on this device and a note about the server. Its
    // beginning and its end are fixed; the detail between them is left open.
    EXPECT_TRUE(why.startsWith(QStringLiteral("the file is damaged or incomplete: "))) << why.toStdString();
    EXPECT_TRUE(why.endsWith(QStringLiteral("; the conversion server did not convert it either"))) << why.toStdString();
    EXPECT_FALSE(why.contains(QStringLiteral("temporary problem"))) << why.toStdString();
    EXPECT_EQ(complete->results().size(), 4);
    // Sorted by name, so the expected list does not depend on which conversion finished first.
    // "Broken" is absent: the failed file must leave nothing behind.
    QStringList results = QDir(LocalFileManager::outputFolder().toLocalFile()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(results, (QStringList{QStringLiteral("A recording with a rather long name from the field trip.mp3"),
                                    QStringLiteral("One.mp3"), QStringLiteral("Three.mp3"), QStringLiteral("Two.mp3")}));
    for (const QString& result : results)
        EXPECT_EQ(MediaFixture::describe(LocalFileManager::outputFolder().toLocalFile() + QLatin1Char('/') + result),
                  QStringLiteral("mp3,audio mp3"));
    QStringList outcomes;
    // Turns each entry into a line of input type, base name and status, such as "wav One Success",
    // so that the checks below can filter by text.
    for (const ConvertHistory& entry : ConvertHistoryManager::loadHistory())
        outcomes << entry.file.inputType.type + QLatin1Char(' ') + urlBaseName(entry.file.inputUrl) + QLatin1Char(' ') +
                        statusWord(entry.status);
    outcomes.sort();
    EXPECT_EQ(outcomes.filter(QStringLiteral("Success")).size(), 4) << outcomes.join(QStringLiteral("; ")).toStdString();
    EXPECT_FALSE(outcomes.filter(QStringLiteral("Broken Error")).isEmpty()) << outcomes.join(QStringLiteral("; ")).toStdString();
    ScreenSweep::visit(m_window.get(), QStringLiteral("BatchCompleteViewController"), QStringLiteral("one-failed"));

    // Open leads to the history browser on Output.
    tap(QStringLiteral("cap_complete_open_in"));
    ASSERT_TRUE(waitForTop(QStringLiteral("HistoryViewController")));
}

// Close while files wait asks first; stopping records every unfinished file as cancelled and leaves
// nothing in Output.
TEST_F(InputOutputTest, ClosingABatchAsksThenCancelsWhatIsLeft)
{
    start();
    std::vector<std::shared_ptr<File>> files;
    for (const QString& name : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}) {
        const QString path = scratch() + QLatin1Char('/') + name + QStringLiteral(".wav");
        // The first runs for seconds: long enough to be stopped while the others wait.
        ASSERT_TRUE(MediaFixture::tone(path, files.empty() ? 300 : 2));
        // The same steps as an import: copy first, then make the record from the copy's address.
        // makeFile() leaves the output type empty, so the next line sets it.
        auto file = InputViewController::makeFile(*LocalFileManager::copyToImported(QUrl::fromLocalFile(path), name, QStringLiteral("wav")), true);
        file->outputType = FileType{QStringLiteral("mp3"), QStringLiteral("MP3")};
        files.push_back(file);
    }
    // With both limits at 1 only "A" is worked on, and "B" and "C" stay waiting. The count of 2
    // below rests on this.
    stack()->pushViewController(std::make_unique<BatchConvertViewController>(m_container, files, BatchConversion::Limits{1, 1}), false);
    ASSERT_TRUE(waitForTop(QStringLiteral("BatchConvertViewController")));
    auto* converting = qobject_cast<BatchConvertViewController*>(top());
    EXPECT_TRUE(converting->isConverting());
    EXPECT_EQ(converting->batch().count(BatchConversion::State::waiting), 2) << "one at a time here";
    ScreenSweep::visit(m_window.get(), QStringLiteral("BatchConvertViewController"), QStringLiteral("running"));

    tap(QStringLiteral("cap_convert_close"));
    ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("cap_convert_close_keep")) != nullptr; }));
    tap(QStringLiteral("cap_convert_close_keep"));
    // Removes the dismissed question for good. Otherwise the next wait could find the old
    // question's stop button instead of the new one's.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(converting->isConverting()) << "keeping goes on";
    tap(QStringLiteral("cap_convert_close"));
    ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("cap_convert_close_stop")) != nullptr; }));
    tap(QStringLiteral("cap_convert_close_stop"));
    ASSERT_TRUE(waitForTop(QStringLiteral("InputViewController")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::qWait(300); // a cancelled engine run may still hand its end back
    const std::vector<ConvertHistory> history = ConvertHistoryManager::loadHistory();
    // One entry for each file, so those that were still waiting are recorded as well as the one
    // that was running.
    ASSERT_EQ(history.size(), 3u);
    for (const ConvertHistory& entry : history)
        EXPECT_EQ(entry.status, ConvertStatus::canceled) << urlBaseName(entry.file.inputUrl).toStdString();
    // The run that was broken off must not leave a partly written result either.
    EXPECT_TRUE(QDir(LocalFileManager::outputFolder().toLocalFile()).entryList(QDir::Files).isEmpty());
}

// A share of three files (records written as zerazoz writes them) reaches the window as a batch of three.
TEST_F(InputOutputTest, ASharedBatchOfThreeReachesTheWindowAsOne)
{
    for (const char* name : {"a.mp3", "b.mp3", "c.wav"}) {
        const auto stored = ShareFileManager::storeInSharedContainer(QUrl::fromLocalFile(scratchFile(QLatin1String(name), "ID3")));
        ASSERT_TRUE(stored);
        // Appending keeps the earlier records, so three are pending when start() shows the window.
        // The address is stored in its encoded form.
        ShareFileManager::appendSharedObject({true, QString::fromUtf8(stored->toEncoded())});
    }
    start();
    ASSERT_TRUE(waitForTop(QStringLiteral("BatchOutputViewController")));
    EXPECT_EQ(qobject_cast<BatchOutputViewController*>(top())->files().size(), 3u);
    // All three records are used up in one go; one left over would be imported again the next time
    // the input screen appears.
    EXPECT_TRUE(ShareFileManager::loadSharedObjects().empty());
}
