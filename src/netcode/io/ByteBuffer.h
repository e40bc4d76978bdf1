#pragma once
// A pooled growable byte array with a count of valid bytes: the carrier of message payloads, captured
// messages and bit-stream output. Growth doubles (an empty array grows to 4 bytes) and a reset buffer keeps
// its array, so pooled buffers settle at the sizes traffic needs. No buffer grows beyond MaxLength bytes.
// The array past the longest count since the last reset is zero, so a reset clears only the bytes that were
// in use, not the whole array.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "netcode/io/IPoolable.h"
#include "netcode/io/ObjectPool.h"

namespace vireo {

class ByteBuffer final : public IPoolable {
public:
    static constexpr std::int32_t MaxLength = 1 << 28;
    // The least room of a copy made by Get(source, size): more than a transport packet.
    static constexpr std::int32_t CopyCapacity = 2048;

    ByteBuffer() = default;
    explicit ByteBuffer(std::int32_t size);
    ByteBuffer(std::int32_t size, std::int32_t capacity);

    static Pooled<ByteBuffer> Get();
    // A pooled buffer holding a copy of the first `size` bytes of `source`, with room for at least
    // CopyCapacity bytes.
    static Pooled<ByteBuffer> Get(std::span<const std::uint8_t> source, std::int32_t size);

    std::int32_t Length() const noexcept { return _count; }
    // The whole array (its size is the capacity); the valid bytes are the first Length(), and only those are
    // written through it.
    std::span<std::uint8_t> InternalBuffer() noexcept { return _internalBuffer; }
    std::span<const std::uint8_t> InternalBuffer() const noexcept { return _internalBuffer; }
    std::span<const std::uint8_t> Bytes() const noexcept {
        return {_internalBuffer.data(), std::size_t(_count)};
    }

    std::uint8_t operator[](std::int32_t index) const;
    std::uint8_t& operator[](std::int32_t index);

    void EnsureCapacity(std::int32_t capacity);
    void IncrementSize();
    void AppendByte(std::uint8_t value) {
        if (std::size_t(_count) < _internalBuffer.size()) {
            _internalBuffer[std::size_t(_count++)] = value;  // room left: the common case
        } else {
            IncrementSize();
            _internalBuffer[std::size_t(_count - 1)] = value;
        }
    }
    // The four bytes of value, least significant first: one check for room instead of four.
    void AppendUInt32(std::uint32_t value) {
        if (std::size_t(_count) + 4 <= _internalBuffer.size()) {
            std::uint8_t* at = _internalBuffer.data() + _count;
            at[0] = std::uint8_t(value);
            at[1] = std::uint8_t(value >> 8);
            at[2] = std::uint8_t(value >> 16);
            at[3] = std::uint8_t(value >> 24);
            _count += 4;
            return;
        }
        for (std::int32_t shift = 0; shift < 32; shift += 8) AppendByte(std::uint8_t(value >> shift));
    }
    void AppendSize(std::int32_t bytes);
    void SetSize(std::int32_t size);
    void TrimExcess();

    void Reset() override;
    // A buffer made ahead by its pool's Reserve has the room of a copy.
    static void PreparePooled(ByteBuffer& buffer) { buffer.EnsureCapacity(CopyCapacity); }

private:
    void CheckIndex(std::int32_t index) const;

    std::vector<std::uint8_t> _internalBuffer;
    std::int32_t _count = 0;
    // The longest count a SetSize shrank since the reset: the bytes up to it may hold data past the count.
    std::int32_t _shrunkFrom = 0;
};

}  // namespace vireo
