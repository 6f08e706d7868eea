#include "platform/SharedNetwork.h"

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
    }
    return *network;
}

} // namespace platform
