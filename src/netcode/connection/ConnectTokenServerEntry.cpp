#include "netcode/connection/ConnectTokenServerEntry.h"

#include <string>

#include "netcode/connection/ConnectionErrors.h"

namespace vireo::connection {

ConnectTokenServerEntry ConnectTokenServerEntry::FromEndpoint(const vireo::connection::Endpoint& endpoint) {
    ConnectTokenServerEntry entry;
    entry.AddressType =
        endpoint.Family() == AddressFamily::IPv4 ? NetcodeAddressType::IPv4 : NetcodeAddressType::IPv6;
    entry.Endpoint = endpoint;
    return entry;
}

void ConnectTokenServerEntry::Write(ByteArrayWriter& writer) const {
    writer.WriteU8(static_cast<std::uint8_t>(AddressType));
    writer.WriteBytes(Endpoint.AddressBytes());
    writer.WriteU16(Endpoint.Port());
}

void WriteServerEntries(ByteArrayWriter& writer, std::span<const ConnectTokenServerEntry> entries) {
    writer.WriteI32(static_cast<std::int32_t>(entries.size()));
    for (const auto& entry : entries) {
        entry.Write(writer);
    }
}

std::optional<std::vector<ConnectTokenServerEntry>> ReadServerEntries(ByteArrayReader& reader) {
    const std::int32_t count = reader.ReadI32();
    if (!reader.Ok() || count < 1 || count > static_cast<std::int32_t>(MAX_SERVER_ADDRESSES)) {
        return std::nullopt;
    }
    std::vector<ConnectTokenServerEntry> entries;
    entries.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint8_t type = reader.ReadU8();
        if (!reader.Ok()) {
            return std::nullopt;
        }
        ConnectTokenServerEntry entry;
        if (type == static_cast<std::uint8_t>(NetcodeAddressType::IPv4)) {
            std::array<std::uint8_t, 4> address{};
            reader.ReadBytes(address);
            const std::uint16_t port = reader.ReadU16();
            entry.AddressType = NetcodeAddressType::IPv4;
            entry.Endpoint = Endpoint::FromIPv4(address, port);
        } else if (type == static_cast<std::uint8_t>(NetcodeAddressType::IPv6)) {
            std::array<std::uint8_t, 16> address{};
            reader.ReadBytes(address);
            const std::uint16_t port = reader.ReadU16();
            entry.AddressType = NetcodeAddressType::IPv6;
            entry.Endpoint = Endpoint::FromIPv6(address, port);
        } else {
            throw FormatError("Unknown server address type in connect token: " + std::to_string(type));
        }
        if (!reader.Ok()) {
            return std::nullopt;
        }
        entries.push_back(entry);
    }
    return entries;
}

void WriteServersAndKeys(ByteArrayWriter& writer, std::span<const ConnectTokenServerEntry> entries,
                         const NetcodeKey& clientToServerKey, const NetcodeKey& serverToClientKey) {
    WriteServerEntries(writer, entries);
    writer.WriteBytes(clientToServerKey);
    writer.WriteBytes(serverToClientKey);
}

bool ReadServersAndKeys(ByteArrayReader& reader, std::vector<ConnectTokenServerEntry>& entries,
                        NetcodeKey& clientToServerKey, NetcodeKey& serverToClientKey) {
    if (!reader.Ok()) {
        return false;
    }
    auto servers = ReadServerEntries(reader);
    if (!servers) {
        return false;
    }
    entries = std::move(*servers);
    reader.ReadBytes(clientToServerKey);
    reader.ReadBytes(serverToClientKey);
    return reader.Ok();
}

}  // namespace vireo::connection
