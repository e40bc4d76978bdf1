#pragma once
// Shared pieces of the game-client, game-server and room tests: a room clock driven by the test, a toy
// room over the toy entities, a started game server on loopback UDP with tokens for it, a bare peer that
// speaks only the reliability layer (it never acknowledges a snapshot), and builders of server messages.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "netcode/connection/Client.h"
#include "netcode/connection/ReliableEndpoint.h"
#include "netcode/io/Clock.h"
#include "netcode/io/DataReader.h"
#include "netcode/io/DataWriter.h"
#include "netcode/messages/BuiltinMessageTypes.h"
#include "netcode/server/GameServer.h"
#include "netcode/server/ServerRoomBase.h"
#include "netcode/snapshot/WorldSnapshot.h"
#include "support/BitStreamTestUtil.h"
#include "support/ConnectionTestSupport.h"
#include "support/ManualRoomClock.h"
#include "support/RecordingLog.h"
#include "support/ToyEntities.h"

namespace vireo::test {

using skyrend::test::RecordingLog;

using connection::test::WaitUntil;

// A room at tick rate and snapshot rate 30 whose toys move one unit per step; it appends a text to every
// join message and records its hooks.
class ToyRoom : public ServerRoomBase {
public:
    static constexpr const char* JoinText = "welcome aboard";

    std::int32_t ToyCount = 2;
    std::vector<Pooled<ToyEntity>> Toys;
    std::function<void(ToyRoom&, float)> TickHook;

    std::atomic<int> Ticks{0};
    std::atomic<int> Joined{0};
    std::atomic<int> Left{0};
    std::atomic<int> Stopped{0};
    std::mutex Mutex;
    std::vector<float> TickDts;
    std::vector<std::string> Errors;

    void OnRoomStarted() override {
        SetSnapshotRate(30);
        for (std::int32_t i = 0; i < ToyCount; ++i) AddToy(10 * i);
    }
    ToyEntity& AddToy(std::int32_t x) {
        Pooled<ToyEntity> toy = Server()->EntityTable().Instantiate<ToyEntity>(0);
        toy->X = x;
        ToyEntity& ref = *toy;
        Toys.push_back(std::move(toy));
        Spawn(ref);
        return ref;
    }
    void OnTick(float dt) override {
        ++Ticks;
        {
            std::lock_guard lock(Mutex);
            TickDts.push_back(dt);
        }
        for (auto& toy : Toys) ++toy->X;
        if (TickHook) TickHook(*this, dt);
    }
    void OnClientJoined(IServerClient&, DataWriter& writer) override {
        ++Joined;
        writer.WriteString(JoinText);
    }
    void OnClientLeft(IServerClient&) override { ++Left; }
    void OnRoomStopped() override { ++Stopped; }
    void OnUnhandledRoomException(const std::exception& e) override {
        std::lock_guard lock(Mutex);
        Errors.push_back(e.what());
    }
};

// A game server on 127.0.0.1 with the toy entity table, started, with tokens for its port.
class TestServer {
public:
    explicit TestServer(int slots = 8)
        : server(slots, "127.0.0.1", 0, 0, connection::test::TestProtocolID, connection::test::TestKey(),
                 GameServerOptions{&ToyRegistry(), nullptr, nullptr}) {
        server.SetDebugLogger(log);
        server.EntityTable().LoadTypes(ToyManifest());
        server.OnClientConnected().Add(this, &TestServer::Connected);
        server.OnClientDisconnected().Add(this, &TestServer::Disconnected);
        server.Start();
    }
    ~TestServer() { server.Stop(); }

    connection::ConnectTokenBytes Token(std::uint64_t clientID) {
        const connection::Endpoint at =
            connection::Endpoint::Loopback(connection::AddressFamily::IPv4, std::uint16_t(server.Port()));
        return connection::test::MakeToken({at}, clientID);
    }
    std::shared_ptr<IServerClient> Client(std::size_t index) {
        std::lock_guard lock(mutex);
        return index < connected.size() ? connected[index] : nullptr;
    }
    std::size_t ConnectedCount() {
        std::lock_guard lock(mutex);
        return connected.size();
    }
    std::size_t DisconnectedCount() {
        std::lock_guard lock(mutex);
        return disconnected.size();
    }
    // A started room with a manual clock, to which every accepted client is added.
    std::shared_ptr<ToyRoom> StartRoom(std::int32_t tickrate = 30) {
        room = server.AddRoom<ToyRoom>(tickrate, log, "");
        room->SetClock(clock);
        room->Start();
        return room;
    }

