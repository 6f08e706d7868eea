/*
 * Tests the support helper apart from the settings screen: the address and way of opening for each
 * kind of page listed, the escaping of form text, the choice of history lines and the delivery of
 * a help form. A page leaves the helper in one of two ways, through the URL opener, whose test
 * handler records the address, or as a web request passed to a completion. The last test takes
 * such a request further, into a web screen that posts it to a loopback site.
 */
#include "app/core/AppSetting.h"
#include "app/screens/settings/SupportHelper.h"
#include "app/screens/settings/WebVC.h"
#include "platform/ui/WebPageView.h"
#include "app/storage/ConvertHistoryManager.h"
#include "platform/DeviceModel.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/UrlOpener.h"
#include "platform/ui/Window.h"

#include "tests/support/ScreenSweep.h"
#include "tests/support/Strings.h"
#include "tests/app/SupportForms.h"
#include "tests/support/TempHome.h"

#include <QHttpServer>
#include <QPushButton>
#include <QTest>

using namespace vellumin;

class SupportTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        // Extension pages are built on the second address, the other pages on the first.
        writeConfig(QStringLiteral("[support]\nbaseUrl=https://help.example/support/\n"
                                   "fileTypeReferenceUrl=https://types.example/\n"));
        // The handler captures this fixture, so TearDown clears it before the fixture goes away.
        platform::ui::UrlOpener::setHandlerForTesting([this](const QUrl& url) {
            opened << url.toString();
            return true;
        });
    }
    void TearDown() override
    {
        platform::ui::UrlOpener::setHandlerForTesting({});
        TempHomeTest::TearDown();
    }

    QStringList opened;
};

TEST_F(SupportTest, EveryPageHasItsAddressAndWayOfOpening)
{
    using Kind = SupportPage::Kind;
    // Expected outcome for one page. With browser set, the address goes to the URL opener;
    // otherwise a request is handed over, and form says whether it is a POST. Both false means a
    // plain request without a content type.
    struct Case {
        SupportPage page;
        const char* address;
        bool browser;
        bool form;
    };
    const Case cases[] = {
        {{Kind::privacy, {}}, "https://help.example/support/vellumin/privacy", true, false},
        {{Kind::terms, {}}, "https://help.example/support/vellumin/terms", true, false},
        {{Kind::help, {}}, "https://help.example/support/vellumin", false, true},
        {{Kind::contact, {}}, "https://help.example/support/vellumin/contact", false, true},
        {{Kind::convertFromWeb, {}}, "https://help.example/support/article/convert-from-web", false, false},
        {{Kind::fromComputer, {}}, "https://help.example/support/article/from-pc", false, false},
        {{Kind::anotherApp, {}}, "https://help.example/support/article/another-app", false, false},
        {SupportPage::fileExtension(QStringLiteral("mp3")), "https://types.example/extension/mp3", true, false},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that the list can be compared as a whole with a single
        // address.
        opened.clear();
        // Stays empty unless the completion runs before openSupportPage returns, since it is read
        // straight afterwards.
        std::optional<WebRequest> handed;
        SupportHelper::openSupportPage(c.page, [&](const WebRequest& request) { handed = request; });
        SCOPED_TRACE(c.address);
        if (c.browser) {
            EXPECT_EQ(opened, QStringList{QString::fromLatin1(c.address)});
            EXPECT_FALSE(handed) << "browser pages call no completion";
        } else {
            // Fatal, because the checks below look inside the request.
            ASSERT_TRUE(handed);
            EXPECT_TRUE(opened.isEmpty());
            EXPECT_EQ(handed->url.toString(), QString::fromLatin1(c.address));
            EXPECT_EQ(handed->isPost, c.form);
            EXPECT_EQ(handed->timeoutSeconds, 60);
            EXPECT_EQ(handed->contentType, c.form ? QByteArray("application/x-www-form-urlencoded") : QByteArray());
        }
    }
    // Text a URL cannot hold forms no address, and nothing opens.
    opened.clear();
    // The space in the extension is what makes the address invalid.
    EXPECT_FALSE(SupportHelper::address(SupportPage::fileExtension(QStringLiteral("tar gz"))));
    SupportHelper::openSupportPage(SupportPage::fileExtension(QStringLiteral("tar gz")));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(SupportTest, EncodingEscapesTheQueryDelimitersToo)
{
    // These characters pass through unescaped, the slash and question mark included.
    EXPECT_EQ(SupportHelper::formEncode(QStringLiteral("a-z_0.9~/?")), QByteArray("a-z_0.9~/?"));
    // A space becomes %20 rather than a plus, which suits decodeForm, as that leaves plus signs
    // alone.
    EXPECT_EQ(SupportHelper::formEncode(QStringLiteral(":#[]@!$&'()*+,;= \n")),
              QByteArray("%3A%23%5B%5D%40%21%24%26%27%28%29%2A%2B%2C%3B%3D%20%0A"));
    // Escaping works on UTF-8 bytes, so this one letter yields two escapes.
    EXPECT_EQ(SupportHelper::formEncode(QStringLiteral("é")), QByteArray("%C3%A9"));
}

TEST_F(SupportTest, UsageSummaryKeepsTheFiveNewest)
{
    EXPECT_EQ(SupportHelper::usageSummary({}), QString());
    std::vector<ConvertHistory> history;
    // Entries go in oldest first, dated 1000 to 1006 and then 2000. Of these eight, the summary
    // should hold 2000 followed by 1006 down to 1003, so it has to turn the order round as well as
    // cut the list.
    for (int i = 0; i < 7; ++i)
        history.push_back(historyEntry(1000 + i, QStringLiteral("wav"), QStringLiteral("mp3"), ConvertStatus::success));
    history.push_back(historyEntry(2000, QStringLiteral("mp3"), std::nullopt, ConvertStatus::failed, QStringLiteral("Server busy")));
    const QStringList lines = SupportHelper::usageSummary(history).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines.front(), QStringLiteral("MP3 to UNKNOWN: Error-Server busy"));
    EXPECT_EQ(lines[1], QStringLiteral("WAV to MP3: Success"));
}

