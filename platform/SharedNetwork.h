#pragma once

class QNetworkAccessManager;

namespace platform {

// The main thread's HTTP client. Shared so that a reply never belongs to the object whose callbacks
// it carries: a reply finishing may drop the last reference to its owner without destroying itself.
class SharedNetwork {
public:
    static QNetworkAccessManager& manager();
    // Adds the authorities named by the deployment settings to those trusted by default.
    static void trustConfiguredAuthorities();
};

} // namespace platform
