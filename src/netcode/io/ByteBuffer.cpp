/*
 * Keeps a byte array whose storage may be larger than its valid part, the first _count bytes.
 * Growth goes through EnsureCapacity, which enforces MaxLength, and indexing is checked against
 * _count. Shrinking leaves old bytes in storage and records how far they reach in _shrunkFrom, so
 * that Reset can zero them before the buffer is used again.
 */
#include "netcode/io/ByteBuffer.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "netcode/io/NetcodeError.h"

namespace vireo {

ByteBuffer::ByteBuffer(std::int32_t size) : ByteBuffer(size, size) {}

ByteBuffer::ByteBuffer(std::int32_t size, std::int32_t capacity) {
    if (size < 0 || size > MaxLength) ThrowError(ErrorKind::ArgumentOutOfRange, "size");
    if (capacity < size || capacity > MaxLength) ThrowError(ErrorKind::ArgumentOutOfRange, "capacity");
    _internalBuffer.assign(std::size_t(capacity), 0);
    _count = size;
}

Pooled<ByteBuffer> ByteBuffer::Get() {
    return ObjectPool<ByteBuffer>::Get();
}

Pooled<ByteBuffer> ByteBuffer::Get(std::span<const std::uint8_t> source, std::int32_t size) {
    if (size < 0 || std::size_t(size) > source.size() || size > MaxLength) {
        ThrowError(ErrorKind::ArgumentOutOfRange, "size");
    }
    Pooled<ByteBuffer> buffer = Get();
    // Pooled buffers come back in turn: each copy gets room for any packet (a power of two beyond), so the
    // pool's buffers stop growing once they have each held one copy.
    buffer->EnsureCapacity(size <= CopyCapacity
                               ? CopyCapacity
                               : std::min(std::bit_ceil(std::uint32_t(size)), std::uint32_t(MaxLength)));
    buffer->SetSize(size);
    // An empty span may have a null data pointer, which memcpy must not be given even for 0 bytes.
    if (size > 0) std::memcpy(buffer->_internalBuffer.data(), source.data(), std::size_t(size));
    return buffer;
}

// The bound is the valid count, not the storage: with 4 valid bytes in 16, index 4 throws.
void ByteBuffer::CheckIndex(std::int32_t index) const {
    if (index < 0 || index >= _count)
        ThrowError(ErrorKind::IndexOutOfRange, "Index was outside the bounds of the array.");
}

std::uint8_t ByteBuffer::operator[](std::int32_t index) const {
    CheckIndex(index);
    return _internalBuffer[std::size_t(index)];
}

std::uint8_t& ByteBuffer::operator[](std::int32_t index) {
    CheckIndex(index);
    return _internalBuffer[std::size_t(index)];
}

// Never shrinks. Growing replaces the storage, so pointers and references into it taken earlier
// become invalid.
void ByteBuffer::EnsureCapacity(std::int32_t capacity) {
    if (capacity < 0 || capacity > MaxLength) ThrowError(ErrorKind::ArgumentOutOfRange, "capacity");
    if (_internalBuffer.size() >= std::size_t(capacity)) return;
    // Exactly `capacity` bytes; the valid prefix is kept, the rest is zero.
    std::vector<std::uint8_t> grown(std::size_t(capacity), 0);
    std::copy_n(_internalBuffer.begin(), _count, grown.begin());
    _internalBuffer.swap(grown);
}

// Full storage doubles, starting from 4: the fifth byte brings it to 8, the ninth to 16. This
// keeps repeated appends cheap. The new byte is not written here.
void ByteBuffer::IncrementSize() {
    if (std::size_t(_count) == _internalBuffer.size()) {
        if (_internalBuffer.empty()) {
            EnsureCapacity(4);
        } else {
            // At the limit EnsureCapacity would return without growing, and _count would then run
            // past the storage.
            if (_count >= MaxLength) ThrowError(ErrorKind::ArgumentOutOfRange, "capacity");
            EnsureCapacity(std::min<std::int32_t>(_count * 2, MaxLength));
        }
    }
    ++_count;
}

// Steps one at a time to get the doubling growth. Zero or a negative count does nothing; if the
// limit is hit part-way, the steps already made remain.
void ByteBuffer::AppendSize(std::int32_t bytes) {
    for (std::int32_t i = 0; i < bytes; ++i) IncrementSize();
}

void ByteBuffer::SetSize(std::int32_t size) {
    if (size < 0) ThrowError(ErrorKind::ArgumentOutOfRange, "size");
    EnsureCapacity(size);
    // Must run before _count changes. Going from 10 bytes to 4 records 10, so Reset still clears
    // bytes 4 to 9; until then, growing back exposes their old values.
    _shrunkFrom = std::max(_shrunkFrom, _count);
    _count = size;
}

void ByteBuffer::TrimExcess() {
    if (_count == 0) {
        // Swapping with an empty vector gives the memory back, which clear() would not do.
        std::vector<std::uint8_t>().swap(_internalBuffer);
    } else if (std::size_t(_count) < _internalBuffer.size()) {
        std::vector<std::uint8_t>(_internalBuffer.begin(), _internalBuffer.begin() + _count)
            .swap(_internalBuffer);
    }
    // No storage is left beyond _count, so there are no old bytes to remember.
    _shrunkFrom = 0;
}

// Zeroes up to the larger of the current size and the recorded one, not the whole storage, and
// keeps the capacity for the next user.
void ByteBuffer::Reset() {
    const std::size_t used = std::min(std::size_t(std::max(_count, _shrunkFrom)), _internalBuffer.size());
    std::fill_n(_internalBuffer.begin(), used, std::uint8_t{0});
    _count = 0;
    _shrunkFrom = 0;
}

}  // namespace vireo
