#pragma once
// Bounds-checked byte reader over a ByteBuffer (the caller's, or a pooled copy it owns). Nothing is ever read
// at or beyond the buffer's count: such a read raises "Failed to read past end of buffer" and does not move.

#include <cstdint>
#include <span>

#include "netcode/io/ByteBuffer.h"
#include "netcode/io/IPoolable.h"
#include "netcode/io/ObjectPool.h"

namespace vireo {

class BufferReader final : public IPoolable {
public:
    static Pooled<BufferReader> Get(const ByteBuffer& buffer);
    static Pooled<BufferReader> Get(std::span<const std::uint8_t> bytes, std::int32_t size);

    void Attach(const ByteBuffer& buffer);
    void Attach(Pooled<ByteBuffer> owned);
    bool IsAttached() const noexcept { return _internalBuffer != nullptr; }

    std::uint8_t ReadByte() {
        if (_internalBuffer != nullptr && _readPos < _internalBuffer->Length())
            return _internalBuffer->InternalBuffer()[std::size_t(_readPos++)];
        return ReadByteChecked();
    }
    // Little-endian; a word that lies wholly inside the data is read at once, any other byte by byte (so a
    // read that fails part-way has moved past the bytes it could read, as four ReadByte calls would).
    std::uint32_t ReadUInt32() {
        if (_internalBuffer != nullptr && _internalBuffer->Length() - _readPos >= 4) {
            const std::uint8_t* at = _internalBuffer->InternalBuffer().data() + _readPos;
            _readPos += 4;
            return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 |
                   std::uint32_t(at[3]) << 24;
        }
        return ReadUInt32Bytewise();
    }

    // The word ReadUInt32 would read, when it lies wholly inside the data; nothing moves.
    [[gnu::always_inline]] bool PeekUInt32(std::uint32_t& word) const noexcept {
        if (_internalBuffer == nullptr || _internalBuffer->Length() - _readPos < 4) return false;
        const std::uint8_t* at = _internalBuffer->InternalBuffer().data() + _readPos;
        word = std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 |
               std::uint32_t(at[3]) << 24;
        return true;
    }

    // Moves past the word PeekUInt32 has just answered.
    void SkipPeekedUInt32() noexcept { _readPos += 4; }

    std::int32_t Position() const noexcept { return _readPos; }
    void Seek(std::int32_t readPos);
    std::int32_t BufferLength() const;
    const ByteBuffer& InternalBuffer() const;

    void Reset() override;

private:
    const ByteBuffer& Buffer() const;
    std::uint8_t ReadByteChecked();
    std::uint32_t ReadUInt32Bytewise();

    const ByteBuffer* _internalBuffer = nullptr;
    Pooled<ByteBuffer> _owned;
    std::int32_t _readPos = 0;
};

}  // namespace vireo
