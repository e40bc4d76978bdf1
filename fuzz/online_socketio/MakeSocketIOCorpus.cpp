// Writes the seed corpus of the socket.io frame fuzzer with the real packet writers:
//   online_socketio_corpus fuzz/online_socketio/corpus

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "SocketIOFuzzTargets.h"
#include "online/socketio/EngineIOPacket.h"
#include "online/socketio/SocketIOJsonEncoder.h"
#include "online/socketio/SocketIOPacket.h"

namespace {

using namespace skyrend::online;

// Builds the two layers that the fuzz target takes apart again: a socket.io packet inside an
// Engine.IO message. By default the packet goes to the root namespace and carries no id.
std::string Message(SocketIOPacketType type, std::string data, std::optional<std::uint64_t> id = std::nullopt,
                    std::string nsp = "/") {
    SocketIOPacket packet;
    packet.Type = type;
    packet.Namespace = std::move(nsp);
    packet.Id = id;
    packet.Data = std::move(data);
    return EncodeEngineIOPacket(EngineIOPacketType::Message, EncodeSocketIOPacket(packet));
}

void Write(const std::filesystem::path& folder, const std::string& name,
           const std::vector<std::string>& frames) {
    std::string bytes;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // The separator goes between frames only. One after the last frame would be read back as
        // an additional, empty frame.
        if (i > 0) bytes.push_back(FuzzFrameSeparator);
        bytes += frames[i];
    }
    // Binary mode keeps the bytes as they are on platforms that translate line ends. A seed of the
    // same name is overwritten.
    std::ofstream out(folder / name, std::ios::binary);
    out << bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: online_socketio_corpus <folder>\n";
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    // Must run before the first Write, because an ofstream does not create missing folders. An
    // existing folder is accepted.
    std::filesystem::create_directories(folder);
    const SocketIOJsonEncoder encoder;
    // Each seed starts with this frame, as the target makes a new session for every input and that
    // session has seen no handshake yet.
    const std::string open = EncodeEngineIOPacket(
        EngineIOPacketType::Open,
        R"({"sid":"lv_VI97HAXpY6yYWAAAC","upgrades":[],"pingInterval":25000,"pingTimeout":20000,"maxPayload":1000000})");
    const std::string connected = Message(SocketIOPacketType::Connect, R"({"sid":"wZX3oN0bSVIhsaknAAAI"})");
    Write(folder, "open", {open});
    Write(folder, "open_connect", {open, connected});
    Write(folder, "heartbeat",
          {open, connected, EncodeEngineIOPacket(EngineIOPacketType::Ping),
           EncodeEngineIOPacket(EngineIOPacketType::Ping, "probe")});
    Write(
        folder, "events",
        {open, connected,
         Message(SocketIOPacketType::Event,
                 encoder.EncodeEvent("state", {nlohmann::json{{"partyId", "p"}, {"serverPings", nullptr}}})),
         Message(SocketIOPacketType::Event, encoder.EncodeEvent("ticketId", {"t-1"}))});
    // The event carries id 12 and the acknowledgement id 3, so the seed has packets with ids in
    // both roles.
    Write(
        folder, "ack",
        {open, connected, Message(SocketIOPacketType::Event, encoder.EncodeEvent("question", {1, "two"}), 12),
         Message(SocketIOPacketType::Ack, encoder.Encode({"answer"}), 3)});
    // The connect reply is for the root namespace, so these packets name one that was never
    // connected.
    Write(folder, "namespaces",
          {open, connected, Message(SocketIOPacketType::Event, encoder.EncodeEvent("x", {}), 7, "/admin"),
           Message(SocketIOPacketType::Disconnect, "", std::nullopt, "/admin")});
    Write(folder, "connect_error",
          {open, Message(SocketIOPacketType::ConnectError, R"({"message":"Not authorized"})")});
    Write(folder, "server_disconnect", {open, connected, Message(SocketIOPacketType::Disconnect, "")});
    Write(folder, "close", {open, EncodeEngineIOPacket(EngineIOPacketType::Close)});
    return 0;
}
