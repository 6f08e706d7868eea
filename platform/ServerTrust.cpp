/*
 * Adds the deployment's own certificate authorities to a request, but only when its address
 * matches the configured server. Both settings and the PEM file are read anew on each use, so
 * nothing is cached here.
 */
#include "platform/ServerTrust.h"

#include "platform/DeploymentSettings.h"

#include <QFileInfo>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QUrl>

namespace platform {

namespace {

QUrl serverBase()
{
    return QUrl(DeploymentSettings::value(DeploymentSettings::Key::ServerBaseUrl));
}

int portOf(const QUrl& url)
{
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

} // namespace

QString ServerTrust::authorityFile()
{
    const QString file = DeploymentSettings::value(DeploymentSettings::Key::ServerCaCertificates);
    return !file.isEmpty() && QFileInfo(file).isFile() ? file : QString();
}

bool ServerTrust::isServerHost(const QUrl& url)
{
    const QUrl base = serverBase();
    return url.scheme() == QLatin1String("https") && base.isValid() && !base.host().isEmpty() &&
           url.host().compare(base.host(), Qt::CaseInsensitive) == 0;
}

bool ServerTrust::isServerOrigin(const QUrl& url)
{
    return isServerHost(url) && portOf(url) == portOf(serverBase());
}

void ServerTrust::apply(QNetworkRequest& request)
{
    if (!isServerOrigin(request.url()))
        return;
    const QString file = authorityFile();
    const auto certificates = file.isEmpty() ? QList<QSslCertificate>() : QSslCertificate::fromPath(file, QSsl::Pem);
    if (certificates.isEmpty())
        return;
    // Works on a copy of the request's configuration and adds to the authorities already in it, so
    // apply() has to run before the request is sent.
    QSslConfiguration configuration = request.sslConfiguration();
    configuration.addCaCertificates(certificates);
    request.setSslConfiguration(configuration);
}

} // namespace platform
