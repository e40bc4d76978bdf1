#pragma once
// Fixed ring of the most recent snapshots (256 for a client or a room's own snapshots, 64 for those sent to
// one client). Adding overwrites, and releases, the oldest once the ring is full; nothing else allocates.

#include <cstdint>
#include <vector>

#include "netcode/snapshot/ISnapshotBuffer.h"

namespace vireo {

class SnapshotBuffer final : public ISnapshotBuffer {
public:
    explicit SnapshotBuffer(std::int32_t historyCount);
    // A ring of the same length and positions holding a deep copy of every snapshot.
    SnapshotBuffer(const SnapshotBuffer& other);
    SnapshotBuffer& operator=(const SnapshotBuffer&) = delete;

    std::int32_t SnapshotCount() const override { return _numSnapshots; }
    void AddSnapshot(Pooled<WorldSnapshot> snapshot) override;
    Pooled<WorldSnapshot> AddSnapshotTakingOldest(Pooled<WorldSnapshot> snapshot) override;
    void CaptureMessage(Pooled<ByteBuffer> messageBuffer, double timestamp) override;
    // None for rewindFrames outside 0..count - 1.
    WorldSnapshot* FindRelative(std::int32_t rewindFrames) const override;
    // Scans the slots in index order (not age order): with a repeated sequence the lowest slot wins. The scan
    // reads the ring's own list of sequences, not the snapshots: a snapshot's sequence must not change while
    // it is in the ring.
    WorldSnapshot* FindBySequence(SequenceNumber sequence) const override;
    void Clear() override;

private:
    static constexpr std::uint32_t EmptySlot = 0xFFFFFFFFu;

    std::vector<Pooled<WorldSnapshot>> _snapshots;
    std::vector<std::uint32_t> _sequences;  // each slot's snapshot's sequence, or EmptySlot
    std::int32_t _numSnapshots = 0;
    std::int32_t _writePos = 0;
    std::int32_t _currentPos = 0;
};

}  // namespace vireo
