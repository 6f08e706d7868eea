#pragma once

class QNetworkAccessManager;
class QNetworkReply;

namespace platform {

// The main thread's HTTP client. Shared so that a reply never belongs to the object whose callbacks
// it carries: a reply finishing may drop the last reference to its owner without destroying itself.
class SharedNetwork {
public:
    // Trusts the system's authorities only; a request to the conversion server adds the server's own
    // through ServerTrust.
    static QNetworkAccessManager& manager();

    // Marks a request that the other side should hear even when the process is about to end (a
    // cancel sent to the server); an orderly end waits a little for these.
    static void mustGoOut(QNetworkReply* reply);
    // Marked requests that have not finished yet.
    static int outstanding();
};

} // namespace platform
