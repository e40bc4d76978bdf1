// The snapshot's full and delta wire forms, their decoding errors, differences, merging and copies.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "netcode/io/ByteBuffer.h"
#include "netcode/io/ExpectError.h"
#include "netcode/snapshot/SnapshotTestWorld.h"
#include "support/PoolTestSupport.h"

namespace vireo {
namespace {

using test::Bytes;
using test::ExpectError;
using test::FullForm;
using test::ReaderOver;
using test::WrittenBytes;

// Builds entities in a small world, takes snapshots of them, writes those as bytes and decodes the
// bytes again with the entity table that made the entities. Most wire tests follow that path and
// then compare full forms, since two snapshots with equal full forms hold equal entities and
// states. Decoding goes into a newly fetched pooled snapshot, and errors pass through the helpers
// to the test that expects them. A delta also needs the base it was written against, because
// states may be stored as differences from that base. The last tests leave the wire and check the
// position tables against plain searches.
class WorldSnapshotTest : public ::testing::Test {
protected:
    test::SnapshotTestWorld world;

    Pooled<WorldSnapshot> DecodeFull(const Bytes& bytes) {
        Pooled<WorldSnapshot> decoded = WorldSnapshot::Get();
        Pooled<DataReader> reader = ReaderOver(bytes);
        decoded->Deserialize(*reader, world.Table);
        return decoded;
    }
    // The base has to list the entities the delta leaves unmentioned and hold the states it was
    // measured against; a base that lacks one makes the decode throw.
    Pooled<WorldSnapshot> DecodeDelta(const WorldSnapshot& base, const Bytes& bytes) {
        Pooled<WorldSnapshot> decoded = WorldSnapshot::Get();
        Pooled<DataReader> reader = ReaderOver(bytes);
        decoded->DeserializeDelta(base, *reader, world.Table);
        return decoded;
    }
};

// The 98 bits are a 16-bit sequence, a 64-bit timestamp and two zero counts, entities and states,
// of 9 bits each. Flushing pads to whole 32-bit words: 98 bits need four words, which is 16 bytes
// rather than 13.
TEST_F(WorldSnapshotTest, EmptyFullSnapshotIs98BitsAnd16Bytes) {
    Pooled<WorldSnapshot> empty = WorldSnapshot::Get(3);
    Pooled<DataWriter> writer = DataWriter::Get();
    empty->Serialize(*writer);
    EXPECT_EQ(writer->BitsWritten(), 16 + 64 + 9 + 9);
    writer->Flush();
    EXPECT_EQ(writer->Buffer().Length(), 16);
}

TEST_F(WorldSnapshotTest, FullFormRoundTrip) {
    world.AddToy(1, 10).Label = "alpha";
    world.AddMarker(2, "flag");
    world.AddToy(5, -3).Health = 7;
    Pooled<WorldSnapshot> sent = world.Snapshot(40, 12.5);
    const Bytes bytes = FullForm(*sent);

    Pooled<WorldSnapshot> decoded = DecodeFull(bytes);
    EXPECT_EQ(decoded->Sequence(), SequenceNumber(40));
    EXPECT_EQ(decoded->Timestamp, 12.5);
    ASSERT_EQ(decoded->EntityList().size(), 3u);
    // Index 1 is the marker only because decoding keeps the order in which the entities were
    // listed.
    EXPECT_EQ(decoded->EntityList()[1]._spawnID, test::SnapshotTestWorld::MarkerSpawnID);
    const auto* marker = dynamic_cast<const test::MarkerState*>(decoded->FindState({2}));
    ASSERT_NE(marker, nullptr);  // decoded with the state class of its template
    EXPECT_EQ(marker->Text, "flag");
    const auto* toy = dynamic_cast<const test::ToyState*>(decoded->FindState({5}));
    ASSERT_NE(toy, nullptr);
    EXPECT_EQ(toy->X, -3);
    EXPECT_EQ(toy->Health, 7);
    // Writing the decoded snapshot again covers what is not checked one by one, such as the label
    // "alpha" and the order of the states.
    EXPECT_EQ(FullForm(*decoded), bytes);
}

// A reserved snapshot comes back from the pool empty and decodes a match's entities into the room it kept.
TEST_F(WorldSnapshotTest, ReservedSnapshotsComeBackEmptyWithRoomForTheEntities) {
    for (std::int32_t id = 1; id <= 3; ++id) world.AddToy(std::uint32_t(id), id);
    // The snapshot made here is a temporary and goes back to the pool at the end of the statement,
    // so both messages have to be written before the pool is drained.
    const Bytes few = FullForm(*world.Snapshot(1, 0.0));
    for (std::int32_t id = 4; id <= 40; ++id) world.AddToy(std::uint32_t(id), id);
    const Bytes many = FullForm(*world.Snapshot(2, 0.0));
    // With the pool drained, the snapshot released at the end of the next block is the one that
    // Get hands out afterwards, which the pointer comparison relies on.
    test::DrainedPool<WorldSnapshot> drained;
    const WorldSnapshot* used = nullptr;
    {
        Pooled<WorldSnapshot> decoded = DecodeFull(few);
        const std::vector<std::uint8_t> message{1, 2, 3};
        decoded->CaptureMessage(ByteBuffer::Get(message, 3), 0.5);
        used = decoded.get();
    }
    // The reservation is made while the used snapshot lies idle in the pool, so it has to reach
    // idle snapshots as well as those made later.
    WorldSnapshot::ReserveEntities(40);
    Pooled<WorldSnapshot> reused = WorldSnapshot::Get();
    ASSERT_EQ(reused.get(), used);
    EXPECT_TRUE(reused->EntityList().empty());
    EXPECT_TRUE(reused->States().empty());
    EXPECT_EQ(reused->FindState({1}), nullptr);
    // The list's address is taken while it is empty. A vector that outgrows its room moves its
    // elements, so an equal address after decoding 40 entities shows that the room was there from
    // the start.
    const WorldSnapshot::EntityInfo* room = reused->EntityList().data();
    Pooled<DataReader> reader = ReaderOver(many);
    reused->Deserialize(*reader, world.Table);
    ASSERT_EQ(reused->EntityList().size(), 40u);
    EXPECT_EQ(reused->EntityList().data(), room) << "the list was not moved to grow";
    EXPECT_EQ(dynamic_cast<const test::ToyState*>(reused->FindState({40}))->X, 40);

    EXPECT_TRUE(reused->CapturedMessages().empty()) << "no message of the last use is left";
    const std::vector<std::uint8_t> message{4, 5};
    reused->CaptureMessage(ByteBuffer::Get(message, 2), 1.0);
    const WorldSnapshot::CapturedMessage* messages = reused->CapturedMessages().data();
    // Counting starts at 1 because one message was captured above to get the address; the total is
    // then exactly CapturedMessageRoom, the most that must fit without a move.
    for (std::size_t i = 1; i < WorldSnapshot::CapturedMessageRoom; ++i)
        reused->CaptureMessage(ByteBuffer::Get(message, 2), 1.0);
    EXPECT_EQ(reused->CapturedMessages().data(), messages) << "the messages had room";
    EXPECT_EQ(reused->CapturedMessages().size(), WorldSnapshot::CapturedMessageRoom);

    // One made anew while the pool is empty has the room too, and keeps it when it goes back.
    const std::size_t idle = ObjectPool<WorldSnapshot>::IdleCount();
    // The reused snapshot is still held, so the pool should be empty and Get has to make a new
    // one. If something idle is left, made stays null and the assertion reports how many instead
    // of testing the wrong snapshot.
    Pooled<WorldSnapshot> made = idle == 0 ? WorldSnapshot::Get() : nullptr;
    ASSERT_TRUE(made) << idle << " idle snapshots left in a drained pool";
    const WorldSnapshot::EntityInfo* madeRoom = made->EntityList().data();
    ASSERT_NE(madeRoom, nullptr) << "made without room";
    Pooled<DataReader> again = ReaderOver(many);
    made->Deserialize(*again, world.Table);
    EXPECT_EQ(made->EntityList().data(), madeRoom) << "the list was not moved to grow";
}

TEST_F(WorldSnapshotTest, DeltaAgainstIdenticalSnapshotCarriesOnlyStates) {
    world.AddToy(1, 10);
    world.AddToy(2, 20);
    Pooled<WorldSnapshot> base = world.Snapshot(1);
    Pooled<WorldSnapshot> next = world.Snapshot(2);
    const Bytes bytes = WrittenBytes([&](IDataWriter& w) { next->SerializeDelta(*base, w, true); });

    Pooled<DataReader> reader = ReaderOver(bytes);
    // Reading by hand pins the order of the delta header: sequence, timestamp, created count,
    // destroyed count, the flag for delta states, then the state count.
    EXPECT_EQ(reader->ReadUInt16(), 2);
    reader->ReadDouble();
    EXPECT_EQ(reader->ReadVarInt32(), 0);  // created
    EXPECT_EQ(reader->ReadVarInt32(), 0);  // destroyed
    EXPECT_TRUE(reader->ReadBool());
    // Both states are counted although neither entity changed: an unchanged state is still listed,
    // and only entity list entries are saved.
    EXPECT_EQ(reader->ReadVarInt32(), 2);

    Pooled<WorldSnapshot> decoded = DecodeDelta(*base, bytes);
    EXPECT_EQ(FullForm(*decoded), FullForm(*next));
}

TEST_F(WorldSnapshotTest, DeltaRoundTripWithCreatedDestroyedAndRecreatedEntities) {
    world.AddToy(1, 10);
    world.AddToy(2, 20);
    world.AddToy(3, 30);
    Pooled<WorldSnapshot> base = world.Snapshot(7);

    world.Remove(2);  // destroyed
    // An entity is matched by id and template together, so id 3 counts as destroyed (the toy) and
    // as created (the marker).
    world.Remove(3);  // ... and its id re-created with another template
    world.AddMarker(3, "reborn");
    world.AddToy(4, 40).Label = "new";  // created
    // Removing entities keeps the order of the rest, so Live[0] is still toy 1 and the cast holds.
    // Its X goes from 10 to 11, which gives the delta one changed state.
    static_cast<test::ToyEntity&>(*world.Live[0]).X = 11;
    Pooled<WorldSnapshot> next = world.Snapshot(8, 1.0);

    std::vector<WorldSnapshot::EntityInfo> created;
    std::vector<NetworkEntityID> destroyed;
    next->GetCreatedEntities(*base, created);
    next->GetDestroyedEntities(*base, destroyed);
    EXPECT_EQ(created.size(), 2u);  // 3 (as a marker) and 4
    // The destroyed ids come in the order of the base's list, and the comparison depends on that
    // order.
    EXPECT_EQ(destroyed, (std::vector<NetworkEntityID>{{2}, {3}}));

    // The decoder is not told which form was written; it has to learn that from the message, and
    // both forms must give the same entities and states.
    for (bool deltaStates : {true, false}) {
        SCOPED_TRACE(deltaStates);
        const Bytes bytes =
            WrittenBytes([&](IDataWriter& w) { next->SerializeDelta(*base, w, deltaStates); });
        Pooled<WorldSnapshot> decoded = DecodeDelta(*base, bytes);
        ASSERT_EQ(decoded->EntityList().size(), 3u);
        // The destroyed list carries only ids, so id 3 is named both as gone and as new. Removing
        // after adding would lose the marker, and not removing would leave the old toy beside it;
        // exactly one entry with the marker's template rules out both.
        int entriesFor3 = 0;
        for (const auto& info : decoded->EntityList()) {
            if (info._entityID == NetworkEntityID{3}) {
                ++entriesFor3;
                EXPECT_EQ(info._spawnID, test::SnapshotTestWorld::MarkerSpawnID);
            }
        }
        EXPECT_EQ(entriesFor3, 1);
        const auto* reborn = dynamic_cast<const test::MarkerState*>(decoded->FindState({3}));
        ASSERT_NE(reborn, nullptr);
        EXPECT_EQ(reborn->Text, "reborn");
        EXPECT_EQ(static_cast<const test::ToyState*>(decoded->FindState({1}))->X, 11);
        EXPECT_EQ(static_cast<const test::ToyState*>(decoded->FindState({4}))->Label, "new");
    }
}

// Consecutive snapshots usually list their entities in one order, which the differences walk fastest; any
// other order gives the same differences and delta bases.
TEST_F(WorldSnapshotTest, DifferencesAndDeltaBasesDoNotDependOnListOrder) {
    for (std::int32_t id = 1; id <= 6; ++id) world.AddToy(std::uint32_t(id), 10 * id);
    Pooled<WorldSnapshot> base = world.Snapshot(1);

    // The base lists 1 to 6. After the reversal, the removal and the addition, the next snapshot
    // lists 6, 5, 4, 2, 1, 7, so no entity keeps its position.
    std::reverse(world.Live.begin(), world.Live.end());
    world.Remove(3);
    world.AddToy(7, 70);
    // Every X grows by one after the base was taken, so each state differs from its base: entity 6
    // goes from 60 to 61, and the new entity 7 is sent with 71.
    for (const auto& entity : world.Live) static_cast<test::ToyEntity&>(*entity).X += 1;
    Pooled<WorldSnapshot> next = world.Snapshot(2);

    std::vector<WorldSnapshot::EntityInfo> created;
    std::vector<NetworkEntityID> destroyed;
    next->GetCreatedEntities(*base, created);
    next->GetDestroyedEntities(*base, destroyed);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0]._entityID, NetworkEntityID{7});
    EXPECT_EQ(destroyed, (std::vector<NetworkEntityID>{{3}}));

