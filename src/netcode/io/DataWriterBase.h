/*
 * Turns typed writes into runs of 1 to 32 bits and hands them to the derived class's sink. Larger
 * operations build on smaller ones: a packed float picks a range and calls the ranged write, and
 * an integer delta sends a wrapped difference in the variable-length form. Arguments are checked
 * here, since the sinks take the widths as given. The base holds no state and reads only the
 * sink's bit position, to align byte runs. A reader has to mirror the order, widths and thresholds
 * exactly, because the stream carries no type marks.
 */
#pragma once
// The wire form of every IDataWriter operation, written once. A derived class supplies only the sink:
//   Emit(value, bits)            the low `bits` (1..32) bits of value
//   EmitBytes(bytes)             whole bytes, already aligned
//   EmitString(text, byteCount)  UTF-8 text of byteCount bytes after sanitising, already aligned
//   ThrowValueOutOfRange(...)    the ranged float's error for a value outside [min, max]
// plus the counters (BitsWritten, BytesWritten, Position), Flush and Reset. DataWriter produces bytes and
// DataWriteMeasurer counts them, so measured sizes follow the written form by construction.
//
// The bit and the delta operations are inlined where they are called on the concrete class (a state's field
// visit), so that a field that kept its value costs its one bit there; the changed value's encoding stays out
// of line.

#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>

#include "netcode/io/BitCodec.h"
#include "netcode/io/FloatQuantisation.h"
#include "netcode/io/IDataWriter.h"
#include "netcode/io/NetcodeError.h"
#include "netcode/io/NumericConversion.h"
#include "netcode/io/Utf8.h"

namespace vireo {

// Derived has to be the very class that inherits from this template, and has to befriend it,
// because Self casts down to that class and calls its private Emit functions.
template <class Derived>
class DataWriterBase : public IDataWriter {
public:
    static constexpr const auto& PACKED_FLOAT_RANGE = BitCodec::PACKED_FLOAT_RANGE;
    static constexpr float THREE_DIGIT_RESOLUTION = BitCodec::THREE_DIGIT_RESOLUTION;
    static constexpr float FOUR_DIGIT_RESOLUTION = BitCodec::FOUR_DIGIT_RESOLUTION;

    Concrete ConcreteClass() const noexcept final { return Derived::ConcreteKind; }

    // DataWriter masks off value bits above the width without an error: 9 written in 3 bits goes
    // out as 1.
    void WriteBits(std::uint32_t value, std::int32_t bits) final {
        CheckBits(bits);
        Self().Emit(value, bits);
    }

    void AlignToByte() final {
        // At bit 13 the remainder is 5, so three zero bits follow; at bit 16 nothing is written.
        const std::int32_t rest = Self().BitsWritten() % 8;
        if (rest != 0) Self().Emit(0, 8 - rest);
    }

    [[gnu::always_inline]] void WriteBool(bool value) final { Self().Emit(value ? 1u : 0u, 1); }
    void WriteByte(std::uint8_t value) final { Self().Emit(value, 8); }
    void WriteSByte(std::int8_t value) final { Self().Emit(std::uint8_t(value), 8); }
    void WriteChar(char16_t value) final { Self().Emit(value, 16); }
    void WriteInt16(std::int16_t value) final { Self().Emit(std::uint16_t(value), 16); }
    void WriteUInt16(std::uint16_t value) final { Self().Emit(value, 16); }
    void WriteInt32(std::int32_t value) final { Self().Emit(std::uint32_t(value), 32); }
    void WriteUInt32(std::uint32_t value) final { Self().Emit(value, 32); }
    void WriteInt64(std::int64_t value) final { WriteUInt64(std::uint64_t(value)); }
    void WriteUInt64(std::uint64_t value) final {
        // The low half goes first, so 0x0000000100000002 is sent as 2 and then 1.
        Self().Emit(std::uint32_t(value), 32);
        Self().Emit(std::uint32_t(value >> 32), 32);
    }
    void WriteSingle(float value) final { Self().Emit(NumericConversion::ToInt32(value), 32); }
    void WriteDouble(double value) final { WriteUInt64(NumericConversion::ToInt64(value)); }

