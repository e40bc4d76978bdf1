#pragma once
// Bit-stream reader, the counterpart of DataWriter. It reads what a remote peer sent, so it never reads past
// its buffer: a read that needs a word beyond the end raises "Failed to read past end of buffer", and length
// fields are checked against the bits left before anything is allocated for them. A read that ends exactly on
// a word boundary loads the following word at once (the writer's Flush guarantees that word exists).
// ReaderState is a complete record of the position, so several handlers can read one message from one point.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "netcode/io/BitCodec.h"
#include "netcode/io/BufferReader.h"
#include "netcode/io/ByteBuffer.h"
#include "netcode/io/IPoolable.h"
#include "netcode/io/ObjectPool.h"

namespace vireo {

class DataReader final : public IPoolable {
public:
    static constexpr const auto& PACKED_FLOAT_RANGE = BitCodec::PACKED_FLOAT_RANGE;
    static constexpr float THREE_DIGIT_RESOLUTION = BitCodec::THREE_DIGIT_RESOLUTION;
    static constexpr float FOUR_DIGIT_RESOLUTION = BitCodec::FOUR_DIGIT_RESOLUTION;

    struct ReaderState {
        std::uint64_t _scratch = 0;
        std::int32_t _position = 0;
        std::int32_t _bitsRead = 0;
        std::int32_t _bitIndex = 0;
        std::int32_t _bytesRead = 0;
        bool _preloaded = false;
    };

    // A reader over the caller's buffer, which must outlive the reader.
    static Pooled<DataReader> Get(const ByteBuffer& buffer);
    // A reader over a pooled copy of the first `size` bytes, owned by the reader.
    static Pooled<DataReader> Get(std::span<const std::uint8_t> bytes, std::int32_t size);

    std::int32_t BitsRead() const noexcept { return _bitsRead; }
    std::int32_t BytesRead() const noexcept { return _bitsRead / 8; }
    std::int32_t Position() const noexcept { return _reader.Position(); }
    BufferReader& BaseReader() noexcept { return _reader; }
    // Bits that can still be consumed before a read fails (a read may not end exactly at the end of the
    // data).
    std::int64_t BitsRemaining() const;

    ReaderState GetState() const noexcept;
    void SetState(const ReaderState& state);

    class Cursor;

    // Within the loaded word (the common case) here; a read that reaches the word's end, the first read and
    // a bad count go the long way.
    std::uint32_t ReadBits(std::int32_t bits) {
        if (_preloaded && bits >= 1 && bits < 32 - _bitIndex) {
            _bitsRead += bits;
            _scratch <<= bits;
            const auto result = std::uint32_t(_scratch >> 32);
            _bitIndex += bits;
            _scratch &= 0xFFFFFFFFu;
            return result;
        }
        return ReadBitsAcrossWords(bits);
    }
    bool ReadBool() { return ReadBits(1) != 0; }
    std::uint8_t ReadByte() { return std::uint8_t(ReadBits(8)); }
    std::int8_t ReadSByte() { return std::int8_t(ReadBits(8)); }
    char16_t ReadChar() { return char16_t(ReadBits(16)); }
    std::int16_t ReadInt16() { return std::int16_t(ReadBits(16)); }
    std::uint16_t ReadUInt16() { return std::uint16_t(ReadBits(16)); }
    std::int32_t ReadInt32() { return std::int32_t(ReadUInt32()); }
    // A whole word always reaches the loaded word's end: the next word is loaded here once one is loaded.
    std::uint32_t ReadUInt32() { return _preloaded ? ReadIntoNextWord(32) : ReadBitsAcrossWords(32); }
    std::int64_t ReadInt64() { return std::int64_t(ReadUInt64()); }
    std::uint64_t ReadUInt64();
    float ReadSingle();
    double ReadDouble();

    std::uint32_t ReadVarUInt32() {
        std::uint64_t result = 0;
        std::int32_t shift = 0;
        while (true) {
            const std::uint32_t group = ReadBits(8);
            // Groups beyond the 64th bit of a malformed value are dropped; the loop ends with the data at the
            // latest.
            if (shift < 64) {
                result |= std::uint64_t(group & 0x7Fu) << shift;
                shift += 7;
            }
            if ((group & 0x80u) == 0) break;
        }
        return std::uint32_t(result);
    }
    std::uint16_t ReadVarUInt16() { return std::uint16_t(ReadVarUInt32()); }
    std::int32_t ReadVarInt32() {
        std::uint32_t value = 0;
        if (ReadVarInView(true, value)) [[likely]]
            return std::int32_t(value);
        return ReadVarInt32InGroups();
    }
    std::int16_t ReadVarInt16() {
        std::uint32_t value = 0;
        if (ReadVarInView(true, value)) [[likely]]
            return std::int16_t(value);
        return ReadVarInt16InGroups();
    }
    std::uint32_t ReadPackedUInt32() { return std::uint32_t(ReadPackedValue(false)); }
    std::uint64_t ReadPackedUInt64() { return ReadPackedValue(true); }