    const Bytes bytes = WrittenBytes([&](IDataWriter& w) { next->SerializeDelta(*base, w, true); });
    Pooled<WorldSnapshot> decoded = DecodeDelta(*base, bytes);
    for (const std::uint32_t id : {1u, 2u, 4u, 5u, 6u, 7u}) {
        const auto* toy = dynamic_cast<const test::ToyState*>(decoded->FindState({id}));
        ASSERT_NE(toy, nullptr) << id;
        // A state decoded against another entity's base would show here, as the X values lie ten
        // apart.
        EXPECT_EQ(toy->X, 10 * std::int32_t(id) + 1) << id;
    }
}

TEST_F(WorldSnapshotTest, DeltaBaseStateMissingIsAnError) {
    world.AddToy(1, 10);
    Pooled<WorldSnapshot> base = world.Snapshot(1);
    Pooled<WorldSnapshot> next = world.Snapshot(2);
    const Bytes bytes = WrittenBytes([&](IDataWriter& w) { next->SerializeDelta(*base, w, true); });

    // The message was written against a base that has the state of entity 1. This one lists the
    // entity but holds no state, so the list check passes and the search for the previous state is
    // what fails.
    Pooled<WorldSnapshot> stateless = WorldSnapshot::Get(1);
    stateless->AddEntity(world.Live[0].get(), nullptr, false, false);  // same entity, no state
    ExpectError([&] { DecodeDelta(*stateless, bytes); }, ErrorKind::InvalidOperation,
                "Failed to delta entity state - previous state not found!");
}

