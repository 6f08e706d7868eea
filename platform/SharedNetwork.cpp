#include "platform/SharedNetwork.h"

#include "platform/DeploymentSettings.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>

namespace platform {

void SharedNetwork::trustConfiguredAuthorities()
{
    const QString file = DeploymentSettings::value(DeploymentSettings::Key::ServerCaCertificates);
    if (file.isEmpty())
        return;
    const auto certificates = QSslCertificate::fromPath(file, QSsl::Pem);
    if (certificates.isEmpty())
        return;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(certificates);
    QSslConfiguration::setDefaultConfiguration(configuration);
}

QNetworkAccessManager& SharedNetwork::manager()
{
    // Owned by the application object, so it goes before the statics do.
    static QPointer<QNetworkAccessManager> network;
    if (!network) {
        network = new QNetworkAccessManager(QCoreApplication::instance());
        trustConfiguredAuthorities();
    }
    return *network;
}

} // namespace platform
