#pragma once
// Wire constants of the connection layer (netcode.io 1.01 with the reassign and disconnect-reason additions).

#include <array>
#include <cstddef>
#include <cstdint>

namespace vireo::connection {

inline constexpr std::array<std::uint8_t, 13> NETCODE_VERSION_INFO_STR = {'N', 'E', 'T', 'C', 'O', 'D', 'E',
                                                                          ' ', '1', '.', '0', '1', 0};
inline constexpr std::size_t NETCODE_VERSION_INFO_BYTES = 13;
inline constexpr std::size_t NETCODE_CONNECT_TOKEN_PUBLIC_BYTES = 2048;
inline constexpr std::size_t NETCODE_CONNECT_TOKEN_PRIVATE_BYTES = 1024;
inline constexpr std::size_t MAC_SIZE = 16;
inline constexpr std::size_t MAX_PAYLOAD_SIZE = 1200;
inline constexpr std::size_t MAX_SERVER_ADDRESSES = 32;
inline constexpr int NUM_DISCONNECT_PACKETS = 10;
inline constexpr int NETCODE_TIMEOUT_SECONDS = 10;
inline constexpr std::size_t ConnectionRequestPacketSize = 1062;
inline constexpr std::size_t NETCODE_CHALLENGE_TOKEN_BYTES = 300;
inline constexpr std::size_t NETCODE_USER_DATA_BYTES = 256;
inline constexpr std::size_t NETCODE_REPLAY_PROTECTION_BUFFER_SIZE = 256;
inline constexpr std::size_t NETCODE_KEY_BYTES = 32;

// Every datagram of the layer fits in one of these; receive and send buffers have this size.
inline constexpr std::size_t MAX_PACKET_BYTES = 2048;
// Longest disconnect reason sent, in UTF-16 units; longer reasons are cut so the packet fits the buffer.
inline constexpr std::size_t MAX_DISCONNECT_REASON_UNITS = 512;

// Client id stored in an encryption mapping whose client has not answered the challenge yet.
inline constexpr std::uint32_t PendingApprovalClientID = 0xFFFFFFFFu;

enum class NetcodePacketType : std::int32_t {
    ConnectionRequest = 0,
    ConnectionDenied = 1,
    ConnectionChallenge = 2,
    ChallengeResponse = 3,
    ConnectionKeepAlive = 4,
    ConnectionPayload = 5,
    ConnectionDisconnect = 6,
    ReassignEndpoint = 7,
    InvalidPacket = 8,
};

enum class NetcodeAddressType : std::uint8_t { None = 0, IPv4 = 1, IPv6 = 2 };

using NetcodeKey = std::array<std::uint8_t, NETCODE_KEY_BYTES>;
using UserDataBytes = std::array<std::uint8_t, NETCODE_USER_DATA_BYTES>;
using PrivateTokenBytes = std::array<std::uint8_t, NETCODE_CONNECT_TOKEN_PRIVATE_BYTES>;
using ChallengeTokenBytes = std::array<std::uint8_t, NETCODE_CHALLENGE_TOKEN_BYTES>;
using ConnectTokenBytes = std::array<std::uint8_t, NETCODE_CONNECT_TOKEN_PUBLIC_BYTES>;

}  // namespace vireo::connection
