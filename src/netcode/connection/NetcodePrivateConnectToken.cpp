/*
 * Lays out the private part of a connect token and seals it with the private key. Encrypt fills a
 * zeroed buffer through Write, and Decrypt reverses that through Read, so both must keep the same
 * field order. Protocol id and expire timestamp are not in the ciphertext; they are bound as
 * associated data.
 */
#include "netcode/connection/NetcodePrivateConnectToken.h"

#include <sodium.h>

#include <array>

#include "netcode/connection/Aead.h"
#include "netcode/connection/ConnectionErrors.h"

namespace vireo::connection {

namespace {

// Decrypt must rebuild exactly these bytes: a different protocol id or expiry makes authentication
// fail even with the right key. The two integers take 16 of the 29 bytes, the version info 13.
std::array<std::uint8_t, NetcodePrivateConnectToken::AssociatedDataBytes> AssociatedData(
    std::uint64_t protocolID, std::uint64_t expireTimestamp) {
    std::array<std::uint8_t, NetcodePrivateConnectToken::AssociatedDataBytes> ad{};
    ByteArrayWriter writer(ad);
    writer.WriteBytes(NETCODE_VERSION_INFO_STR);
    writer.WriteU64(protocolID);
    writer.WriteU64(expireTimestamp);
    return ad;
}

}  // namespace

void NetcodePrivateConnectToken::Write(ByteArrayWriter& writer) const {
    writer.WriteU64(ClientID);
    writer.WriteI32(TimeoutSeconds);
    WriteServersAndKeys(writer, ConnectServers, ClientToServerKey, ServerToClientKey);
    writer.WriteBytes(UserData);
}

std::optional<NetcodePrivateConnectToken> NetcodePrivateConnectToken::Read(ByteArrayReader& reader) {
    NetcodePrivateConnectToken token;
    token.ClientID = reader.ReadU64();
    token.TimeoutSeconds = reader.ReadI32();
    if (!ReadServersAndKeys(reader, token.ConnectServers, token.ClientToServerKey, token.ServerToClientKey)) {
        return std::nullopt;
    }
    reader.ReadBytes(token.UserData);
    // Tested once after the last field, so a token cut short yields none instead of one with
    // partly read fields.
    if (!reader.Ok()) {
        return std::nullopt;
    }
    return token;
}

PrivateTokenBytes NetcodePrivateConnectToken::Encrypt(std::uint64_t protocolID, std::uint64_t expireTimestamp,
                                                      std::uint64_t sequence,
                                                      const NetcodeKey& privateKey) const {
    std::array<std::uint8_t, PlainBytes> plain{};
    ByteArrayWriter writer(plain);
    Write(writer);
    PrivateTokenBytes encrypted{};
    Aead::Encrypt(encrypted, plain, AssociatedData(protocolID, expireTimestamp),
                  Aead::SequenceNonce(sequence), privateKey);
    sodium_memzero(plain.data(), plain.size());  // the plain form holds the connection keys
    return encrypted;
}

std::optional<NetcodePrivateConnectToken> NetcodePrivateConnectToken::Decrypt(
    std::span<const std::uint8_t> encrypted, std::uint64_t protocolID, std::uint64_t expireTimestamp,
    std::uint64_t sequence, const NetcodeKey& privateKey) {
    if (encrypted.size() != NETCODE_CONNECT_TOKEN_PRIVATE_BYTES) {
        return std::nullopt;
    }
    std::array<std::uint8_t, PlainBytes> plain{};
    // Kept outside the branch so that failed authentication, malformed content and success all run
    // through the wipe below before returning.
    std::optional<NetcodePrivateConnectToken> token;
    if (Aead::Decrypt(plain, encrypted, AssociatedData(protocolID, expireTimestamp),
                      Aead::SequenceNonce(sequence), privateKey)) {
        ByteArrayReader reader(plain);
        // Read lets FormatError out for an unknown address type; catching it here keeps the wipe
        // on the path and gives callers a single form of failure.
        try {
            token = Read(reader);
        } catch (const FormatError&) {
            token.reset();
        }
    }
    sodium_memzero(plain.data(), plain.size());
    return token;
}

}  // namespace vireo::connection
