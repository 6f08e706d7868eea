// The server's policy on the addresses it fetches inputs from, fed the socket addresses curl connects
// to. Its answer must agree with a reference classification written apart from it, on plain integers,
// from the IANA special-purpose address registries.
#include "tests/fuzz/FuzzSupport.h"

#include "server/AddressPolicy.h"

#include <QHostAddress>

#include <array>
#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>

namespace {

using Bytes16 = std::array<uint8_t, 16>;

// An IPv4 network as a number with the first octet in the top byte, and the count of leading bits
// that matter.
struct Prefix4 {
    uint32_t network;
    int bits;
};

// Packs four octets, each 0 to 255: 10, 0, 0, 7 gives 0x0A000007. The parameters are unsigned, so
// an octet of 128 or more can be shifted into the top bit without signed overflow.
constexpr uint32_t v4(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    return (a << 24) | (b << 16) | (c << 8) | d;
}

// Not globally reachable, or not unicast: "this network", private, shared, loopback, link-local, IETF
// protocol assignments, documentation, benchmarking, multicast, reserved and broadcast.
constexpr Prefix4 kRefused4[] = {
    {v4(0, 0, 0, 0), 8},     {v4(10, 0, 0, 0), 8},      {v4(100, 64, 0, 0), 10}, {v4(127, 0, 0, 0), 8},
    {v4(169, 254, 0, 0), 16}, {v4(172, 16, 0, 0), 12},  {v4(192, 0, 0, 0), 24},  {v4(192, 0, 2, 0), 24},
    {v4(192, 168, 0, 0), 16}, {v4(198, 18, 0, 0), 15},  {v4(198, 51, 100, 0), 24}, {v4(203, 0, 113, 0), 24},
    {v4(224, 0, 0, 0), 4},    {v4(240, 0, 0, 0), 4},
};

bool inPrefix4(uint32_t address, const Prefix4& prefix)
{
    const uint32_t mask = prefix.bits == 0 ? 0 : ~uint32_t(0) << (32 - prefix.bits);
    return (address & mask) == (prefix.network & mask);
}

// Public means that no refused prefix matches. Every match gives the same answer, so the order of
// the table does not matter.
bool public4(uint32_t address)
{
    for (const Prefix4& prefix : kRefused4) {
        if (inPrefix4(address, prefix))
            return false;
    }
    return true;
}

// What a match means: refuse settles it, embedded leaves the answer to the IPv4 address carried
// inside.
enum class Action { refuse, embedded };

// A row of the IPv6 table. The offset v4At is read only for embedded rows; refused rows carry 0.
struct Prefix6 {
    Bytes16 network;
    int bits;
    Action action;
    int v4At; // where an embedded IPv4 address starts
};

// Writes up to eight groups in network byte order and leaves the rest zero: {0x2001, 0xDB8}
// becomes 20 01 0D B8 and twelve zero bytes. More than eight groups would run past the array.
constexpr Bytes16 b16(std::initializer_list<uint16_t> groups)
{
    Bytes16 bytes{};
    int i = 0;
    for (const uint16_t group : groups) {
        bytes[static_cast<size_t>(i++)] = static_cast<uint8_t>(group >> 8);
        bytes[static_cast<size_t>(i++)] = static_cast<uint8_t>(group & 0xFF);
    }
    return bytes;
}

// No two of these prefixes overlap, so their order is free. A narrower exception inside one of
// them would have to stand before it, because the first match decides.
const Prefix6 kSpecial6[] = {
    {b16({0, 0, 0, 0, 0, 0}), 96, Action::embedded, 12},           // IPv4-compatible, :: and ::1 among them
    {b16({0, 0, 0, 0, 0, 0xFFFF}), 96, Action::embedded, 12},      // IPv4-mapped
    {b16({0x2002}), 16, Action::embedded, 2},                      // 6to4
    {b16({0x64, 0xFF9B}), 96, Action::refuse, 0},                  // IPv4/IPv6 translation
    {b16({0x64, 0xFF9B, 1}), 48, Action::refuse, 0},               // local-use translation
    {b16({0x100}), 64, Action::refuse, 0},                         // discard-only
    {b16({0x2001}), 23, Action::refuse, 0},                        // IETF protocol assignments (Teredo, benchmarking)
    {b16({0x2001, 0xDB8}), 32, Action::refuse, 0},                 // documentation
    {b16({0x3FFF}), 20, Action::refuse, 0},                        // documentation
    {b16({0x5F00}), 16, Action::refuse, 0},                        // segment routing
    {b16({0xFC00}), 7, Action::refuse, 0},                         // unique local
    {b16({0xFE80}), 10, Action::refuse, 0},                        // link-local
    {b16({0xFEC0}), 10, Action::refuse, 0},                        // site-local
    {b16({0xFF00}), 8, Action::refuse, 0},                         // multicast
};

// Compares bit by bit from the highest bit of byte 0; bit 9, for example, is mask 0x40 in byte 1.
// With FE80 and length 10, FEBF still matches and FEC0 does not.
bool inPrefix6(const Bytes16& address, const Bytes16& network, int bits)
{
    for (int bit = 0; bit < bits; ++bit) {
        const auto byte = static_cast<size_t>(bit / 8);
        const int mask = 0x80 >> (bit % 8);
        if ((address[byte] & mask) != (network[byte] & mask))
            return false;
    }
    return true;
}

// Reads four bytes from the offset on, which must therefore be 12 at most.
uint32_t v4At(const Bytes16& address, int at)
{
    const auto i = static_cast<size_t>(at);
    return v4(address[i], address[i + 1], address[i + 2], address[i + 3]);
}

bool public6(const Bytes16& address)
{
    for (const Prefix6& prefix : kSpecial6) {
        if (inPrefix6(address, prefix.network, prefix.bits))
            return prefix.action == Action::embedded && public4(v4At(address, prefix.v4At));
    }
    return true;
}

// The endpoints the policy below allows, as the reference sees them.
const QStringList kAllowed = {QStringLiteral("127.0.0.1:9000"), QStringLiteral("[::1]:9001"), QStringLiteral("10.0.0.7"),
                              QStringLiteral("[fd00::5]")};

// Restates the IPv4 entries of kAllowed by hand: the entry with a port holds for that port only,
// the one without for every port. A change to the list has to be repeated here, or the check below
// reports a disagreement.
bool allowed4(uint32_t address, int port)
{
    return (address == v4(127, 0, 0, 1) && port == 9000) || address == v4(10, 0, 0, 7);
}

// The IPv6 entries under the same port rule.
bool allowed6(const Bytes16& address, int port)
{
    return (address == b16({0, 0, 0, 0, 0, 0, 0, 1}) && port == 9001) || address == b16({0xFD00, 0, 0, 0, 0, 0, 0, 5});
}

} // namespace

