#include "server/AddressPolicy.h"

#include <QHostInfo>
#include <QUrl>

namespace server {

AddressPolicy::AddressPolicy(const QStringList& allowedEndpoints)
{
    for (const QString& entry : allowedEndpoints) {
        // Parsed as the authority of a URL so that "[::1]:9000" and "host" both work.
        const QUrl url(QStringLiteral("scheme://") + entry);
        if (!url.isValid() || url.host().isEmpty())
            continue;
        const int port = url.port(-1);
        const QHostAddress literal(url.host());
        if (!literal.isNull()) {
            m_allowed.push_back({literal, port});
            continue;
        }
        for (const QHostAddress& address : QHostInfo::fromName(url.host()).addresses())
            m_allowed.push_back({address, port});
    }
}

bool AddressPolicy::permits(const QHostAddress& address, int port) const
{
    if (isPublic(address))
        return true;
    for (const Endpoint& allowed : m_allowed) {
        if (allowed.address.isEqual(address, QHostAddress::ConvertV4MappedToIPv4) && (allowed.port < 0 || allowed.port == port))
            return true;
    }
    return false;
}

bool AddressPolicy::isPublic(const QHostAddress& given)
{
    bool isV4 = false;
    const quint32 v4 = given.toIPv4Address(&isV4); // also unwraps an IPv4-mapped IPv6 address
    if (isV4) {
        const QHostAddress address(v4);
        static const std::pair<const char*, int> kReserved[] = {
            {"0.0.0.0", 8},      {"10.0.0.0", 8},     {"100.64.0.0", 10},   {"127.0.0.0", 8},
            {"169.254.0.0", 16}, {"172.16.0.0", 12},  {"192.0.0.0", 24},    {"192.0.2.0", 24},
            {"192.168.0.0", 16}, {"198.18.0.0", 15},  {"198.51.100.0", 24}, {"203.0.113.0", 24},
            {"224.0.0.0", 4},    {"240.0.0.0", 4}};
        for (const auto& [network, bits] : kReserved) {
            if (address.isInSubnet(QHostAddress(QString::fromLatin1(network)), bits))
                return false;
        }
        return true;
    }
    if (given.protocol() != QAbstractSocket::IPv6Protocol)
        return false;
    // Forms that carry an IPv4 address reach it: they are judged by that address.
    const Q_IPV6ADDR bytes = given.toIPv6Address();
    const auto carried = [&bytes](int at) {
        return QHostAddress((quint32(bytes[at]) << 24) | (quint32(bytes[at + 1]) << 16) | (quint32(bytes[at + 2]) << 8) |
                            quint32(bytes[at + 3]));
    };
    if (given.isInSubnet(QHostAddress(QStringLiteral("::")), 96)) // IPv4-compatible ::a.b.c.d
        return isPublic(carried(12));
    if (given.isInSubnet(QHostAddress(QStringLiteral("2002::")), 16)) // 6to4
        return isPublic(carried(2));
    // 2001::/23 holds Teredo, whose addresses tunnel to an IPv4 host, and benchmarking; 3fff::/20 is
    // documentation and 5f00::/16 segment routing: none is a host on the internet.
    static const std::pair<const char*, int> kReserved6[] = {
        {"fc00::", 7},      {"fe80::", 10}, {"fec0::", 10},   {"ff00::", 8},   {"64:ff9b::", 96}, {"64:ff9b:1::", 48},
        {"2001:db8::", 32}, {"100::", 64},  {"2001::", 23},   {"3fff::", 20},  {"5f00::", 16}};
    for (const auto& [network, bits] : kReserved6) {
        if (given.isInSubnet(QHostAddress(QString::fromLatin1(network)), bits))
            return false;
    }
    return true;
}

} // namespace server
