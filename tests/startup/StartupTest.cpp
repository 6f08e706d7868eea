/*
 * Checks what the application does around launch: remote settings, notifications, the background
 * loop, service registration, handed-over URLs, analytics and the user's region. Remote settings
 * and analytics run against HTTP servers on loopback inside the test process, which answer from
 * its event loop, so the tests wait with waitUntil instead of sleeping. The remote settings tests
 * rest on one order: a launch applies what was active before it, and its own fetch counts only
 * from the next launch.
 */
#include "app/AppLaunch.h"
#include "app/core/ServiceContainer.h"
#include "app/core/AppSetting.h"
#include "app/core/BackgroundPlayer.h"
#include "app/core/EventManager.h"
#include "app/core/NotificationManager.h"
#include "app/core/RemoteConfigManager.h"
#include "app/core/AppConfiguration.h"
#include "handoff/ShareFileManager.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/desktop/DesktopNotifications.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/remoteconfig/RemoteConfigClient.h"

#include "tests/support/TempHome.h"

#include <QFile>
#include <QHttpServer>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QTcpServer>

using namespace vellumin;

namespace {

// Counts the callbacks, so that launch() can tell a single notification from none or several.
struct Notified : RemoteConfigManagerDelegate {
    int calls = 0;
    void remoteConfigDidFetch() override { ++calls; }
};

} // namespace

// The store and the server live as long as the test, while each launch() builds its own client and
// manager. What one launch passes to the next therefore goes through the store.
class RemoteConfigTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        store = platform::UserDefaults::open(scratch() + QStringLiteral("/defaults.sqlite"));
        // The handler reads served when a request arrives, so a test changes the reply by
        // assigning to it between launches.
        server.route(QStringLiteral("/template"), [this] { return QHttpServerResponse(QByteArray("application/json"), served); });
        // Port 0 lets the system pick a free port, which keeps parallel runs from colliding. A
        // result of 0 means that listening failed.
        port = server.listen(QHostAddress::LocalHost, 0);
        ASSERT_GT(port, 0);
    }
    QUrl templateUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/template").arg(port)); }

    // One launch: the manager starts its fetch, the settings get what was active before it.
    void launch(const QUrl& url)
    {
        platform::RemoteConfigClient client(store, url);
        auto manager = RemoteConfigManager::create(client);
        auto notified = std::make_shared<Notified>();
        // This local pointer keeps the delegate alive until the launch ends, and it is set before
        // the event loop turns, so the end of the fetch cannot be missed.
        manager->delegate = notified;
        // Has to stay above the wait. Applied after the fetch, the settings could already take
        // this launch's values, and the next-launch rule would go untested.
        AppSetting(store, {}).applyRemoteConfiguration(client);
        ASSERT_TRUE(waitUntil([&] { return manager->didFetchConfig(); }, 15000));
        // The condition is never true, so this just spends 50 ms in which a surplus second
        // callback would be counted below.
        waitUntil([] { return false; }, 50);
        EXPECT_EQ(notified->calls, 1);
    }

    std::shared_ptr<platform::UserDefaults> store;
    QHttpServer server;
    quint16 port = 0;
    QByteArray served;
};

