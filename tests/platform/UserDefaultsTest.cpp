/*
 * Checks the store through its public calls, mostly by writing with one handle and reading with
 * another on the same file. The files lie in the scratch folder of TempHomeTest, apart from the
 * standard store in the app home and a path that cannot be created. The last test lets two child
 * processes write one file at once, then opens it here to count what arrived.
 */
#include "platform/defaults/UserDefaults.h"

#include "tests/support/TempHome.h"

#include <QProcess>

using platform::UserDefaults;

class UserDefaultsTest : public TempHomeTest {};

TEST_F(UserDefaultsTest, KeepsEachValueWithItsTypeAcrossReopening)
{
    const QString path = scratch() + QStringLiteral("/store.sqlite");
    {
        // The inner scope destroys this handle before the file is opened again, so the reads below
        // go through one that wrote nothing.
        auto store = UserDefaults::open(path);
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->set(QStringLiteral("text"), QStringLiteral("héllo")));
        // Below the 32-bit minimum of -2147483648, so narrowing the integer on the way would show.
        EXPECT_TRUE(store->set(QStringLiteral("number"), qint64(-9000000000)));
        // The length is needed: the data begins with a zero byte, where a plain C string would
        // end.
        EXPECT_TRUE(store->set(QStringLiteral("data"), QByteArray("\0\1\2", 3)));
        EXPECT_TRUE(store->set(QStringLiteral("empty"), QByteArray()));
        EXPECT_TRUE(store->set(QStringLiteral("gone"), QStringLiteral("x")));
        EXPECT_TRUE(store->remove(QStringLiteral("gone")));
    }
    auto store = UserDefaults::open(path);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->string(QStringLiteral("text")), QStringLiteral("héllo"));
    EXPECT_EQ(store->integer(QStringLiteral("number")), qint64(-9000000000));
    EXPECT_EQ(store->data(QStringLiteral("data")), QByteArray("\0\1\2", 3));
    // An empty blob is still a stored blob, not an absent key.
    EXPECT_EQ(store->data(QStringLiteral("empty")), QByteArray());
    EXPECT_FALSE(store->value(QStringLiteral("gone")).has_value());
    EXPECT_FALSE(store->value(QStringLiteral("never")).has_value());
    // Typed reads see only their own type.
    EXPECT_FALSE(store->data(QStringLiteral("text")).has_value());
    EXPECT_FALSE(store->string(QStringLiteral("number")).has_value());
}

TEST_F(UserDefaultsTest, UnopenableStoreGivesNothing)
{
    // Nobody, not even root, can create a folder in /proc, so opening fails whichever user runs
    // the test.
    EXPECT_EQ(UserDefaults::open(QStringLiteral("/proc/vellumin/store.sqlite")), nullptr);
}

TEST_F(UserDefaultsTest, StandardStoreLivesInTheAppHome)
{
    auto store = UserDefaults::standard();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->path(), home() + QStringLiteral("/defaults.sqlite"));
}

TEST_F(UserDefaultsTest, TwoProcessesWritingAtOnceLoseNothing)
{
    const QString path = scratch() + QStringLiteral("/shared.sqlite");
    constexpr int kWrites = 400;
    QProcess first;
    QProcess second;
    // Both writers start before either is waited for, so that their writes can overlap.
    first.start(QStringLiteral(DEFAULTS_WRITER), {path, QStringLiteral("a"), QString::number(kWrites)});
    second.start(QStringLiteral(DEFAULTS_WRITER), {path, QStringLiteral("b"), QString::number(kWrites)});
    ASSERT_TRUE(first.waitForFinished(60000));
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_EQ(second.exitCode(), 0);

    auto store = UserDefaults::open(path);
    ASSERT_TRUE(store);
    for (int i = 0; i < kWrites; ++i) {
        EXPECT_EQ(store->integer(QStringLiteral("a") + QString::number(i)), i);
        EXPECT_EQ(store->integer(QStringLiteral("b") + QString::number(i)), i);
    }
    // The contested key holds one writer's last value, whole.
    const auto shared = store->string(QStringLiteral("shared"));
    ASSERT_TRUE(shared.has_value());
    // Either process may write last. The literals follow kWrites: the last index is 400 - 1 = 399.
    EXPECT_TRUE(*shared == QStringLiteral("a399") || *shared == QStringLiteral("b399")) << shared->toStdString();
    // Read-modify-write steps of the two processes never interleave: no raise is lost.
    EXPECT_EQ(store->integer(QStringLiteral("counter")), 2 * kWrites);

    // A change that gives nothing leaves the value alone.
    EXPECT_TRUE(store->update(QStringLiteral("counter"), [](const auto&) { return std::optional<UserDefaults::Value>(); }));
    // Still 800, and update() reported success: an empty optional means no change, not removal or
    // failure.
    EXPECT_EQ(store->integer(QStringLiteral("counter")), 2 * kWrites);
}
