// Per-client snapshot selection under the size cap, by ageing priority.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "netcode/io/ExpectError.h"
#include "netcode/snapshot/SnapshotGenerator.h"
#include "netcode/snapshot/SnapshotTestWorld.h"
#include "support/RecordingLog.h"

namespace vireo {
namespace {

using test::ExpectError;

class SnapshotGeneratorTest : public ::testing::Test {
protected:
    skyrend::test::RecordingLog log;
    test::SnapshotTestWorld world;
    SnapshotGenerator generator{log};
    EntityPriorityQueue queue;
    // The toys ignore who receives them; the generator only needs a client to exist. Never dereferenced.
    const char clientToken = 0;
    const IServerClient* client = reinterpret_cast<const IServerClient*>(&clientToken);
    Pooled<WorldSnapshot> acknowledged;
    std::uint16_t sequence = 0;

    void Spawn(std::uint32_t count, std::int32_t priority = 0) {
        for (std::uint32_t i = 0; i < count; ++i) {
            test::ToyEntity& toy = world.AddToy(std::uint32_t(world.Live.size()) + 1, std::int32_t(i));
            toy.Label = "designer";
            toy.Priority = priority;
            queue.Enqueue(&toy, 0, true);  // a room queues every new entity at the top
        }
    }

    // One send; the client acknowledges it at once.
    Pooled<WorldSnapshot>& Send() {
        const auto entities = world.Entities();
        ++sequence;
        acknowledged = generator.GenerateCapped(sequence, sequence * 0.1, entities, client, queue,
                                                acknowledged.get(), true);
        return acknowledged;
    }

    static std::vector<std::uint32_t> StateIDs(const WorldSnapshot& snapshot) {
        std::vector<std::uint32_t> ids;
        for (const auto& s : snapshot.States()) ids.push_back(s._entityID.Value);
        return ids;
    }
};

TEST_F(SnapshotGeneratorTest, TwoHundredEntitiesStayUnderTheCapAndRotate) {
    Spawn(200);
    std::map<std::uint32_t, int> sent;
    Pooled<WorldSnapshot> previous;
    for (int pass = 0; pass < 20; ++pass) {
        previous = acknowledged ? acknowledged->Copy() : nullptr;
        WorldSnapshot& snapshot = *Send();
        EXPECT_EQ(snapshot.EntityList().size(), 200u);  // every relevant entity is listed
        EXPECT_FALSE(snapshot.States().empty());
        for (std::uint32_t id : StateIDs(snapshot)) ++sent[id];

        // The real message body stays within the cap (the measure counts a marker bit for the 16-bit type).
        const test::Bytes body = test::WrittenBytes([&](IDataWriter& w) {
            if (previous) {
                snapshot.SerializeDelta(*previous, w, true);
            } else {
                snapshot.Serialize(w);
            }
        });
        EXPECT_LE(body.size(), std::size_t(SnapshotGenerator::MaxMeasuredBytes) + 4);
    }
    ASSERT_EQ(sent.size(), 200u);  // everyone got a turn
    int least = 1000, most = 0;
    for (auto [id, n] : sent) {
        least = std::min(least, n);
        most = std::max(most, n);
    }
    EXPECT_LE(most - least, 1);  // equal priorities share the cap evenly
}

TEST_F(SnapshotGeneratorTest, UnreachedEntitiesComeFirstAndTheOneAtTheCapWaits) {
    Spawn(200);
    const std::vector<std::uint32_t> first = StateIDs(*Send());
    ASSERT_LT(first.size(), 200u);
    // Spawned at the top, latest first: the pass takes 200, 199, ... and stops at the one crossing the cap.
    const std::uint32_t crossed = first.back() - 1;  // dequeued, measured past the cap, not sent
    const std::vector<std::uint32_t> second = StateIDs(*Send());
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second.front(), crossed - 1);  // the first entity not reached in the first pass
    EXPECT_EQ(std::count(first.begin(), first.end(), crossed), 0);
}

TEST_F(SnapshotGeneratorTest, NewEntityJumpsAheadOfAllOthers) {
    Spawn(200);
    Send();
    test::ToyEntity& newcomer = world.AddToy(1000, 5);  // not queued by anyone yet
    const std::vector<std::uint32_t> ids = StateIDs(*Send());
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ids.front(), newcomer.NetworkID().Value);
    // Its state is a full one (the acknowledged snapshot had none): flag 0 in the delta form.
    EXPECT_NE(acknowledged->FindState({1000}), nullptr);
}

