// A game client in a toy room over loopback UDP: the room runs in virtual time (one Advance per step) and
// the client is pumped by hand, so the whole road of a match runs end to end within the test's pace.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "netcode/client/GameClient.h"
#include "support/GameTestSupport.h"

namespace vireo::test {
namespace {

constexpr double Step = 1.0 / 30;

struct RoomEvents {
    int Joins = 0, Leaves = 0, Spawns = 0, Despawns = 0, Reconnects = 0;
    std::string JoinText;
    void Joined(DataReader::ReaderState state, DataReader& reader) {
        ++Joins;
        reader.SetState(state);
        JoinText = reader.ReadString();
    }
    void Left() { ++Leaves; }
    void Spawned(INetworkedEntity&) { ++Spawns; }
    void Despawned(INetworkedEntity&) { ++Despawns; }
    void Reconnecting() { ++Reconnects; }
};

class ClientRoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        room = server.StartRoom();
        client.EntityTable().LoadTypes(ToyManifest());
        client.OnJoinedRoom().Add(&events, &RoomEvents::Joined);
        client.OnLeftRoom().Add(&events, &RoomEvents::Left);
        client.OnEntitySpawned().Add(&events, &RoomEvents::Spawned);
        client.OnEntityDespawned().Add(&events, &RoomEvents::Despawned);
        client.OnReconnecting().Add(&events, &RoomEvents::Reconnecting);
        client.Connect(server.Token(21));
        ASSERT_TRUE(StepUntil([&] { return events.Joins == 1; }));
    }
    void TearDown() override { client.Disconnect(); }

    // Steps the room and pumps the client until `done`, within a few seconds of real time.
    bool StepUntil(const std::function<bool()>& done, ManualRoomClock* clock = nullptr) {
        ManualRoomClock& roomClock = clock != nullptr ? *clock : *server.clock;
        return WaitUntil([&] {
            if (!roomClock.Advance(Step)) return false;
            client.PumpMessageQueue();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            client.PumpMessageQueue();
            return done();
        });
    }
    // Steps the room once and pumps the client until it has applied that step's snapshot, so the client sees
    // every snapshot one step after the last however loaded the machine is.
    bool StepInLockstep() {
        if (!server.clock->Advance(Step)) return false;
        const WorldSnapshot* sent = server.Client(0)->NewestSentSnapshot();
        if (sent == nullptr) return false;
        const SequenceNumber expected = sent->Sequence();
        return WaitUntil([&] {
            client.PumpMessageQueue();
            const WorldSnapshot* applied = client.LastProcessedSnapshot();
            return applied != nullptr && applied->Sequence() == expected;
        });
    }
    ToyEntity* ClientToy(std::uint32_t id) { return dynamic_cast<ToyEntity*>(client.FindEntityByID({id})); }

    TestServer server;
    std::shared_ptr<ToyRoom> room;
    RoomEvents events;
    std::shared_ptr<RecordingLog> clientLog = std::make_shared<RecordingLog>();
    GameClient client{false, clientLog, GameClientOptions{&ToyRegistry(), {}, {}}};
};

TEST_F(ClientRoomTest, TheClientJoinsThroughTheJoinDataAndFollowsTheRoomsEntities) {
    EXPECT_EQ(events.JoinText, ToyRoom::JoinText);
    EXPECT_EQ(events.Spawns, 2);
    ASSERT_TRUE(StepUntil([&] { return ClientToy(2) != nullptr && ClientToy(2)->X >= 10 + 20; }));
    // The room's toys move one unit per step; the client is at most a few snapshots behind.
    EXPECT_LE(ClientToy(2)->X, 10 + room->Ticks.load());
}