// The class of a state comes from the template in the entity list, so a state whose id is not
// listed cannot be decoded. Both messages are written by hand, since a snapshot's own writer is
// not used to produce such a mismatch here.
TEST_F(WorldSnapshotTest, StateForAnUnlistedEntityStopsDecoding) {
    const Bytes full = WrittenBytes([](IDataWriter& w) {
        w.WriteUInt16(1);
        w.WriteDouble(0.0);
        w.WriteVarInt32(0);
        // One state follows an entity count of zero, so id 99 has no entry to take its class from.
        w.WriteVarInt32(1);
        w.WriteUInt32(99);
        w.WriteInt32(5);
    });
    ExpectError([&] { DecodeFull(full); }, ErrorKind::InvalidOperation,
                "State in snapshot with network ID 99 not found in entity list");

    // The base is empty and the delta creates nothing, so the resulting list is empty and id 42
    // cannot be in it.
    Pooled<WorldSnapshot> base = WorldSnapshot::Get(0);
    const Bytes delta = WrittenBytes([](IDataWriter& w) {
        w.WriteUInt16(1);
        w.WriteDouble(0.0);
        w.WriteVarInt32(0);
        w.WriteVarInt32(0);
        w.WriteBool(true);
        w.WriteVarInt32(1);
        w.WriteUInt32(42);
    });
    ExpectError([&] { DecodeDelta(*base, delta); }, ErrorKind::InvalidOperation,
                "State in snapshot with network ID 42 not found in entity list");
}

