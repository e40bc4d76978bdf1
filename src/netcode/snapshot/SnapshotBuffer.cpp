/*
 * Stores snapshots in a ring of slots, with a parallel list of their sequences for fast lookup.
 * AddSnapshotTakingOldest is where slots are filled: it writes both lists at `_writePos`, makes
 * that slot the newest through `_currentPos` and moves on. The two lists must change together, or
 * FindBySequence returns the wrong snapshot.
 */
#include "netcode/snapshot/SnapshotBuffer.h"

#include <utility>

#include "netcode/io/NetcodeError.h"

namespace vireo {

SnapshotBuffer::SnapshotBuffer(std::int32_t historyCount) {
    if (historyCount < 1) ThrowError(ErrorKind::ArgumentOutOfRange, "historyCount");
    _snapshots.resize(std::size_t(historyCount));
    _sequences.assign(std::size_t(historyCount), EmptySlot);
}

SnapshotBuffer::SnapshotBuffer(const SnapshotBuffer& other)
    : ISnapshotBuffer(),
      _snapshots(other._snapshots.size()),
      _sequences(other._sequences),
      _numSnapshots(other._numSnapshots),
      _writePos(other._writePos),
      _currentPos(other._currentPos) {
    // Positions and sequences are taken over unchanged, which fits because each copy lands in the
    // slot of its original. Empty slots stay empty.
    for (std::size_t i = 0; i < _snapshots.size(); ++i) {
        if (other._snapshots[i]) _snapshots[i] = other._snapshots[i]->Copy();
    }
}

void SnapshotBuffer::AddSnapshot(Pooled<WorldSnapshot> snapshot) {
    // Releases the one it overwrites.
    (void)AddSnapshotTakingOldest(std::move(snapshot));
}

Pooled<WorldSnapshot> SnapshotBuffer::AddSnapshotTakingOldest(Pooled<WorldSnapshot> snapshot) {
    const auto length = std::int32_t(_snapshots.size());
    // The sequence is read before the next line moves the handle away.
    _sequences[std::size_t(_writePos)] = snapshot ? snapshot->Sequence().Value : EmptySlot;
    Pooled<WorldSnapshot> oldest = std::exchange(_snapshots[std::size_t(_writePos)], std::move(snapshot));
    _currentPos = _writePos;
    _writePos = (_writePos + 1) % length;
    if (_numSnapshots < length) ++_numSnapshots;
    return oldest;
}

void SnapshotBuffer::CaptureMessage(Pooled<ByteBuffer> messageBuffer, double timestamp) {
    if (_numSnapshots > 0)
        _snapshots[std::size_t(_currentPos)]->CaptureMessage(std::move(messageBuffer), timestamp);
}

WorldSnapshot* SnapshotBuffer::FindRelative(std::int32_t rewindFrames) const {
    if (rewindFrames < 0 || rewindFrames >= _numSnapshots) return nullptr;
    const auto length = std::int32_t(_snapshots.size());
    // The remainder of a negative number is not positive in C++, hence the added length. In a ring
    // of 4 with the newest in slot 1, a rewind of 3 gives -2, then 2.
    const std::int32_t slot = ((_currentPos - rewindFrames) % length + length) % length;
    return _snapshots[std::size_t(slot)].get();
}

WorldSnapshot* SnapshotBuffer::FindBySequence(SequenceNumber sequence) const {
    const std::uint32_t wanted = sequence.Value;
    const std::size_t count = _sequences.size();
    // Blocks of slots are compared whole, without a branch each (a few vector compares); the first block
    // with a match is searched slot by slot.
    constexpr std::size_t Block = 16;
    std::size_t i = 0;
    for (; i + Block <= count; i += Block) {
        bool any = false;
        for (std::size_t j = 0; j < Block; ++j) any |= _sequences[i + j] == wanted;
        if (any) break;
    }
    // Also covers the slots left over when the length is no multiple of 16. A match in slot 37
    // stops the block loop at 32, and this loop walks on from there.
    for (; i < count; ++i) {
        if (_sequences[i] == wanted) return _snapshots[i].get();
    }
    return nullptr;
}

// The ring keeps its length, so it can be filled again at once.
void SnapshotBuffer::Clear() {
    for (Pooled<WorldSnapshot>& snapshot : _snapshots) snapshot.reset();
    _sequences.assign(_sequences.size(), EmptySlot);
    _numSnapshots = 0;
    _writePos = 0;
    _currentPos = 0;
}

}  // namespace vireo