// The help page is sent as a form through the web page screen to a loopback site, and each field
// arrives intact.
TEST_F(SupportTest, HelpFormReachesTheSiteFieldByField)
{
    QHttpServer site;
    QByteArray received;
    QByteArray contentType;
    site.route(QStringLiteral("/support/vellumin"), QHttpServerRequest::Method::Post, [&](const QHttpServerRequest& request) {
        received = request.body();
        contentType = request.value(QByteArrayLiteral("Content-Type"));
        return QHttpServerResponse(QByteArrayLiteral("text/html"), QByteArrayLiteral("<title>Help</title><p>Thanks</p>"));
    });
    const quint16 port = site.listen(QHostAddress::LocalHost, 0);
    ASSERT_GT(port, 0);
    // Both the address and the history must be in place before openSupportPage is called, because
    // the request is put together there.
    writeConfig(QStringLiteral("[support]\nbaseUrl=http://127.0.0.1:%1/support/\n").arg(port));
    ConvertHistoryManager::saveHistory({historyEntry(10, QStringLiteral("wav"), QStringLiteral("flac"), ConvertStatus::success),
                                        historyEntry(20, QStringLiteral("mp3"), std::nullopt, ConvertStatus::failed,
                                              QStringLiteral("Upload failed: 50% & more"))});

    std::optional<WebRequest> request;
    SupportHelper::openSupportPage({SupportPage::Kind::help, {}}, [&](const WebRequest& r) { request = r; });
    ASSERT_TRUE(request);
    platform::ui::Window window;
    auto root = std::make_unique<platform::ui::ViewController>();
    auto nav = std::make_unique<platform::ui::NavigationController>(std::move(root));
    // Keep a plain pointer for the checks; ownership moves to the window on the next line.
    platform::ui::NavigationController* stack = nav.get();
    window.setRootViewController(std::move(nav));
    window.show();
    stack->pushViewController(std::make_unique<WebVC>(*request, QStringLiteral("Help & Support")), false);
    EXPECT_EQ(stack->navigationBar()->title(), QStringLiteral("Help & Support"));
    // The post is sent while events are processed, so wait for the body before reading any field.
    ASSERT_TRUE(waitUntil([&] { return !received.isEmpty(); }, 30000));

    EXPECT_EQ(contentType, QByteArray("application/x-www-form-urlencoded"));
    const auto fields = decodeForm(received);
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields.at(QStringLiteral("dezizuz_app_version")), AppSetting().appVersion());
    EXPECT_EQ(fields.at(QStringLiteral("dezizuz_os_version")), platform::DeviceModel::osVersion());
    EXPECT_EQ(fields.at(QStringLiteral("dezizuz_device")), platform::DeviceModel::name());
    // The percent sign and ampersand come back intact only if they were sent as %25 and %26. The
    // entry dated 20 precedes the one dated 10.
    EXPECT_EQ(fields.at(QStringLiteral("dezizuz_usage")),
              QStringLiteral("MP3 to UNKNOWN: Error-Upload failed: 50% & more\nWAV to FLAC: Success"));
    // Looks at the raw body, since a decoded field would contain spaces either way.
    EXPECT_FALSE(received.contains(' ')) << "spaces are escaped";
    // Only needed when pictures are kept: the title from the site's reply shows that the page has
    // loaded and is ready to capture.
    if (ScreenSweep::saving()) {
        platform::ui::WebPageView* web = qobject_cast<WebVC*>(stack->topViewController())->webContent();
        ASSERT_NE(web, nullptr);
        waitUntil([&] { return web->title() == QStringLiteral("Help"); }, 10000);
        ScreenSweep::visit(&window, QStringLiteral("WebVC"), QStringLiteral("help"));
    }

    // Back leaves the page.
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("cap_web_back")), Qt::LeftButton);
    // Only the bare root is left on the stack.
    EXPECT_EQ(stack->viewControllers().size(), 1u);
}
