/*
 * Turns IP literals, raw bytes and sockaddr structures into one address-and-port value, and that
 * value back into text or a sockaddr. The parsing, wildcard, loopback and sockaddr factories all
 * end in FromIPv4 or FromIPv6, which set family and bytes together. Address bytes stay in network
 * order in a 16-byte array, while the port is held in host order and swapped only in the sockaddr
 * conversions. Unusable text or another socket family gives an empty optional.
 */
#include "netcode/connection/Endpoint.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <charconv>
#include <cstring>
#include <ostream>

namespace vireo::connection {

Endpoint Endpoint::FromIPv4(const std::array<std::uint8_t, 4>& address, std::uint16_t port) {
    Endpoint e;
    e._family = AddressFamily::IPv4;
    // Fills the first 4 bytes only; the other 12 keep their zeros from the default constructor,
    // which equality and Hash rely on because they take in all 16.
    std::memcpy(e._address.data(), address.data(), 4);
    e._port = port;
    return e;
}

Endpoint Endpoint::FromIPv6(const std::array<std::uint8_t, 16>& address, std::uint16_t port) {
    Endpoint e;
    e._family = AddressFamily::IPv6;
    e._address = address;
    e._port = port;
    return e;
}

Endpoint Endpoint::Any(AddressFamily family, std::uint16_t port) {
    return family == AddressFamily::IPv4 ? FromIPv4({}, port) : FromIPv6({}, port);
}

Endpoint Endpoint::Loopback(AddressFamily family, std::uint16_t port) {
    if (family == AddressFamily::IPv4) {
        return FromIPv4({127, 0, 0, 1}, port);
    }
    std::array<std::uint8_t, 16> v6{};
    v6[15] = 1;
    return FromIPv6(v6, port);
}

std::optional<Endpoint> Endpoint::Parse(std::string_view address, std::uint16_t port) {
    if (address.empty() || address.size() > INET6_ADDRSTRLEN) {
        return std::nullopt;
    }
    // inet_pton needs a terminated string, which a string_view does not promise.
    const std::string text(address);
    std::array<std::uint8_t, 4> v4{};
    if (inet_pton(AF_INET, text.c_str(), v4.data()) == 1) {
        return FromIPv4(v4, port);
    }
    std::array<std::uint8_t, 16> v6{};
    if (inet_pton(AF_INET6, text.c_str(), v6.data()) == 1) {
        return FromIPv6(v6, port);
    }
    return std::nullopt;
}

std::optional<Endpoint> Endpoint::ParseWithPort(std::string_view text) {
    std::string_view host;
    std::string_view portText;
    // An IPv6 literal has colons of its own, so brackets mark where it ends. For "[::1]:80" the
    // "]:" is found at 4, giving host "::1" (3 characters from 1) and port text "80" (from 6).
    if (!text.empty() && text.front() == '[') {
        const auto close = text.find("]:");
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        host = text.substr(1, close - 1);
        portText = text.substr(close + 2);
    } else {
        const auto colon = text.rfind(':');
        // Exactly one colon is allowed here: "::1:80" is refused because its address and port
        // cannot be told apart.
        if (colon == std::string_view::npos || text.find(':') != colon) {
            return std::nullopt;
        }
        host = text.substr(0, colon);
        portText = text.substr(colon + 1);
    }
    unsigned port = 0;
    const auto [end, err] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // The end check refuses trailing characters, as in "80x". The range check must come before the
    // cast to 16 bits, which would turn 65536 into port 0.
    if (portText.empty() || err != std::errc{} || end != portText.data() + portText.size() || port > 65535) {
        return std::nullopt;
    }
    return Parse(host, static_cast<std::uint16_t>(port));
}

// Copies into the concrete struct instead of casting the pointer, which avoids aliasing trouble. A
// mapped IPv4 address stays in the IPv6 family, so it does not compare equal to the plain IPv4
// endpoint.
std::optional<Endpoint> Endpoint::FromSockaddr(const sockaddr_storage& storage) {
    if (storage.ss_family == AF_INET) {
        sockaddr_in in{};
        std::memcpy(&in, &storage, sizeof(in));
        std::array<std::uint8_t, 4> v4{};
        std::memcpy(v4.data(), &in.sin_addr, 4);
        return FromIPv4(v4, ntohs(in.sin_port));
    }
    if (storage.ss_family == AF_INET6) {
        sockaddr_in6 in6{};
        std::memcpy(&in6, &storage, sizeof(in6));
        std::array<std::uint8_t, 16> v6{};
        std::memcpy(v6.data(), &in6.sin6_addr, 16);
        return FromIPv6(v6, ntohs(in6.sin6_port));
    }
    return std::nullopt;
}

socklen_t Endpoint::ToSockaddr(sockaddr_storage& storage, AddressFamily socketFamily) const {
    std::memset(&storage, 0, sizeof(storage));
    if (socketFamily == AddressFamily::IPv4) {
        sockaddr_in in{};
        in.sin_family = AF_INET;
        in.sin_port = htons(_port);
        // An IPv6 endpoint cannot be reached from an IPv4 socket unless it is a mapped IPv4 address.
        const std::uint8_t* src = _family == AddressFamily::IPv4 ? _address.data() : _address.data() + 12;
        std::memcpy(&in.sin_addr, src, 4);
        std::memcpy(&storage, &in, sizeof(in));
        return sizeof(in);
    }
    sockaddr_in6 in6{};
    in6.sin6_family = AF_INET6;
    in6.sin6_port = htons(_port);
    if (_family == AddressFamily::IPv4) {
        std::uint8_t mapped[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
        std::memcpy(mapped + 12, _address.data(), 4);
        std::memcpy(&in6.sin6_addr, mapped, 16);
    } else {
        std::memcpy(&in6.sin6_addr, _address.data(), 16);
    }
    std::memcpy(&storage, &in6, sizeof(in6));
    return sizeof(in6);
}

Endpoint Endpoint::WithPort(std::uint16_t port) const {
    Endpoint e = *this;
    e._port = port;
    return e;
}

std::span<const std::uint8_t> Endpoint::AddressBytes() const {
    return {_address.data(), _family == AddressFamily::IPv4 ? std::size_t{4} : std::size_t{16}};
}

bool Endpoint::IsAny() const {
    for (std::uint8_t b : AddressBytes()) {
        if (b != 0) {
            return false;
        }
    }
    return true;
}

bool Endpoint::IsV4MappedV6() const {
    if (_family != AddressFamily::IPv6) {
        return false;
    }
    for (int i = 0; i < 10; ++i) {
        if (_address[i] != 0) {
            return false;
        }
    }
    return _address[10] == 0xFF && _address[11] == 0xFF;
}

std::string Endpoint::AddressText() const {
    char text[INET6_ADDRSTRLEN] = {};
    inet_ntop(_family == AddressFamily::IPv4 ? AF_INET : AF_INET6, _address.data(), text, sizeof(text));
    return text;
}

std::string Endpoint::ToString() const {
    std::string text;
    if (_family == AddressFamily::IPv6) {
        text.push_back('[');
    }
    text.append(AddressText());
    text.append(_family == AddressFamily::IPv6 ? "]:" : ":");
    text.append(std::to_string(_port));
    return text;
}

std::ostream& operator<<(std::ostream& os, const Endpoint& endpoint) {
    return os << endpoint.ToString();
}

}  // namespace vireo::connection
