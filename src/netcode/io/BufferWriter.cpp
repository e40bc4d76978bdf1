/*
 * Binds a pooled writer to a caller's buffer or to one it owns, and passes each write on to that
 * buffer's append methods. Writes leave _writePos alone; attaching and Reset set it to 0.
 */
#include "netcode/io/BufferWriter.h"

#include "netcode/io/NetcodeError.h"

namespace vireo {

Pooled<BufferWriter> BufferWriter::Get(ByteBuffer& buffer) {
    Pooled<BufferWriter> writer = ObjectPool<BufferWriter>::Get();
    writer->Attach(buffer);
    return writer;
}

Pooled<BufferWriter> BufferWriter::Get() {
    Pooled<BufferWriter> writer = ObjectPool<BufferWriter>::Get();
    writer->Attach(ByteBuffer::Get());
    return writer;
}

// Content already in the buffer is kept, so appends follow it. The buffer must outlive its use
// here, because only its address is stored.
void BufferWriter::Attach(ByteBuffer& buffer) {
    _owned.reset();
    _internalBuffer = &buffer;
    _isExternalBuffer = true;
    _writePos = 0;
}

void BufferWriter::Attach(Pooled<ByteBuffer> owned) {
    _owned = std::move(owned);
    _internalBuffer = _owned.get();
    _isExternalBuffer = false;
    _writePos = 0;
}

ByteBuffer& BufferWriter::Buffer() const {
    if (_internalBuffer == nullptr)
        ThrowError(ErrorKind::InvalidOperation, "Internal buffer is not assigned");
    return *_internalBuffer;
}

void BufferWriter::WriteByte(std::uint8_t value) {
    Buffer().AppendByte(value);
}

void BufferWriter::WriteUInt32(std::uint32_t value) {
    Buffer().AppendUInt32(value);
}

// The position must name an existing byte: with 4 bytes, 0 to 3 pass and 4 throws, and an empty
// buffer refuses even 0. BufferReader's Seek does accept the end.
void BufferWriter::Seek(std::int32_t writePos) {
    if (writePos < 0 || writePos >= Buffer().Length()) ThrowError(ErrorKind::ArgumentOutOfRange, "writePos");
    _writePos = writePos;
}

std::int32_t BufferWriter::BufferLength() const {
    return Buffer().Length();
}
ByteBuffer& BufferWriter::InternalBuffer() {
    return Buffer();
}
const ByteBuffer& BufferWriter::InternalBuffer() const {
    return Buffer();
}

// Releases an owned buffer, while a caller's buffer is merely forgotten and keeps its bytes.
void BufferWriter::Reset() {
    _owned.reset();
    _internalBuffer = nullptr;
    _isExternalBuffer = false;
    _writePos = 0;
}

}  // namespace vireo
