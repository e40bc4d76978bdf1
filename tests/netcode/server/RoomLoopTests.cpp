// The room's work loop in virtual time: every Advance of the manual clock runs the loop until it sleeps
// again, so steps, snapshots, joins and pings are counted exactly. Clients are real peers on loopback UDP.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>

#include "support/GameTestSupport.h"

namespace vireo::test {
namespace {

// Seconds per step of a room that ticks 30 times a second.
constexpr double Step = 1.0 / 30;

class RoomLoopTest : public ::testing::Test {
protected:
    // Returns false as soon as one advance of the clock fails, which happens when the loop does
    // not go back to sleep in time. Wrap calls in ASSERT_TRUE, or later counts are read from a
    // loop that is still busy.
    bool Advance(int steps, double dt = Step) {
        for (int i = 0; i < steps; ++i) {
            if (!server.clock->Advance(dt)) return false;
        }
        return true;
    }
    // A bare peer accepted by the server and joined to the room.
    void JoinPeer(BarePeer& peer, std::uint64_t clientID) {
        // Taken before connecting, so the wait is for one more client than there was, whatever the
        // count.
        const std::size_t before = server.ConnectedCount();
        peer.client.Connect(server.Token(clientID));
        ASSERT_TRUE(WaitUntil([&] { return server.ConnectedCount() > before; }));
        // Connecting is not joining: the client is admitted by a loop iteration, and for a new
        // room that needs the first step and its snapshot.
        ASSERT_TRUE(Advance(1));
        ASSERT_TRUE(
            peer.PumpUntil([&] { return !peer.Messages(BuiltinMessageTypes::ClientJoinedRoom).empty(); }));
        // Callers count from tick 1, so this must be called once, right after StartRoom. A failed
        // ASSERT leaves just this helper, which is why the tests wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(server.room->Ticks.load(), 1);
    }
    // The world snapshot begins with its sequence number, which follows a 16-bit value and the
    // room's clock in the join payload. The reads must keep that order.
    static std::uint16_t JoinSequence(const ReceivedMessage& join) {
        Pooled<DataReader> reader = DataReader::Get(join.Payload, std::int32_t(join.Payload.size()));
        reader->ReadUInt16();
        reader->ReadSingle();
        return reader->ReadUInt16();
    }
    std::size_t SnapshotsOf(BarePeer& peer) {
        return peer.Messages(BuiltinMessageTypes::WorldSnapshot).size();
    }

