// Room operations that need no network: entity ids, spawning and despawning, rewinding and restoring,
// commands, and the membership rules of AddClient and RemoveClient.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/FakeServerClient.h"
#include "support/GameTestSupport.h"

namespace vireo::test {
namespace {

// Members initialise in declaration order, so server is ready when the initializer of room reads
// server.server and server.log. The room already holds two spawned toys when a test body begins,
// with ids 1 and 2.
class RoomEntityTest : public ::testing::Test {
protected:
    TestServer server;
    // Initialised but not started: every thread may call the room.
    std::shared_ptr<ToyRoom> room = server.server.AddRoom<ToyRoom>(30, server.log, "");
};

TEST_F(RoomEntityTest, SpawnHandsOutIdsSkippingTheOnesInUse) {
    EXPECT_EQ(room->Toys[0]->NetworkID().Value, 1u);
    EXPECT_EQ(room->Toys[1]->NetworkID().Value, 2u);
    // A restored entity holds id 4 (out of the counter's order); the counter steps over it.
    Pooled<WorldSnapshot> snapshot = WorldSnapshot::Get(SequenceNumber(1));
    // Records the toys with ids 1 and 2 first, so the restored world holds ids 1, 2 and 4, and 3
    // is the one gap below 4.
    for (INetworkedEntity* entity : room->NetworkedEntities())
        snapshot->AddEntity(entity, nullptr, true, true);
    ToyEntity& restored = *room->Toys[1];
    const NetworkEntityID kept = restored.NetworkID();
    // The toy wears id 4 just while it is recorded, which puts it in the snapshot a second time
    // under another id. Its own id goes back before the restore, so the room still finds the live
    // toy under the id it handed out.
    restored.SetNetworkID({4});
    snapshot->AddEntity(&restored, nullptr, true, true);
    restored.SetNetworkID(kept);
    room->RestoreState(*snapshot);
    ASSERT_NE(room->FindByNetworkID({4}), nullptr);

    // The counter stood at 2 after the fixture's toys: it gives 3, then finds 4 taken by the
    // restored entity and gives 5.
    EXPECT_EQ(room->AddToy(0).NetworkID().Value, 3u);
    EXPECT_EQ(room->AddToy(0).NetworkID().Value, 5u);
}

TEST_F(RoomEntityTest, SpawningTwiceAndDespawningStrangersAreLoggedAndIgnored) {
    ToyEntity& toy = *room->Toys[0];
    room->Spawn(toy);
    EXPECT_EQ(server.log->Count(zarvo::LogLevel::Warning,
                                "Tried to spawn an entity which has already been spawned"),
              1);
    // The refused second spawn must not draw a new id, or lookups by id 1 would lose the toy.
    EXPECT_EQ(toy.NetworkID().Value, 1u);

    // Made by the table but never spawned, so its id is still empty and Despawn takes the warning
    // path.
    Pooled<ToyEntity> stranger = server.server.EntityTable().Instantiate<ToyEntity>(0);
    room->Despawn(*stranger);
    EXPECT_EQ(server.log->Count(zarvo::LogLevel::Warning,
                                "Tried to despawn inactive entity of type vireo::test::ToyEntity"),
              1);
    // With an id set the entity passes for an active one, but the room has nothing under 77, so
    // the next Despawn logs an error instead of a warning.
    stranger->SetNetworkID({77});
    room->Despawn(*stranger);
    EXPECT_EQ(
        server.log->Count(zarvo::LogLevel::Error, "Tried to despawn entity from room it does not exist in"),
        1);

    room->Despawn(toy);
    // Despawning empties the id on the entity itself as well as removing it from the room. The toy
    // can still be read here because the Toys entry keeps the object.
    EXPECT_TRUE(toy.NetworkID().IsEmpty());
    EXPECT_EQ(room->FindByNetworkID({1}), nullptr);
    EXPECT_EQ(room->NetworkedEntities().size(), 1u);
}

TEST_F(RoomEntityTest, RestoringRecreatesAndRemovesEntitiesAndAppliesTheirStates) {
    // Nothing in the frame buffer yet: the snapshot replaces every spawned entity.
    Pooled<WorldSnapshot> snapshot = WorldSnapshot::Get(SequenceNumber(3));
    ToyEntity& model = *room->Toys[0];
    // X changes before the toy is recorded, so finding 42 on the clone later proves that the value
    // travelled through the snapshot.
    model.X = 42;
    snapshot->AddEntity(&model, nullptr, true, true);
    room->RestoreState(*snapshot);
    // Both originals leave the room for different reasons: the first is replaced by a new object
    // with the same id, the second has no entry in the snapshot.
    EXPECT_TRUE(room->Toys[0]->NetworkID().IsEmpty());
    EXPECT_TRUE(room->Toys[1]->NetworkID().IsEmpty());
    ASSERT_EQ(room->NetworkedEntities().size(), 1u);
    auto* clone = dynamic_cast<ToyEntity*>(room->NetworkedEntities()[0]);
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, &model);
    EXPECT_EQ(clone->NetworkID().Value, 1u);
    EXPECT_EQ(clone->X, 42);

