/*
 * Gives each test of the fixture a temporary directory with its own folders and names them in
 * environment variables. Those variables belong to the whole process, so they are set before the
 * test body and removed after it. The free functions wait on the Qt event loop, signal a child
 * process, and search below the home that the environment names at that moment.
 */
#include "tests/support/TempHome.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QThread>

#include <csignal>

namespace {
// Has to name each variable that SetUp sets: one left out would leak into later tests of the
// process.
const char* const kVariables[] = {"VELLUMIN_HOME", "VELLUMIN_GROUP_HOME", "VELLUMIN_CONFIG"};
}

void TempHomeTest::SetUp()
{
    ASSERT_TRUE(m_root.isValid());
    QDir(m_root.path()).mkpath(QStringLiteral("home"));
    QDir(m_root.path()).mkpath(QStringLiteral("group"));
    QDir(m_root.path()).mkpath(QStringLiteral("scratch"));
    qputenv("VELLUMIN_HOME", home().toUtf8());
    qputenv("VELLUMIN_GROUP_HOME", groupHome().toUtf8());
    qputenv("VELLUMIN_CONFIG", (m_root.path() + QStringLiteral("/vellumin.conf")).toUtf8());
}

void TempHomeTest::TearDown()
{
    for (const char* name : kVariables)
        qunsetenv(name);
}

QString TempHomeTest::home() const { return m_root.path() + QStringLiteral("/home"); }
QString TempHomeTest::groupHome() const { return m_root.path() + QStringLiteral("/group"); }
QString TempHomeTest::scratch() const { return m_root.path() + QStringLiteral("/scratch"); }

QString TempHomeTest::scratchFile(const QString& name, const QByteArray& content) const
{
    // The file closes when the function returns, so the content is written out before the caller
    // opens the path.
    const QString path = scratch() + QLatin1Char('/') + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    return path;
}

void TempHomeTest::writeConfig(const QString& iniText)
{
    // Same path that SetUp put into VELLUMIN_CONFIG; until this is called no file lies there.
    QFile file(m_root.path() + QStringLiteral("/vellumin.conf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(iniText.toUtf8());
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    // done is asked once a round and its answer kept: a condition that does something (opens a
    // connection, starts a job) must not be asked again after it said yes.
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (done())
            return true;
        // Checked after done(), so even a timeout of 0 asks once.
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
}

void signalRunning(const QProcess& process, int signal)
{
    if (const qint64 pid = process.processId(); pid > 0)
        ::kill(static_cast<pid_t>(pid), signal);
}

QString temporaryResult(const QString& name)
{
    // The process's temporary folder lies in the home's "tmp".
    const QString root = qEnvironmentVariable("VELLUMIN_HOME") + QStringLiteral("/tmp");
    // With several files of that name, the first one the iterator meets is returned.
    QDirIterator it(root, {name}, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : root + QLatin1Char('/') + name;
}