    std::uint8_t ReadByte(std::uint8_t min, std::uint8_t max);
    std::int16_t ReadInt16(std::int16_t min, std::int16_t max);
    std::int32_t ReadInt32(std::int32_t min, std::int32_t max);

    float ReadSingle(float min, float max, float resolution);
    float ReadSingle(float resolution) { return ReadPackedSingle(resolution, PACKED_FLOAT_RANGE); }
    float ReadPackedSingle(float resolution, std::span<const std::int32_t> rangeBits);

    std::string ReadString();
    void SkipString();
    void ReadBytes(std::span<std::uint8_t> destination, std::int32_t length) {
        ReadBytes(destination, 0, length);
    }
    void ReadBytes(std::span<std::uint8_t> destination, std::int32_t offset, std::int32_t length);
    void AlignToByte();

    std::uint8_t ReadByteDelta(std::uint8_t baseValue) { return ReadBool() ? ReadByte() : baseValue; }
    std::int8_t ReadSByteDelta(std::int8_t baseValue) { return ReadBool() ? ReadSByte() : baseValue; }
    std::string ReadStringDelta(std::string_view baseValue) {
        return ReadBool() ? ReadString() : std::string(baseValue);
    }
    double ReadDoubleDelta(double baseValue) { return ReadBool() ? ReadDouble() : baseValue; }
    std::int32_t ReadInt32Delta(std::int32_t baseValue, bool expectUnchangedValue) {
        if (expectUnchangedValue && !ReadBool()) return baseValue;
        const std::uint32_t change = std::uint32_t(ReadVarInt32());
        return std::int32_t(std::uint32_t(baseValue) + change);
    }
    std::uint32_t ReadUInt32Delta(std::uint32_t baseValue, bool expectUnchangedValue) {
        if (expectUnchangedValue && !ReadBool()) return baseValue;
        std::uint32_t magnitude = 0;
        if (!ReadVarInView(false, magnitude)) magnitude = ReadVarUInt32();
        return baseValue + magnitude;
    }
    std::int16_t ReadInt16Delta(std::int16_t baseValue, bool expectUnchangedValue) {
        if (expectUnchangedValue && !ReadBool()) return baseValue;
        return std::int16_t(std::uint16_t(baseValue) + std::uint16_t(ReadVarInt16()));
    }
    std::uint16_t ReadUInt16Delta(std::uint16_t baseValue, bool expectUnchangedValue) {
        if (expectUnchangedValue && !ReadBool()) return baseValue;
        std::uint32_t magnitude = 0;
        if (!ReadVarInView(false, magnitude)) magnitude = ReadVarUInt32();
        return std::uint16_t(baseValue + std::uint16_t(magnitude));
    }
    float ReadSingleDelta(float baseValue, float resolution, bool expectUnchangedValue);

    // Clears every field and forgets the buffer.
    void Reset() override;

private:
    std::uint32_t ReadBitsAcrossWords(std::int32_t bits);
    // A read of 1..32 bits that reaches the end of the loaded word: the next word is loaded, also when the
    // read ends exactly on the boundary.
    std::uint32_t ReadIntoNextWord(std::int32_t bits) {
        _bitsRead += bits;
        const std::int32_t end = _bitIndex + bits;
        _scratch <<= (32 - _bitIndex);
        _scratch |= _reader.ReadUInt32();
        _bytesRead += 4;
        _scratch <<= (end - 32);
        const auto result = std::uint32_t(_scratch >> 32);
        _bitIndex = end - 32;
        _scratch &= 0xFFFFFFFFu;
        return result;
    }
    // A var-int, after a sign bit when `withSign` (a set one negates it), decoded at once when it lies wholly
    // within the loaded word and the following one; false, with nothing read, when it does not.
    bool ReadVarInView(bool withSign, std::uint32_t& value);
    // The sign bit, then the magnitude group by group.
    std::int32_t ReadVarInt32InGroups();
    std::int16_t ReadVarInt16InGroups();
    std::uint64_t ReadPackedValue(bool wide);
    // Throws the read-past-end error unless `bits` more bits can be consumed.
    void RequireBits(std::int64_t bits) const;

