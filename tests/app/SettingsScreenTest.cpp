/*
 * Drives the settings screen with mouse clicks in a shown window and checks what comes out of it:
 * logged events, opened addresses, pushed screens, a posted form and files on disk. The fixture
 * puts the screen on a navigation stack above a bare root, and replaces the URL opener with a
 * handler that collects addresses in a list. Tests find rows by object name, click them, then read
 * the stack, the list or the disk. History, files or a changed config must be written before the
 * click that depends on them.
 */
#include "app/core/AppSetting.h"
#include "app/core/EventManager.h"
#include "app/core/ServiceContainer.h"
#include "app/screens/settings/SettingsViewController.h"
#include "app/screens/settings/WebVC.h"
#include "app/storage/ConvertHistoryManager.h"
#include "app/storage/LocalFileManager.h"
#include "platform/DeviceModel.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/UrlOpener.h"
#include "platform/ui/Window.h"

#include "tests/support/ScreenSweep.h"
#include "tests/support/Strings.h"
#include "tests/app/SupportForms.h"
#include "tests/support/RecordedEvents.h"
#include "tests/support/TempHome.h"

#include <QDir>
#include <QHttpServer>
#include <QPushButton>
#include <QTest>

using namespace vellumin;
using platform::ui::AlertController;

class SettingsScreenTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        // The base set-up runs before anything is written or built, and TearDown mirrors this by
        // running the base tear-down last.
        TempHomeTest::SetUp();
        writeConfig(QStringLiteral("[support]\nbaseUrl=https://help.example/support/\n"));
        // The handler captures this fixture, so TearDown has to replace it with an empty one
        // before the fixture is destroyed.
        platform::ui::UrlOpener::setHandlerForTesting([this](const QUrl& url) {
            opened << url.toString();
            return true;
        });
        // The recorder must be in the container before the screen is built and pushed, or the
        // event logged when the view loads would not land in it.
        container.registerInstance<EventManagerProtocol>(events);
        auto root = std::make_unique<platform::ui::ViewController>();
        auto nav = std::make_unique<platform::ui::NavigationController>(std::move(root));
        // Take the raw pointer now, because nav is empty once it has been moved into the window.
        stack = nav.get();
        window = std::make_unique<platform::ui::Window>();
        window->setRootViewController(std::move(nav));
        window->show();
        // The screen goes on top of the root, so the stack holds two controllers when a test
        // begins.
        stack->pushViewController(std::make_unique<SettingsViewController>(container), false);
    }
    void TearDown() override
    {
        // Destroy the window first, while the container, the recorder and the URL handler that its
        // screens may use are still there.
        window.reset();
        platform::ui::UrlOpener::setHandlerForTesting({});
        TempHomeTest::TearDown();
    }

    QPushButton* button(const QString& identifier) const { return window->findChild<QPushButton*>(identifier); }
    // Searches the whole window by object name and accepts any kind of button. The result is null
    // when no row has that name, so check it before use where the row is in doubt.
    QAbstractButton* row(const QString& identifier) const { return window->findChild<QAbstractButton*>(identifier); }

    ServiceContainer container;
    std::shared_ptr<RecordedEvents> events = std::make_shared<RecordedEvents>();
    std::unique_ptr<platform::ui::Window> window;
    // Borrowed from the controller tree the window owns; it must not be used after TearDown resets
    // the window.
    platform::ui::NavigationController* stack = nullptr;
    QStringList opened;
};

