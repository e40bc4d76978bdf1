/*
 * Feeds one input to the packet and token readers of the connection layer and returns false when a
 * rule breaks. The packet entry runs the readers on the raw bytes, tries to decrypt the body, and
 * then delivers the input to a server that lives across runs. The token entries read, write and
 * read again, then compare fields. Key, protocol ID and endpoints are fixed, so a seed made with
 * them can decrypt in any run.
 */
#include "ConnectionFuzzEntries.h"

#include <array>
#include <memory>
#include <span>

#include "netcode/connection/ByteArrayReaderWriter.h"
#include "netcode/connection/ConnectionErrors.h"
#include "netcode/connection/NetcodePrivateConnectToken.h"
#include "netcode/connection/NetcodePublicConnectToken.h"
#include "netcode/connection/NetworkSimulatorSocket.h"
#include "netcode/connection/PacketIO.h"
#include "netcode/connection/Server.h"
#include "netcode/io/DateTimeEx.h"

namespace vireo::connection::fuzz {

// The bytes count up from 0xA0 (0xA0, 0xA1, 0xA2 and so on), the same on each call. A change here
// makes seeds encrypted with the old key fail to decrypt.
NetcodeKey FuzzKey() {
    NetcodeKey key{};
    for (std::size_t i = 0; i < key.size(); ++i) {
        key[i] = static_cast<std::uint8_t>(0xA0 + i);
    }
    return key;
}

Endpoint FuzzServerEndpoint() {
    return *Endpoint::Parse("127.0.0.1", 40000);
}
Endpoint FuzzSenderEndpoint() {
    return *Endpoint::Parse("10.1.1.1", 1234);
}

namespace {

// One server for the whole run, ticked by the fuzzing thread.
struct FuzzServer {
    // Declared before `server` so that it is destroyed after it: the server works on a context
    // this manager created.
    std::shared_ptr<NetworkSimulatorSocketManager> manager = NetworkSimulatorSocketManager::Create();
    std::unique_ptr<Server> server;
    // Starts at the wall clock, then moves only by the steps in Feed.
    double time = DateTimeEx::UtcNowSeconds();

    FuzzServer() {
        const Endpoint at = FuzzServerEndpoint();
        server = std::make_unique<Server>(4, manager->CreateContext(), at.AddressText(), at.Port(), at.Port(),
                                          FuzzProtocolID, FuzzKey());
        server->Start(false);
    }
    // Delivers before ticking, so the tick can find the packet. Time moves by 0.01 per input, so
    // 100 inputs pass as one second to the server, and what an input does may depend on those
    // before it.
    void Feed(std::span<const std::uint8_t> bytes) {
        manager->Deliver(FuzzSenderEndpoint(), FuzzServerEndpoint(), bytes);
        time += 0.01;
        server->Tick(time);
    }
};

void ReadBodies(std::span<const std::uint8_t> bytes, const NetcodePacketHeader& header) {
    // An offset past the end of a span is undefined behaviour, and a header of invalid type may
    // claim more than there is. With Length 20 and 8 bytes, the min gives 8 and an empty body.
    const auto body = bytes.subspan(std::min(header.Length, bytes.size()));
    // All three readers run whatever the packet type, so each must also cope with a header that is
    // not its own.
    PacketIO::ReadChallengeBody(header, body);
    PacketIO::ReadKeepAliveBody(header, body);
    PacketIO::ReadDisconnectBody(header, body);
}

}  // namespace

bool FuzzPacketReader(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const NetcodePacketHeader header = PacketIO::ReadHeader(bytes);
    // A header of a valid type must fit in the bytes it was read from; an invalid one is not held
    // to that.
    if (header.PacketType != NetcodePacketType::InvalidPacket && header.Length > bytes.size()) {
        return false;
    }
    ReadBodies(bytes, header);
    std::array<std::uint8_t, MAX_PACKET_BYTES> plain{};
    // `plain` holds MAX_PACKET_BYTES, so longer input is not decrypted.
    if (size <= MAX_PACKET_BYTES) {
        if (const auto length =
                PacketIO::DecryptPacketBody(bytes, header, FuzzProtocolID, FuzzKey(), plain)) {
            NetcodePacketHeader plainHeader = header;
            // The decrypted body starts at byte 0 of `plain` with no header before it, so Length 0
            // keeps ReadBodies from skipping part of it.
            plainHeader.Length = 0;
            ReadBodies(std::span<const std::uint8_t>(plain).first(*length), plainHeader);
        }
    }
    PacketIO::ReadConnectionRequest(bytes, FuzzProtocolID);
    PacketIO::ReadReassignEndpoint(bytes, header, FuzzProtocolID);
    if (size >= 1 && size <= MAX_PACKET_BYTES) {
        // Built when the first input of a fitting size arrives, then kept for later ones.
        static FuzzServer server;
        server.Feed(bytes);
    }
    return true;
}

bool FuzzPublicConnectToken(const std::uint8_t* data, std::size_t size) {
    std::optional<NetcodePublicConnectToken> token;
    try {
        token = NetcodePublicConnectToken::Read({data, size});
    } catch (const FormatError&) {
        return true;
    }
    if (!token) {
        return true;
    }
    const ConnectTokenBytes written = token->Write();
    const auto again = NetcodePublicConnectToken::Read(written);
    // An empty `again` gives false: a token that reads once must read again after its own write.
    return again && again->ProtocolID == token->ProtocolID &&
           again->ExpireTimestamp == token->ExpireTimestamp &&
           again->ConnectServers == token->ConnectServers &&
           again->ClientToServerKey == token->ClientToServerKey &&
           again->TimeoutSeconds == token->TimeoutSeconds;
}

bool FuzzPrivateConnectToken(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    // Decryption needs the private block and 16 bytes after it, which hold the expiry and then the
    // sequence, 8 bytes each. Shorter input goes straight to the plain reading.
    if (size >= NETCODE_CONNECT_TOKEN_PRIVATE_BYTES + 16) {
        ByteArrayReader tail(bytes.subspan(NETCODE_CONNECT_TOKEN_PRIVATE_BYTES, 16));
        const std::uint64_t expire = tail.ReadU64();
        const std::uint64_t sequence = tail.ReadU64();
        NetcodePrivateConnectToken::Decrypt(bytes.first(NETCODE_CONNECT_TOKEN_PRIVATE_BYTES), FuzzProtocolID,
                                            expire, sequence, FuzzKey());
    }
    // Starts over at the first byte and reads the same input as an unencrypted token, so the field
    // parsing is reached without a valid encryption.
    ByteArrayReader reader(bytes);
    std::optional<NetcodePrivateConnectToken> token;
    try {
        token = NetcodePrivateConnectToken::Read(reader);
    } catch (const FormatError&) {
        return true;
    }
    if (!token) {
        return true;
    }
    // Zeroed, so any byte Write does not touch is the same in every run.
    std::array<std::uint8_t, NetcodePrivateConnectToken::PlainBytes> plain{};
    ByteArrayWriter writer(plain);
    token->Write(writer);
    ByteArrayReader back(plain);
    const auto again = NetcodePrivateConnectToken::Read(back);
    return again && again->ClientID == token->ClientID && again->ConnectServers == token->ConnectServers &&
           again->UserData == token->UserData && again->ServerToClientKey == token->ServerToClientKey;
}

}  // namespace vireo::connection::fuzz
