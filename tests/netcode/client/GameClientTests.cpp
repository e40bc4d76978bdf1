// The game client against a real game server on loopback UDP. The client is accepted by a server without
// rooms, so nothing but the test speaks to it: room messages are handed to it with HandleMessage, exactly
// as the wire would, and its local clock is the test's, so clock and silence rules are checked exactly.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <vector>

#include "netcode/client/GameClient.h"
#include "netcode/snapshot/SnapshotTestWorld.h"
#include "support/GameTestSupport.h"
#include "support/SteppedClock.h"

namespace vireo::test {
namespace {

// Drives a connected client through joins, snapshots, sends and disconnects, and checks what it
// raises, applies and logs. The fixture connects during setup, so each fixture test starts
// connected with an empty event list. World changes go from the test world into a snapshot
// message, through the client's handler, and come back out as entities and event lines. A join
// takes effect as soon as it is handed over, while a later snapshot waits for the next pump.
// Traffic the other way, chats and acknowledgements, crosses the socket and is counted on the
// server's side, so those checks have to wait.
constexpr std::uint16_t ChatType = 20;

// Records the client's events in the order they were raised.
struct EventLog {
    std::vector<std::string> Lines;
    std::vector<std::pair<ConnectionStatus, std::string>> Failures;
    std::vector<std::pair<ConnectionStatus, std::string>> Disconnects;
    std::string JoinText;

    void Connected() { Lines.push_back("connected"); }
    void Joined(DataReader::ReaderState state, DataReader& reader) {
        Lines.push_back("joined");
        reader.SetState(state);
        JoinText = reader.ReadString();
    }
    void LeftRoom() { Lines.push_back("left"); }
    void Failed(ConnectionStatus status, const std::string& reason) {
        Lines.push_back("failed");
        Failures.emplace_back(status, reason);
    }
    void Disconnected(ConnectionStatus status, const std::string& reason) {
        Lines.push_back("disconnected");
        Disconnects.emplace_back(status, reason);
    }
    void Spawned(INetworkedEntity& e) { Lines.push_back("spawn " + e.NetworkID().ToString()); }
    void PostSpawned(INetworkedEntity& e) { Lines.push_back("post " + e.NetworkID().ToString()); }
    void Despawned(INetworkedEntity& e) { Lines.push_back("despawn " + e.NetworkID().ToString()); }
    void Received(INetworkedEntity& e) { Lines.push_back("state " + e.NetworkID().ToString()); }
    // The suffix shows whether the entity had an earlier applied state: "pre 1" means none, "pre 1
    // +prev" means there was one. Count matches whole lines, so counting "pre 1" leaves out the
    // suffixed form.
    void PreReceived(INetworkedEntity& e, const ISerializable* previous, const ISerializable&) {
        Lines.push_back("pre " + e.NetworkID().ToString() + (previous != nullptr ? " +prev" : ""));
    }
    void Reconnecting() { Lines.push_back("reconnecting"); }
    void Reconnected() { Lines.push_back("reconnected"); }

