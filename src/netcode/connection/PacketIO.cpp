/*
 * Encodes and decodes the connection packets: a prefix byte, up to eight sequence bytes and a
 * body, which is sealed for the encrypted types. Writers of those types build a body and pass it
 * to WriteEncryptedPacket. The sequence is the nonce, so a key must not be used twice with the
 * same one. On receipt the header is read first, then DecryptPacketBody uses it to open the body,
 * and the body readers parse the plain bytes. Connection requests and endpoint reassignments
 * bypass this sealing. Bad wire data gives an invalid header or an empty result, while wrong
 * arguments to a writer raise exceptions.
 */
#include "netcode/connection/PacketIO.h"

#include <stdexcept>

#include "netcode/connection/Aead.h"
#include "netcode/connection/MiscUtils.h"
#include "netcode/connection/Utf16Text.h"

namespace vireo::connection::PacketIO {

namespace {

// Puts the prefix byte under the MAC, so changing the type or sequence width in the unencrypted
// header makes decryption fail. The sequence needs no place here because it already enters as the
// nonce.
std::array<std::uint8_t, AssociatedDataBytes> PacketAssociatedData(std::uint64_t protocolID,
                                                                   std::uint8_t prefix) {
    std::array<std::uint8_t, AssociatedDataBytes> ad{};
    ByteArrayWriter writer(ad);
    writer.WriteBytes(NETCODE_VERSION_INFO_STR);
    writer.WriteU64(protocolID);
    writer.WriteU8(prefix);
    return ad;
}

bool IsEncryptedType(NetcodePacketType type) {
    // Depends on the order of the enumeration: a type added between these two counts as encrypted.
    return type >= NetcodePacketType::ConnectionDenied && type <= NetcodePacketType::ConnectionDisconnect;
}

// A reason cut to the unit limit without splitting a surrogate pair.
std::u16string CutReason(std::string_view reason) {
    // The limit counts UTF-16 units, not bytes of the UTF-8 input.
    std::u16string units = ToUtf16(reason);
    if (units.size() > MAX_DISCONNECT_REASON_UNITS) {
        std::size_t cut = MAX_DISCONNECT_REASON_UNITS;
        // This range holds the high surrogates. If the last unit kept is one, its partner lies
        // past the limit, so it is dropped too and the result is one unit shorter.
        if (units[cut - 1] >= 0xD800 && units[cut - 1] <= 0xDBFF) {
            --cut;
        }
        units.resize(cut);
    }
    return units;
}

}  // namespace

std::uint8_t PrefixByte(NetcodePacketType type, std::uint64_t sequence) {
    // A request carries no sequence, so its prefix is 0 whatever sequence is passed.
    if (type == NetcodePacketType::ConnectionRequest) {
        return 0;
    }
    const int bytes = MiscUtils::SequenceBytesRequired(sequence);
    // Width in the high four bits, type in the low four. A challenge response (type 3) with
    // sequence 300 needs two bytes and gives 0x23.
    return static_cast<std::uint8_t>((bytes << 4) | (static_cast<int>(type) & 0x0F));
}

void WriteHeader(ByteArrayWriter& writer, NetcodePacketType type, std::uint64_t sequence) {
    const std::uint8_t prefix = PrefixByte(type, sequence);
    writer.WriteU8(prefix);
    // Taken from the prefix so that the announced width and the bytes written agree. For a request
    // it is 0 and the loop writes nothing.
    const int bytes = prefix >> 4;
    for (int i = 0; i < bytes; ++i) {
        // Lowest byte first: sequence 300 is written as 0x2C, 0x01.
        writer.WriteU8(static_cast<std::uint8_t>(sequence >> (8 * i)));
    }
}

NetcodePacketHeader ReadHeader(ByteArrayReader& reader) {
    // A failing return leaves the type at InvalidPacket and the length at 0; the prefix byte is
    // recorded even then.
    NetcodePacketHeader header;
    const std::size_t start = reader.ReadPosition();
    const std::uint8_t prefix = reader.ReadU8();
    header.ReadSequenceByte = prefix;
    if (!reader.Ok()) {
        return header;
    }
    const int type = prefix & 0x0F;
    // InvalidPacket serves as the upper bound here, so valid types must keep values below it.
    if (type >= static_cast<int>(NetcodePacketType::InvalidPacket)) {
        return header;
    }
    // Handled before the width check, because a request has a width of 0, which is refused for
    // other types.
    if (type == static_cast<int>(NetcodePacketType::ConnectionRequest)) {
        header.PacketType = NetcodePacketType::ConnectionRequest;
        header.Length = reader.ReadPosition() - start;
        return header;
    }
    const int bytes = prefix >> 4;
    // Widths 1 to 8 are valid. From 0x90 on the prefix would claim nine or more bytes and the
    // shift below would leave the 64-bit range.
    if (prefix >= 0x90 || bytes == 0) {
        return header;
    }
    std::uint64_t sequence = 0;
    for (int i = 0; i < bytes; ++i) {
        sequence |= static_cast<std::uint64_t>(reader.ReadU8()) << (8 * i);
    }
    // Type and sequence are filled in only after this test, so a truncated header cannot pass as
    // valid with a partial sequence.
    if (!reader.Ok()) {
        return header;
    }
    header.PacketType = static_cast<NetcodePacketType>(type);
    header.SequenceNumber = sequence;
    header.Length = reader.ReadPosition() - start;
    return header;
}

NetcodePacketHeader ReadHeader(std::span<const std::uint8_t> datagram) {
    ByteArrayReader reader(datagram);
    return ReadHeader(reader);
}

// Lengths include the MAC. Fixed bodies must match exactly, so wrong sizes are refused before any
// decryption work. An accepted length is never below MAC_SIZE, which DecryptPacketBody relies on.
bool AcceptedEncryptedLength(NetcodePacketType type, std::size_t encryptedLength) {
    switch (type) {
        case NetcodePacketType::ConnectionDenied:
            return encryptedLength == MAC_SIZE;
        case NetcodePacketType::ConnectionChallenge:
        case NetcodePacketType::ChallengeResponse:
            return encryptedLength == ChallengeBodyBytes + MAC_SIZE;
        case NetcodePacketType::ConnectionKeepAlive:
            return encryptedLength == KeepAliveBodyBytes + MAC_SIZE;
        case NetcodePacketType::ConnectionPayload:
            // At least one payload byte is required: with a 16-byte MAC and the 1200-byte limit,
            // 17 to 1216 bytes pass.
            return encryptedLength >= 1 + MAC_SIZE && encryptedLength <= MAX_PAYLOAD_SIZE + MAC_SIZE;
        case NetcodePacketType::ConnectionDisconnect:
            // A range, since the reason is optional and its text varies in length.
            return encryptedLength >= MAC_SIZE && encryptedLength <= MAX_PACKET_BYTES;
        default:
            return false;
    }
}

std::size_t WriteEncryptedPacket(std::span<std::uint8_t> out, NetcodePacketType type, std::uint64_t sequence,
                                 std::span<const std::uint8_t> body, std::uint64_t protocolID,
                                 const NetcodeKey& key) {
    if (!IsEncryptedType(type)) {
        throw std::invalid_argument("WriteEncryptedPacket: packet type is not an encrypted type");
    }
    ByteArrayWriter writer(out);
    WriteHeader(writer, type, sequence);
    const std::size_t headerLength = writer.WritePosition();
    // Checked before subspan, whose behaviour is undefined past the end. A 100-byte body with
    // sequence 300 takes 3 + 100 + 16 = 119 bytes.
    const std::size_t total = headerLength + body.size() + MAC_SIZE;
    if (total > out.size()) {
        throw std::out_of_range("WriteEncryptedPacket: packet does not fit the buffer");
    }
    // out[0] is the prefix WriteHeader has just stored, the same byte the receiver feeds into its
    // associated data.
    Aead::Encrypt(out.subspan(headerLength, body.size() + MAC_SIZE), body,
                  PacketAssociatedData(protocolID, out[0]), Aead::SequenceNonce(sequence), key);
    return total;
}

std::optional<std::size_t> DecryptPacketBody(std::span<const std::uint8_t> datagram,
                                             const NetcodePacketHeader& header, std::uint64_t protocolID,
                                             const NetcodeKey& key, std::span<std::uint8_t> plain) {
    // A length of 0 marks a header that could not be read; the upper bound keeps the subspan below
    // within the datagram.
    if (!IsEncryptedType(header.PacketType) || header.Length == 0 || header.Length > datagram.size()) {
        return std::nullopt;
    }
    const auto cipher = datagram.subspan(header.Length);
    // The length test must come first: it guarantees at least MAC_SIZE bytes, so the subtraction
    // after it cannot wrap around.
    if (!AcceptedEncryptedLength(header.PacketType, cipher.size()) ||
        plain.size() < cipher.size() - MAC_SIZE) {
        return std::nullopt;
    }
    const std::size_t plainLength = cipher.size() - MAC_SIZE;
    // Uses the prefix as received instead of rebuilding it. ReadHeader accepts a sequence sent in
    // more bytes than it needs, and a rebuilt prefix would then differ from the one under the MAC.
    if (!Aead::Decrypt(plain.first(plainLength), cipher,
                       PacketAssociatedData(protocolID, header.ReadSequenceByte),
                       Aead::SequenceNonce(header.SequenceNumber), key)) {
        return std::nullopt;
    }
    // Can be 0 on success, as for a denied packet, so callers must test the optional and not the
    // number.
    return plainLength;
}

std::size_t WriteDeniedPacket(std::span<std::uint8_t> out, std::uint64_t sequence, std::uint64_t protocolID,
                              const NetcodeKey& key) {
    // The body is empty; the authenticated type says everything, and only the MAC follows the
    // header.
    return WriteEncryptedPacket(out, NetcodePacketType::ConnectionDenied, sequence, {}, protocolID, key);
}

// The type is a parameter because the server's challenge and the client's echo share one body
// layout.
std::size_t WriteChallengePacket(std::span<std::uint8_t> out, NetcodePacketType type, std::uint64_t sequence,
                                 std::uint64_t challengeSequence,
                                 std::span<const std::uint8_t> challengeToken, std::uint64_t protocolID,
                                 const NetcodeKey& key) {
    std::array<std::uint8_t, ChallengeBodyBytes> body{};
    ByteArrayWriter writer(body);
    writer.WriteU64(challengeSequence);
    if (challengeToken.size() != NETCODE_CHALLENGE_TOKEN_BYTES) {
        throw std::invalid_argument("WriteChallengePacket: challenge token must be 300 bytes");
    }
    writer.WriteBytes(challengeToken);
    return WriteEncryptedPacket(out, type, sequence, body, protocolID, key);
}

std::size_t WriteKeepAlivePacket(std::span<std::uint8_t> out, std::uint64_t sequence,
                                 std::uint32_t clientIndex, std::uint32_t maxSlots, std::uint64_t protocolID,
                                 const NetcodeKey& key) {
    std::array<std::uint8_t, KeepAliveBodyBytes> body{};
    ByteArrayWriter writer(body);
    writer.WriteU32(clientIndex);
    writer.WriteU32(maxSlots);
    return WriteEncryptedPacket(out, NetcodePacketType::ConnectionKeepAlive, sequence, body, protocolID, key);
}

std::size_t WritePayloadPacket(std::span<std::uint8_t> out, std::uint64_t sequence,
                               std::span<const std::uint8_t> payload, std::uint64_t protocolID,
                               const NetcodeKey& key) {
    // The same bounds as in AcceptedEncryptedLength, so a payload the receiver would refuse
    // already fails at the sender.
    if (payload.empty() || payload.size() > MAX_PAYLOAD_SIZE) {
        throw std::out_of_range("Payload must be 1 to 1200 bytes");
    }
    return WriteEncryptedPacket(out, NetcodePacketType::ConnectionPayload, sequence, payload, protocolID,
                                key);
}

std::size_t WriteDisconnectPacket(std::span<std::uint8_t> out, std::uint64_t sequence,
                                  std::string_view reason, std::uint64_t protocolID, const NetcodeKey& key) {
    // Sized for the longest reason CutReason lets through, at two bytes per unit.
    std::array<std::uint8_t, 1 + 4 + 2 * MAX_DISCONNECT_REASON_UNITS> body{};
    ByteArrayWriter writer(body);
    const std::u16string units = CutReason(reason);
    // The flag tells the reader whether text follows; an empty reason is sent as this single zero
    // byte.
    writer.WriteU8(units.empty() ? 0 : 1);
    if (!units.empty()) {
        writer.WriteUtf16Text(units);
    }
    // Only the part written is sealed, so the packet grows with the reason and the unused rest of
    // the buffer is not sent.
    return WriteEncryptedPacket(out, NetcodePacketType::ConnectionDisconnect, sequence,
                                std::span<const std::uint8_t>(body).first(writer.WritePosition()), protocolID,
                                key);
}

std::optional<NetcodeConnectionChallengeResponsePacket> ReadChallengeBody(
    const NetcodePacketHeader& header, std::span<const std::uint8_t> body) {
    // The exact size ensures that the reads below cannot run short, so they need no check of their
    // own.
    if (body.size() != ChallengeBodyBytes) {
        return std::nullopt;
    }
    ByteArrayReader reader(body);
    NetcodeConnectionChallengeResponsePacket packet;
    packet.Header = header;
    packet.ChallengeTokenSequence = reader.ReadU64();
    reader.ReadBytes(packet.ChallengeTokenBytes);
    return packet;
}

std::optional<NetcodeKeepAlivePacket> ReadKeepAliveBody(const NetcodePacketHeader& header,
                                                        std::span<const std::uint8_t> body) {
    if (body.size() != KeepAliveBodyBytes) {
        return std::nullopt;
    }
    ByteArrayReader reader(body);
    NetcodeKeepAlivePacket packet;
    packet.Header = header;
    packet.ClientIndex = reader.ReadU32();
    packet.MaxSlots = reader.ReadU32();
    return packet;
}

std::optional<NetcodeDisconnectPacket> ReadDisconnectBody(const NetcodePacketHeader& header,
                                                          std::span<const std::uint8_t> body) {
    NetcodeDisconnectPacket packet;
    packet.Header = header;
    // Any body length is accepted: a peer may send a bare disconnect, which carries no reason.
    if (body.empty()) {
        return packet;
    }
    ByteArrayReader reader(body);
    const std::uint8_t hasReason = reader.ReadU8();
    // With a zero flag the reason stays empty and any bytes after the flag are ignored.
    if (hasReason != 0) {
        // Each unit takes two bytes, so half the remaining bytes is the most text that can be
        // present. This caps the text by the data received, not by the limit used for sending.
        auto units = reader.ReadUtf16Text(reader.Remaining() / 2);
        if (!units) {
            return std::nullopt;
        }
        packet.Reason = FromUtf16(*units);
    }
    return packet;
}

ConnectionRequestBytes WriteConnectionRequest(std::uint64_t protocolID, std::uint64_t expireTimestamp,
                                              std::uint64_t tokenSequence,
                                              std::span<const std::uint8_t> privateToken) {
    // The exact size matters because the reader accepts only one total: 1 + 13 + 8 + 8 + 8 + 1024
    // = 1062 bytes.
    if (privateToken.size() != NETCODE_CONNECT_TOKEN_PRIVATE_BYTES) {
        throw std::invalid_argument("WriteConnectionRequest: private token must be 1024 bytes");
    }
    ConnectionRequestBytes bytes{};
    ByteArrayWriter writer(bytes);
    writer.WriteU8(0);
    writer.WriteBytes(NETCODE_VERSION_INFO_STR);
    writer.WriteU64(protocolID);
    writer.WriteU64(expireTimestamp);
    writer.WriteU64(tokenSequence);
    writer.WriteBytes(privateToken);
    return bytes;
}

std::optional<NetcodeConnectionRequestPacket> ReadConnectionRequest(std::span<const std::uint8_t> datagram,
                                                                    std::uint64_t protocolID) {
    // The size is tested first so that the first byte exists. Only the low four bits are compared,
    // as in ReadHeader, so the upper bits of a request's prefix have no effect.
    if (datagram.size() != ConnectionRequestPacketSize ||
        (datagram[0] & 0x0F) != static_cast<int>(NetcodePacketType::ConnectionRequest)) {
        return std::nullopt;
    }
    ByteArrayReader reader(datagram.subspan(1));
    const auto version = reader.ReadSpan(NETCODE_VERSION_INFO_BYTES);
    // Reading the protocol id inside the condition also moves the reader on to the expire
    // timestamp.
    if (!MiscUtils::CompareByteArraysConstantTime(version, NETCODE_VERSION_INFO_STR) ||
        reader.ReadU64() != protocolID) {
        return std::nullopt;
    }
    NetcodeConnectionRequestPacket packet;
    // The expiry is only handed on; comparing it with the clock is left to the caller.
    packet.Expiration = reader.ReadU64();
    packet.TokenSequenceNum = reader.ReadU64();
    reader.ReadBytes(packet.ConnectTokenBytes);
    if (!reader.Ok()) {
        return std::nullopt;
    }
    return packet;
}

std::size_t WriteReassignEndpoint(std::span<std::uint8_t> out, std::uint64_t sequence,
                                  std::span<const std::uint8_t> connectionRequest) {
    if (connectionRequest.size() != ConnectionRequestPacketSize) {
        throw std::invalid_argument("WriteReassignEndpoint: connection request must be 1062 bytes");
    }
    ByteArrayWriter writer(out);
    // The request follows whole, with its own prefix byte, so the packet holds two prefixes. With
    // sequence 300 it takes 3 + 1062 = 1065 bytes.
    WriteHeader(writer, NetcodePacketType::ReassignEndpoint, sequence);
    writer.WriteBytes(connectionRequest);
    return writer.WritePosition();
}

std::optional<NetcodeConnectionRequestPacket> ReadReassignEndpoint(std::span<const std::uint8_t> datagram,
                                                                   const NetcodePacketHeader& header,
                                                                   std::uint64_t protocolID) {
    // The type test also turns away headers that failed to parse, since those keep InvalidPacket.
    if (header.PacketType != NetcodePacketType::ReassignEndpoint || header.Length > datagram.size()) {
        return std::nullopt;
    }
    // What is left after the outer header must be exactly one connection request; missing or extra
    // bytes fail its size check.
    return ReadConnectionRequest(datagram.subspan(header.Length), protocolID);
}

}  // namespace vireo::connection::PacketIO
