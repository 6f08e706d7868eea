/*
 * Runs a local S3 server as a child process for as long as the object lives. The constructor
 * blocks until the child prints its port or ends, or the wait runs out; on failure the port stays
 * 0. Check isRunning() before using endpoint().
 */
#include "tests/support/LoopbackS3.h"

#include "tests/support/TempHome.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>

QString LoopbackS3::program()
{
    return QStringLiteral(TOOLS_DIR) + QStringLiteral("/node_modules/.bin/s3rver");
}

LoopbackS3::LoopbackS3(const QString& dataFolder)
{
    if (!QFile::exists(program()))
        return;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Lets the script, which lies outside the tools folder, load the modules installed there.
    environment.insert(QStringLiteral("NODE_PATH"), QStringLiteral(TOOLS_DIR) + QStringLiteral("/node_modules"));
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("node"), {QStringLiteral(TEST_SUPPORT_DIR) + QStringLiteral("/loopback-s3.js"), dataFolder,
                                             accessKey(), secretKey()});
    if (!m_process.waitForStarted())
        return;
    // The port it reports is the one it holds: nothing can take it between a probe and the start.
    static const QRegularExpression listening(QStringLiteral("^listening (\\d+)$"), QRegularExpression::MultilineOption);
    QByteArray said;
    waitUntil([&] {
        // Output can arrive in pieces, so it is gathered and searched again on each pass.
        said += m_process.readAllStandardOutput();
        const auto match = listening.match(QString::fromUtf8(said));
        if (match.hasMatch())
            m_port = match.captured(1).toUShort();
        // A child that has exited ends the wait early, with the port still 0.
        return m_port != 0 || m_process.state() == QProcess::NotRunning;
    }, 20000);
}

LoopbackS3::~LoopbackS3()
{
    m_process.kill();
    // Waits for the killed child to be gone before the QProcess member is destroyed.
    m_process.waitForFinished();
}

QString LoopbackS3::endpoint() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}