TEST_F(WorldSnapshotTest, MalformedHeadersAreErrors) {
    const Bytes badSpawn = WrittenBytes([](IDataWriter& w) {
        w.WriteUInt16(1);
        w.WriteDouble(0.0);
        w.WriteVarInt32(1);
        // In an entity entry the spawn id comes before the network id. The error must be raised
        // while the list is read, before the state that follows is reached.
        w.WriteUInt32(9);  // spawn id beyond the table
        w.WriteUInt32(1);
        w.WriteVarInt32(1);
        w.WriteUInt32(1);
    });
    ExpectError([&] { DecodeFull(badSpawn); }, ErrorKind::ArgumentOutOfRange, "Invalid spawn ID");

    const Bytes negative = WrittenBytes([](IDataWriter& w) {
        w.WriteUInt16(1);
        w.WriteDouble(0.0);
        // A negative count has to be refused before it is used as a size, where -5 converted to an
        // unsigned type would become a huge number.
        w.WriteVarInt32(-5);
    });
    ExpectError([&] { DecodeFull(negative); }, ErrorKind::General, "Snapshot holds a negative count");
}

TEST_F(WorldSnapshotTest, TruncatedAndRandomMessagesOnlyRaiseErrors) {
    for (std::uint32_t id = 1; id <= 6; ++id) world.AddToy(id, std::int32_t(id) * 100).Label = "entity label";
    Pooled<WorldSnapshot> base = world.Snapshot(1);
    static_cast<test::ToyEntity&>(*world.Live[2]).X = 5;
    Pooled<WorldSnapshot> next = world.Snapshot(2);
    const Bytes full = FullForm(*next);
    const Bytes delta = WrittenBytes([&](IDataWriter& w) { next->SerializeDelta(*base, w, true); });
    for (const Bytes* bytes : {&full, &delta}) {
        // Cuts fall on 4-byte steps because messages are flushed in whole words. They run from the
        // empty message to one word short of the end, so each one lacks data the decoder needs and
        // must throw.
        for (std::size_t cut = 0; cut + 4 <= bytes->size(); cut += 4) {
            const Bytes truncated(bytes->begin(), bytes->begin() + std::ptrdiff_t(cut));
            EXPECT_THROW(bytes == &full ? DecodeFull(truncated) : DecodeDelta(*base, truncated), NetcodeError)
                << cut;
        }
    }
    // The fixed seed makes the same 500 noisy messages on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 500; ++round) {
        // Odd rounds damage the full form and even rounds the delta, 250 of each, with three
        // single-bit flips that may hit the same byte.
        Bytes noise = round % 2 ? full : delta;
        for (int flips = 0; flips < 3; ++flips)
            noise[random() % noise.size()] ^= std::uint8_t(1u << (random() % 8));
        // Either outcome is accepted, since a flipped bit may only change a value, such as an X,
        // and still decode. An exception of another type is not caught here and fails the test.
        try {
            round % 2 ? DecodeFull(noise) : DecodeDelta(*base, noise);
        } catch (const NetcodeError&) {
        }
    }
}