TEST_F(ClientRoomTest, TheClientsClockRunsWithTheRoomsAtTimeScaleOne) {
    // The room ran some steps before the join, as many as the machine's pace allowed: the first snapshot
    // after it is timed against the join's own, like every later one against its predecessor.
    ASSERT_DOUBLE_EQ(client.TimeScale(), 1.0);
    for (int step = 0; step < 40; ++step) {
        ASSERT_TRUE(StepInLockstep()) << step;
        ASSERT_DOUBLE_EQ(client.TimeScale(), 1.0) << step;
        EXPECT_NEAR(client.NetworkTime(), room->Timestamp(), 0.2) << step;
    }
}

TEST_F(ClientRoomTest, AcknowledgementsMoveTheDeltaBaseForward) {
    const std::uint16_t joinAck = server.Client(0)->LastAckedSnapshotSequence();
    client.SetLogSnapshots(true);
    // The client's log names each parsed snapshot's base (only the newest of each pump is parsed).
    const std::regex line("Received snapshot (\\d+) relative to (\\d+)");
    const auto bases = [&] {
        std::vector<int> found;
        for (const auto& entry : clientLog->Entries()) {
            std::smatch match;
            if (std::regex_match(entry.Text, match, line)) found.push_back(std::stoi(match[2]));
        }
        return found;
    };
    ASSERT_TRUE(StepUntil([&] { return room->Ticks >= 30; }));
    ASSERT_TRUE(StepUntil([&] {
        return SequenceNumber::IsNewer(server.Client(0)->LastAckedSnapshotSequence(), joinAck + 10);
    }));
    // The bases trail the acknowledgements by a round trip, however many steps a loaded machine takes for it.
    ASSERT_TRUE(StepUntil([&] {
        const std::vector<int> seen = bases();
        return seen.size() >= 3 && seen.back() > int(joinAck) + 5;
    }));
    const std::vector<int> seen = bases();
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(events.Reconnects, 0);
}

TEST_F(ClientRoomTest, AClientMovedToAnotherRoomStartsAfreshThere) {
    ASSERT_TRUE(StepUntil([&] { return room->Ticks >= 40; }));
    std::shared_ptr<IServerClient> serverSide = server.Client(0);
    room->RemoveClient(serverSide);
    ASSERT_TRUE(StepUntil([&] { return events.Leaves == 1; }));
    EXPECT_EQ(events.Despawns, 2);
    EXPECT_TRUE(client.NetworkedEntities().empty());

    // The second room's sequences start again at 0, far behind the first room's.
    auto secondClock = std::make_shared<ManualRoomClock>();
    auto second = server.server.AddRoom<ToyRoom>(30, server.log, "");
    second->SetClock(secondClock);
    second->Start();
    second->AddClient(serverSide);
    ASSERT_TRUE(StepUntil([&] { return events.Joins == 2; }, secondClock.get()));
    ASSERT_NE(ClientToy(1), nullptr);
    const std::int32_t joinedX = ClientToy(1)->X;
    ASSERT_TRUE(StepUntil([&] { return ClientToy(1) != nullptr && ClientToy(1)->X >= joinedX + 5; },
                          secondClock.get()));
    EXPECT_EQ(client.NetworkedEntities().size(), 2u);
    server.server.RemoveRoom(*second);
}

TEST_F(ClientRoomTest, RemovingTheRoomLeavesItsClientsConnectedAndServedByTheServer) {
    struct Tap {
        std::atomic<int> Seen{0};
        void On(IServerClient&, DataReader&) { ++Seen; }
    } tap;
    server.server.AddMessageListener(40, ServerMessageHandler(&tap, &Tap::On));
    server.server.RemoveRoom(*room);
    EXPECT_TRUE(server.server.Rooms().empty());
    EXPECT_EQ(server.Client(0)->Room(), nullptr);
    EXPECT_EQ(room->Stopped.load(), 1);
    client.EndMessage(client.BeginMessage(40), QoSChannel::Reliable);
    ASSERT_TRUE(WaitUntil([&] {
        client.PumpMessageQueue();
        return tap.Seen == 1;
    }));
    EXPECT_EQ(client.Status(), ConnectionStatus::Connected);
    EXPECT_EQ(events.Leaves, 0);  // no message tells the client
}

}  // namespace
}  // namespace vireo::test
