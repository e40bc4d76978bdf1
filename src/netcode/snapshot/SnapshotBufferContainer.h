#pragma once
// Feeds one owner's snapshots and captured messages to several buffers at once (a ring and a recorder).
// Queries are answered by the first buffer alone. Every buffer after the first receives its own deep copy, so
// each can release its snapshots and messages independently. The buffers are not owned and must outlive the
// container.

#include <cstdint>
#include <vector>

#include "netcode/snapshot/ISnapshotBuffer.h"

namespace vireo {

class SnapshotBufferContainer final : public ISnapshotBuffer {
public:
    explicit SnapshotBufferContainer(std::vector<ISnapshotBuffer*> buffers);

    std::int32_t SnapshotCount() const override { return _buffers.front()->SnapshotCount(); }
    void AddSnapshot(Pooled<WorldSnapshot> snapshot) override;
    void CaptureMessage(Pooled<ByteBuffer> messageBuffer, double timestamp) override;
    WorldSnapshot* FindRelative(std::int32_t rewindFrames) const override {
        return _buffers.front()->FindRelative(rewindFrames);
    }
    WorldSnapshot* FindBySequence(SequenceNumber sequence) const override {
        return _buffers.front()->FindBySequence(sequence);
    }
    void Clear() override;

private:
    std::vector<ISnapshotBuffer*> _buffers;
};

}  // namespace vireo