TEST_F(WorldSnapshotTest, NewStatesAreMergedOnlyForListedEntitiesWithoutAState) {
    world.AddToy(1, 1);
    Pooled<WorldSnapshot> before = world.Snapshot(1);
    world.AddToy(2, 2);
    world.AddToy(3, 3);
    Pooled<WorldSnapshot> during = world.Snapshot(2);

    std::vector<WorldSnapshot::EntityState> collected;
    // Entity 1 has a state in both snapshots and is left out; 2 and 3 have one only in the later
    // snapshot and are collected.
    during->GetNewStates(collected, *before);
    ASSERT_EQ(collected.size(), 2u);
    during.reset();  // the collected states are copies: they outlive their snapshot

    Pooled<WorldSnapshot> newest = WorldSnapshot::Get(3);
    newest->AddEntity(world.Live[0].get(), nullptr, true, true);
    newest->AddEntity(world.Live[1].get(), nullptr, false, false);  // 2 listed without a state
    // X is changed before the entity is added, so the newest snapshot holds 33 while the collected
    // copy of entity 3 still holds 3.
    static_cast<test::ToyEntity&>(*world.Live[2]).X = 33;
    newest->AddEntity(world.Live[2].get(), nullptr, true, true);  // 3 has its own, newer state
    // Merging fills only gaps: entity 2 receives its collected state with X 2, and entity 3 keeps
    // 33. With entity 1 that makes three states, not four.
    for (auto& state : collected) newest->MergeState(std::move(state));
    EXPECT_EQ(static_cast<const test::ToyState*>(newest->FindState({2}))->X, 2);
    EXPECT_EQ(static_cast<const test::ToyState*>(newest->FindState({3}))->X, 33);
    EXPECT_EQ(newest->States().size(), 3u);

    newest->RemoveState({2});
    EXPECT_EQ(newest->FindState({2}), nullptr);
    // The state and the list entry are removed by separate calls, so dropping an entity entirely
    // takes both.
    newest->RemoveInfoByNetworkID({2});
    EXPECT_EQ(newest->FindInfoByNetworkID({2}), nullptr);
    ExpectError([&] { newest->AddEntity(nullptr, nullptr, true, true); }, ErrorKind::InvalidOperation,
                "Attempted to add null entity to snapshot!");
}