    [[gnu::noinline]] void WriteVarUInt32(std::uint32_t value) final {
        // The continue threshold is 126, not 127: 127 takes two groups.
        while (true) {
            const bool more = value > 126;
            // Seven bits per group, lowest group first, with 0x80 set while another group follows:
            // 300 becomes 0xAC, 0x02.
            Self().Emit((more ? 0x80u : 0u) | (value & 0x7Fu), 8);
            if (!more) return;
            value >>= 7;
        }
    }
    void WriteVarUInt16(std::uint16_t value) final { WriteVarUInt32(value); }
    void WriteVarInt32(std::int32_t value) final {
        WriteBool(value < 0);
        // Negating as unsigned keeps the lowest value defined: -2147483648 gives the magnitude
        // 2147483648, which still fits.
        WriteVarUInt32(value < 0 ? 0u - std::uint32_t(value) : std::uint32_t(value));
    }
    void WriteVarInt16(std::int16_t value) final {
        const std::uint16_t raw = std::uint16_t(value);
        const bool negative = (raw & 0x8000u) != 0;
        WriteBool(negative);
        // In 16 bits 0x8000 negates to itself, which read as unsigned is the right magnitude for
        // -32768.
        WriteVarUInt16(negative ? std::uint16_t(0u - raw) : raw);
    }

    void WritePackedUInt32(std::uint32_t value) final { WritePackedUInt64(value); }
    // The first byte tells the length: up to 240 it is the value itself, 241 to 248 announce one
    // more byte, 249 two, and 250 to 255 three to eight.
    void WritePackedUInt64(std::uint64_t value) final {
        if (value <= 240) {
            Self().Emit(std::uint32_t(value), 8);
        } else if (value <= 2287) {
            // 1000 leaves 760 after subtracting 240, so the bytes are 243 and 248. 2287 is the
            // last value that keeps the first byte at 248.
            Self().Emit(std::uint32_t(241 + ((value - 240) >> 8)), 8);
            Self().Emit(std::uint32_t((value - 240) & 255), 8);
        } else if (value <= 67823) {
            // Counting restarts at 2288, the first value of this tier, so 67823 becomes 65535 and
            // just fills the two bytes.
            Self().Emit(249, 8);
            Self().Emit(std::uint32_t((value - 2288) >> 8), 8);
            Self().Emit(std::uint32_t((value - 2288) & 255), 8);
        } else {
            // Finds the smallest width from three bytes up; stopping at 8 also avoids an undefined
            // shift by 64. These bytes go lowest first, unlike the two-byte tier above: 70000
            // (0x11170) is sent as 250, 0x70, 0x11, 0x01.
            std::int32_t bytes = 3;
            while (bytes < 8 && (value >> (8 * bytes)) != 0) ++bytes;
            Self().Emit(std::uint32_t(247 + bytes), 8);  // 250 for 3 bytes .. 255 for 8
            for (std::int32_t i = 0; i < bytes; ++i) Self().Emit(std::uint32_t((value >> (8 * i)) & 255), 8);
        }
    }

    // Only the offset from min is sent, in the width the span needs, so the reader must be given
    // the same bounds.
    void WriteByte(std::uint8_t value, std::uint8_t min, std::uint8_t max) final {
        CheckRange(value, min, max);
        Self().Emit(std::uint8_t(value - min), BitCodec::NumBitsNeeded(std::uint64_t(max - min)));
    }
    void WriteUInt16(std::uint16_t value, std::uint16_t min, std::uint16_t max) final {
        CheckRange(value, min, max);
        Self().Emit(std::uint16_t(value - min), BitCodec::NumBitsNeeded(std::uint64_t(max - min)));
    }
    void WriteInt32(std::int32_t value, std::int32_t min, std::int32_t max) final {
        CheckRange(value, min, max);
        // The span is formed in 64 bits because max - min can overflow int32, and the offset wraps
        // as unsigned: with min -100, the value 50 is sent as 150.
        Self().Emit(std::uint32_t(value) - std::uint32_t(min),
                    BitCodec::NumBitsNeeded(std::uint64_t(std::int64_t(max) - std::int64_t(min))));
    }
    void WriteUInt32(std::uint32_t value, std::uint32_t min, std::uint32_t max) final {
        CheckRange(value, min, max);
        Self().Emit(value - min, BitCodec::NumBitsNeeded(std::uint64_t(max) - std::uint64_t(min)));
    }
    void WriteInt64(std::int64_t value, std::int64_t min, std::int64_t max) final {
        CheckRange(value, min, max);
        const std::uint64_t offset = std::uint64_t(value) - std::uint64_t(min);
        const std::int32_t bits = BitCodec::NumBitsNeeded(std::uint64_t(max) - std::uint64_t(min));
        // Emit takes at most 32 bits, so a 40-bit offset goes out as its low 32 bits and then its
        // high 8.
        Self().Emit(std::uint32_t(offset), bits < 32 ? bits : 32);
        if (bits > 32) Self().Emit(std::uint32_t(offset >> 32), bits - 32);
    }

