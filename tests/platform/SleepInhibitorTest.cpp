#include "platform/desktop/SleepInhibitor.h"

#include "tests/support/TempHome.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QProcess>
#include <QThread>

#include <poll.h>
#include <unistd.h>

namespace {

// Stands for logind on a private bus: hands out the write end of a pipe as the inhibitor lock, so
// the test sees the lock end when the read end reaches end of file.
class FakeLogind : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    QStringList calls;
    int readEnd = -1;

public Q_SLOTS:
    QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why, const QString& mode)
    {
        calls << QStringList{what, who, why, mode}.join(QLatin1Char('|'));
        int ends[2] = {-1, -1};
        if (::pipe(ends) != 0)
            return {};
        readEnd = ends[0];
        QDBusUnixFileDescriptor lock(ends[1]); // a duplicate travels; ours closes here
        ::close(ends[1]);
        return lock;
    }
};

// True once every write end of the pipe is closed.
bool reachedEnd(int fd)
{
    pollfd watch{fd, POLLIN, 0};
    if (::poll(&watch, 1, 0) <= 0)
        return false;
    char byte = 0;
    return ::read(fd, &byte, 1) == 0;
}

} // namespace

class SleepInhibitorTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                   QStringLiteral("--print-address=1")});
        if (!bus.waitForStarted(5000) || !bus.waitForReadyRead(5000))
            GTEST_SKIP() << "dbus-daemon is not available";
        address = QString::fromUtf8(bus.readLine()).trimmed();
    }
    void TearDown() override
    {
        bus.kill();
        bus.waitForFinished(5000);
        TempHomeTest::TearDown();
    }
    QProcess bus;
    QString address;
};

TEST_F(SleepInhibitorTest, SleepIsHeldThroughLogindAndLetGoOnRelease)
{
    // The system bus is opened once per process: pointed at the private bus before first use.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", address.toUtf8());
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());

    // logind answers from a thread of its own while the inhibitor's call blocks this one.
    QThread thread;
    FakeLogind logind;
    logind.moveToThread(&thread);
    thread.start();
    bool registered = false;
    QMetaObject::invokeMethod(
        &logind,
        [&] {
            QDBusConnection connection = QDBusConnection::connectToBus(address, QStringLiteral("fake-logind"));
            registered = connection.registerService(QStringLiteral("org.freedesktop.login1")) &&
                         connection.registerObject(QStringLiteral("/org/freedesktop/login1"), &logind,
                                                   QDBusConnection::ExportAllSlots);
        },
        Qt::BlockingQueuedConnection);
    ASSERT_TRUE(registered);

    {
        platform::SleepInhibitor inhibitor(platform::SleepInhibitor::Kind::sleep, QStringLiteral("Converting"));
        inhibitor.hold();
        ASSERT_EQ(logind.calls, QStringList{QStringLiteral("sleep:idle|Vellumin|Converting|block")});
        ASSERT_GE(logind.readEnd, 0);
        EXPECT_FALSE(reachedEnd(logind.readEnd)) << "the lock is held";
        inhibitor.release();
        // The stand-in's own copy goes when its reply has been sent, on its thread.
        EXPECT_TRUE(waitUntil([&] { return reachedEnd(logind.readEnd); }, 5000)) << "the lock ends with release";
        ::close(logind.readEnd);
    }

    QMetaObject::invokeMethod(
        &logind, [] { QDBusConnection::disconnectFromBus(QStringLiteral("fake-logind")); }, Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();

    // Without logind nor a power-management service nothing is held and nothing fails.
    platform::SleepInhibitor quiet(platform::SleepInhibitor::Kind::sleep, QStringLiteral("Converting"));
    quiet.hold();
    quiet.release();
}

#include "SleepInhibitorTest.moc"
