/*
 * Points a pooled reader at a buffer and handles the reads that the inline fast paths in the
 * header turn down. Attaching selects the source and rewinds to 0; Reset drops it, after which a
 * read or seek throws until the next attach.
 */
#include "netcode/io/BufferReader.h"

#include "netcode/io/NetcodeError.h"

namespace vireo {

Pooled<BufferReader> BufferReader::Get(const ByteBuffer& buffer) {
    Pooled<BufferReader> reader = ObjectPool<BufferReader>::Get();
    reader->Attach(buffer);
    return reader;
}

Pooled<BufferReader> BufferReader::Get(std::span<const std::uint8_t> bytes, std::int32_t size) {
    Pooled<BufferReader> reader = ObjectPool<BufferReader>::Get();
    reader->Attach(ByteBuffer::Get(bytes, size));
    return reader;
}

// Only the address is kept, so the buffer must outlive its use here. It must not be the copy this
// reader owns, which is released first.
void BufferReader::Attach(const ByteBuffer& buffer) {
    _owned.reset();
    _internalBuffer = &buffer;
    _readPos = 0;
}

void BufferReader::Attach(Pooled<ByteBuffer> owned) {
    _owned = std::move(owned);
    _internalBuffer = _owned.get();
    _readPos = 0;
}

const ByteBuffer& BufferReader::Buffer() const {
    if (_internalBuffer == nullptr)
        ThrowError(ErrorKind::InvalidOperation, "Internal reader is not assigned");
    return *_internalBuffer;
}

// Reached when ReadByte's quick test fails: Buffer() reports a missing buffer, the length test an
// exhausted one.
std::uint8_t BufferReader::ReadByteChecked() {
    const ByteBuffer& buffer = Buffer();
    if (_readPos >= buffer.Length())
        ThrowError(ErrorKind::IndexOutOfRange, "Failed to read past end of buffer");
    return buffer.InternalBuffer()[std::size_t(_readPos++)];
}

// Separate statements fix the byte order. With two bytes left, both are consumed and the third
// read throws.
std::uint32_t BufferReader::ReadUInt32Bytewise() {
    std::uint32_t value = ReadByte();
    value |= std::uint32_t(ReadByte()) << 8;
    value |= std::uint32_t(ReadByte()) << 16;
    value |= std::uint32_t(ReadByte()) << 24;
    return value;
}

// The end itself is a legal position; the next read there throws.
void BufferReader::Seek(std::int32_t readPos) {
    if (readPos < 0 || readPos > Buffer().Length()) ThrowError(ErrorKind::ArgumentOutOfRange, "readPos");
    _readPos = readPos;
}

std::int32_t BufferReader::BufferLength() const {
    return Buffer().Length();
}
const ByteBuffer& BufferReader::InternalBuffer() const {
    return Buffer();
}

void BufferReader::Reset() {
    _owned.reset();
    _internalBuffer = nullptr;
    _readPos = 0;
}

}  // namespace vireo
