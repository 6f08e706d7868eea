#include "tests/support/LoopbackS3.h"

#include "tests/support/TempHome.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

QString LoopbackS3::program()
{
    return QStringLiteral(TOOLS_DIR) + QStringLiteral("/node_modules/.bin/s3rver");
}

LoopbackS3::LoopbackS3(const QString& dataFolder)
{
    if (!QFile::exists(program()))
        return;
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return;
    m_port = probe.serverPort();
    probe.close();
    m_process.setProgram(program());
    m_process.setArguments({QStringLiteral("-d"), dataFolder, QStringLiteral("-a"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                            QString::number(m_port), QStringLiteral("-s"), QStringLiteral("--configure-bucket"), QStringLiteral("vellumin")});
    m_process.start();
    if (!m_process.waitForStarted())
        return;
    m_running = waitUntil([this] {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_port);
        return socket.waitForConnected(100);
    }, 20000);
}

LoopbackS3::~LoopbackS3()
{
    m_process.kill();
    m_process.waitForFinished();
}

QString LoopbackS3::endpoint() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}