    // A state without an entry is reported and skipped.
    Pooled<WorldSnapshot> odd = WorldSnapshot::Get(SequenceNumber(4));
    odd->AddEntity(clone, nullptr, true, true);
    // Drops the header entry but leaves the state behind, which gives a snapshot whose state
    // refers to an id its header does not list.
    odd->RemoveInfoByNetworkID({1});
    room->RestoreState(*odd);
    EXPECT_EQ(server.log->Count(zarvo::LogLevel::Error,
                                "Found entity state in snapshot not contained in snapshot header"),
              1);
}

TEST_F(RoomEntityTest, AnEntityTheTableCannotMakeIsLoggedAndTheRestIsRestored) {
    ToyEntity& kept = *room->Toys[0];
    ToyEntity& unknown = *room->Toys[1];
    kept.X = 7;
    Pooled<WorldSnapshot> snapshot = WorldSnapshot::Get(SequenceNumber(5));
    snapshot->AddEntity(&kept, nullptr, true, true);
    // Spawn id 99 and network id 9 are worn just for the recording. Both are put back before the
    // restore, so the room clears away the live toy under its true id 2 and the failure comes from
    // the snapshot's entry alone.
    unknown.SetSpawnID(99);
    unknown.SetNetworkID({9});
    snapshot->AddEntity(&unknown, nullptr, true, true);
    unknown.SetNetworkID({2});
    unknown.SetSpawnID(0);

    room->RestoreState(*snapshot);
    ASSERT_EQ(room->NetworkedEntities().size(), 1u);
    EXPECT_EQ(room->NetworkedEntities()[0]->NetworkID().Value, 1u);
    int refused = 0;
    // Matches the beginning of the text, since what follows the colon is the cause and is not
    // fixed by this test. The bool counts as 0 or 1 in the sum.
    for (const auto& entry : server.log->Entries())
        refused += entry.Level == zarvo::LogLevel::Error &&
                   entry.Text.starts_with("Could not restore entity 9 of spawn id 99: ");
    EXPECT_EQ(refused, 1);
}

TEST_F(RoomEntityTest, ARestoredEntityOutlivesItsDespawnUntilTheNextIteration) {
    Pooled<WorldSnapshot> snapshot = WorldSnapshot::Get(SequenceNumber(3));
    room->Toys[0]->X = 5;
    snapshot->AddEntity(room->Toys[0].get(), nullptr, true, true);
    room->RestoreState(*snapshot);
    ASSERT_EQ(room->NetworkedEntities().size(), 1u);
    // The clone was made by the restore, so no handle in Toys keeps it alive. The room is not
    // started in this test, so no loop iteration comes that could release it before the reads
    // below.
    auto* clone = dynamic_cast<ToyEntity*>(room->NetworkedEntities()[0]);
    ASSERT_NE(clone, nullptr);
    room->Despawn(*clone);
    // The code that despawned it may still read it (an early release would be a use after free).
    EXPECT_TRUE(clone->NetworkID().IsEmpty());
    EXPECT_EQ(clone->X, 5);
    EXPECT_TRUE(room->NetworkedEntities().empty());
}

TEST_F(RoomEntityTest, RewindRestoresAnEarlierWorldAndTheReturnedSnapshotUndoesIt) {
    // Filled in by the hook on the room's thread, because a running room refuses RewindState and
    // RestoreState from other threads. The test reads it after Advance has returned and the loop
    // sleeps again.
    struct Seen {
        std::int32_t Before = 0, Rewound = 0, Restored = 0;
        NetworkEntityID LateID;
        bool LateAliveWhileRewound = true;
        std::size_t EntitiesAfterUndo = 0;
    } seen;
    room->TickHook = [&](ToyRoom& self, float) {
        if (self.Ticks == 2) self.AddToy(100);
        if (self.Ticks != 4) return;
        // Snapshots so far: ticks 1, 2 (the late toy appears), 3; tick 4's is taken after this hook.
        seen.Before = self.Toys[0]->X;
        // Saved before the rewind, which takes the late toy out of the world, so the lookup below
        // still has an id to ask for.
        seen.LateID = self.Toys[2]->NetworkID();
        Pooled<WorldSnapshot> undo = self.RewindState(2);
        seen.Rewound = self.Toys[0]->X;
        seen.LateAliveWhileRewound = self.FindByNetworkID(seen.LateID) != nullptr;
        self.RestoreState(*undo);
        seen.Restored = self.Toys[0]->X;
        seen.EntitiesAfterUndo = self.NetworkedEntities().size();
    };
    // The manual clock has to be in place before Start, so that the loop moves by the four
    // advances below and not by real time.
    room->SetClock(server.clock);
    room->Start();
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(server.clock->Advance(1.0 / 30));
    // X grows by one a tick, before the hook runs. If it is 1 after tick 1, the hook sees 4 in
    // tick 4, the rewind gives 1 and the undo gives 3: tick 4's own change is in no snapshot yet
    // and is lost.
    EXPECT_EQ(seen.Rewound, seen.Before - 3);  // two snapshots back from the newest, tick 1
    EXPECT_FALSE(seen.LateAliveWhileRewound);
    EXPECT_EQ(seen.Restored, seen.Before - 1);  // the newest snapshot was taken one tick ago
    EXPECT_EQ(seen.EntitiesAfterUndo, 3u);
}

// Two methods with the same body give two handlers on one object, so removing one shows that a
// handler is matched by its method as well as its object.
struct CommandRecorder {
    std::vector<std::vector<std::string>> Calls;
    void Run(const std::vector<std::string>& args) { Calls.push_back(args); }
    void Again(const std::vector<std::string>& args) { Calls.push_back(args); }
};

TEST_F(RoomEntityTest, CommandsReachEveryListenerOfTheirNameWithTheSameArguments) {
    CommandRecorder recorder;
    room->AddCommandListener("sv_add_bot", ServerRoomCommandHandler(&recorder, &CommandRecorder::Run));
    room->AddCommandListener("sv_add_bot", ServerRoomCommandHandler(&recorder, &CommandRecorder::Again));
    EXPECT_TRUE(room->IsCommand("  /sv_add_bot"));
    // Empty text counts as a command, whereas a slash after other words does not.
    EXPECT_TRUE(room->IsCommand(""));
    EXPECT_FALSE(room->IsCommand("hello /sv_add_bot"));

    room->InvokeCommand("/sv_add_bot 3 \"big bot\"");
    const std::vector<std::string> args{"3", "big bot"};
    EXPECT_EQ(recorder.Calls, (std::vector<std::vector<std::string>>{args, args}));

    // None of these three reaches a listener or throws. The last one names a registered command,
    // so its length is what keeps it from being delivered.
    room->InvokeCommand("/sv_unknown 1");
    room->InvokeCommand("   ");
    room->InvokeCommand("/sv_add_bot " + std::string(5000, 'x'));
    EXPECT_EQ(recorder.Calls.size(), 2u);
    // Text without the slash throws instead of being ignored, so a caller has to ask IsCommand
    // first.
    EXPECT_THROW(room->InvokeCommand("sv_add_bot 3"), NetcodeError);
    // The handler is built afresh here, so removal compares object and method, not the identity of
    // the handler passed to AddCommandListener. One listener stays, which takes the count from 2
    // to 3.
    room->RemoveCommandListener("sv_add_bot", ServerRoomCommandHandler(&recorder, &CommandRecorder::Again));
    room->InvokeCommand("/sv_add_bot");
    EXPECT_EQ(recorder.Calls.back(), std::vector<std::string>{});
    EXPECT_EQ(recorder.Calls.size(), 3u);
}

TEST_F(RoomEntityTest, AClientBelongsToOneRoomAtATime) {
    auto other = server.server.AddRoom<ToyRoom>(30, server.log, "");
    auto client = std::make_shared<FakeServerClient>();
    // Checks the exact text, since the refusals share one exception type and differ in nothing
    // else that is looked at here.
    const auto expectRefusal = [](const std::function<void()>& call, const char* text) {
        try {
            call();
            ADD_FAILURE() << "allowed: " << text;
        } catch (const NetcodeError& e) {
            EXPECT_STREQ(e.what(), text);
        }
    };
    expectRefusal([&] { room->RemoveClient(client); },
                  "Cannot remove client from room it hasn't been added to");
    room->AddClient(client);
    EXPECT_EQ(client->Room(), room.get());
    expectRefusal([&] { room->AddClient(client); }, "Client is already in room");
    expectRefusal([&] { other->AddClient(client); }, "Client is already in a room");
    expectRefusal([&] { other->RemoveClient(client); },
                  "Cannot remove client from room it hasn't been added to");
    // Leaving clears the client's link to its room, and that is what lets the other room accept
    // it.
    room->RemoveClient(client);
    EXPECT_EQ(client->Room(), nullptr);
    other->AddClient(client);
    EXPECT_EQ(client->Room(), other.get());
}

TEST_F(RoomEntityTest, SettingsRefuseValuesBelowOne) {
    EXPECT_THROW(room->SetTickrate(0), NetcodeError);
    EXPECT_THROW(room->SetSnapshotRate(0), NetcodeError);
    EXPECT_THROW(server.server.AddRoom<ToyRoom>(0, server.log, ""), NetcodeError);
    // The refused calls must leave the earlier rates in place.
    EXPECT_EQ(room->Tickrate(), 30);
    EXPECT_EQ(room->SnapshotRate(), 30);
}

}  // namespace
}  // namespace vireo::test
