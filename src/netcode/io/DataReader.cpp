/*
 * Decodes values from a bit stream one 32-bit word at a time. The lower half of _scratch holds the
 * loaded word's unread bits, pushed up against bit 31, so a left shift moves the wanted bits into
 * the upper half, from where they are taken. The compound reads (strings, ranges, var-ints,
 * deltas) are built on these bit reads and must consume fields in the order they were written.
 * _bitIndex, _bitsRead and _scratch move together with the buffer position, which is why a saved
 * state carries them all.
 */
#include "netcode/io/DataReader.h"

#include <cmath>
#include <vector>

#include "netcode/io/FloatQuantisation.h"
#include "netcode/io/NetcodeError.h"
#include "netcode/io/NumericConversion.h"
#include "netcode/io/Utf8.h"

namespace vireo {

Pooled<DataReader> DataReader::Get(const ByteBuffer& buffer) {
    Pooled<DataReader> reader = ObjectPool<DataReader>::Get();
    reader->_reader.Attach(buffer);
    return reader;
}

// The copy moves into the reader, so the caller's bytes may change or go away once this returns.
Pooled<DataReader> DataReader::Get(std::span<const std::uint8_t> bytes, std::int32_t size) {
    Pooled<ByteBuffer> copy = ByteBuffer::Get(bytes, size);
    Pooled<DataReader> reader = ObjectPool<DataReader>::Get();
    reader->_reader.Attach(std::move(copy));
    return reader;
}

// Only whole words still in the buffer count, plus what is left of the loaded one. With 4 bytes
// unread and _bitIndex at 5 this gives 32 + 27 = 59.
std::int64_t DataReader::BitsRemaining() const {
    if (!_reader.IsAttached()) return 0;
    const std::int64_t words = (_reader.BufferLength() - _reader.Position()) / 4;
    return words * 32 + (_preloaded ? 32 - _bitIndex : 0);
}

void DataReader::RequireBits(std::int64_t bits) const {
    if (!_reader.IsAttached()) ThrowError(ErrorKind::InvalidOperation, "Internal reader is not assigned");
    // Equality fails too: a read that ends on the last bit would load a following word that is not
    // there. With 59 bits remaining, 58 can be consumed.
    if (bits >= BitsRemaining()) ThrowError(ErrorKind::IndexOutOfRange, BitCodec::ReadPastEndText);
}

DataReader::ReaderState DataReader::GetState() const noexcept {
    return ReaderState{_scratch, _reader.Position(), _bitsRead, _bitIndex, _bytesRead, _preloaded};
}

// The state holds no buffer, so it only makes sense for a reader attached to the same data. The
// scratch has to come back with the position, because the loaded word already lies behind that
// position.
void DataReader::SetState(const ReaderState& state) {
    _reader.Seek(state._position);
    _scratch = state._scratch;
    _bitsRead = state._bitsRead;
    _bitIndex = state._bitIndex;
    _bytesRead = state._bytesRead;
    _preloaded = state._preloaded;
}

std::uint32_t DataReader::ReadBitsAcrossWords(std::int32_t bits) {
    if (bits < 1 || bits > 32) ThrowError(ErrorKind::ArgumentOutOfRange, "bits");
    // Nothing is loaded on attaching; the first read fetches the first word.
    if (!_preloaded) {
        _scratch = _reader.ReadUInt32();
        _bytesRead += 4;
        _preloaded = true;
    }
    // Also at exactly 32: the next word is loaded as soon as a read reaches the word's end.
    if (_bitIndex + bits >= 32) return ReadIntoNextWord(bits);
    _bitsRead += bits;
    _scratch <<= bits;
    const auto result = std::uint32_t(_scratch >> 32);
    _bitIndex += bits;
    _scratch &= 0xFFFFFFFFu;
    return result;
}

// The low word comes first in the stream. Separate statements fix the order of the two reads.
std::uint64_t DataReader::ReadUInt64() {
    const std::uint64_t low = ReadUInt32();
    const std::uint64_t high = ReadUInt32();
    return low | (high << 32);
}

float DataReader::ReadSingle() {
    return NumericConversion::ToSingle(ReadUInt32());
}
double DataReader::ReadDouble() {
    return NumericConversion::ToDouble(ReadUInt64());
}

std::int32_t DataReader::ReadVarInt32InGroups() {
    const bool negative = ReadBool();
    const std::uint32_t magnitude = ReadVarUInt32();
    // Negating as unsigned wraps instead of overflowing, so a magnitude of 0x80000000 with the
    // sign set yields the smallest int32.
    return std::int32_t(negative ? 0u - magnitude : magnitude);
}

std::int16_t DataReader::ReadVarInt16InGroups() {
    const bool negative = ReadBool();
    const std::uint16_t magnitude = ReadVarUInt16();
    return std::int16_t(negative ? std::uint16_t(0u - magnitude) : magnitude);
}

bool DataReader::ReadVarInView(bool withSign, std::uint32_t& value) {
    if (!_preloaded) return false;
    const std::int32_t room = 32 - _bitIndex;
    // The unread bits go to the top of the window and the next word directly beneath them. With
    // _bitIndex at 20, room is 12, the next word is shifted up by 20 and 44 bits are seen.
    std::uint64_t window = _scratch << 32;
    std::int32_t seen = room;
    std::uint32_t next = 0;
    const bool hasNext = _reader.PeekUInt32(next);
    if (hasNext) {
        window |= std::uint64_t(next) << (32 - room);
        seen += 32;
    }
    const bool negative = withSign && static_cast<std::int64_t>(window) < 0;
    std::int32_t used = withSign ? 1 : 0;
    // At most eight groups fit: none is dropped as beyond the 64th bit. A read that reaches the end of the
    // last word seen takes the word after it: that is left to the group-by-group read.
    std::uint64_t magnitude = 0;
    // Seven value bits per group, lowest group first, with the top bit saying that another
    // follows: 0xAC, 0x02 gives 44 + (2 << 7) = 300. Nothing is stored in the reader before the
    // last group is found, so returning false leaves the position as it was.
    for (std::int32_t shift = 0;; shift += 7) {
        if (used + 8 >= seen) return false;
        const auto group = std::uint32_t((window << used) >> 56);
        used += 8;
        magnitude |= std::uint64_t(group & 0x7Fu) << shift;
        if ((group & 0x80u) == 0) break;
    }
    _bitsRead += used;
    // Without a next word, seen equals room and the loop keeps used below it, so the other branch
    // runs only when a word was peeked.
    if (used < room) {
        _scratch = (_scratch << used) & 0xFFFFFFFFu;
        _bitIndex += used;
    } else {
        // The loaded word is used up, so the peeked one becomes current, less the bits already
        // taken from it: with room 12 and used 17, _bitIndex becomes 5. When used equals room it
        // starts untouched at 0.
        _scratch = (window << used) >> 32;
        _bitIndex = used - room;
        _bytesRead += 4;
        _reader.SkipPeekedUInt32();
    }
    value = negative ? 0u - std::uint32_t(magnitude) : std::uint32_t(magnitude);
    return true;
}

// The first byte is either the value itself or selects the length of what follows. Two-byte forms
// cover 240 to 2287 (241, 60 gives 0 + 60 + 240 = 300), and 249 covers 2288 to 67823. Longer forms
// hold the plain value, lowest byte first; in the wide form 251 to 255 mean 4 to 8 bytes.
std::uint64_t DataReader::ReadPackedValue(bool wide) {
    const std::uint32_t b0 = ReadByte();
    if (b0 <= 240) return b0;
    if (b0 <= 248) return (b0 - 241) * 256 + ReadByte() + 240;
    if (b0 == 249) {
        // Read in its own statement, since the order of two reads within one expression is not
        // fixed.
        const std::uint32_t high = ReadByte();
        return 2288 + high * 256 + ReadByte();
    }
    // 250 is followed by 3 bytes; the 32-bit form reads every larger first byte as 251 (4 bytes).
    const std::uint32_t bytes = b0 == 250 ? 3 : (wide ? b0 - 247 : 4);
    std::uint64_t value = 0;
    for (std::uint32_t i = 0; i < bytes; ++i) value |= std::uint64_t(ReadByte()) << (8 * i);
    return value;
}

std::uint8_t DataReader::ReadByte(std::uint8_t min, std::uint8_t max) {
    if (!(min < max)) ThrowError(ErrorKind::ArgumentOutOfRange, "min");
    const auto result = std::uint8_t(min + ReadBits(BitCodec::NumBitsNeeded(std::uint64_t(max - min))));
    // The bits can encode an offset beyond the range, and the narrowing can wrap it: min 250 with
    // offset 7 becomes 1, which the lower bound catches.
    if (result < min || result > max) ThrowError(ErrorKind::General, BitCodec::ReadOutsideIntRangeText);
    return result;
}

std::int16_t DataReader::ReadInt16(std::int16_t min, std::int16_t max) {
    const auto result = std::int16_t(ReadInt32(min, max));
    if (result < min || result > max) ThrowError(ErrorKind::General, BitCodec::ReadOutsideIntRangeText);
    return result;
}

std::int32_t DataReader::ReadInt32(std::int32_t min, std::int32_t max) {
    if (!(min < max)) ThrowError(ErrorKind::ArgumentOutOfRange, "min");
    // Widened first, because max - min can exceed an int32: the full range spans 4294967295.
    const std::int32_t bits = BitCodec::NumBitsNeeded(std::uint64_t(std::int64_t(max) - std::int64_t(min)));
    const auto result = std::int32_t(std::uint32_t(min) + ReadBits(bits));
    if (result < min || result > max) ThrowError(ErrorKind::General, BitCodec::ReadOutsideIntRangeText);
    return result;
}

float DataReader::ReadSingle(float min, float max, float resolution) {
    // Written as a negation so that NaN is refused as well.
    if (!(resolution > 0)) ThrowError(ErrorKind::Argument, BitCodec::QuantizationLevelsText);
    if (!(min < max)) ThrowError(ErrorKind::ArgumentOutOfRange, "min");
    const BitCodec::RangedFloatLayout layout = BitCodec::LayoutOf(min, max, resolution);
    if (layout.Bits > 32)
        ThrowError(ErrorKind::Argument, BitCodec::ReaderRangeTooWideText(min, max, resolution));
    const std::uint32_t q = ReadBits(layout.Bits);
    // The level is scaled back onto the range: level 25 of 100 over 0 to 10 gives 2.5. A level
    // above Levels lands past max and is refused below.
    const float value = (max - min) * (float(q) / float(layout.Levels)) + min;
    if (value < min || value > max)
        ThrowError(ErrorKind::General, BitCodec::ReadOutsideRangeText(value, min, max));
    return value;
}

// The stream holds the index of a range, a sign bit, then the magnitude within that range. The
// index comes from the data, so it is checked before it selects an entry; entries after it are not
// validated.
float DataReader::ReadPackedSingle(float resolution, std::span<const std::int32_t> rangeBits) {
    if (rangeBits.empty()) ThrowError(ErrorKind::Argument, BitCodec::MissingRangeText);
    const std::uint32_t index = ReadBits(BitCodec::NumBitsNeeded(rangeBits.size()));
    const bool negative = ReadBool();
    if (index >= rangeBits.size()) ThrowError(ErrorKind::Argument, BitCodec::BitCountMismatchText);
    for (std::uint32_t i = 0; i <= index; ++i) {
        if (!BitCodec::IsValidRangeEntry(rangeBits[i]))
            ThrowError(ErrorKind::Argument, BitCodec::RangeBitsText);
    }
    const float magnitude =
        ReadSingle(0.0f, BitCodec::PackedRangeLimit(rangeBits[index], resolution), resolution);
    return negative ? -magnitude : magnitude;
}

std::string DataReader::ReadString() {
    const std::uint32_t count = ReadVarUInt32();
    if (count == 0) return {};
    // ReadBytes will skip to a byte boundary, so those bits count towards the need: after 13 bits
    // the padding is 3, after 16 it is 0.
    const std::int32_t padding = (8 - _bitsRead % 8) % 8;
    RequireBits(padding + std::int64_t(count) * 8);
    // Grows in whole KiB; the check above bounds it by the data actually received.
    thread_local std::vector<std::uint8_t> scratch(32768);
    if (count > scratch.size()) scratch.resize((count / 1024 + 1) * 1024);
    ReadBytes(scratch, 0, std::int32_t(count));
    const std::string_view raw(reinterpret_cast<const char*>(scratch.data()), count);
    // The scratch is shared by later calls on this thread, so both paths return a string of their
    // own. Bytes that are not valid UTF-8 are sanitised rather than refused.
    if (Utf8::IsValid(raw)) return std::string(raw);
    std::string text;
    Utf8::AppendSanitized(raw, text);
    return text;
}

// Must end exactly where ReadString would, including no alignment after a zero count.
void DataReader::SkipString() {
    const std::uint32_t count = ReadVarUInt32();
    if (count == 0) return;
    AlignToByte();
    RequireBits(std::int64_t(count) * 8);
    std::uint32_t left = count;
    for (; left >= 4; left -= 4) ReadUInt32();
    for (; left > 0; --left) ReadBits(8);
}

// Arguments are checked before any bit is consumed. An offset equal to the size is refused even
// for zero length, so an empty destination always throws.
void DataReader::ReadBytes(std::span<std::uint8_t> destination, std::int32_t offset, std::int32_t length) {
    const auto size = std::int64_t(destination.size());
    if (length < 0 || std::int64_t(offset) + length > size)
        ThrowError(ErrorKind::ArgumentOutOfRange, "length");
    if (offset < 0 || offset >= size) ThrowError(ErrorKind::ArgumentOutOfRange, "offset");
    AlignToByte();
    for (std::int32_t i = 0; i < length; ++i) destination[std::size_t(offset + i)] = ReadByte();
}

void DataReader::AlignToByte() {
    const std::int32_t rest = _bitsRead % 8;
    if (rest != 0) ReadBits(8 - rest);
}

// The change is added to the encoded base, so even an unchanged value returns as a multiple of
// resolution, not as baseValue itself.
float DataReader::ReadSingleDelta(float baseValue, float resolution, bool expectUnchangedValue) {
    const std::int32_t encoded =
        ReadInt32Delta(MathUtils::EncodeFloat(baseValue, resolution), expectUnchangedValue);
    return float(encoded) * resolution;
}

void DataReader::Reset() {
    _reader.Reset();
    _scratch = 0;
    _bitsRead = 0;
    _bitIndex = 0;
    _bytesRead = 0;
    _preloaded = false;
}

}  // namespace vireo
