#pragma once

#include <QDateTime>
#include <QProcess>
#include <QString>
#include <QUrl>
#include <QTemporaryDir>

#include <functional>
#include <ostream>

#include <gtest/gtest.h>

// Points the app home, the shared container and the deployment settings file at fresh scratch folders
// for the length of one test.
class TempHomeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString home() const;
    QString groupHome() const;
    QString scratch() const;
    // Writes a file of that name into the scratch folder and returns its path.
    QString scratchFile(const QString& name, const QByteArray& content) const;
    // Writes a deployment settings file and points VELLUMIN_CONFIG at it.
    void writeConfig(const QString& iniText);

private:
    QTemporaryDir m_root;
};

// Where a conversion left a file of that name: in its own folder inside the process's temporary
// folder. A path below the home's "tmp" that does not exist when there is none.
QString temporaryResult(const QString& name);

// Runs the event loop until done() is true or the timeout passes; returns done().
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 10000);

// Sends signal to a process the test started, while it runs. Once it has ended, QProcess reports its
// id as 0, and a signal to 0 would reach the test's whole process group: the test run with it.
void signalRunning(const QProcess& process, int signal);

// Readable QString, QUrl and QDateTime values in test failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QUrl& url, std::ostream* os)
{
    *os << url.toString().toStdString();
}

inline void PrintTo(const QDateTime& time, std::ostream* os)
{
    *os << time.toString(Qt::ISODateWithMs).toStdString();
}