TEST_F(WorldSnapshotTest, CopyIsDeepIncludingCapturedMessages) {
    world.AddToy(1, 9);
    Pooled<WorldSnapshot> original = world.Snapshot(5, 2.0);
    const std::vector<std::uint8_t> first{1, 2, 3}, second{4, 5, 6, 7, 8};
    original->CaptureMessage(ByteBuffer::Get(first, 3), 0.5);
    original->CaptureMessage(ByteBuffer::Get(second, 5), 0.75);

    // The copy constructor and the pooled Copy are separate ways to copy, so both go through the
    // same checks below.
    WorldSnapshot copy(*original);
    Pooled<WorldSnapshot> pooledCopy = original->Copy();
    const Bytes expected = FullForm(*original);
    original.reset();  // releases the original's states and buffers
    for (const WorldSnapshot* c : {&copy, pooledCopy.get()}) {
        EXPECT_EQ(FullForm(*c), expected);
        // Captured messages are not part of the full form, which holds only the header, entities
        // and states, so they are compared separately.
        ASSERT_EQ(c->CapturedMessages().size(), 2u);
        EXPECT_EQ(c->CapturedMessages()[0].Timestamp, 0.5);
        EXPECT_EQ(c->CapturedMessages()[1].Message->Length(), 5);
        EXPECT_EQ((*c->CapturedMessages()[1].Message)[4], 8);
    }
}

// Toys reassign in place, markers only clone: an old state is reused for its own entity and class alone.
TEST_F(WorldSnapshotTest, AssignFromReusesTheStatesOfTheSameEntitiesAndCopiesDeeply) {
    world.AddToy(1, 10);
    world.AddToy(2, 20);
    world.AddToy(3, 30);
    world.AddMarker(4, "old");
    Pooled<WorldSnapshot> target = world.Snapshot(5, 1.0);
    // These pointers serve only as identities to compare after the assignment; they are not read
    // through, as the old objects may have been released by then.
    const ISerializable* toy1 = target->FindState({1});
    const ISerializable* toy3 = target->FindState({3});
    const ISerializable* marker4 = target->FindState({4});

    world.Live.clear();
    world.AddToy(3, 33);  // reordered
    world.AddToy(1, 11);
    world.AddMarker(2, "now a marker");  // the same id with another class
    world.AddMarker(4, "new");
    world.AddToy(6, 60);  // new
    Pooled<WorldSnapshot> source = world.Snapshot(6, 2.0);
    const std::vector<std::uint8_t> bytes{7, 8, 9};
    source->CaptureMessage(ByteBuffer::Get(bytes, 3), 1.5);

    target->AssignFrom(*source);
    EXPECT_EQ(FullForm(*target), FullForm(*source));
    EXPECT_EQ(target->Sequence().Value, 6);
    EXPECT_EQ(target->Timestamp, 2.0);
    // Entity 1 moved from first to second place and entity 3 from third to first, so reuse has to
    // go by id and not by position.
    EXPECT_EQ(target->FindState({1}), toy1);
    EXPECT_EQ(target->FindState({3}), toy3);
    EXPECT_NE(target->FindState({4}), marker4);
    // Entity 2 changed from toy to marker, so its old state cannot be used; the new one must be
    // the target's own and not shared with the source.
    EXPECT_NE(target->FindState({2}), source->FindState({2}));
    ASSERT_EQ(target->CapturedMessages().size(), 1u);
    EXPECT_EQ((*target->CapturedMessages()[0].Message)[2], 9);

    const Bytes expected = FullForm(*source);
    source.reset();
    EXPECT_EQ(FullForm(*target), expected);
    // Assigning a snapshot to itself must change nothing; clearing the target before reading the
    // source would lose the contents here.
    target->AssignFrom(*target);
    EXPECT_EQ(FullForm(*target), expected);
}

