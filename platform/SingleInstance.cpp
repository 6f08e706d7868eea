/*
 * Passes one line of text from a newly started process to the one already running, over a local
 * socket, and waits for a short acknowledgement. Callers try sendToRunning() first and call
 * listen() only when it fails, because listen() removes a socket that stands in its way.
 */
#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace platform {

namespace {
constexpr int kLongestMessage = 64 * 1024;
const QByteArray kAcknowledged = QByteArrayLiteral("ok\n");
} // namespace

QString SingleInstance::serverName(const QString& home)
{
    // The path is made absolute and cleaned first, so "/x/home/" and "/x/y/../home" give one name.
    // Sixteen hex digits of the hash keep the socket name short.
    const QByteArray digest =
        QCryptographicHash::hash(QDir::cleanPath(QDir(home).absolutePath()).toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("vellumin-%1-%2").arg(::getuid()).arg(QString::fromLatin1(digest.left(16)));
}

bool SingleInstance::sendToRunning(const QString& name, const QString& message, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    QByteArray payload = message.toUtf8();
    // A newline ends the message on the wire, so inner ones become spaces: "a\nb" is sent as "a
    // b\n".
    payload.replace('\n', ' ');
    socket.write(payload + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    QByteArray reply;
    // The timeout applies to each wait, not to the whole exchange.
    while (!reply.endsWith('\n') && socket.waitForReadyRead(timeoutMs))
        reply += socket.readAll();
    return reply == kAcknowledged;
}

SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent)
    , m_name(std::move(name))
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::listen()
{
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        // Nobody answered on it (the caller asked first), so the socket is stale.
        QLocalServer::removeServer(m_name);
        if (!m_server->listen(m_name))
            return false;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                // A line may arrive in pieces; until its newline is there, the next readyRead
                // tries again, and a sender past the limit without one is cut off.
                if (!socket->canReadLine()) {
                    if (socket->bytesAvailable() > kLongestMessage)
                        socket->abort();
                    return;
                }
                const QString message = QString::fromUtf8(socket->readLine(kLongestMessage)).trimmed();
                socket->write(kAcknowledged);
                socket->flush();
                socket->disconnectFromServer();
                // Emitted last, so that a slow receiver does not keep the sender waiting for its
                // answer.
                Q_EMIT messageReceived(message);
            });
        }
    });
    return true;
}

} // namespace platform
