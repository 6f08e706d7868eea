#include "platform/SharedNetwork.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QPointer>

namespace platform {

QNetworkAccessManager& SharedNetwork::manager()
{
    // Owned by the application object, so it goes before the statics do.
    static QPointer<QNetworkAccessManager> network;
    if (!network)
        network = new QNetworkAccessManager(QCoreApplication::instance());
    return *network;
}

} // namespace platform