// A decode into a snapshot that holds states, or kept them through ClearKeepingStates, reuses the one at each
// position whose class fits and ends as a decode into a fresh snapshot (no old field left); a state of
// another class or past the old ones is made anew.
TEST_F(WorldSnapshotTest, DecodeReusesTheHeldStateOfTheRightClassAtEachPosition) {
    world.AddToy(1, 10).Label = "old label";
    world.AddToy(2, 20).Health = 5;
    world.AddMarker(3, "old");
    Pooled<WorldSnapshot> base = world.Snapshot(1);
    Pooled<WorldSnapshot> target = DecodeFull(FullForm(*base));

    world.Live.clear();
    // The state held at this position belonged to toy 1 and had the label "old label". Toy 7 sets
    // no label, so a field left over from the old state would show in the bytes.
    world.AddToy(7, 70);        // a toy where a toy was held
    world.AddMarker(2, "now");  // a marker where a toy was held
    world.AddMarker(3, "");     // a marker again, its text emptied
    world.AddToy(4, 40);        // past the held states
    Pooled<WorldSnapshot> next = world.Snapshot(2, 3.0);
    const Bytes full = FullForm(*next);
    const Bytes delta = WrittenBytes([&](IDataWriter& w) { next->SerializeDelta(*base, w, true); });
    // Delta cases are compared with a delta decoded into a fresh snapshot, so the check asks only
    // whether reuse changes the result.
    const Bytes fromDelta = FullForm(*DecodeDelta(*base, delta));

    struct Case {
        bool KeptThroughClear;
        bool AsDelta;
        std::vector<bool> Reused;  // by position
    };
    // The cases share one target, so their order matters. The first meets toy, toy, marker and
    // needs toy, marker, marker, toy: positions 0 and 2 fit, 1 has the wrong class and 3 is past
    // the end. It leaves four states of the right classes, which is why the later cases reuse
    // every position.
    const Case cases[] = {{false, false, {true, false, true, false}},
                          {true, false, {true, true, true, true}},
                          {false, true, {true, true, true, true}},
                          {true, true, {true, true, true, true}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "kept through clear " << c.KeptThroughClear << ", delta " << c.AsDelta);
        // The addresses are collected before the clear, since afterwards States() is empty
        // although the objects are kept.
        std::vector<const ISerializable*> held;
        for (const auto& state : target->States()) held.push_back(state._state.get());
        if (c.KeptThroughClear) {
            target->ClearKeepingStates();
            EXPECT_TRUE(target->States().empty() && target->EntityList().empty());
        }
        Pooled<DataReader> reader = ReaderOver(c.AsDelta ? delta : full);
        if (c.AsDelta) {
            target->DeserializeDelta(*base, *reader, world.Table);
        } else {
            target->Deserialize(*reader, world.Table);
        }
        EXPECT_EQ(FullForm(*target), c.AsDelta ? fromDelta : full);
        ASSERT_EQ(target->States().size(), c.Reused.size());
        for (std::size_t i = 0; i < c.Reused.size(); ++i) {
            // The bound is needed in the first case, where four states are decoded but only three
            // were held.
            const bool reused = i < held.size() && target->States()[i]._state.get() == held[i];
            EXPECT_EQ(reused, c.Reused[i]) << "position " << i;
        }
    }
}

// A snapshot's lookups answer as its own Find functions, over states listed out of id order and an id listed
// twice with two templates (the second one's base is found too).
TEST_F(WorldSnapshotTest, LookupAnswersAsTheSnapshotsOwnFinds) {
    for (std::uint32_t id : {9u, 3u, 12u, 1u, 7u}) world.AddToy(id, std::int32_t(id));
    world.AddMarker(3, "again");
    Pooled<WorldSnapshot> snapshot = WorldSnapshot::Get(4);
    // Going backwards lists marker 3, 7, 1, 12, toy 3, 9: out of id order, with id 3 twice. Entity
    // 12 is listed without a state.
    for (auto it = world.Live.rbegin(); it != world.Live.rend(); ++it)
        snapshot->AddEntity(it->get(), nullptr, (*it)->NetworkID().Value != 12, true);
    WorldSnapshot::Lookup lookup;
    lookup.Build(*snapshot);
    // The range runs past the ids in use on both sides and into the gaps, so ids that are absent,
    // such as 0 and 13, have to give the same answer too.
    for (std::uint32_t id = 0; id <= 13; ++id) {
        for (std::uint32_t spawnID :
             {test::SnapshotTestWorld::ToySpawnID, test::SnapshotTestWorld::MarkerSpawnID}) {
            const WorldSnapshot::EntityInfo info{{id}, spawnID};
            EXPECT_EQ(lookup.Contains(info),
                      WorldSnapshot::EntityInfoListContains(snapshot->EntityList(), info))
                << id << "/" << spawnID;
            // The results are compared as pointers, so the lookup has to return the snapshot's own
            // state and not an equal one.
            EXPECT_EQ(lookup.FindBaseState(info), snapshot->FindBaseState(info)) << id << "/" << spawnID;
        }
        EXPECT_EQ(lookup.FindInfoByNetworkID({id}), snapshot->FindInfoByNetworkID({id})) << id;
        EXPECT_EQ(lookup.FindState({id}), snapshot->FindState({id})) << id;
    }
    // The comparisons above would also hold if both sides returned null, so these lines make sure
    // that each template of id 3 really finds a state.
    EXPECT_NE(lookup.FindBaseState({{3}, test::SnapshotTestWorld::ToySpawnID}), nullptr);
    EXPECT_NE(lookup.FindBaseState({{3}, test::SnapshotTestWorld::MarkerSpawnID}), nullptr);
    EXPECT_EQ(lookup.FindBaseState({{12}, test::SnapshotTestWorld::ToySpawnID}),
              nullptr);  // listed, no state
}