    void WriteSingle(float value, float min, float max, float resolution) final {
        // The negated comparisons here and below also reject NaN arguments, which a plain
        // `resolution <= 0` would let through.
        if (!(resolution > 0)) ThrowError(ErrorKind::Argument, BitCodec::ResolutionText);
        if (!(min < max)) ThrowError(ErrorKind::ArgumentOutOfRange, "min");
        // A NaN value passes this test, since both comparisons are false; it is set to level 0
        // further down and so is sent like min.
        if (value < min || value > max) Self().ThrowValueOutOfRange(min, max, value);
        const BitCodec::RangedFloatLayout layout = BitCodec::LayoutOf(min, max, resolution);
        if (layout.Bits > 32)
            ThrowError(ErrorKind::Argument, BitCodec::WriterRangeTooWideText(min, max, resolution));
        if (double(layout.LevelsF) > BitCodec::MaxFloatLevels) {
            ThrowError(ErrorKind::Argument, BitCodec::ImprecisionText(min, max, resolution));
        }
        float t = (value - min) / (max - min);
        if (std::isnan(t)) t = 0;
        t = MathUtils::Clamp(t, 0.0f, 1.0f);
        // With 100 levels, t = 0.509 gives 50.9 and is sent as 50.
        const std::uint32_t q = std::uint32_t(t * float(double(layout.Levels)));  // truncated, not rounded
        WriteBits(q, layout.Bits);
    }

    void WriteSingle(float value, float resolution) final {
        WritePackedSingle(value, resolution, PACKED_FLOAT_RANGE);
    }

    // Sends the index of the first range that covers the magnitude, then the sign, then the
    // magnitude within that range. Ranges ordered from small to large therefore give small values
    // the short form.
    void WritePackedSingle(float value, float resolution, std::span<const std::int32_t> rangeBits) final {
        if (rangeBits.empty()) ThrowError(ErrorKind::Argument, BitCodec::MissingRangeText);
        const std::int32_t indexBits = BitCodec::NumBitsNeeded(rangeBits.size());
        const float magnitude = std::fabs(value);
        for (std::size_t i = 0; i < rangeBits.size(); ++i) {
            if (!BitCodec::IsValidRangeEntry(rangeBits[i]))
                ThrowError(ErrorKind::Argument, BitCodec::RangeBitsText);
            const float limit = BitCodec::PackedRangeLimit(rangeBits[i], resolution);
            // No limit compares >= to a NaN, so a NaN value runs through the table and ends in the
            // error below.
            if (limit >= magnitude) {
                Self().Emit(std::uint32_t(i), indexBits);
                WriteBool(value < 0);
                WriteSingle(magnitude, 0.0f, limit, resolution);
                return;
            }
        }
        ThrowError(ErrorKind::Argument,
                   BitCodec::PackedValueTooLargeText(value, rangeBits.back(), resolution));
    }

    void WriteBytes(std::span<const std::uint8_t> value, std::int32_t length) final {
        WriteBytes(value, 0, length);
    }
    void WriteBytes(std::span<const std::uint8_t> value, std::int32_t offset, std::int32_t length) final {
        const auto size = std::int64_t(value.size());
        if (length < 1) ThrowError(ErrorKind::ArgumentOutOfRange, "length");
        if (offset < 0 || offset >= size) ThrowError(ErrorKind::ArgumentOutOfRange, "offset");
        // The sum is taken in 64 bits so that it cannot wrap past the check. Every check precedes
        // AlignToByte, so a rejected call leaves the stream as it was.
        if (std::int64_t(offset) + length > size) ThrowError(ErrorKind::ArgumentOutOfRange, "length");
        AlignToByte();
        Self().EmitBytes(value.subspan(std::size_t(offset), std::size_t(length)));
    }

    void WriteString(std::string_view value) final {
        // The prefix counts the bytes after sanitising, which can differ from value.size(); the
        // sink has to emit exactly this many or the reader loses its place.
        const std::size_t count = Utf8::SanitizedLength(value);
        if (count > std::size_t(BitCodec::MaxStringBytes)) {
            ThrowError(ErrorKind::IndexOutOfRange, BitCodec::StringTooLongText());
        }
        WriteVarUInt32(std::uint32_t(count));
        // An empty string ends after its length byte without padding, so the next field may start
        // off a byte boundary.
        if (count == 0) return;
        AlignToByte();
        Self().EmitString(value, count);
    }