    int Count(const std::string& line) const { return int(std::count(Lines.begin(), Lines.end(), line)); }
    void Subscribe(GameClient& client) {
        client.OnConnected().Add(this, &EventLog::Connected);
        client.OnJoinedRoom().Add(this, &EventLog::Joined);
        client.OnLeftRoom().Add(this, &EventLog::LeftRoom);
        client.OnConnectionFailed().Add(this, &EventLog::Failed);
        client.OnDisconnected().Add(this, &EventLog::Disconnected);
        client.OnEntitySpawned().Add(this, &EventLog::Spawned);
        client.OnPostEntitySpawned().Add(this, &EventLog::PostSpawned);
        client.OnEntityDespawned().Add(this, &EventLog::Despawned);
        client.OnEntitySnapshotReceived().Add(this, &EventLog::Received);
        client.OnPreSnapshotReceived().Add(this, &EventLog::PreReceived);
        client.OnReconnecting().Add(this, &EventLog::Reconnecting);
        client.OnReconnected().Add(this, &EventLog::Reconnected);
    }
};

// Counts what the server receives from the client, on the server's pump thread.
struct ServerTap {
    // Atomic because the server's pump thread writes these while the test's thread polls them.
    std::atomic<int> Acks{0};
    std::atomic<int> Chats{0};
    std::atomic<std::uint16_t> LastChatAck{0};
    void OnAck(IServerClient&, DataReader&) { ++Acks; }
    void OnChat(IServerClient&, DataReader& reader) {
        // The body begins with the acknowledged sequence. It is stored before the count goes up,
        // so a test that has seen Chats reach 6 also sees the sixth message's acknowledgement.
        LastChatAck = reader.ReadUInt16();
        ++Chats;
    }
};

class GameClientTest : public ::testing::Test {
protected:
    // Listeners, entity types and event subscriptions are in place before Connect, so nothing that
    // arrives early can be missed. ASSERT_TRUE returns from SetUp on failure, and GoogleTest then
    // skips the test body.
    void SetUp() override {
        server.server.AddMessageListener(BuiltinMessageTypes::AckSnapshot,
                                         ServerMessageHandler(&tap, &ServerTap::OnAck));
        server.server.AddMessageListener(ChatType, ServerMessageHandler(&tap, &ServerTap::OnChat));
        client.EntityTable().LoadTypes(ToyManifest());
        events.Subscribe(client);
        client.Connect(server.Token(42));
        ASSERT_TRUE(PumpUntil([&] { return client.Status() == ConnectionStatus::Connected; }));
        events.Lines.clear();
    }
    void TearDown() override { client.Disconnect(); }

    bool PumpUntil(const std::function<bool()>& done) {
        return WaitUntil([&] {
            client.PumpMessageQueue();
            return done();
        });
    }
    // Calls the handler directly and does not pump. Several messages can therefore arrive between
    // two pumps, which the newest-snapshot test relies on.
    void Inject(const Bytes& message) {
        Pooled<ByteBuffer> buffer = ByteBuffer::Get(message, std::int32_t(message.size()));
        client.HandleMessage(*buffer);
    }
    // Hands a snapshot over and runs the endpoint step that parses it.
    void Deliver(const Bytes& message) {
        Inject(message);
        client.PumpMessageQueue();
    }
    void Join(std::uint16_t sequence, double time) {
        Inject(JoinMessage(*world.Snapshot(sequence, time), float(time), ToyRoom::JoinText));
    }
    ToyEntity* ClientToy(std::uint32_t id) { return dynamic_cast<ToyEntity*>(client.FindEntityByID({id})); }