    std::shared_ptr<RecordingLog> log = std::make_shared<RecordingLog>();
    std::shared_ptr<ManualRoomClock> clock = std::make_shared<ManualRoomClock>();
    std::shared_ptr<ToyRoom> room;
    std::mutex mutex;
    std::vector<std::shared_ptr<IServerClient>> connected;
    std::vector<std::shared_ptr<IServerClient>> disconnected;
    GameServer server;

private:
    void Connected(const std::shared_ptr<IServerClient>& client) {
        if (room) room->AddClient(client);
        std::lock_guard lock(mutex);
        connected.push_back(client);
    }
    void Disconnected(const std::shared_ptr<IServerClient>& client) {
        std::lock_guard lock(mutex);
        disconnected.push_back(client);
    }
};

// What a bare peer saw of one server message.
struct ReceivedMessage {
    std::uint16_t Type = 0;
    Bytes Payload;
    // World snapshots only.
    bool HasBase = false;
    std::uint16_t BaseSequence = 0;
    std::uint16_t Sequence = 0;
};

// A connection client with a reliability endpoint and nothing else: it sends no game message, so it never
// acknowledges a snapshot and never answers a ping. Pump it from the test thread.
class BarePeer {
public:
    BarePeer()
        : endpoint(
              ReliableConfig{}, Now(), [this](std::span<const std::uint8_t> packet) { Transmit(packet); },
              [this](std::span<const std::uint8_t> message) { Receive(message); }) {
        client.OnMessageReceived = [this](std::span<const std::uint8_t> payload) {
            std::lock_guard lock(mutex);
            packets.emplace_back(payload.begin(), payload.end());
        };
    }
    void Pump() {
        std::vector<Bytes> taken;
        {
            std::lock_guard lock(mutex);
            taken.swap(packets);
        }
        for (const Bytes& packet : taken) endpoint.ReceivePacket(packet);
        endpoint.Update(Now());
    }
    std::vector<ReceivedMessage> Messages(std::uint16_t type) const {
        std::vector<ReceivedMessage> out;
        for (const ReceivedMessage& m : received) {
            if (m.Type == type) out.push_back(m);
        }
        return out;
    }
    bool PumpUntil(const std::function<bool()>& done) {
        return WaitUntil([&] {
            Pump();
            return done();
        });
    }

    std::vector<ReceivedMessage> received;  // test thread only

private:
    static double Now() {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    void Transmit(std::span<const std::uint8_t> packet) {
        if (client.State() != connection::ClientState::Connected) return;
        try {
            client.Send(packet);
        } catch (const std::exception&) {
        }
    }
    void Receive(std::span<const std::uint8_t> message) {
        ReceivedMessage m;
        m.Payload.assign(message.begin(), message.end());
        Pooled<DataReader> reader = DataReader::Get(message, std::int32_t(message.size()));
        m.Type = reader->ReadUInt16();
        if (m.Type == BuiltinMessageTypes::WorldSnapshot) {
            m.HasBase = reader->ReadBool();
            if (m.HasBase) m.BaseSequence = reader->ReadUInt16();
            m.Sequence = reader->ReadUInt16();
        }
        received.push_back(std::move(m));
    }

    std::mutex mutex;
    std::vector<Bytes> packets;
    ReliableEndpoint endpoint;

public:
    // Last: destroyed first, so its threads stop before what its events write to.
    connection::Client client;
};

// Server-to-client messages as a room writes them.
inline Bytes JoinMessage(const WorldSnapshot& snapshot, float roomTime, const std::string& joinText) {
    return WrittenBytes([&](IDataWriter& w) {
        w.WriteUInt16(BuiltinMessageTypes::ClientJoinedRoom);
        w.WriteSingle(roomTime);
        snapshot.Serialize(w);
        w.WriteString(joinText);
    });
}

inline Bytes FullSnapshotMessage(const WorldSnapshot& snapshot) {
    return WrittenBytes([&](IDataWriter& w) {
        w.WriteUInt16(BuiltinMessageTypes::WorldSnapshot);
        w.WriteBool(false);
        snapshot.Serialize(w);
    });
}

inline Bytes DeltaSnapshotMessage(const WorldSnapshot& snapshot, const WorldSnapshot& base) {
    return WrittenBytes([&](IDataWriter& w) {
        w.WriteUInt16(BuiltinMessageTypes::WorldSnapshot);
        w.WriteBool(true);
        w.WriteUInt16(base.Sequence());
        snapshot.SerializeDelta(base, w, true);
    });
}

}  // namespace vireo::test
