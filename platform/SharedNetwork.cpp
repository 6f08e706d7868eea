#include "platform/SharedNetwork.h"

#include "platform/MainThread.h"

#include <QCoreApplication>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

namespace platform {

namespace {
QList<QPointer<QNetworkReply>>& marked()
{
    static QList<QPointer<QNetworkReply>> replies;
    return replies;
}
} // namespace

void SharedNetwork::mustGoOut(QNetworkReply* reply)
{
    marked().removeIf([](const QPointer<QNetworkReply>& r) { return !r || r->isFinished(); });
    marked().append(reply);
}

int SharedNetwork::outstanding()
{
    marked().removeIf([](const QPointer<QNetworkReply>& r) { return !r || r->isFinished(); });
    return static_cast<int>(marked().size());
}

QNetworkAccessManager& SharedNetwork::manager()
{
    // Owned by the application object, so it goes before the statics do.
    static QPointer<QNetworkAccessManager> network;
    if (!network) {
        network = new QNetworkAccessManager(QCoreApplication::instance());
        // Its worker thread ends with it, and a socket closed there looks for the TLS backend, which
        // needs the application object: it goes before the application does.
        MainThread::beforeExit(QStringLiteral("network"), [] { delete network.data(); });
    }
    return *network;
}

} // namespace platform
