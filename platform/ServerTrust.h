#pragma once

#include <QString>

class QNetworkRequest;
class QUrl;

namespace platform {

// The extra authorities of the deployment (by default the certificate a local vellumin-server made
// for itself) are trusted for the configured conversion server only, never for the rest of the
// app's HTTPS: whoever holds that server's key can then pass for that server and nothing else.
class ServerTrust {
public:
    // The PEM file named by the deployment when it exists; empty otherwise.
    static QString authorityFile();
    // The configured server's own origin: scheme, host and port of its base address.
    static bool isServerOrigin(const QUrl& url);
    // The configured server's host, any port: where it hands out its results.
    static bool isServerHost(const QUrl& url);
    // Adds the authorities to the request's TLS settings when it goes to the server's origin.
    static void apply(QNetworkRequest& request);
};

} // namespace platform