TEST_F(SnapshotGeneratorTest, PriorityDecidesHowOftenAStateIsSent) {
    Spawn(3, 0);
    Spawn(3, 2);   // every third pass
    Spawn(2, -1);  // only when new
    std::map<std::uint32_t, int> sent;
    for (int pass = 0; pass < 9; ++pass) {
        for (std::uint32_t id : StateIDs(*Send())) ++sent[id];
    }
    for (std::uint32_t id = 1; id <= 3; ++id) EXPECT_EQ(sent[id], 9) << id;
    for (std::uint32_t id = 4; id <= 6; ++id) EXPECT_EQ(sent[id], 3) << id;
    for (std::uint32_t id = 7; id <= 8; ++id) EXPECT_EQ(sent[id], 1) << id;
}

TEST_F(SnapshotGeneratorTest, IrrelevantAndRemovedEntitiesLeaveTheQueue) {
    Spawn(3);
    static_cast<test::ToyEntity&>(*world.Live[1]).Relevant = false;
    const auto& snapshot = *Send();
    EXPECT_EQ(snapshot.EntityList().size(), 2u);
    EXPECT_EQ(StateIDs(snapshot), (std::vector<std::uint32_t>{3, 1}));  // top insertions: latest first
    EXPECT_EQ(queue.Count(), 2u);
}

TEST_F(SnapshotGeneratorTest, OversizedHeaderWarnsOnceAndSendsNoStates) {
    Spawn(310);  // 310 entries of 64 bits: more than 2,399 bytes of header alone
    const WorldSnapshot& snapshot = *Send();
    EXPECT_TRUE(snapshot.States().empty());
    EXPECT_EQ(
        log.Count(zarvo::LogLevel::Warning, "Delete/create already exceeds max size!! Num entities: 310"), 1);
}

// The generator's delta writes the bytes the snapshot's own delta writes: for each capped snapshot against
// the base it was measured against (the bases found while measuring), and for any other pair (looked up
// anew), over sends that change states, despawn, spawn and re-create an id with another template.
TEST_F(SnapshotGeneratorTest, DeltaOfTheCappedSnapshotIsTheSnapshotsOwnDelta) {
    Spawn(30);
    world.AddMarker(40, "first");
    queue.Enqueue(world.Live.back().get(), 0, true);
    const auto ownDelta = [](const WorldSnapshot& snapshot, const WorldSnapshot& base) {
        return test::WrittenBytes([&](IDataWriter& w) { snapshot.SerializeDelta(base, w, true); });
    };
    const auto generatorDelta = [&](const WorldSnapshot& snapshot, const WorldSnapshot& base) {
        return test::WrittenBytes([&](IDataWriter& w) { generator.SerializeDelta(snapshot, base, w); });
    };
    Pooled<WorldSnapshot> older = Send()->Copy();
    for (int pass = 0; pass < 6; ++pass) {
        for (std::size_t i = 0; i < world.Live.size(); i += 2 + std::size_t(pass))
            if (auto* toy = dynamic_cast<test::ToyEntity*>(world.Live[i].get())) toy->X += 3 * pass + 1;
        if (pass == 2) world.Remove(5);
        if (pass == 3) {
            world.Remove(40);
            world.AddToy(40, 9);  // the marker's id again, with the toy's template
            queue.Enqueue(world.Live.back().get(), 0, true);
            world.AddToy(41, 2);
            queue.Enqueue(world.Live.back().get(), 0, true);
        }
        const Pooled<WorldSnapshot> base = acknowledged->Copy();
        ++sequence;
        const auto entities = world.Entities();
        Pooled<WorldSnapshot> snapshot = generator.GenerateCapped(sequence, sequence * 0.1, entities, client,
                                                                  queue, acknowledged.get(), true);
        ASSERT_FALSE(snapshot->States().empty());
        EXPECT_EQ(generatorDelta(*snapshot, *acknowledged), ownDelta(*snapshot, *acknowledged)) << pass;
        EXPECT_EQ(generatorDelta(*snapshot, *base), ownDelta(*snapshot, *base)) << pass;
        EXPECT_EQ(generatorDelta(*snapshot, *older), ownDelta(*snapshot, *older)) << pass;
        EXPECT_EQ(generatorDelta(*acknowledged, *older), ownDelta(*acknowledged, *older)) << pass;
        older = acknowledged->Copy();
        acknowledged = std::move(snapshot);
    }
}

TEST_F(SnapshotGeneratorTest, UncappedListsEveryRelevantEntityWithItsState) {
    Spawn(4);
    static_cast<test::ToyEntity&>(*world.Live[0]).Relevant = false;
    const auto entities = world.Entities();
    Pooled<WorldSnapshot> snapshot = generator.Generate(9, 1.5, entities, nullptr);
    EXPECT_EQ(snapshot->EntityList().size(), 3u);
    EXPECT_EQ(snapshot->States().size(), 3u);
    EXPECT_EQ(snapshot->Timestamp, 1.5);
    ExpectError([&] { generator.GenerateCapped(1, 0.0, entities, nullptr, queue, nullptr, false); },
                ErrorKind::NotImplemented, "Not implemented: generating global states with a state cap");
}

}  // namespace
}  // namespace vireo