    TestServer server;
};

class RoomStepTest : public RoomLoopTest, public ::testing::WithParamInterface<std::pair<int, double>> {};

TEST_P(RoomStepTest, EachStepTicksOnceWithTheFixedStepAndAdvancesTheRoomClock) {
    const auto [tickrate, step] = GetParam();
    auto room = server.StartRoom(tickrate);
    ASSERT_TRUE(Advance(20, step));
    EXPECT_EQ(room->Ticks.load(), 20);
    // The room's thread fills TickDts, so it is read under the room's Mutex.
    std::lock_guard lock(room->Mutex);
    for (float dt : room->TickDts) EXPECT_FLOAT_EQ(dt, float(step));
    EXPECT_NEAR(room->Timestamp(), 20 * step, 1e-9);
}

// A tick rate of 10 still steps every 0.05 s.
INSTANTIATE_TEST_SUITE_P(TickRates, RoomStepTest,
                         ::testing::Values(std::pair{10, 0.05}, std::pair{20, 0.05}, std::pair{30, 1.0 / 30},
                                           std::pair{60, 1.0 / 60}));

TEST_F(RoomLoopTest, OneIterationRunsAtMostEightStepsAndDropsTheRestOfItsBacklog) {
    auto room = server.StartRoom();
    // A whole second owes 30 steps at this rate. The iteration runs eight and forgets the other
    // 22.
    ASSERT_TRUE(server.clock->Advance(1.0));
    EXPECT_EQ(room->Ticks.load(), ServerRoomBase::MaxCatchUpSteps);
    ASSERT_TRUE(Advance(1));
    // Had the backlog been kept, this iteration would run eight more steps and not one.
    EXPECT_EQ(room->Ticks.load(), ServerRoomBase::MaxCatchUpSteps + 1);
    // The room's clock counts the steps that ran, not the time that passed: 9 / 30 = 0.3 s,
    // although the manual clock has moved by more than a second.
    EXPECT_NEAR(room->Timestamp(), (ServerRoomBase::MaxCatchUpSteps + 1) * Step, 1e-9);
    bool warned = false;
    for (const auto& entry : server.log->Entries()) warned |= entry.Text.starts_with("Room fell ");
    EXPECT_TRUE(warned);
}

TEST_F(RoomLoopTest, APausedRoomNeitherTicksNorBuildsABacklogNorAdmitsItsFirstClient) {
    auto room = server.StartRoom();
    room->SetIsPaused(true);
    BarePeer peer;
    peer.client.Connect(server.Token(5));
    ASSERT_TRUE(WaitUntil([&] { return server.ConnectedCount() == 1; }));
    ASSERT_TRUE(Advance(10));
    EXPECT_EQ(room->Ticks.load(), 0);
    // The connection is accepted while the room is paused, but the client has to wait for a first
    // step before it is in the room.
    EXPECT_EQ(room->Joined.load(), 0);
    EXPECT_EQ(room->Timestamp(), 0.0);

    room->SetIsPaused(false);
    ASSERT_TRUE(Advance(1));
    // One step and not eleven: the ten paused steps are not owed afterwards.
    EXPECT_EQ(room->Ticks.load(), 1);
    EXPECT_EQ(room->Joined.load(), 1);
    EXPECT_EQ(room->Clients().size(), 1u);
}

TEST_F(RoomLoopTest, AClientAddedBeforeTheFirstStepWaitsForTheFirstWorldSnapshot) {
    auto room = server.StartRoom();
    BarePeer peer;
    peer.client.Connect(server.Token(6));
    ASSERT_TRUE(WaitUntil([&] { return server.ConnectedCount() == 1; }));
    // Advancing by zero runs an iteration in which no step is due. The client is already waiting,
    // but there is no world snapshot to send it yet.
    ASSERT_TRUE(server.clock->Advance(0.0));
    EXPECT_EQ(room->Joined.load(), 0);
    ASSERT_TRUE(Advance(1));
    EXPECT_EQ(room->Joined.load(), 1);
    ASSERT_TRUE(
        peer.PumpUntil([&] { return !peer.Messages(BuiltinMessageTypes::ClientJoinedRoom).empty(); }));
    // The join carries the room's clock, its full snapshot and then the room's own join data.
    Bytes join = peer.Messages(BuiltinMessageTypes::ClientJoinedRoom)[0].Payload;
    Pooled<DataReader> reader = DataReader::Get(join, std::int32_t(join.size()));
    reader->ReadUInt16();
    // One step has run, so the clock in the join message reads 1 / 30 s.
    EXPECT_FLOAT_EQ(reader->ReadSingle(), float(Step));
    Pooled<WorldSnapshot> snapshot = WorldSnapshot::Get();
    // Leaves the reader right behind the snapshot, where the room's own join text begins. A
    // mismatch between writing and reading a snapshot would therefore also show in the ReadString
    // below.
    snapshot->Deserialize(*reader, server.server.EntityTable());
    EXPECT_EQ(snapshot->EntityList().size(), 2u);
    EXPECT_EQ(snapshot->States().size(), 2u);
    EXPECT_EQ(reader->ReadString(), ToyRoom::JoinText);
}

TEST_F(RoomLoopTest, PingsGoOutEverySecondOfLoopTimeAlsoWhilePaused) {
    auto room = server.StartRoom();
    BarePeer peer;
    ASSERT_NO_FATAL_FAILURE(JoinPeer(peer, 7));
    const std::size_t before = peer.Messages(BuiltinMessageTypes::Ping).size();
    room->SetIsPaused(true);
    // With the step taken while joining this makes about 0.78 s of loop time, so no ping is due.
    // The fourth quarter passes the full second.
    ASSERT_TRUE(Advance(3, 0.25));
    // Loopback UDP runs in real time, so a ping sent by mistake gets time to arrive before its
    // absence is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    peer.Pump();
    EXPECT_EQ(peer.Messages(BuiltinMessageTypes::Ping).size(), before);
    ASSERT_TRUE(Advance(1, 0.25));
    ASSERT_TRUE(
        peer.PumpUntil([&] { return peer.Messages(BuiltinMessageTypes::Ping).size() == before + 1; }));
    ASSERT_TRUE(Advance(4, 0.25));
    ASSERT_TRUE(
        peer.PumpUntil([&] { return peer.Messages(BuiltinMessageTypes::Ping).size() == before + 2; }));
    // The one tick dates from the join; the pings came from iterations that ran no step.
    EXPECT_EQ(room->Ticks.load(), 1);
}

TEST_F(RoomLoopTest, WithoutAcknowledgementsDeltasStayOnTheJoinSnapshotUntilItLeavesTheClientsRing) {
    server.StartRoom();
    BarePeer peer;
    ASSERT_NO_FATAL_FAILURE(JoinPeer(peer, 8));
    const std::uint16_t joinSequence = JoinSequence(peer.Messages(BuiltinMessageTypes::ClientJoinedRoom)[0]);
    // Has to be more than ServerClient::SnapshotHistory, or the branch without a base is not
    // reached.
    ASSERT_TRUE(Advance(70));
    ASSERT_TRUE(peer.PumpUntil([&] { return SnapshotsOf(peer) >= 70; }));
    std::vector<ReceivedMessage> snapshots = peer.Messages(BuiltinMessageTypes::WorldSnapshot);
    // UDP may deliver out of order. IsNewer copes with the 16-bit wrap, which a plain comparison
    // would not.
    std::sort(snapshots.begin(), snapshots.end(),
              [](const auto& a, const auto& b) { return SequenceNumber::IsNewer(b.Sequence, a.Sequence); });
    for (std::size_t i = 0; i < snapshots.size(); ++i) {
        // The cast wraps like the sequence itself: after a join at 65535 the first snapshot is
        // expected to be 0.
        EXPECT_EQ(snapshots[i].Sequence, std::uint16_t(joinSequence + 1 + i));
        // The client can rebuild a delta as long as its ring still holds the base. After
        // SnapshotHistory newer snapshots the join snapshot has been pushed out, and full
        // snapshots have to follow.
        if (i < std::size_t(ServerClient::SnapshotHistory)) {
            EXPECT_TRUE(snapshots[i].HasBase) << i;
            EXPECT_EQ(snapshots[i].BaseSequence, joinSequence) << i;
        } else {
            EXPECT_FALSE(snapshots[i].HasBase) << i;
        }
    }
}

TEST_F(RoomLoopTest, CongestedClientsGetSnapshotsMoreOftenButAtMostOnePerWorldSnapshot) {
    auto room = server.StartRoom();
    room->SetSnapshotRate(15);
    BarePeer peer;
    ASSERT_NO_FATAL_FAILURE(JoinPeer(peer, 9));
    std::shared_ptr<IServerClient> client = server.Client(0);

    // A forced round-trip time, the size and number of the clock advances, and the congestion
    // level the client should have at the end.
    struct Phase {
        float Rtt;
        double Dt;
        int Advances;
        std::int32_t Level;
    };
    // Level 0 at rate 15: every other step. Level 1 halves the interval to one step. Level 2 would allow
    // four per step, but there is no new world snapshot between steps. Each phase ends on a sent snapshot.
    const Phase phases[] = {{0.0f, Step, 9, 0}, {300.0f, Step, 10, 1}, {600.0f, Step / 4, 40, 2}};
    // Nine steps at every other step, starting and ending on a sent one, make 5. Ten steps at one
    // each make 10. Forty quarter steps are ten whole steps, so again 10 despite the shorter
    // interval.
    const std::size_t expected[] = {5, 10, 10};
    std::size_t received = SnapshotsOf(peer);
    for (std::size_t p = 0; p < std::size(phases); ++p) {
        client->SetRTT(phases[p].Rtt);
        // Zero advances let the level settle without a new tick, so they add nothing to the
        // snapshots counted in this phase.
        ASSERT_TRUE(Advance(1, 0.0));  // the level moves one step per iteration
        ASSERT_TRUE(Advance(1, 0.0));
        const int ticks = room->Ticks.load();
        ASSERT_TRUE(Advance(phases[p].Advances, phases[p].Dt));
        EXPECT_EQ(client->CongestionControlLevel(), phases[p].Level);
        // Quarter steps add up in floating point, so the tenth step may fall just outside the
        // phase. The ticks that really ran are used instead, and the next line allows one fewer.
        const std::size_t want = p < 2 ? expected[p] : std::size_t(room->Ticks.load() - ticks);
        EXPECT_GE(want, expected[p] - 1);
        ASSERT_TRUE(peer.PumpUntil([&] { return SnapshotsOf(peer) >= received + want; })) << p;
        // PumpUntil stops at the wanted number; this pause lets surplus snapshots arrive so that
        // the equality below can catch them.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        peer.Pump();
        EXPECT_EQ(SnapshotsOf(peer), received + want) << p;
        received = SnapshotsOf(peer);
    }
    std::set<std::uint16_t> sequences;
    for (const ReceivedMessage& m : peer.Messages(BuiltinMessageTypes::WorldSnapshot))
        EXPECT_TRUE(sequences.insert(m.Sequence).second) << "sequence " << m.Sequence << " sent twice";
}

TEST(CongestionControlTest, LevelsMoveOneStepPerCallWithHysteresis) {
    struct Case {
        std::int32_t Level;
        float Rtt;
        std::int32_t Next;
    };
    // Level 0 rises at 250 ms. Level 1 falls below 200 and rises at 500. Level 2 falls below 250.
    // Even 900 ms moves level 0 no further than 1 in one call.
    const Case cases[] = {{0, 249.9f, 0}, {0, 250.0f, 1}, {0, 900.0f, 1}, {1, 200.0f, 1}, {1, 199.9f, 0},
                          {1, 499.9f, 1}, {1, 500.0f, 2}, {2, 250.0f, 2}, {2, 249.9f, 1}, {2, 0.0f, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(ServerRoomBase::NextCongestionLevel(c.Level, c.Rtt), c.Next) << c.Level << " at " << c.Rtt;

    // Round-trip times swinging between 210 and 240 ms keep a client at level 1.
    std::int32_t level = ServerRoomBase::NextCongestionLevel(0, 300.0f);
    for (int i = 0; i < 50; ++i) {
        level = ServerRoomBase::NextCongestionLevel(level, i % 2 == 0 ? 210.0f : 240.0f);
        EXPECT_EQ(level, 1);
    }
    // The interval halves with each of these levels: 1/30, 1/60 and 1/120 s.
    EXPECT_DOUBLE_EQ(ServerRoomBase::SnapshotInterval(30, 0), 1.0 / 30);
    EXPECT_DOUBLE_EQ(ServerRoomBase::SnapshotInterval(30, 1), 1.0 / 60);
    EXPECT_DOUBLE_EQ(ServerRoomBase::SnapshotInterval(30, 2), 1.0 / 120);
}

TEST_F(RoomLoopTest, RoomOperationsRefuseOtherThreadsOnceTheRoomRuns) {
    auto room = server.StartRoom();
    ASSERT_TRUE(Advance(1));
    // Reading Toys from the test's thread works here because the loop sleeps between advances.
    ToyEntity& toy = *room->Toys[0];
    Pooled<WorldSnapshot> empty = WorldSnapshot::Get();
    const std::vector<std::function<void()>> calls = {
        [&] { room->Spawn(toy); },
        [&] { room->Despawn(toy); },
        [&] { room->FindByNetworkID({1}); },
        [&] { room->FindClient(1); },
        [&] { room->BeginMessage(40); },
        [&] { room->EndMessage(DataWriter::Get(), QoSChannel::Reliable); },
        [&] { room->RewindState(1); },
        [&] { room->RestoreState(*empty); },
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        try {
            calls[i]();
            ADD_FAILURE() << "call " << i << " was allowed";
        } catch (const NetcodeError& e) {
            EXPECT_EQ(e.Kind(), ErrorKind::InvalidOperation);
            EXPECT_STREQ(e.what(), ServerRoomBase::WrongThreadText);
        }
    }
    // A refusal is logged as well as thrown, once per call.
    EXPECT_EQ(server.log->Count(zarvo::LogLevel::Error, ServerRoomBase::WrongThreadText), int(calls.size()));
    // The thread check comes before the work, so the refused Despawn has not touched the toy.
    EXPECT_EQ(toy.NetworkID().Value, 1u);
}

TEST_F(RoomLoopTest, AnErrorInTheLoopDisconnectsTheClientsAndEndsTheThread) {
    auto room = server.StartRoom();
    BarePeer peer;
    ASSERT_NO_FATAL_FAILURE(JoinPeer(peer, 10));
    // Set after the join, while the loop sleeps at tick 1. Three steps then lead to tick 4, and
    // the next one throws.
    room->TickHook = [](ToyRoom& self, float) {
        if (self.Ticks == 5) throw std::runtime_error("tick failed");
    };
    ASSERT_TRUE(Advance(3));
    // The thread ends and does not go back to sleep, so this advance has to fail. The short limit
    // keeps the test from waiting longer than needed.
    EXPECT_FALSE(server.clock->Advance(Step, std::chrono::milliseconds(300)));
    ASSERT_TRUE(WaitUntil([&] { return peer.client.State() == connection::ClientState::Disconnected; }));
    std::lock_guard lock(room->Mutex);
    EXPECT_EQ(room->Errors, std::vector<std::string>{"tick failed"});
    EXPECT_EQ(server.log->Count(zarvo::LogLevel::Exception, "tick failed"), 1);
    EXPECT_TRUE(room->IsRunning());  // the owner decides what becomes of the room
}

}  // namespace
}  // namespace vireo::test
