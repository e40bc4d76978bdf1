#pragma once
// Where snapshots are kept: a ring of recent snapshots, a recorder that writes them to a file, or a container
// feeding several. A buffer owns the snapshots and messages it is given and releases them when it overwrites
// or clears them; the pointers it hands out stay valid until then.

#include <cstdint>
#include <utility>

#include "netcode/io/ByteBuffer.h"
#include "netcode/io/ObjectPool.h"
#include "netcode/io/SequenceNumber.h"
#include "netcode/snapshot/WorldSnapshot.h"

namespace vireo {

class ISnapshotBuffer {
public:
    virtual ~ISnapshotBuffer() = default;

    virtual std::int32_t SnapshotCount() const = 0;
    virtual void AddSnapshot(Pooled<WorldSnapshot> snapshot) = 0;
    // Adds `snapshot` and hands back the one it overwrites instead of releasing it, when the buffer has one
    // to give (empty otherwise): a decoder refills it and reuses its states.
    virtual Pooled<WorldSnapshot> AddSnapshotTakingOldest(Pooled<WorldSnapshot> snapshot) {
        AddSnapshot(std::move(snapshot));
        return {};
    }
    // Attaches a received message to the newest snapshot; without one the message is dropped.
    virtual void CaptureMessage(Pooled<ByteBuffer> messageBuffer, double timestamp) = 0;
    // 0 is the newest, SnapshotCount() - 1 the oldest.
    virtual WorldSnapshot* FindRelative(std::int32_t rewindFrames) const = 0;
    virtual WorldSnapshot* FindBySequence(SequenceNumber sequence) const = 0;
    virtual void Clear() = 0;
};

}  // namespace vireo