    TestServer server;
    ServerTap tap;
    SnapshotTestWorld world;
    EventLog events;
    std::shared_ptr<skyrend::test::SteppedClock> clock = std::make_shared<skyrend::test::SteppedClock>(0.0);
    std::shared_ptr<RecordingLog> clientLog = std::make_shared<RecordingLog>();
    // Declared last because its initializer uses clientLog and clock, and members are built in
    // declaration order. Destruction runs in reverse, so the client goes before the log, the clock
    // and the event list it was given.
    GameClient client{false, clientLog, GameClientOptions{&ToyRegistry(), {}, clock}};
};

TEST_F(GameClientTest, ApprovalGivesTheTokensClientID) {
    EXPECT_EQ(client.ClientID(), 42u);
    ASSERT_TRUE(WaitUntil([&] { return server.ConnectedCount() == 1; }));
    EXPECT_EQ(server.Client(0)->ClientID(), 42u);
}

TEST_F(GameClientTest, JoinSpawnsTheRoomsEntitiesAndHandsTheJoinDataToTheListener) {
    world.AddToy(1, 5);
    world.AddMarker(2, "flag");
    Join(10, 2.0);
    // Each phase runs over both entities before the next begins, so entity 2 has spawned before
    // "pre 1" is raised. No "+prev" appears, because this join has no earlier snapshot to compare
    // with.
    EXPECT_EQ(events.Lines, (std::vector<std::string>{"joined", "spawn 1", "spawn 2", "pre 1", "pre 2",
                                                      "post 1", "post 2", "state 1", "state 2"}));
    EXPECT_EQ(events.JoinText, ToyRoom::JoinText);
    ASSERT_NE(ClientToy(1), nullptr);
    EXPECT_EQ(ClientToy(1)->X, 5);
    EXPECT_EQ(client.NetworkTime(), 2.0);
    EXPECT_EQ(client.NetworkedEntities().size(), 2u);
}

TEST_F(GameClientTest, EveryListenerOfATypeReadsTheSameBody) {
    struct Reader {
        std::vector<std::int32_t> Values;
        void Read(DataReader& reader) { Values.push_back(reader.ReadInt32()); }
    } first, second;
    client.AddMessageListener(ChatType, GameClientMessageHandler(&first, &Reader::Read));
    client.AddMessageListener(ChatType, GameClientMessageHandler(&second, &Reader::Read));
    // Two integers follow the type. If the second listener continued where the first stopped, it
    // would read -1, so 77 in both lists shows that each starts at the beginning of the body.
    Inject(WrittenBytes([](IDataWriter& w) {
        w.WriteUInt16(ChatType);
        w.WriteInt32(77);
        w.WriteInt32(-1);
    }));
    EXPECT_EQ(first.Values, std::vector<std::int32_t>{77});
    EXPECT_EQ(second.Values, std::vector<std::int32_t>{77});
}

TEST_F(GameClientTest, TimeScaleFollowsTheSnapshotSpacingPerSequenceStep) {
    world.AddToy(1);
    Join(100, 0.0);
    struct Case {
        std::uint16_t Sequence;
        double Time;
        double Scale;
    };
    // 1/30 per step is 1.0, also over two steps at once; one step of 1/25 s is 1.2.
    const Case cases[] = {
        {101, 1.0 / 30, 1.0}, {102, 2.0 / 30, 1.0}, {104, 4.0 / 30, 1.0}, {105, 4.0 / 30 + 0.04, 1.2}};
    // The order of the cases matters, since spacing is measured from the snapshot before. Sequence
    // 104 follows 102, so 2/30 s over two steps is 1/30 per step; 105 comes 0.04 s after 104, and
    // 0.04 times 30 is 1.2.
    for (const Case& c : cases) {
        Deliver(FullSnapshotMessage(*world.Snapshot(c.Sequence, c.Time)));
        EXPECT_NEAR(client.TimeScale(), c.Scale, 1e-9) << c.Sequence;
    }
}

TEST_F(GameClientTest, ClockStepAcrossTheSequenceWrapCountsForward) {
    world.AddToy(1);
    // 65534, 65535, 0 and 1 are consecutive 16-bit sequences. From 65535 to 1 is therefore two
    // steps in 2/30 s, a scale of 1.0, where plain subtraction would give -65534 steps.
    Join(65534, 0.0);
    Deliver(FullSnapshotMessage(*world.Snapshot(65535, 1.0 / 30)));
    Deliver(FullSnapshotMessage(*world.Snapshot(1, 3.0 / 30)));  // two steps across the wrap
    EXPECT_NEAR(client.TimeScale(), 1.0, 1e-9);
}

TEST_F(GameClientTest, NetworkTimeMovesOnlyForGapsOfAtLeastFiftyMilliseconds) {
    world.AddToy(1);
    struct Case {
        double Gap;
        double Moved;
    };
    // A gap is snapshot time minus client time, so a positive one means the client is behind. 0.04
    // is left alone, 0.06 is closed by half in either direction, and 1.5 is closed in full.
    const Case cases[] = {{0.04, 0.0}, {0.06, 0.03}, {1.5, 1.5}, {-0.06, -0.03}};
    std::uint16_t sequence = 10;
    Join(sequence, 0.0);
    for (const Case& c : cases) {
        // Two snapshots at the expected spacing settle the interval, the third carries the gap.
        for (int i = 0; i < 2; ++i) {
            ++sequence;
            client.SetNetworkTime(sequence / 30.0);
            Deliver(FullSnapshotMessage(*world.Snapshot(sequence, sequence / 30.0)));
        }
        ++sequence;
        const double snapshotTime = sequence / 30.0;
        // For the 0.06 case the sequence is 16: the snapshot is at 0.5333, the client is put at
        // 0.4733, and half the gap brings it to 0.5033.
        client.SetNetworkTime(snapshotTime - c.Gap);
        Deliver(FullSnapshotMessage(*world.Snapshot(sequence, snapshotTime)));
        EXPECT_NEAR(client.NetworkTime(), snapshotTime - c.Gap + c.Moved, 1e-9) << c.Gap;
        if (c.Moved != 0.0) {
            EXPECT_NEAR(client.NetworkTimeDrift(), c.Gap, 1e-9);
        }
    }
}

TEST_F(GameClientTest, SilenceOfMoreThanASecondRaisesReconnectingOnceAndTheNextSnapshotReconnects) {
    world.AddToy(1);
    Join(10, 0.0);
    events.Lines.clear();
    // Exactly one second does not count as silence yet; the limit has to be exceeded, which the
    // next 0.01 does. Pumping twice after that shows the event is not raised again while the
    // silence lasts.
    clock->Advance(1.0);
    client.PumpMessageQueue();
    EXPECT_EQ(events.Count("reconnecting"), 0);
    clock->Advance(0.01);
    client.PumpMessageQueue();
    client.PumpMessageQueue();
    EXPECT_EQ(events.Lines, std::vector<std::string>{"reconnecting"});
    EXPECT_TRUE(clientLog->Count(zarvo::LogLevel::Log, "Reconnecting...") == 1);

    Deliver(FullSnapshotMessage(*world.Snapshot(11, 1.0 / 30)));
    EXPECT_EQ(events.Lines,
              (std::vector<std::string>{"reconnecting", "reconnected", "pre 1 +prev", "state 1"}));
}

TEST_F(GameClientTest, OnlyTheNewestSnapshotBetweenTwoPumpsIsParsedAndOlderOnesAreIgnored) {
    ToyEntity& toy = world.AddToy(1);
    Join(10, 0.0);
    // X is set to the sequence number, so the client's value tells which snapshot was applied.
    // Sequence 12 arrives first and 11 after it, so choosing the last arrival instead of the
    // highest sequence would give 11.
    toy.X = 12;
    Inject(FullSnapshotMessage(*world.Snapshot(12, 2.0 / 30)));
    toy.X = 11;
    Inject(FullSnapshotMessage(*world.Snapshot(11, 1.0 / 30)));
    client.PumpMessageQueue();
    EXPECT_EQ(ClientToy(1)->X, 12);
    Deliver(FullSnapshotMessage(*world.Snapshot(11, 1.0 / 30)));
    EXPECT_EQ(ClientToy(1)->X, 12);
    EXPECT_EQ(client.LastProcessedSnapshot()->Sequence().Value, 12);
}

TEST_F(GameClientTest, DeltasApplyAgainstTheirBaseAndAMissingBaseDropsTheSnapshotWithoutAck) {
    ToyEntity& toy = world.AddToy(1, 3);
    Join(10, 0.0);
    Pooled<WorldSnapshot> joined = world.Snapshot(10, 0.0);
    toy.X = 8;
    Deliver(DeltaSnapshotMessage(*world.Snapshot(11, 1.0 / 30), *joined));
    EXPECT_EQ(ClientToy(1)->X, 8);

    client.SetLogSnapshots(true);
    client.SetNetworkTime(10.0);  // long silence: a parsed snapshot would be acknowledged
    // Sequence 99 was not sent to the client, so a delta naming it as base cannot be resolved, and
    // X stays 8 although the delta's world says 9.
    Pooled<WorldSnapshot> unknownBase = world.Snapshot(99, 0.0);
    toy.X = 9;
    Deliver(DeltaSnapshotMessage(*world.Snapshot(12, 2.0 / 30), *unknownBase));
    EXPECT_EQ(ClientToy(1)->X, 8);
    EXPECT_EQ(
        clientLog->Count(zarvo::LogLevel::Warning, "No past snapshot to compare against: 99, oldest is 10"),
        1);
    // An acknowledgement would have left before this message, on the same socket.
    Pooled<DataWriter> chat = client.BeginMessage(ChatType);
    chat->WriteInt32(0);
    client.EndMessage(std::move(chat), QoSChannel::Reliable);
    ASSERT_TRUE(PumpUntil([&] { return tap.Chats == 1; }));
    EXPECT_EQ(tap.Acks.load(), 0);
}

TEST_F(GameClientTest, AcknowledgesOnlyAfterATenthOfASecondWithoutAnyMessage) {
    world.AddToy(1);
    Join(0, 0.0);
    std::uint16_t sequence = 0;
    for (int frame = 0; frame < 6; ++frame) {
        ++sequence;
        client.SetNetworkTime(sequence / 30.0);
        // Begun before this frame's snapshot is delivered, so the header carries the previous
        // sequence: in the sixth frame snapshot 5 is the last processed, and 6 arrives after the
        // message has been handed over.
        Pooled<DataWriter> chat = client.BeginMessage(ChatType);
        chat->WriteInt32(frame);
        client.EndMessage(std::move(chat), QoSChannel::Reliable);
        Deliver(FullSnapshotMessage(*world.Snapshot(sequence, sequence / 30.0)));
    }
    ASSERT_TRUE(PumpUntil([&] { return tap.Chats == 6; }));
    EXPECT_EQ(tap.Acks.load(), 0);
    // The header of every message acknowledges the snapshot processed when it was begun.
    EXPECT_EQ(tap.LastChatAck.load(), 5);

    // The last chat was sent at 6/30 s. Without more of them the fifth quiet frame is at 11/30, a
    // silence of about 0.167 s, which is past the limit. The check asks for at least one
    // acknowledgement and leaves the exact number open.
    for (int frame = 0; frame < 5; ++frame) {
        ++sequence;
        client.SetNetworkTime(sequence / 30.0);
        Deliver(FullSnapshotMessage(*world.Snapshot(sequence, sequence / 30.0)));
    }
    EXPECT_TRUE(PumpUntil([&] { return tap.Acks >= 1; }));
}

TEST_F(GameClientTest, WithProcessingOffSnapshotsWaitAndSwitchingOnAppliesTheNewestWithMergedStates) {
    world.AddToy(1, 1);
    Join(10, 0.0);
    client.SetProcessSnapshots(false);
    events.Lines.clear();

    world.AddToy(2, 7);
    Deliver(FullSnapshotMessage(*world.Snapshot(11, 1.0 / 30)));
    // The newest snapshot lists toy 2 without its state (a capped snapshot).
    Pooled<WorldSnapshot> capped = WorldSnapshot::Get(SequenceNumber(12));
    capped->Timestamp = 2.0 / 30;
    capped->AddEntity(world.Live[0].get(), nullptr, true, true);
    // False as third argument, against true for toy 1, marks the entity as listed without its
    // state. Snapshot 11 is then the one place its X of 7 can come from.
    capped->AddEntity(world.Live[1].get(), nullptr, false, true);
    Deliver(FullSnapshotMessage(*capped));
    EXPECT_TRUE(events.Lines.empty());
    EXPECT_EQ(client.FindEntityByID({2}), nullptr);

    // Applies the newest snapshot inside this call, with no pump needed. Snapshot 12 takes toy 2's
    // state from the waiting 11, so the toy is posted once, with its X, and the clock lands on
    // 2/30.
    client.SetProcessSnapshots(true);
    ASSERT_NE(ClientToy(2), nullptr);
    EXPECT_EQ(ClientToy(2)->X, 7);
    EXPECT_EQ(events.Count("post 2"), 1);
    EXPECT_NEAR(client.NetworkTime(), 2.0 / 30, 1e-12);
}

TEST_F(GameClientTest, TheLastAppliedSnapshotOutlivesTheRingThatHeldIt) {
    world.AddToy(1, 1);
    Join(10, 0.0);
    Deliver(FullSnapshotMessage(*world.Snapshot(11, 1.0 / 30)));
    ASSERT_EQ(client.LastProcessedSnapshot()->Sequence().Value, 11);
    client.SetProcessSnapshots(false);
    // Toy 1 leaves and toy 2 comes while more snapshots arrive than the ring holds: the ring drops the one
    // applied last, and its pooled object carries newer snapshots.
    world.Remove(1);
    world.AddToy(2, 5);
    std::uint16_t sequence = 12;
    // Two more snapshots than the history holds are delivered, which pushes snapshot 11 out. The
    // sequence is raised after each, so it ends one past the newest; that is why the last check
    // uses sequence - 1.
    for (int i = 0; i < GameClient::SnapshotHistory + 2; ++i, ++sequence)
        Deliver(FullSnapshotMessage(*world.Snapshot(sequence, sequence / 30.0)));
    EXPECT_EQ(client.LastProcessedSnapshot()->Sequence().Value, 11);
    ASSERT_NE(ClientToy(1), nullptr);
    events.Lines.clear();

    // The newest snapshot is compared with 11 and not with its direct predecessor: 11 still lists
    // toy 1, so the toy is despawned, and lacks toy 2, so "pre 2" comes without "+prev".
    client.SetProcessSnapshots(true);
    EXPECT_EQ(ClientToy(1), nullptr);
    ASSERT_NE(ClientToy(2), nullptr);
    EXPECT_EQ(ClientToy(2)->X, 5);
    EXPECT_EQ(events.Count("despawn 1"), 1);
    EXPECT_EQ(events.Count("pre 2"), 1);
    EXPECT_EQ(client.LastProcessedSnapshot()->Sequence().Value, sequence - 1);
}

TEST_F(GameClientTest, DisconnectWhileConnectedDespawnsThenLeavesThenDisconnects) {
    world.AddToy(1);
    world.AddToy(2);
    Join(10, 0.0);
    events.Lines.clear();
    client.Disconnect();
    EXPECT_EQ(events.Lines, (std::vector<std::string>{"despawn 1", "despawn 2", "left", "disconnected"}));
    ASSERT_EQ(events.Disconnects.size(), 1u);
    EXPECT_EQ(events.Disconnects[0], std::make_pair(ConnectionStatus::Disconnected, std::string()));
    EXPECT_EQ(client.Status(), ConnectionStatus::Disconnected);
    EXPECT_TRUE(client.NetworkedEntities().empty());
    ASSERT_TRUE(WaitUntil([&] { return server.DisconnectedCount() == 1; }));
}

TEST_F(GameClientTest, AnEntityHandedOverIsStillDespawnedAndDestroyedButNotReleasedByTheClient) {
    world.AddToy(1);
    Join(10, 0.0);
    INetworkedEntity* toy = client.FindEntityByID({1});
    ASSERT_NE(toy, nullptr);
    // Ownership moves to the caller but the entity stays listed, so the client still finds it and
    // raises its despawn. A second release, or one for an unknown id, gives back nothing.
    Pooled<INetworkedEntity> owned = client.ReleaseEntity({1});
    ASSERT_EQ(owned.get(), toy);
    EXPECT_FALSE(client.ReleaseEntity({1}));  // handed over once
    EXPECT_FALSE(client.ReleaseEntity({7}));  // never spawned
    EXPECT_EQ(client.FindEntityByID({1}), toy);
    events.Lines.clear();
    client.Disconnect();
    EXPECT_EQ(events.Lines, (std::vector<std::string>{"despawn 1", "left", "disconnected"}));
    // Still the new owner's object, destroyed and not renewed by a trip through its pool.
    auto* entity = dynamic_cast<GameEntity*>(owned.get());
    ASSERT_NE(entity, nullptr);
    EXPECT_TRUE(entity->IsDestroyed());
}

// A match's reserve leaves idle what its first entities of each manifest kind take (the entities, their
// states in every snapshot kept) and the payload copies of its messages.
TEST_F(GameClientTest, ReservingAMatchFillsThePoolsOfEveryManifestKindAndOfPayloadCopies) {
    client.ReserveEntities(8);
    const std::size_t states = GameClient::EntitiesPerKind * std::size_t(GameClient::SnapshotHistory);
    EXPECT_GE(ObjectPool<ToyEntity>::IdleCount(), GameClient::EntitiesPerKind);
    EXPECT_GE(ObjectPool<MarkerEntity>::IdleCount(), GameClient::EntitiesPerKind);
    EXPECT_GE(ObjectPool<ToyState>::IdleCount(), states);
    EXPECT_GE(ObjectPool<MarkerState>::IdleCount(), states);
    EXPECT_GE(ObjectPool<ByteBuffer>::IdleCount(), GameClient::PayloadCopyRoom);

    // The entities of a snapshot come from them.
    world.AddToy(1);
    const std::size_t idleToys = ObjectPool<ToyEntity>::IdleCount();
    Join(10, 0.0);
    ASSERT_NE(ClientToy(1), nullptr);
    EXPECT_EQ(ObjectPool<ToyEntity>::IdleCount(), idleToys - 1);
}

TEST_F(GameClientTest, AHandlerMayDisconnectInTheMiddleOfASnapshot) {
    struct Quitter {
        GameClient* Client;
        // Disconnects from within the apply, while toy 1 is being spawned. The client has to stop
        // there: its entities are despawned in the middle of the running apply, and toy 2 must not
        // be spawned afterwards.
        void OnSpawned(INetworkedEntity&) { Client->Disconnect(); }
    } quitter{&client};
    client.OnEntitySpawned().Add(&quitter, &Quitter::OnSpawned);
    world.AddToy(1);
    world.AddToy(2);
    Join(10, 0.0);
    EXPECT_EQ(client.Status(), ConnectionStatus::Disconnected);
    EXPECT_TRUE(client.NetworkedEntities().empty());
    EXPECT_EQ(events.Count("spawn 2"), 0);
}

// Each entity's previous state is the last applied snapshot's state of it, also after a handler applied a
// snapshot inside the apply; a listener added or removed by a handler hears, or stops hearing, the entities
// after it in the same snapshot.
TEST_F(GameClientTest, HandlersMayApplySnapshotsAndChangeListenersInTheMiddleOfASnapshot) {
    std::vector<ToyEntity*> toys;
    for (std::uint32_t id = 1; id <= 4; ++id) toys.push_back(&world.AddToy(id, std::int32_t(id)));
    Join(10, 0.0);
    struct Meddler {
        GameClient* Client;
        EventLog* Late;
        bool Meddled = false;
        std::vector<std::string> Previous;
        void OnPre(INetworkedEntity& e, const ISerializable* previous, const ISerializable&) {
            const WorldSnapshot* last = Client->LastProcessedSnapshot();
            const bool same = previous != nullptr && previous == last->FindState(e.NetworkID());
            Previous.push_back(e.NetworkID().ToString() + (same ? " last" : " other"));
            if (e.NetworkID().Value == 1 && !Meddled) {
                // Set before processing is switched back on, because that applies the snapshot
                // again and calls this handler for entity 1 once more; otherwise it would recurse
                // without end.
                Meddled = true;
                Client->SetProcessSnapshots(false);
                Client->SetProcessSnapshots(true);  // applies the newest held snapshot again, inside this one
                // Added after the nested apply, so the late listener hears none of it. In the
                // nested pass entity 3 removes a listener that is not there yet, which has to be
                // harmless.
                Client->OnPreSnapshotReceived().Add(Late, &EventLog::PreReceived);
            }
            if (e.NetworkID().Value == 3)
                Client->OnPreSnapshotReceived().Remove(Late, &EventLog::PreReceived);
        }
    };
    EventLog late;
    Meddler meddler{&client, &late, false, {}};
    client.OnPreSnapshotReceived().Add(&meddler, &Meddler::OnPre);
    for (ToyEntity* toy : toys) toy->X += 10;
    Deliver(FullSnapshotMessage(*world.Snapshot(11, 1.0 / 30)));

    EXPECT_EQ(meddler.Previous, (std::vector<std::string>{"1 last", "1 last", "2 last", "3 last", "4 last",
                                                          "2 last", "3 last", "4 last"}));
    // The late listener misses entity 1, during whose event it was added, and still hears entity
    // 3, during whose event it is removed. The removal shows from entity 4 on.
    EXPECT_EQ(late.Lines, (std::vector<std::string>{"pre 2 +prev", "pre 3 +prev"}));
    for (std::uint32_t id = 1; id <= 4; ++id) EXPECT_EQ(ClientToy(id)->X, std::int32_t(id) + 10);
}

TEST_F(GameClientTest, SendingOutsideConnectedIsLoggedAndDropped) {
    client.Disconnect();
    client.EndMessage(client.BeginMessage(ChatType), QoSChannel::Reliable);
    EXPECT_EQ(clientLog->Count(zarvo::LogLevel::Error, "Can't SendPayload. _client is null!"), 1);
    // Four bytes long; what is invalid below is the size argument, first 0 and then 5 against a
    // length of 4. Both are reported without a connection, so the size is examined even when
    // nothing could be sent.
    const Bytes empty(4, 0);
    client.SendPayload(empty, 0, QoSChannel::Unreliable);
    EXPECT_EQ(clientLog->Count(zarvo::LogLevel::Error, "Can't SendPayload. size (0) is invalid!"), 1);
    client.SendPayload(empty, 5, QoSChannel::Unreliable);
    EXPECT_EQ(clientLog->Count(zarvo::LogLevel::Error,
                               "Can't SendPayload. size (5) is greater than payload.Length (4)!"),
              1);
}

TEST_F(GameClientTest, AMalformedMessageIsLoggedAndDropped) {
    // One byte is too short for the 16-bit type. The next message has the join type but ends after
    // a single float, and no "joined" line may come of it. An exception escaping the handler would
    // fail the test.
    Inject(Bytes{0x01});
    Inject(WrittenBytes([](IDataWriter& w) {
        w.WriteUInt16(BuiltinMessageTypes::ClientJoinedRoom);
        w.WriteSingle(1.0f);
    }));
    EXPECT_TRUE(events.Lines.empty());
    EXPECT_EQ(client.Status(), ConnectionStatus::Connected);
}

TEST(GameClientConnectTest, AnInvalidTokenEndsInConnectionFailedWithItsKey) {
    auto log = std::make_shared<RecordingLog>();
    GameClient client(false, log);
    EventLog events;
    events.Subscribe(client);
    // This has the length of a token, so it is the content that is wrong. That error arrives as an
    // event, while the empty token below makes Connect itself throw.
    Bytes garbage(connection::NETCODE_CONNECT_TOKEN_PUBLIC_BYTES, 0xAB);
    client.Connect(garbage);
    ASSERT_TRUE(WaitUntil([&] {
        client.PumpMessageQueue();
        return !events.Failures.empty();
    }));
    EXPECT_EQ(events.Failures[0],
              std::make_pair(ConnectionStatus::Disconnected, std::string("vireo.tokeninvalid")));
    EXPECT_EQ(client.Status(), ConnectionStatus::Disconnected);
    EXPECT_THROW(client.Connect({}), NetcodeError);
}

}  // namespace
}  // namespace vireo::test
