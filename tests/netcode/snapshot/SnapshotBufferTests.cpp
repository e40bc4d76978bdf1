// Snapshot rings and the container that feeds a ring and a recorder.

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "netcode/io/ExpectError.h"
#include "netcode/snapshot/SerializableSnapshotBuffer.h"
#include "netcode/snapshot/SnapshotBuffer.h"
#include "netcode/snapshot/SnapshotBufferContainer.h"

namespace vireo {
namespace {

using test::ExpectError;

Pooled<ByteBuffer> Message(std::uint8_t value) {
    const std::uint8_t bytes[] = {value, value};
    return ByteBuffer::Get(bytes, 2);
}

TEST(SnapshotBuffer, RingKeepsTheNewestAndReleasesOverwrittenSnapshots) {
    SnapshotBuffer ring(4);
    // Taken from the pool up front, so a snapshot released by the ring is not handed out again here.
    std::vector<Pooled<WorldSnapshot>> snapshots;
    std::vector<WorldSnapshot*> added;
    for (std::uint16_t s = 1; s <= 6; ++s) {
        snapshots.push_back(WorldSnapshot::Get(s));
        added.push_back(snapshots.back().get());
    }
    for (auto& snapshot : snapshots) ring.AddSnapshot(std::move(snapshot));
    EXPECT_EQ(ring.SnapshotCount(), 4);
    EXPECT_EQ(ring.FindRelative(0)->Sequence(), SequenceNumber(6));
    EXPECT_EQ(ring.FindRelative(3)->Sequence(), SequenceNumber(3));
    EXPECT_EQ(ring.FindRelative(4), nullptr);
    EXPECT_EQ(ring.FindRelative(-1), nullptr);
    EXPECT_TRUE(added[0]->IsPooled());  // released when overwritten
    EXPECT_TRUE(added[1]->IsPooled());
    EXPECT_FALSE(added[2]->IsPooled());
    ring.Clear();
    EXPECT_EQ(ring.SnapshotCount(), 0);
    EXPECT_TRUE(added[5]->IsPooled());
}

// Added through AddSnapshotTakingOldest, the snapshot a full ring overwrites comes back unreleased; a
// buffer that keeps nothing of its own (the container) hands back none and still releases it.
TEST(SnapshotBuffer, AddTakingOldestHandsBackTheOverwrittenSnapshot) {
    SnapshotBuffer ring(2);
    std::vector<WorldSnapshot*> added;
    for (std::uint16_t s = 1; s <= 3; ++s) {
        Pooled<WorldSnapshot> snapshot = WorldSnapshot::Get(s);
        added.push_back(snapshot.get());
        Pooled<WorldSnapshot> oldest = ring.AddSnapshotTakingOldest(std::move(snapshot));
        EXPECT_EQ(oldest.get(), s <= 2 ? nullptr : added[0]);
        if (oldest) {
            EXPECT_FALSE(oldest->IsPooled());
        }
    }
    EXPECT_EQ(ring.FindRelative(0), added[2]);
    EXPECT_EQ(ring.FindRelative(1), added[1]);

    SnapshotBuffer inner(1);
    SnapshotBufferContainer container({&inner});
    Pooled<WorldSnapshot> first = WorldSnapshot::Get(1);
    WorldSnapshot* released = first.get();
    EXPECT_FALSE(container.AddSnapshotTakingOldest(std::move(first)));
    EXPECT_FALSE(container.AddSnapshotTakingOldest(WorldSnapshot::Get(2)));
    EXPECT_TRUE(released->IsPooled());
}

TEST(SnapshotBuffer, FindsBySequenceInSlotOrder) {
    SnapshotBuffer ring(256);
    for (std::uint16_t s = 100; s <= 110; ++s) ring.AddSnapshot(WorldSnapshot::Get(s));
    EXPECT_EQ(ring.SnapshotCount(), 11);
    for (std::uint16_t s = 100; s <= 110; ++s)
        EXPECT_EQ(ring.FindBySequence(s)->Sequence(), SequenceNumber(s));
    EXPECT_EQ(ring.FindRelative(10)->Sequence(), SequenceNumber(100));
    EXPECT_EQ(ring.FindBySequence(99), nullptr);

    SnapshotBuffer wrapped(3);
    const std::pair<std::uint16_t, double> added[] = {{7, 1.0}, {8, 1.0}, {9, 1.0}, {7, 2.0}, {7, 3.0}};
    for (auto [s, timestamp] : added) {
        Pooled<WorldSnapshot> snapshot = WorldSnapshot::Get(s);
        snapshot->Timestamp = timestamp;
        wrapped.AddSnapshot(std::move(snapshot));
    }
    // Slots: 0 holds 7 (2.0), 1 holds 7 (3.0, the newest), 2 holds 9: the lowest slot wins.
    EXPECT_EQ(wrapped.FindBySequence(7)->Timestamp, 2.0);

    // A ring longer than a few blocks of slots with a part block at its end: every slot is found, and a
    // repeat in a later block or in the part block loses to the lowest slot.
    SnapshotBuffer longRing(40);
    for (std::uint16_t slot = 0; slot < 40; ++slot) {
        Pooled<WorldSnapshot> snapshot = WorldSnapshot::Get(std::uint16_t(1000 + slot));
        snapshot->Timestamp = slot;
        longRing.AddSnapshot(std::move(snapshot));
    }
    for (std::uint16_t slot = 0; slot < 40; ++slot)
        EXPECT_EQ(longRing.FindBySequence(std::uint16_t(1000 + slot))->Timestamp, slot) << slot;
    for (const std::uint16_t repeated : {1020, 1037}) {
        Pooled<WorldSnapshot> snapshot = WorldSnapshot::Get(repeated);
        snapshot->Timestamp = -1.0;
        longRing.AddSnapshot(std::move(snapshot));  // into slots 0 and 1
        EXPECT_EQ(longRing.FindBySequence(repeated)->Timestamp, -1.0) << repeated;
    }
    EXPECT_EQ(longRing.FindBySequence(1000), nullptr);
}

TEST(SnapshotBuffer, MessagesGoToTheNewestOrNowhere) {
    SnapshotBuffer ring(2);
    ring.CaptureMessage(Message(1), 0.1);  // no snapshot yet: dropped
    ring.AddSnapshot(WorldSnapshot::Get(1));
    ring.AddSnapshot(WorldSnapshot::Get(2));
    ring.CaptureMessage(Message(2), 0.2);
    EXPECT_TRUE(ring.FindRelative(1)->CapturedMessages().empty());
    ASSERT_EQ(ring.FindRelative(0)->CapturedMessages().size(), 1u);

    for (std::size_t i = 0; i < WorldSnapshot::MaxCapturedMessages + 5; ++i)
        ring.CaptureMessage(Message(3), 0.3);
    EXPECT_EQ(ring.FindRelative(0)->CapturedMessages().size(), WorldSnapshot::MaxCapturedMessages);

    SnapshotBuffer copy(ring);
    ring.Clear();
    EXPECT_EQ(copy.SnapshotCount(), 2);
    EXPECT_EQ(copy.FindRelative(0)->CapturedMessages()[0].Timestamp, 0.2);
}

TEST(SnapshotBufferContainer, FeedsEveryBufferAndAnswersFromTheFirst) {
    ExpectError([] { SnapshotBufferContainer empty({}); }, ErrorKind::InvalidOperation,
                "Cannot initialize snapshot buffer container with null or empty array");
    SnapshotBuffer ring(8);
    auto stream = std::make_unique<std::ostringstream>();
    SerializableSnapshotBuffer recorder(std::move(stream), 100);
    SnapshotBufferContainer container({&ring, &recorder});
    for (std::uint16_t s = 1; s <= 3; ++s) container.AddSnapshot(WorldSnapshot::Get(s));
    container.CaptureMessage(Message(4), 1.0);
    ring.Clear();
    EXPECT_EQ(container.SnapshotCount(), 0);  // the ring alone answers
    EXPECT_EQ(recorder.SnapshotCount(), 3);
    ASSERT_EQ(recorder.FindRelative(0)->CapturedMessages().size(),
              1u);  // its own copy survived the ring's release
    EXPECT_EQ((*recorder.FindRelative(0)->CapturedMessages()[0].Message)[0], 4);
    EXPECT_EQ(recorder.FindRelative(2)->Sequence(), SequenceNumber(1));
    ExpectError([&] { recorder.FindRelative(3); }, ErrorKind::ArgumentOutOfRange, "index");
}

}  // namespace
}  // namespace vireo