TEST_F(SettingsScreenTest, FiveRowsInOrderAndTheLegalPagesInTheBrowser)
{
    EXPECT_EQ(stack->navigationBar()->title(), QStringLiteral("Settings"));
    // A fatal check, since the next lines index the first event.
    ASSERT_EQ(events->events.size(), 1u);
    EXPECT_EQ(events->events[0].first, QStringLiteral("screen_settings"));
    EXPECT_TRUE(events->events[0].second.isEmpty());

    // The two lists run in parallel: the title at an index belongs to the identifier at the same
    // index.
    const QStringList ids = strings({"cap_settings_help", "cap_settings_contact", "cap_settings_privacy",
                                     "cap_settings_terms", "cap_settings_delete"});
    const QStringList titles = strings({"Help & FAQs", "Contact Support", "Privacy Policy", "Terms of Use", "Delete all files"});
    // Starting at -1 lets a first row at position 0 pass the strict comparison.
    int lastY = -1;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        QAbstractButton* cell = row(ids[i]);
        ASSERT_NE(cell, nullptr) << ids[i].toStdString();
        EXPECT_EQ(cell->text(), titles[i]);
        // Positions are mapped to the window so that they compare correctly even if rows have
        // different parents.
        const int y = cell->mapTo(window.get(), QPoint()).y();
        EXPECT_GT(y, lastY) << "rows run top to bottom in this order";
        lastY = y;
    }
    ScreenSweep::visit(window.get(), QStringLiteral("SettingsViewController"), QStringLiteral("rows"));

    QTest::mouseClick(row(QStringLiteral("cap_settings_privacy")), Qt::LeftButton);
    QTest::mouseClick(row(QStringLiteral("cap_settings_terms")), Qt::LeftButton);
    EXPECT_EQ(opened, strings({"https://help.example/support/vellumin/privacy", "https://help.example/support/vellumin/terms"}));
    EXPECT_EQ(stack->viewControllers().size(), 2u) << "browser pages push nothing";

    // Coming back to the screen rebuilds the same five rows, once each.
    stack->pushViewController(std::make_unique<platform::ui::ViewController>(), false);
    // Popping the bare controller brings the settings screen back on top, which is the return that
    // the checks below look at.
    stack->popViewController(false);
    // The help row speaks for the rest: a rebuild that left the old rows in place would find 2
    // here.
    EXPECT_EQ(window->findChildren<QAbstractButton*>(QStringLiteral("cap_settings_help")).size(), 1);
    EXPECT_EQ(events->events.size(), 1u) << "the event is logged once, when the view loads";
}

// Contact is sent as a form to a loopback site; the usage field holds the newest lines first,
// an entry without output type included.
TEST_F(SettingsScreenTest, ContactFormArrivesFieldByField)
{
    QHttpServer site;
    QByteArray received;
    // The route takes POST only, so a page fetched with GET would leave the body empty and the
    // wait below would fail.
    site.route(QStringLiteral("/support/vellumin/contact"), QHttpServerRequest::Method::Post,
               [&](const QHttpServerRequest& request) {
                   received = request.body();
                   return QHttpServerResponse(QByteArrayLiteral("text/html"), QByteArrayLiteral("<title>Contact</title>"));
               });
    // Port 0 lets the system pick a free port, which then goes into the config; a result of 0
    // means listening failed.
    const quint16 port = site.listen(QHostAddress::LocalHost, 0);
    ASSERT_GT(port, 0);
    // The screen was already built under the old address, so this one counts only if it is read
    // when the row is clicked.
    writeConfig(QStringLiteral("[support]\nbaseUrl=http://127.0.0.1:%1/support/\n").arg(port));
    std::vector<ConvertHistory> history;
    for (int i = 0; i < 6; ++i)
        history.push_back(historyEntry(100 + i, QStringLiteral("wav"), QStringLiteral("mp3"), ConvertStatus::success));
    // The error text holds an equals sign, an ampersand, a space, a plus and a non-ASCII letter,
    // each of which would be damaged by a form that did not escape it.
    history.push_back(historyEntry(500, QStringLiteral("m4a"), std::nullopt, ConvertStatus::failed, QStringLiteral("a=b&c d+é")));
    ConvertHistoryManager::saveHistory(history);

    QTest::mouseClick(row(QStringLiteral("cap_settings_contact")), Qt::LeftButton);
    // Complete the push before asking for the top controller and its title.
    stack->finishTransition();
    ASSERT_EQ(stack->topViewController()->objectName(), QStringLiteral("WebVC"));
    EXPECT_EQ(stack->navigationBar()->title(), QStringLiteral("Contact Support"));
    ASSERT_TRUE(waitUntil([&] { return !received.isEmpty(); }, 30000));

    const auto fields = decodeForm(received);
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields.at(QStringLiteral("dezizuz_app_version")), AppSetting().appVersion());
    EXPECT_EQ(fields.at(QStringLiteral("dezizuz_os_version")), platform::DeviceModel::osVersion());
    EXPECT_EQ(fields.at(QStringLiteral("dezizuz_device")), platform::DeviceModel::name());
    // Seven entries are saved and five lines expected: the one dated 500 comes first, then 105
    // down to 102, while 101 and 100 drop out.
    EXPECT_EQ(fields.at(QStringLiteral("dezizuz_usage")).split(QLatin1Char('\n')),
              strings({"M4A to UNKNOWN: Error-a=b&c d+é", "WAV to MP3: Success", "WAV to MP3: Success",
                       "WAV to MP3: Success", "WAV to MP3: Success"}));
}