TEST_F(RemoteConfigTest, ValuesFetchedInOneLaunchApplyAtTheNext)
{
    // Values arrive as strings inside "entries", even the numbers and the lists, which are JSON
    // text within JSON.
    served = QJsonDocument(QJsonObject{{QStringLiteral("entries"), QJsonObject{
        {QStringLiteral("api_base_url"), QStringLiteral("https://convert.example/api/v2/")},
        {QStringLiteral("output_types"), QStringLiteral(R"([{"type":"pdf","name":"PDF Document"}])")},
        {QStringLiteral("unconvertable_types"), QStringLiteral(R"([{"input":"mp3","output":"pdf"}])")},
        {QStringLiteral("filesize_limit_premium"), QStringLiteral("500")},
        {QStringLiteral("min_app_build"), QStringLiteral("not a number")},
    }}}).toJson();
    launch(templateUrl());
    // Built once and read again after later launches, so its getters have to reflect what those
    // launches write to the store.
    const AppSetting settings(store, {});
    // Without a stored list there are nine output types and the fetched list holds one, so the
    // count shows which of the two is in force.
    EXPECT_EQ(settings.outputTypes().size(), 9u) << "nothing applies on the first launch";
    // Empty here and 0 after the next launch: a value never received is distinct from one received
    // but unreadable.
    EXPECT_FALSE(settings.minAppBuild());

    launch(templateUrl());
    EXPECT_EQ(settings.apiBaseUrl(), QStringLiteral("https://convert.example/api/v2/"));
    ASSERT_EQ(settings.outputTypes().size(), 1u);
    EXPECT_EQ(settings.unconvertableTypes().size(), 1u);
    EXPECT_EQ(settings.filesizeLimitPremium(), 500);
    EXPECT_EQ(settings.minAppBuild(), 0) << "text that is not a number reads as 0";

    // Unusable values leave the stored ones.
    served = QJsonDocument(QJsonObject{{QStringLiteral("entries"), QJsonObject{
        {QStringLiteral("api_base_url"), QString()},
        {QStringLiteral("unconvertable_types"), QStringLiteral(R"([{"input":"mp3"}])")},
        {QStringLiteral("output_types"), QStringLiteral("not json")},
        // Numbers written with a fraction are numbers, truncated.
        {QStringLiteral("filesize_limit_premium"), QStringLiteral("750.9")},
        {QStringLiteral("min_app_build"), QStringLiteral("12.0")},
    }}}).toJson();
    // Two launches are needed: the first fetches the new reply but applies the previous one, the
    // second applies the new one.
    launch(templateUrl());
    launch(templateUrl());
    EXPECT_EQ(settings.apiBaseUrl(), QStringLiteral("https://convert.example/api/v2/"));
    // The new list's only entry has no "output", so the list is turned down and the stored single
    // entry stays.
    EXPECT_EQ(settings.unconvertableTypes().size(), 1u);
    EXPECT_EQ(settings.outputTypes().size(), 1u);
    // The fraction is cut off, not rounded: "750.9" gives 750, where rounding would give 751.
    EXPECT_EQ(settings.filesizeLimitPremium(), 750);
    EXPECT_EQ(settings.minAppBuild(), 12);
}

TEST_F(RemoteConfigTest, ALaunchThatCannotConnectStillCompletes)
{
    // Listening and closing again yields a port number that nothing serves, so the connection is
    // refused promptly instead of timing out.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 unused = closed.serverPort();
    closed.close();
    launch(QUrl(QStringLiteral("http://127.0.0.1:%1/template").arg(unused)));
    // launch() asserts completion and exactly one callback, so an empty URL has to finish the
    // fetch as well.
    launch(QUrl()); // no template configured at all
}

TEST(NotificationTest, ScheduleOnlyWithPermission)
{
    // Keeps requests in memory instead of showing them, so the test can inspect what would have
    // been scheduled.
    struct Recorder : platform::NotificationCenter {
        std::vector<platform::NotificationRequest> added;
        void add(const platform::NotificationRequest& r) override { added.push_back(r); }
        void removeAllPendingNotificationRequests() override {}
        void requestAuthorization(std::function<void(bool)> completion) override { completion(true); }
    } center;
    NotificationManager::scheduleNotification(false, QStringLiteral("Done"), center);
    EXPECT_TRUE(center.added.empty());
    // Taken before the call, so the measured delay cannot come out shorter than the real one. The
    // upper bound of 2 leaves room for the time the call itself takes.
    const QDateTime before = QDateTime::currentDateTime();
    NotificationManager::scheduleNotification(true, QStringLiteral("Done"), center);
    ASSERT_EQ(center.added.size(), 1u);
    const auto& request = center.added.front();
    EXPECT_EQ(request.title, QStringLiteral("Vellumin"));
    EXPECT_EQ(request.body, QStringLiteral("Done"));
    EXPECT_EQ(request.identifier.size(), 36);
    EXPECT_GE(before.secsTo(request.due), 1);
    EXPECT_LE(before.secsTo(request.due), 2);
}

TEST(BackgroundPlayerTest, LoopsOnlyWhileEnabledAndPausesOnReturn)
{
    // The counters sit outside the loop object because BackgroundPlayer owns that object; sharing
    // them lets the test read them at any time.
    struct Counts {
        int made = 0, plays = 0, pauses = 0;
    };
    auto counts = std::make_shared<Counts>();
    struct Loop : LoopPlayer {
        std::shared_ptr<Counts> counts;
        void play() override { ++counts->plays; }
        void pause() override { ++counts->pauses; }
    };
    BackgroundPlayer player([counts]() -> std::unique_ptr<LoopPlayer> {
        ++counts->made;
        auto loop = std::make_unique<Loop>();
        loop->counts = counts;
        return loop;
    });
    player.onWillResignActiveNotification();
    // While disabled, resigning does not even create a loop, let alone play one.
    EXPECT_EQ(counts->made, 0);
    player.enabled = true;
    player.onWillResignActiveNotification();
    EXPECT_EQ(counts->plays, 1);
    player.didBecomeActiveNotification();
    EXPECT_EQ(counts->pauses, 1);
    EXPECT_NE(player.player(), nullptr) << "the player stays in place";

    // A factory may return null, and both notifications have to cope with that.
    BackgroundPlayer silent([] { return std::unique_ptr<LoopPlayer>(); });
    silent.enabled = true;
    silent.onWillResignActiveNotification(); // a missing sound plays nothing
    silent.didBecomeActiveNotification();
    EXPECT_EQ(silent.player(), nullptr);
    EXPECT_NE(BackgroundPlayer::makeSilentLoop(), nullptr) << "the silent sound ships as a resource";
}

