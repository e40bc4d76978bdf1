#pragma once
// The records of the connection packets as read from the wire.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "netcode/connection/Defines.h"

namespace vireo::connection {

struct NetcodePacketHeader {
    NetcodePacketType PacketType = NetcodePacketType::InvalidPacket;
    std::uint64_t SequenceNumber = 0;
    std::uint8_t ReadSequenceByte = 0;  // the prefix byte as read
    std::size_t Length = 0;             // prefix and sequence bytes
};

struct NetcodeConnectionRequestPacket {
    std::uint64_t Expiration = 0;
    std::uint64_t TokenSequenceNum = 0;
    PrivateTokenBytes ConnectTokenBytes{};
};

struct NetcodeDenyConnectionPacket {
    NetcodePacketHeader Header;
};

// Used both for the server's challenge (type 2) and the client's echo of it (type 3).
struct NetcodeConnectionChallengeResponsePacket {
    NetcodePacketHeader Header;
    std::uint64_t ChallengeTokenSequence = 0;
    vireo::connection::ChallengeTokenBytes ChallengeTokenBytes{};
};

struct NetcodeKeepAlivePacket {
    NetcodePacketHeader Header;
    std::uint32_t ClientIndex = 0;
    std::uint32_t MaxSlots = 0;
};

// Payload views the caller's decrypted buffer.
struct NetcodePayloadPacket {
    NetcodePacketHeader Header;
    std::span<const std::uint8_t> Payload;
};

struct NetcodeDisconnectPacket {
    NetcodePacketHeader Header;
    std::string Reason;  // UTF-8; empty when the packet carried none
};

}  // namespace vireo::connection