TEST_F(SettingsScreenTest, DeleteAllAsksFirstAndCancelKeepsEverything)
{
    LocalFileManager::ensureDirectory(LocalFileManager::importedFolder());
    LocalFileManager::ensureDirectory(LocalFileManager::outputFolder());
    const QString input = LocalFileManager::importedFolder().toLocalFile() + QStringLiteral("/in.wav");
    // The output file lies one folder deeper, so deleting has to reach into subfolders too.
    const QString output = LocalFileManager::outputFolder().toLocalFile() + QStringLiteral("/Album/out.mp3");
    QDir().mkpath(QFileInfo(output).path());
    for (const QString& path : {input, output}) {
        // The file object ends with each turn of the loop, which flushes and closes it before the
        // screen deletes anything.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("data");
    }

    QTest::mouseClick(row(QStringLiteral("cap_settings_delete")), Qt::LeftButton);
    AlertController* sheet = AlertController::presented();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->style(), AlertController::Style::actionSheet);
    ASSERT_NE(sheet->button(QStringLiteral("cap_setting_delete_yes")), nullptr);
    EXPECT_EQ(sheet->button(QStringLiteral("cap_setting_delete_yes"))->text(), QStringLiteral("Yes, delete"));
    ScreenSweep::visit(window.get(), QStringLiteral("SettingsViewController"), QStringLiteral("delete-sheet"));
    QTest::mouseClick(sheet->button(QStringLiteral("cap_setting_delete_cancel")), Qt::LeftButton);
    // A click does not by itself carry out pending deleteLater calls, so deliver them here. The
    // sheet pointer may dangle from now on, which is why the second round asks for the presented
    // alert again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(AlertController::presented(), nullptr);
    EXPECT_TRUE(QFileInfo::exists(input));
    EXPECT_TRUE(QFileInfo::exists(output));
    // Cancelling may leave the overlay never created or created but hidden; both show that no
    // message appeared.
    EXPECT_TRUE(!platform::ui::ProgressOverlay::instance() ||
                platform::ui::ProgressOverlay::instance()->mode() == platform::ui::ProgressOverlay::Mode::hidden);

    QTest::mouseClick(row(QStringLiteral("cap_settings_delete")), Qt::LeftButton);
    ASSERT_NE(AlertController::presented(), nullptr);
    QTest::mouseClick(AlertController::presented()->button(QStringLiteral("cap_setting_delete_yes")), Qt::LeftButton);
    // Nothing is waited for after the click, so the files must be gone by the time the button's
    // handler returns.
    EXPECT_FALSE(QFileInfo::exists(input));
    EXPECT_FALSE(QFileInfo::exists(output));
    EXPECT_TRUE(QFileInfo(LocalFileManager::outputFolder().toLocalFile()).isDir()) << "the folders themselves stay";
    ASSERT_NE(platform::ui::ProgressOverlay::instance(), nullptr);
    EXPECT_EQ(platform::ui::ProgressOverlay::instance()->mode(), platform::ui::ProgressOverlay::Mode::information);
    EXPECT_EQ(platform::ui::ProgressOverlay::instance()->text(), QStringLiteral("All existing input and output files deleted."));
    ScreenSweep::visit(window.get(), QStringLiteral("SettingsViewController"), QStringLiteral("deleted"));
}
