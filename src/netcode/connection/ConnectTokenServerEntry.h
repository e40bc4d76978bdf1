#pragma once
// One server address of a connect token: address type (1 IPv4, 2 IPv6), address bytes in network
// order, then the port as unsigned 16-bit. Used by the public and the private token.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "netcode/connection/ByteArrayReaderWriter.h"
#include "netcode/connection/Endpoint.h"

namespace vireo::connection {

struct ConnectTokenServerEntry {
    NetcodeAddressType AddressType = NetcodeAddressType::IPv4;
    vireo::connection::Endpoint Endpoint;

    // Types an entry by the address family alone: a mapped IPv4 address is written as IPv6.
    static ConnectTokenServerEntry FromEndpoint(const vireo::connection::Endpoint& endpoint);

    void Write(ByteArrayWriter& writer) const;
    friend bool operator==(const ConnectTokenServerEntry&, const ConnectTokenServerEntry&) = default;
};

// Writes the signed 32-bit count and the entries.
void WriteServerEntries(ByteArrayWriter& writer, std::span<const ConnectTokenServerEntry> entries);

// Reads a count from 1 to 32 and the entries; none when the count is out of range or the data ends early.
// An address type other than 1 or 2 raises FormatError.
std::optional<std::vector<ConnectTokenServerEntry>> ReadServerEntries(ByteArrayReader& reader);

// Both token forms carry the server list followed by the client-to-server and server-to-client keys.
void WriteServersAndKeys(ByteArrayWriter& writer, std::span<const ConnectTokenServerEntry> entries,
                         const NetcodeKey& clientToServerKey, const NetcodeKey& serverToClientKey);
bool ReadServersAndKeys(ByteArrayReader& reader, std::vector<ConnectTokenServerEntry>& entries,
                        NetcodeKey& clientToServerKey, NetcodeKey& serverToClientKey);

}  // namespace vireo::connection