// Adds nothing to its base; it groups the tests that need a temporary home.
class AppDelegateTest : public TempHomeTest {};

TEST_F(AppDelegateTest, StartsAndTakesUrls)
{
    ServiceContainer container;
    AppLaunch::startServices(container);
    AppLaunch::ensureFolders();
    EXPECT_TRUE(container.resolve<EventManagerProtocol>());
    EXPECT_TRUE(container.resolve<RemoteConfigManagerProtocol>());
    EXPECT_TRUE(QFileInfo(home() + QStringLiteral("/Documents/Imported")).isDir());
    EXPECT_TRUE(QFileInfo(home() + QStringLiteral("/Documents/Output")).isDir());

    // The bare scheme address names no file, so there is nothing to record.
    AppLaunch::storeHandedOverUrl(QUrl(QStringLiteral("roruvevuvoz://")));
    EXPECT_FALSE(ShareFileManager::loadSharedObject());

    const QString song = scratch() + QStringLiteral("/Song.mp3");
    QFile file(song);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("new");
    file.close();
    // Occupies the name the import would use, so Song.mp3 has to become Song-1.mp3. The contents
    // "new" and "old" tell the two files apart.
    QFile taken(groupHome() + QStringLiteral("/Song.mp3"));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("old");
    taken.close();
    // The new file gets a free name beside the older one, and the record names the new one.
    EXPECT_TRUE(AppLaunch::storeHandedOverUrl(QUrl::fromLocalFile(song)));
    const auto record = ShareFileManager::loadSharedObject();
    ASSERT_TRUE(record);
    const QString stored = QUrl(record->urlString).toLocalFile();
    EXPECT_EQ(stored, groupHome() + QStringLiteral("/Song-1.mp3"));
    QFile storedFile(stored);
    ASSERT_TRUE(storedFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(storedFile.readAll(), QByteArray("new"));
    ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
    EXPECT_EQ(taken.readAll(), QByteArray("old")) << "the older file is never replaced";

    // A folder and an address without a file name are refused before any record is written.
    ShareFileManager::clearSharedObject();
    // The first address has just "/" as its path, the second ends in a slash, and the third is an
    // existing directory. Each goes through the check and through the store call, which has to
    // refuse by itself.
    for (const QUrl& refused : {QUrl(QStringLiteral("https://example.org/")), QUrl(QStringLiteral("https://example.org/music/")),
                                QUrl::fromLocalFile(scratch())}) {
        EXPECT_TRUE(ShareFileManager::handOverRefusal(refused)) << refused.toString().toStdString();
        EXPECT_FALSE(AppLaunch::storeHandedOverUrl(refused));
        EXPECT_FALSE(ShareFileManager::loadSharedObject()) << refused.toString().toStdString();
    }
    // The counterpart: handOverRefusal gives a reason only when it refuses, so an empty result
    // means the address is acceptable.
    EXPECT_FALSE(ShareFileManager::handOverRefusal(QUrl(QStringLiteral("https://example.org/song.mp3"))));
}

TEST_F(AppDelegateTest, UserCountryAndEventsAsJsonLines)
{
    // Nothing normally listens on this loopback port, so deliveries fail and events pile up in the
    // queue. Declared before the container, the service also outlives the EventManager built on
    // it.
    platform::AnalyticsService service(home() + QStringLiteral("/analytics.jsonl"), QUrl(QStringLiteral("http://127.0.0.1:9/collect")));
    ServiceContainer container;
    container.registerInstance<EventManagerProtocol>(std::make_shared<EventManager>(service));
    // The default locale is process-wide, so it is kept here and put back below for the tests that
    // follow.
    const QLocale saved;
    // The C locale names no region, which makes the first country "US".
    QLocale::setDefault(QLocale::c());
    AppConfiguration(container).setUserCountry();
    QLocale::setDefault(QLocale(QLocale::French, QLocale::Canada));
    // Logged after the default locale became Canadian but before setUserCountry ran again. The
    // event still has to carry "US": the property changes when it is set, not with the locale.
    container.resolve<EventManagerProtocol>()->logEvent(QStringLiteral("file_picked"),
                                                        {{QStringLiteral("source"), QStringLiteral("files")}});
    AppConfiguration(container).setUserCountry();
    container.resolve<EventManagerProtocol>()->logEvent(QStringLiteral("screen_settings"), {});
    QLocale::setDefault(saved);
    // A collector that refuses keeps at most a bounded queue.
    for (int i = 0; i < platform::AnalyticsService::kMaxPending + 50; ++i)
        service.logEvent(QStringLiteral("conversion"), {});
    EXPECT_LE(service.pendingForCollector(), size_t(platform::AnalyticsService::kMaxPending));

    QFile log(service.logPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The two events under test were logged before the flood of "conversion" events, so they are
    // the first two lines.
    const QList<QByteArray> lines = log.readAll().split('\n');
    ASSERT_GE(lines.size(), 2);
    const QJsonObject first = QJsonDocument::fromJson(lines[0]).object();
    EXPECT_EQ(first.value(QStringLiteral("name")).toString(), QStringLiteral("file_picked"));
    EXPECT_EQ(first.value(QStringLiteral("parameters")).toObject().value(QStringLiteral("source")).toString(), QStringLiteral("files"));
    EXPECT_EQ(first.value(QStringLiteral("userProperties")).toObject().value(QStringLiteral("user_country")).toString(), QStringLiteral("US"));
    const QJsonObject second = QJsonDocument::fromJson(lines[1]).object();
    EXPECT_EQ(second.value(QStringLiteral("userProperties")).toObject().value(QStringLiteral("user_country")).toString(), QStringLiteral("CA"));
}

TEST_F(AppDelegateTest, EventsReachACollectorInBatches)
{
    QHttpServer collector;
    std::vector<QJsonArray> batches;
    // Each request body is one JSON array of events. The 204 reply accepts the batch, which lets
    // the service take it off its queue.
    collector.route(QStringLiteral("/collect"), QHttpServerRequest::Method::Post, [&](const QHttpServerRequest& request) {
        batches.push_back(QJsonDocument::fromJson(request.body()).array());
        return QHttpServerResponse(QHttpServerResponder::StatusCode::NoContent);
    });
    const quint16 port = collector.listen(QHostAddress::LocalHost, 0);
    ASSERT_GT(port, 0);
    platform::AnalyticsService service(home() + QStringLiteral("/analytics.jsonl"),
                                       QUrl(QStringLiteral("http://127.0.0.1:%1/collect").arg(port)));
    for (int i = 0; i < 120; ++i)
        service.logEvent(QStringLiteral("conversion"), {{QStringLiteral("n"), i}});
    // An empty queue means everything was delivered, so the batches can be counted without a
    // further wait.
    ASSERT_TRUE(waitUntil([&] { return service.pendingForCollector() == 0; }, 10000));
    // The number of batches is left open. Each has to respect the size limit, and a dropped or
    // repeated batch would move the total away from 120.
    size_t received = 0;
    for (const QJsonArray& batch : batches) {
        EXPECT_LE(batch.size(), platform::AnalyticsService::kBatchSize);
        received += static_cast<size_t>(batch.size());
    }
    EXPECT_EQ(received, 120u);
    EXPECT_EQ(batches.front().first().toObject().value(QStringLiteral("name")).toString(), QStringLiteral("conversion"));
}

TEST(UserCountryTest, TheRegionIsTheOneTheLocaleNames)
{
    // Encoding and modifier are ignored, so "de_CH.UTF-8@euro" gives CH. A script is skipped, so
    // "sr_Latn_RS" gives RS, and a numeric region such as 419 is kept. Names without a region fall
    // back to US, and so does ZZ, the code for an unknown region.
    const std::pair<const char*, const char*> cases[] = {
        {"pt", "US"},          {"pt_PT.UTF-8", "PT"}, {"pt_BR", "BR"},      {"fr_CA", "CA"},    {"de_CH.UTF-8@euro", "CH"},
        {"sr_Latn_RS", "RS"},  {"es-419", "419"},     {"C", "US"},          {"C.UTF-8", "US"},  {"POSIX", "US"},
        {"", "US"},            {"en_ZZ", "US"},
    };
    for (const auto& [name, region] : cases)
        EXPECT_EQ(AppConfiguration::regionOf(QString::fromLatin1(name)), QString::fromLatin1(region)) << name;
}
