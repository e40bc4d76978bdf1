/*
 * Converts the connect token between its fields and its fixed-size byte layout. The private part
 * passes through as opaque bytes, because opening it takes the private key.
 */
#include "netcode/connection/NetcodePublicConnectToken.h"

#include "netcode/connection/ByteArrayReaderWriter.h"
#include "netcode/connection/MiscUtils.h"

namespace vireo::connection {

ConnectTokenBytes NetcodePublicConnectToken::Write() const {
    ConnectTokenBytes bytes{};
    ByteArrayWriter writer(bytes);
    writer.WriteBytes(NETCODE_VERSION_INFO_STR);
    writer.WriteU64(ProtocolID);
    writer.WriteU64(CreateTimestamp);
    writer.WriteU64(ExpireTimestamp);
    writer.WriteU64(ConnectTokenSequence);
    writer.WriteBytes(PrivateConnectTokenBytes);
    writer.WriteI32(TimeoutSeconds);
    WriteServersAndKeys(writer, ConnectServers, ClientToServerKey, ServerToClientKey);
    return bytes;
}

std::optional<NetcodePublicConnectToken> NetcodePublicConnectToken::Read(std::span<const std::uint8_t> data) {
    ByteArrayReader reader(data);
    const auto version = reader.ReadSpan(NETCODE_VERSION_INFO_BYTES);
    // The version is compared before any other field is read, since it decides whether the layout
    // below applies at all.
    if (!reader.Ok() || !MiscUtils::CompareByteArraysConstantTime(version, NETCODE_VERSION_INFO_STR)) {
        return std::nullopt;
    }
    NetcodePublicConnectToken token;
    token.ProtocolID = reader.ReadU64();
    token.CreateTimestamp = reader.ReadU64();
    token.ExpireTimestamp = reader.ReadU64();
    token.ConnectTokenSequence = reader.ReadU64();
    reader.ReadBytes(token.PrivateConnectTokenBytes);
    token.TimeoutSeconds = reader.ReadI32();
    // Servers and keys are the last fields, so this result settles the whole read. The time-out
    // comes just before them here, whereas the private token has it right after the client id.
    if (!ReadServersAndKeys(reader, token.ConnectServers, token.ClientToServerKey, token.ServerToClientKey)) {
        return std::nullopt;
    }
    return token;
}

}  // namespace vireo::connection
