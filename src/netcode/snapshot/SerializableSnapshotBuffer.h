#pragma once
// Snapshot recorder and recording loader.
//
// Recording file: a sequence of blocks, each { i32 little-endian byte length N; N bytes of one flushed bit
// stream }. A block's bit stream holds VarInt32 K (>= 1), the first snapshot in full form, then
// snapshots 2..K as deltas (deltaStates set) against the one before; each snapshot is followed by its
// captured messages: VarInt32 M, then M x (VarInt32 length L >= 1, f64 timestamp, L bytes byte-aligned).
// Every block starts with a full snapshot, so blocks decode independently.
//
// A recorder writes a block of `blockSize` snapshots when one more arrives (so the messages captured with a
// block's last snapshot go with it) and the rest on Flush/Close; a loading buffer is filled once by Load and
// then only read. Load checks every length against what the file still holds before
// allocating, so a truncated or corrupted file raises an error and never reads out of bounds.

#include <cstdint>
#include <deque>
#include <istream>
#include <memory>
#include <ostream>

#include "netcode/snapshot/ISnapshotBuffer.h"

namespace vireo {

class EntityTable;

class SerializableSnapshotBuffer final : public ISnapshotBuffer {
public:
    // A loading buffer: no output.
    SerializableSnapshotBuffer();
    // A recorder writing to `stream`, which it owns and closes.
    SerializableSnapshotBuffer(std::unique_ptr<std::ostream> stream, std::int32_t blockSize);
    // Writes what is still kept (best effort: errors cannot be reported from here; call Close to see them).
    ~SerializableSnapshotBuffer() override;
    SerializableSnapshotBuffer(const SerializableSnapshotBuffer&) = delete;
    SerializableSnapshotBuffer& operator=(const SerializableSnapshotBuffer&) = delete;

    std::int32_t SnapshotCount() const override { return std::int32_t(_snapshots.size()); }
    void AddSnapshot(Pooled<WorldSnapshot> snapshot) override;
    void CaptureMessage(Pooled<ByteBuffer> messageBuffer, double timestamp) override;
    // Raises an argument-out-of-range error outside 0..count - 1.
    WorldSnapshot* FindRelative(std::int32_t rewindFrames) const override;
    WorldSnapshot* FindBySequence(SequenceNumber sequence) const override;
    void Clear() override;

    // Writes the kept snapshots as one block (when there are any) and flushes the stream.
    void Flush();
    // Flush, then close the stream; a closed recorder refuses snapshots.
    void Close();
    // Appends every snapshot of the recording, oldest first. Snapshots decoded before a failure stay.
    void Load(std::istream& inStream, const EntityTable& entityTable);

private:
    void WriteBlock();

    std::deque<Pooled<WorldSnapshot>> _snapshots;
    std::int32_t _maxBufferSize = 0;
    std::unique_ptr<std::ostream> _stream;
};

}  // namespace vireo
