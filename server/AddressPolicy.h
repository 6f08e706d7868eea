#pragma once

#include <QHostAddress>
#include <QStringList>

#include <vector>

namespace server {

// Which addresses the server may fetch an input from: public ones, and private, loopback or
// link-local ones only when they are an allowed endpoint (the object store's own among them).
class AddressPolicy {
public:
    // Entries are "host:port" or "host"; host names are resolved here, once.
    explicit AddressPolicy(const QStringList& allowedEndpoints);

    bool permits(const QHostAddress& address, int port) const;
    // Not loopback, private, link-local, shared, multicast or otherwise reserved.
    static bool isPublic(const QHostAddress& address);

private:
    struct Endpoint {
        QHostAddress address;
        int port; // -1: any
    };
    std::vector<Endpoint> m_allowed;
};

} // namespace server