// The table answers as the first-match linear search does, over lists of every size up to a few hundred
// entries (repeated ids, ids far apart and ids that share a home slot), each built over the last one; a
// table given room for the longest list answers the same and never grows.
TEST(EntityPositions, AnswersAsTheLinearSearchOverListsBuiltOneAfterAnother) {
    std::mt19937 random(7);
    EntityPositions positions;
    // A table that was never built has to answer NotFound.
    EXPECT_EQ(positions.Find({1}), EntityPositions::NotFound);
    EntityPositions reserved;
    reserved.Reserve(300);
    const std::size_t reservedSlots = reserved.SlotCount();
    // Room for 300 entries means at least two slots for each, which keeps at least half the table
    // free.
    EXPECT_GE(reservedSlots, 600u);
    // Sizes rise and fall on purpose: a list of 3 after one of 40, or 16 after 300, must not find
    // entries left from the longer list.
    for (std::size_t size : {0u, 1u, 7u, 8u, 9u, 40u, 3u, 300u, 16u}) {
        std::vector<WorldSnapshot::EntityInfo> list(size);
        // About one id in four is a multiple of 65536, up to 999 * 65536 = 65,470,464. The rest
        // lie between 0 and twice the size, 0 to 80 for 40 entries, which makes both repeats and
        // gaps likely.
        for (WorldSnapshot::EntityInfo& info : list)
            info._entityID = NetworkEntityID{random() % 4 == 0 ? std::uint32_t(random() % 1000) * 65536u
                                                               : std::uint32_t(random() % (2 * size + 1))};
        positions.Build(std::span<const WorldSnapshot::EntityInfo>(list));
        reserved.Build(std::span<const WorldSnapshot::EntityInfo>(list));
        EXPECT_EQ(reserved.SlotCount(), reservedSlots) << "size " << size;
        // The last id tried, 2 * size + 1, is above the small ids and below 65536, so at least one
        // search in each round is for an absent id.
        for (std::uint32_t id = 0; id <= 2 * size + 1; ++id) {
            const auto first = std::find_if(list.begin(), list.end(),
                                            [&](const auto& info) { return info._entityID.Value == id; });
            const std::size_t expected =
                first == list.end() ? EntityPositions::NotFound : std::size_t(first - list.begin());
            EXPECT_EQ(positions.Find({id}), expected) << "size " << size << ", id " << id;
            EXPECT_EQ(reserved.Find({id}), expected) << "reserved, size " << size << ", id " << id;
        }
        // The large ids lie outside the loop above and are checked here. Only the id is compared,
        // because a repeated id is found at its first position and not at this one.
        for (const WorldSnapshot::EntityInfo& info : list)
            EXPECT_EQ(list[positions.Find(info._entityID)]._entityID, info._entityID);
    }
}

// Index answers as Build over each list in turn: lists with the ids of the last one (it keeps the table),
// one id changed in place, ids swapped, a shorter and an empty list.
TEST(EntityPositions, IndexAnswersAsBuildOverListsOneAfterAnother) {
    using Ids = std::vector<std::uint32_t>;
    // Each step aims at a stale answer: after the third list id 2 must be gone and 5 found at
    // position 2; after the fourth 5 and 9 have changed places; {4, 5} matches the start of the
    // list before it, yet 9 and 7 must vanish; the last list refills an emptied table.
    const std::vector<Ids> lists{{4, 9, 2, 7}, {4, 9, 2, 7}, {4, 9, 5, 7}, {4, 5, 9, 7},
                                 {4, 5, 9, 7}, {4, 5},       {},           {4, 5}};
    EntityPositions indexed;
    EntityPositions built;
    for (const Ids& ids : lists) {
        std::vector<WorldSnapshot::EntityInfo> list;
        for (std::uint32_t id : ids) list.push_back({NetworkEntityID{id}, 100 + id});
        indexed.Index(std::span<const WorldSnapshot::EntityInfo>(list));
        // Build starts over for each list and is checked against a linear search in the test
        // above, so it can serve as the reference for Index.
        built.Build(std::span<const WorldSnapshot::EntityInfo>(list));
        for (std::uint32_t id = 0; id < 10; ++id)
            EXPECT_EQ(indexed.Find({id}), built.Find({id})) << ::testing::PrintToString(ids) << ", id " << id;
    }
}

}  // namespace
}  // namespace vireo
