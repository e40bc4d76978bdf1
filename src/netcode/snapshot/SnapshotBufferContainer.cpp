/*
 * Passes each snapshot and message to every buffer in a fixed list. The first buffer gets the
 * original and the others get copies, which have to be made while the original is still held here.
 * The constructor refuses an empty list or a null entry, so the other methods use the buffers
 * without testing them.
 */
#include "netcode/snapshot/SnapshotBufferContainer.h"

#include <algorithm>

#include "netcode/io/NetcodeError.h"

namespace vireo {

SnapshotBufferContainer::SnapshotBufferContainer(std::vector<ISnapshotBuffer*> buffers)
    : _buffers(std::move(buffers)) {
    if (_buffers.empty() || std::find(_buffers.begin(), _buffers.end(), nullptr) != _buffers.end()) {
        ThrowError(ErrorKind::InvalidOperation,
                   "Cannot initialize snapshot buffer container with null or empty array");
    }
}

void SnapshotBufferContainer::AddSnapshot(Pooled<WorldSnapshot> snapshot) {
    if (!snapshot) return;
    // Copies first: a buffer may release what it is given at once (a recorder writing a block).
    std::vector<Pooled<WorldSnapshot>> copies;
    // The first buffer needs no copy, so the copy for buffer i sits at index i - 1.
    for (std::size_t i = 1; i < _buffers.size(); ++i) copies.push_back(snapshot->Copy());
    _buffers[0]->AddSnapshot(std::move(snapshot));
    for (std::size_t i = 1; i < _buffers.size(); ++i) _buffers[i]->AddSnapshot(std::move(copies[i - 1]));
}

// Follows the order of AddSnapshot: the bytes are copied before the message is moved into the
// first buffer.
void SnapshotBufferContainer::CaptureMessage(Pooled<ByteBuffer> messageBuffer, double timestamp) {
    if (!messageBuffer) return;
    std::vector<Pooled<ByteBuffer>> copies;
    for (std::size_t i = 1; i < _buffers.size(); ++i) {
        copies.push_back(ByteBuffer::Get(messageBuffer->Bytes(), messageBuffer->Length()));
    }
    _buffers[0]->CaptureMessage(std::move(messageBuffer), timestamp);
    for (std::size_t i = 1; i < _buffers.size(); ++i)
        _buffers[i]->CaptureMessage(std::move(copies[i - 1]), timestamp);
}

void SnapshotBufferContainer::Clear() {
    for (ISnapshotBuffer* buffer : _buffers) buffer->Clear();
}

}  // namespace vireo
