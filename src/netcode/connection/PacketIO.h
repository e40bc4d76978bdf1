#pragma once
// Writing and reading of every connection packet.
//
// Prefix byte: low 4 bits the type, high 4 bits the count n of little-endian sequence bytes that follow
// (a connection request is the single byte 0). Types 1 to 6 carry a ChaCha20-Poly1305 body keyed by the
// sender's send key, nonce = 4 zero bytes + sequence, associated data = version info, protocol id, prefix.
// Type 7 (reassign) is in the clear: prefix, sequence, then a whole connection request.
// Readers never throw on what a peer sent: they answer "not read" (none, or InvalidPacket).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "netcode/connection/ByteArrayReaderWriter.h"
#include "netcode/connection/Defines.h"
#include "netcode/connection/NetcodePackets.h"

namespace vireo::connection::PacketIO {

inline constexpr std::size_t AssociatedDataBytes = 22;
inline constexpr std::size_t ChallengeBodyBytes = 8 + NETCODE_CHALLENGE_TOKEN_BYTES;
inline constexpr std::size_t KeepAliveBodyBytes = 8;
inline constexpr std::size_t MaxHeaderBytes = 9;

using ConnectionRequestBytes = std::array<std::uint8_t, ConnectionRequestPacketSize>;

std::uint8_t PrefixByte(NetcodePacketType type, std::uint64_t sequence);
void WriteHeader(ByteArrayWriter& writer, NetcodePacketType type, std::uint64_t sequence);
// InvalidPacket for a type of 8 or more, a prefix of 0x90 or more, no sequence bytes on types 1 to 7,
// or a datagram that ends inside the sequence.
NetcodePacketHeader ReadHeader(ByteArrayReader& reader);
NetcodePacketHeader ReadHeader(std::span<const std::uint8_t> datagram);

// Length of the encrypted body (MAC included) that a packet of this type may have.
bool AcceptedEncryptedLength(NetcodePacketType type, std::size_t encryptedLength);

// Writes prefix, sequence and the encrypted body; returns the packet length.
std::size_t WriteEncryptedPacket(std::span<std::uint8_t> out, NetcodePacketType type, std::uint64_t sequence,
                                 std::span<const std::uint8_t> body, std::uint64_t protocolID,
                                 const NetcodeKey& key);
// Checks the accepted length and decrypts the body after the header into plain (which must hold at
// least MAX_PACKET_BYTES bytes); returns the plain length, none when it does not authenticate.
std::optional<std::size_t> DecryptPacketBody(std::span<const std::uint8_t> datagram,
                                             const NetcodePacketHeader& header, std::uint64_t protocolID,
                                             const NetcodeKey& key, std::span<std::uint8_t> plain);

std::size_t WriteDeniedPacket(std::span<std::uint8_t> out, std::uint64_t sequence, std::uint64_t protocolID,
                              const NetcodeKey& key);
std::size_t WriteChallengePacket(std::span<std::uint8_t> out, NetcodePacketType type, std::uint64_t sequence,
                                 std::uint64_t challengeSequence,
                                 std::span<const std::uint8_t> challengeToken, std::uint64_t protocolID,
                                 const NetcodeKey& key);
std::size_t WriteKeepAlivePacket(std::span<std::uint8_t> out, std::uint64_t sequence,
                                 std::uint32_t clientIndex, std::uint32_t maxSlots, std::uint64_t protocolID,
                                 const NetcodeKey& key);
// Raises std::out_of_range for a payload of 0 or more than MAX_PAYLOAD_SIZE bytes.
std::size_t WritePayloadPacket(std::span<std::uint8_t> out, std::uint64_t sequence,
                               std::span<const std::uint8_t> payload, std::uint64_t protocolID,
                               const NetcodeKey& key);
// An empty reason writes has-reason 0; a reason over MAX_DISCONNECT_REASON_UNITS units is cut.
std::size_t WriteDisconnectPacket(std::span<std::uint8_t> out, std::uint64_t sequence,
                                  std::string_view reason, std::uint64_t protocolID, const NetcodeKey& key);

std::optional<NetcodeConnectionChallengeResponsePacket> ReadChallengeBody(const NetcodePacketHeader& header,
                                                                          std::span<const std::uint8_t> body);
std::optional<NetcodeKeepAlivePacket> ReadKeepAliveBody(const NetcodePacketHeader& header,
                                                        std::span<const std::uint8_t> body);
std::optional<NetcodeDisconnectPacket> ReadDisconnectBody(const NetcodePacketHeader& header,
                                                          std::span<const std::uint8_t> body);

ConnectionRequestBytes WriteConnectionRequest(std::uint64_t protocolID, std::uint64_t expireTimestamp,
                                              std::uint64_t tokenSequence,
                                              std::span<const std::uint8_t> privateToken);
// The whole request, prefix included: exactly 1062 bytes, matching version info and protocol id.
std::optional<NetcodeConnectionRequestPacket> ReadConnectionRequest(std::span<const std::uint8_t> datagram,
                                                                    std::uint64_t protocolID);

std::size_t WriteReassignEndpoint(std::span<std::uint8_t> out, std::uint64_t sequence,
                                  std::span<const std::uint8_t> connectionRequest);
// A type-7 datagram whose rest is exactly one valid connection request.
std::optional<NetcodeConnectionRequestPacket> ReadReassignEndpoint(std::span<const std::uint8_t> datagram,
                                                                   const NetcodePacketHeader& header,
                                                                   std::uint64_t protocolID);

}  // namespace vireo::connection::PacketIO