    BufferReader _reader;
    std::uint64_t _scratch = 0;
    std::int32_t _bitsRead = 0;
    std::int32_t _bitIndex = 0;
    std::int32_t _bytesRead = 0;
    bool _preloaded = false;
};

// A run of reads of one caller (the fields of one record) with the reader's position held in the cursor
// itself, so that the caller's stores between the reads (into a record's bytes and flags, which may alias
// anything) cannot make it reload the position from the reader each time. The reads that end before the
// loaded word's end are done here; every other read is lent the reader, brought up to date first, through
// Lend. The reader is up to date again when the cursor ends, also when a read throws. Nothing else reads
// from the reader while a cursor over it is alive.
class DataReader::Cursor {
public:
    explicit Cursor(DataReader& reader) noexcept : _reader(reader) { Take(); }
    ~Cursor() {
        // A read that threw while lent the reader left it as that read leaves it.
        if (!_lent) Put();
    }
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // Hands the reader, up to date, to `read` and takes the position back after it.
    template <class Read>
    [[gnu::always_inline]] auto Lend(Read read) {
        Put();
        _lent = true;
        auto result = read(_reader);
        _lent = false;
        Take();
        return result;
    }

    [[gnu::always_inline]] std::uint32_t ReadBits(std::int32_t bits) {
        if (bits >= 1 && bits < _room) [[likely]] {
            _room -= bits;
            const auto result = std::uint32_t(_unread >> (64 - bits));
            _unread <<= bits;
            return result;
        }
        return Lend([bits](DataReader& reader) { return reader.ReadBitsAcrossWords(bits); });
    }
    // The top bit is the value: tested by its sign, with no shift into a register of its own.
    [[gnu::always_inline]] bool ReadBool() {
        if (1 < _room) [[likely]] {
            --_room;
            const bool bit = static_cast<std::int64_t>(_unread) < 0;
            _unread <<= 1;
            return bit;
        }
        return Lend([](DataReader& reader) { return reader.ReadBitsAcrossWords(1); }) != 0;
    }
    [[gnu::always_inline]] std::uint8_t ReadByte() { return std::uint8_t(ReadBits(8)); }

    // The next `bits` (1..32) bits at the top of `window`, not consumed. Past the loaded word they are seen
    // in the following word when the data holds all of it; false when they cannot be seen (nothing loaded
    // yet, or the data ends), and then only reads can take them.
    [[gnu::always_inline]] bool Peek(std::int32_t bits, std::uint64_t& window) const noexcept {
        if (bits < _room) [[likely]] {
            window = _unread;
            return true;
        }
        std::uint32_t next = 0;
        if (_room < 1 || !_reader._reader.PeekUInt32(next)) return false;
        window = _unread | std::uint64_t(next) << (32 - _room);
        return true;
    }
    // Moves past `bits` (1..32) bits that Peek has just shown in `window`, as reads of them would: one that
    // reaches the loaded word's end takes the following word.
    [[gnu::always_inline]] void Skip(std::int32_t bits, std::uint64_t window) noexcept {
        if (bits < _room) [[likely]] {
            _room -= bits;
            _unread <<= bits;
            return;
        }
        // The reader moves to the following word at once, so that its room is this cursor's room again.
        _reader._bitsRead += RoomOf(_reader) - _room + bits;
        _reader._bitIndex = bits - _room;
        _reader._bytesRead += 4;
        _reader._reader.SkipPeekedUInt32();
        _unread = window << bits;
        _room = 32 - _reader._bitIndex;
    }

private:
    // The loaded word's unread bits stand at the top of _unread; _room counts them (none before the first
    // load), and the reader's counters move on by what _room lost since Take. The reader's own position is
    // untouched until Put, which works out the room taken from it again (one register fewer in the reads).
    [[gnu::always_inline]] void Take() noexcept {
        _unread = _reader._scratch << 32;
        _room = RoomOf(_reader);
    }
    [[gnu::always_inline]] void Put() noexcept {
        const std::int32_t consumed = RoomOf(_reader) - _room;
        _reader._scratch = _unread >> 32;
        _reader._bitsRead += consumed;
        _reader._bitIndex += consumed;
    }

    [[gnu::always_inline]] static std::int32_t RoomOf(const DataReader& reader) noexcept {
        return reader._preloaded ? 32 - reader._bitIndex : 0;
    }

    DataReader& _reader;
    std::uint64_t _unread = 0;
    std::int32_t _room = 0;
    bool _lent = false;
};

}  // namespace vireo