    // Costs 1 bit when unchanged and 9 when changed, as the new value is sent whole instead of as
    // a difference.
    [[gnu::always_inline]] void WriteByteDelta(std::uint8_t baseValue, std::uint8_t value) final {
        WriteBool(baseValue != value);
        if (baseValue != value) WriteByte(value);
    }
    [[gnu::always_inline]] void WriteSByteDelta(std::int8_t baseValue, std::int8_t value) final {
        WriteBool(baseValue != value);
        if (baseValue != value) WriteSByte(value);
    }
    void WriteStringDelta(std::string_view baseValue, std::string_view value) final {
        const bool changed = baseValue != value;
        WriteBool(changed);
        if (changed) WriteString(value);
    }
    [[gnu::always_inline]] void WriteDoubleDelta(double baseValue, double value) final {
        const bool changed = !(baseValue == value);  // a NaN always counts as changed
        WriteBool(changed);
        if (changed) WriteDouble(value);
    }
    [[gnu::always_inline]] void WriteInt32Delta(std::int32_t baseValue, std::int32_t value,
                                                bool expectUnchangedValue) final {
        // The flag pays off for fields that rarely change: an equal value costs 1 bit with it, and
        // 9 without it (sign and a zero byte). The reader must be told the same choice.
        if (expectUnchangedValue) {
            WriteBool(value != baseValue);
            if (value == baseValue) return;
        }
        // The difference wraps modulo 2^32, so a step from 2147483647 to -2147483648 is sent as
        // +1, and adding it with the same wrap restores the value.
        const std::uint32_t difference = std::uint32_t(value) - std::uint32_t(baseValue);
        const bool negative = std::int32_t(difference) < 0;
        WriteBool(negative);
        WriteVarUInt32(negative ? 0u - difference : difference);
    }
    [[gnu::always_inline]] void WriteUInt32Delta(std::uint32_t baseValue, std::uint32_t value,
                                                 bool expectUnchangedValue) final {
        if (expectUnchangedValue) {
            WriteBool(value != baseValue);
            if (value == baseValue) return;
        }
        // Suits rising values: a decrease wraps to a large number, so going from 5 to 4 sends
        // 0xFFFFFFFF in five bytes.
        WriteVarUInt32(value - baseValue);
    }
    [[gnu::always_inline]] void WriteInt16Delta(std::int16_t baseValue, std::int16_t value,
                                                bool expectUnchangedValue) final {
        if (expectUnchangedValue) {
            WriteBool(value != baseValue);
            if (value == baseValue) return;
        }
        // The cast back to 16 bits wraps the difference: 32767 to -32768 is sent as +1.
        WriteVarInt16(std::int16_t(std::uint16_t(value) - std::uint16_t(baseValue)));
    }
    [[gnu::always_inline]] void WriteUInt16Delta(std::uint16_t baseValue, std::uint16_t value,
                                                 bool expectUnchangedValue) final {
        if (expectUnchangedValue) {
            WriteBool(value != baseValue);
            if (value == baseValue) return;
        }
        WriteVarUInt16(std::uint16_t(value - baseValue));
    }
    // Both values are quantised before comparing, so a move within one step counts as unchanged:
    // at resolution 0.01, 1.0 and 1.004 both encode as 100. Left open to overriding, unlike the
    // other deltas, for the measurer's estimate.
    void WriteSingleDelta(float baseValue, float value, float resolution,
                          bool expectUnchangedValue) override {
        WriteInt32Delta(MathUtils::EncodeFloat(baseValue, resolution),
                        MathUtils::EncodeFloat(value, resolution), expectUnchangedValue);
    }

protected:
    // DataWriter's Emit shifts by amounts derived from the width, and a width outside 1..32 can
    // make those shifts undefined.
    static void CheckBits(std::int32_t bits) {
        if (bits < 1 || bits > 32) ThrowError(ErrorKind::ArgumentOutOfRange, "bits");
    }

private:
    // Equal bounds are refused too, so the span passed on for the width is at least 1.
    template <class V>
    static void CheckRange(V value, V min, V max) {
        if (!(min < max)) ThrowError(ErrorKind::ArgumentOutOfRange, "min");
        if (value < min || value > max) ThrowError(ErrorKind::ArgumentOutOfRange, "value");
    }

    Derived& Self() { return static_cast<Derived&>(*this); }
};

}  // namespace vireo
