/*
 * Checks that AppSetting returns stored values, falls back to built-in ones, and reads version and
 * build number from a BundleInfo. The fixture opens a UserDefaults store in the scratch folder,
 * and settings() builds an AppSetting over it. Tests write through the setters for ordinary values
 * and straight into the store for values of the wrong form or type.
 */
#include "app/core/AppSetting.h"

#include "app/core/JsonList.h"
#include "platform/defaults/UserDefaults.h"

#include "tests/support/TempHome.h"

using namespace vellumin;
using platform::UserDefaults;

class AppSettingTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        store = UserDefaults::open(scratch() + QStringLiteral("/defaults.sqlite"));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
        // null store.
        ASSERT_TRUE(store);
    }
    // Each call shares the fixture's store, so what one AppSetting writes, another from the same
    // test can read.
    AppSetting settings(BundleInfo bundle = {}) const { return AppSetting(store, std::move(bundle)); }

    std::shared_ptr<UserDefaults> store;
};

TEST_F(AppSettingTest, FirstRunGivesTheBuiltInDefaults)
{
    const AppSetting s = settings();
    EXPECT_EQ(s.apiBaseUrl(), QStringLiteral("https://127.0.0.1:8765/api/v2/"));
    EXPECT_EQ(s.outputTypes().size(), 9u);
    EXPECT_TRUE(s.unconvertableTypes().empty());
    EXPECT_EQ(s.filesizeLimitPremium(), 20000);
    EXPECT_FALSE(s.minAppBuild().has_value());
}

TEST_F(AppSettingTest, StoredValuesAndTheirFallbacks)
{
    AppSetting s = settings();
    s.setApiBaseUrl(QString());
    EXPECT_EQ(s.apiBaseUrl(), QStringLiteral("https://127.0.0.1:8765/api/v2/")) << "empty counts as absent";
    s.setApiBaseUrl(QStringLiteral("https://convert.example/api/v2/"));
    EXPECT_EQ(s.apiBaseUrl(), QStringLiteral("https://convert.example/api/v2/"));

    s.setOutputTypes({FileType{QStringLiteral("pdf"), QStringLiteral("PDF Document")}});
    ASSERT_EQ(s.outputTypes().size(), 1u);
    EXPECT_EQ(s.outputTypes().front().type, QStringLiteral("pdf"));
    // Undecodable data is the empty list, not the built-in catalog.
    store->set(QStringLiteral("outputTypes"), QByteArray("[{\"type\":1}]"));
    // This is valid JSON, but the type is a number instead of text. The AppSetting was built
    // before the write, so the getter has to look in the store when called.
    EXPECT_TRUE(s.outputTypes().empty());
    // A value that is not data counts as absent.
    store->set(QStringLiteral("outputTypes"), QStringLiteral("[]"));
    // As bytes, the same two characters would decode to an empty list; as a string they are
    // ignored and the nine built-in types return.
    EXPECT_EQ(s.outputTypes().size(), 9u);

    s.setUnconvertableTypes({UnconvertableType{QStringLiteral("mp3"), QStringLiteral("wav")}});
    EXPECT_EQ(s.unconvertableTypes().size(), 1u);
    store->set(QStringLiteral("unconvertableTypes"), QByteArray("garbage"));
    // For this list, absent and undecodable data look alike: both give an empty list.
    EXPECT_TRUE(s.unconvertableTypes().empty());

    s.setFilesizeLimitPremium(50);
    EXPECT_EQ(s.filesizeLimitPremium(), 50);
    s.setMinAppBuild(12);
    EXPECT_EQ(s.minAppBuild(), 12);
}

TEST_F(AppSettingTest, BundleVersionsAndBuildNumber)
{
    struct Case {
        std::optional<QString> version;
        const char* buildVersion;
        qint64 buildNumber;
    };
    // A build number is an optional sign and digits over the whole text; anything else gives 0, as
    // does the twenty-digit value, which exceeds qint64. An absent version reads as "0", but an
    // empty one stays empty.
    const Case cases[] = {
        {QStringLiteral("57"), "57", 57},
        {QStringLiteral("+7"), "+7", 7},
        {QStringLiteral("-3"), "-3", -3},
        {QStringLiteral("1.2.3"), "1.2.3", 0},
        {QStringLiteral(""), "", 0},
        {QStringLiteral("+"), "+", 0},
        {QStringLiteral(" 5"), " 5", 0},
        {QStringLiteral("99999999999999999999"), "99999999999999999999", 0},
        {std::nullopt, "0", 0},
    };
    for (const Case& c : cases) {
        const AppSetting s = settings(BundleInfo{std::nullopt, c.version, QString()});
        EXPECT_EQ(s.buildVersion(), QString::fromLatin1(c.buildVersion));
        EXPECT_EQ(s.buildNumber(), c.buildNumber) << c.buildVersion;
    }
    EXPECT_EQ(settings().appVersion(), QStringLiteral("0"));
    EXPECT_EQ(AppSetting(store, BundleInfo::current()).appVersion(), QStringLiteral("1.0.0"));
}
