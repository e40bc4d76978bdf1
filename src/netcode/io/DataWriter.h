#pragma once
// Bit-stream writer producing bytes. Bits collect in a 64-bit scratch and leave as whole little-endian words
// the moment a word is complete; Flush writes the partial last word, or one extra zero word when the data
// ended exactly on a word boundary (the reader loads the next word as soon as a read ends on a boundary), so
// a flushed stream of b > 0 bits is 4 * (floor(b / 32) + 1) bytes. Write, flush once, hand the buffer on,
// release.

#include <cstdint>
#include <span>
#include <string_view>

#include "netcode/io/BufferWriter.h"
#include "netcode/io/ByteBuffer.h"
#include "netcode/io/DataWriterBase.h"
#include "netcode/io/IPoolable.h"
#include "netcode/io/ObjectPool.h"

namespace vireo {

class DataWriter final : public DataWriterBase<DataWriter>, public IPoolable {
public:
    static constexpr Concrete ConcreteKind = Concrete::Bytes;

    // A writer appending to the caller's buffer, which stays the caller's.
    static Pooled<DataWriter> Get(ByteBuffer& buffer);
    // A writer over a pooled buffer of its own, returned with the writer.
    static Pooled<DataWriter> Get();

    std::int32_t BitsWritten() const override { return _wordBits + _bitIndex; }
    std::int32_t BytesWritten() const override { return BitsWritten() / 8; }
    std::int32_t Position() const override { return _writer.Position(); }
    void Flush() override;
    // Clears the bit state and keeps the byte buffer.
    void Reset() override;
    void DisposeHeld() noexcept override;

    BufferWriter& BaseWriter() noexcept { return _writer; }
    // The bytes produced so far: whole words, plus the last partial word once flushed.
    const ByteBuffer& Buffer() const { return _writer.InternalBuffer(); }

private:
    friend class DataWriterBase<DataWriter>;

    void Emit(std::uint32_t value, std::int32_t bits) {
        const std::uint64_t masked = bits == 32 ? value : value & ((1u << bits) - 1u);
        const std::int32_t end = _bitIndex + bits;
        _scratch |= masked << (64 - end);
        _bitIndex = end;
        if (end >= 32) EmitWord();
    }
    // Out of line: the word completes once in 32 bits, so the inlined Emit stays small.
    [[gnu::noinline]] void EmitWord() {
        _writer.WriteUInt32(std::uint32_t(_scratch >> 32));
        _scratch <<= 32;
        _bitIndex -= 32;
        _wordBits += 32;
    }
    void EmitBytes(std::span<const std::uint8_t> bytes);
    void EmitString(std::string_view text, std::size_t byteCount);
    [[noreturn]] static void ThrowValueOutOfRange(float min, float max, float value);

    BufferWriter _writer;
    std::uint64_t _scratch = 0;
    // Emit counts only the bit index: the bits written are the words' bits and the index, and a flush is
    // needed while bits were written since the last one.
    std::int32_t _wordBits = 0;  // the bits of the words completed or flushed
    std::int32_t _bitIndex = 0;
    std::int32_t _flushedBits = 0;  // BitsWritten at the last Flush
};

}  // namespace vireo
