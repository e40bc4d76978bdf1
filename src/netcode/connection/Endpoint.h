#pragma once
// An IPv4 or IPv6 address with a port: the value the connection layer sends to and receives from.
// Addresses are IP literals only; nothing here resolves host names.

#include <array>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <sys/socket.h>

#include "netcode/connection/Defines.h"

namespace vireo::connection {

enum class AddressFamily : std::uint8_t { IPv4, IPv6 };

class Endpoint {
public:
    Endpoint() = default;  // 0.0.0.0:0

    static Endpoint FromIPv4(const std::array<std::uint8_t, 4>& address, std::uint16_t port);
    static Endpoint FromIPv6(const std::array<std::uint8_t, 16>& address, std::uint16_t port);
    static Endpoint Any(AddressFamily family, std::uint16_t port = 0);
    static Endpoint Loopback(AddressFamily family, std::uint16_t port = 0);
    // An IPv4 or IPv6 literal ("127.0.0.1", "::1"); none for anything else.
    static std::optional<Endpoint> Parse(std::string_view address, std::uint16_t port = 0);
    // "a.b.c.d:port" or "[v6]:port"; none for anything else.
    static std::optional<Endpoint> ParseWithPort(std::string_view text);
    static std::optional<Endpoint> FromSockaddr(const sockaddr_storage& storage);

    // Fills storage for a socket of the given family; an IPv4 endpoint is mapped into IPv6 for an IPv6
    // socket.
    socklen_t ToSockaddr(sockaddr_storage& storage, AddressFamily socketFamily) const;

    AddressFamily Family() const { return _family; }
    std::uint16_t Port() const { return _port; }
    Endpoint WithPort(std::uint16_t port) const;
    // 4 bytes for IPv4, 16 for IPv6, network order.
    std::span<const std::uint8_t> AddressBytes() const;
    bool IsAny() const;
    bool IsV4MappedV6() const;
    // True for an IPv6 address that is not an IPv4 address mapped into IPv6.
    bool IsIPv6() const { return _family == AddressFamily::IPv6 && !IsV4MappedV6(); }
    NetcodeAddressType GetNetcodeAddressType() const {
        return IsIPv6() ? NetcodeAddressType::IPv6 : NetcodeAddressType::IPv4;
    }
    bool AddressEquals(const Endpoint& other) const {
        return _family == other._family && _address == other._address;
    }

    std::string AddressText() const;
    std::string ToString() const;

    // A well-mixed hash of what operator== compares, its high bits as good as its low ones: a table keyed
    // by endpoint may take either as a bucket number.
    std::uint64_t Hash() const {
        std::uint64_t low = 0;
        std::uint64_t high = 0;
        std::memcpy(&low, _address.data(), sizeof(low));
        std::memcpy(&high, _address.data() + sizeof(low), sizeof(high));
        std::uint64_t hash =
            (low ^ (std::uint64_t{_port} << 48 | static_cast<std::uint64_t>(_family) << 40)) *
            0x9E3779B97F4A7C15ull;
        hash = (hash ^ high ^ (hash >> 29)) * 0xBF58476D1CE4E5B9ull;
        return hash ^ (hash >> 32);
    }

    friend bool operator==(const Endpoint&, const Endpoint&) = default;

private:
    AddressFamily _family = AddressFamily::IPv4;
    std::array<std::uint8_t, 16> _address{};
    std::uint16_t _port = 0;
};

std::ostream& operator<<(std::ostream& os, const Endpoint& endpoint);

}  // namespace vireo::connection