// libFuzzer calls this once, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One byte for the family, the port, then the address.
    if (size < 3)
        return 0;
    // Static, so the list is parsed for the first usable input and the policy then serves all
    // later ones.
    static const server::AddressPolicy policy(kAllowed);
    // Only the lowest bit picks the family; the other seven have no effect.
    const bool isV6 = data[0] & 1;
    const int port = (data[1] << 8) | data[2];
    data += 3;
    size -= 3;
    QHostAddress host;
    bool expected = false;
    if (!isV6) {
        // Too few bytes for an address end the run without a check; surplus bytes are ignored.
        if (size < 4)
            return 0;
        sockaddr_in in{};
        in.sin_family = AF_INET;
        in.sin_port = htons(static_cast<uint16_t>(port));
        // The bytes are already in network order, as sin_addr expects, so they are copied without
        // conversion.
        std::memcpy(&in.sin_addr, data, 4);
        host.setAddress(reinterpret_cast<const sockaddr*>(&in));
        const uint32_t address = v4(data[0], data[1], data[2], data[3]);
        expected = public4(address) || allowed4(address, port);
    } else {
        if (size < 16)
            return 0;
        sockaddr_in6 in6{};
        in6.sin6_family = AF_INET6;
        in6.sin6_port = htons(static_cast<uint16_t>(port));
        std::memcpy(&in6.sin6_addr, data, 16);
        host.setAddress(reinterpret_cast<const sockaddr*>(&in6));
        Bytes16 address{};
        std::memcpy(address.data(), data, 16);
        const bool mapped = inPrefix6(address, b16({0, 0, 0, 0, 0, 0xFFFF}), 96);
        expected = public6(address) || (mapped ? allowed4(v4At(address, 12), port) : allowed6(address, port));
    }
    // QHostAddress holds no port, so it is passed beside it.
    const bool permitted = policy.permits(host, port);
    // Either direction of disagreement fails, too lenient as well as too strict.
    fuzz::check(permitted == expected,
                permitted ? "the policy permits an address the reference refuses"
                          : "the policy refuses an address the reference permits",
                host.toString() + QStringLiteral(" port ") + QString::number(port));
    return 0;
}
