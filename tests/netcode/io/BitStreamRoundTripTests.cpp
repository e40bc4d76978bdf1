// Values written by DataWriter read back by DataReader, and the quantisation rules of the float forms.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "netcode/io/ExpectError.h"
#include "support/BitStreamTestUtil.h"

namespace vireo {
namespace {

using test::ExpectError;
using test::ReaderOver;
using test::WrittenBytes;

// All values go into one stream and are read back in the same order, so a read that takes too many
// or too few bits also spoils the values after it. T has to be named by the caller because it
// cannot be deduced from a braced list. Values are compared with ==, so NaN cannot be tested this
// way.
template <class T, class W, class R>
void ExpectRoundTrips(const std::vector<T>& values, W write, R read) {
    const test::Bytes bytes = WrittenBytes([&](IDataWriter& w) {
        for (const T& v : values) write(w, v);
    });
    Pooled<DataReader> reader = ReaderOver(bytes);
    for (const T& v : values) EXPECT_EQ(read(*reader), v);
}

TEST(BitStreamRoundTrip, FixedWidthValues) {
    ExpectRoundTrips<std::uint32_t>(
        {0, 1, 0xFFFFFFFFu, 0x80000000u}, [](IDataWriter& w, std::uint32_t v) { w.WriteUInt32(v); },
        [](DataReader& r) { return r.ReadUInt32(); });
    // The extremes of each signed type show that the narrow field is sign-extended again on
    // reading.
    ExpectRoundTrips<std::int16_t>(
        {0, -1, 32767, -32768}, [](IDataWriter& w, std::int16_t v) { w.WriteInt16(v); },
        [](DataReader& r) { return r.ReadInt16(); });
    ExpectRoundTrips<std::int8_t>(
        {0, -128, 127}, [](IDataWriter& w, std::int8_t v) { w.WriteSByte(v); },
        [](DataReader& r) { return r.ReadSByte(); });
    ExpectRoundTrips<char16_t>(
        {u'a', u'\xFFFF'}, [](IDataWriter& w, char16_t v) { w.WriteChar(v); },
        [](DataReader& r) { return r.ReadChar(); });
    // Bit 31 set with a zero high half: no sign extension of the low half.
    ExpectRoundTrips<std::int64_t>(
        {2147483648ll, -1, std::numeric_limits<std::int64_t>::min()},
        [](IDataWriter& w, std::int64_t v) { w.WriteInt64(v); }, [](DataReader& r) { return r.ReadInt64(); });
    ExpectRoundTrips<double>(
        {0.0, -1.25, 1e300}, [](IDataWriter& w, double v) { w.WriteDouble(v); },
        [](DataReader& r) { return r.ReadDouble(); });
    // Without a resolution argument the float comes back exactly, even 1e-30f, which any of the
    // quantised forms in these tests would turn into zero.
    ExpectRoundTrips<float>(
        {0.0f, -3.5f, 1e-30f}, [](IDataWriter& w, float v) { w.WriteSingle(v); },
        [](DataReader& r) { return r.ReadSingle(); });
}

TEST(BitStreamRoundTrip, VariableLengthAndPackedIntegers) {
    // The values sit on both sides of the points where another seven-bit group is needed, and 126
    // and 127 on both sides of the writer's own one-byte limit.
    ExpectRoundTrips<std::uint32_t>(
        {0, 126, 127, 128, 16383, 16384, 0xFFFFFFFFu},
        [](IDataWriter& w, std::uint32_t v) { w.WriteVarUInt32(v); },
        [](DataReader& r) { return r.ReadVarUInt32(); });
    // The sign travels apart from the magnitude, so the minimum needs the magnitude 2^31, which
    // fits an unsigned 32-bit value but not a signed one.
    ExpectRoundTrips<std::int32_t>(
        {0, -1, 1000, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()},
        [](IDataWriter& w, std::int32_t v) { w.WriteVarInt32(v); },
        [](DataReader& r) { return r.ReadVarInt32(); });
    ExpectRoundTrips<std::int16_t>(
        {0, -32768, 32767, -5}, [](IDataWriter& w, std::int16_t v) { w.WriteVarInt16(v); },
        [](DataReader& r) { return r.ReadVarInt16(); });
    ExpectRoundTrips<std::uint16_t>(
        {0, 127, 65535}, [](IDataWriter& w, std::uint16_t v) { w.WriteVarUInt16(v); },
        [](DataReader& r) { return r.ReadVarUInt16(); });
    // Each pair straddles a change of encoded length, where writer and reader must choose the same
    // form.
    ExpectRoundTrips<std::uint32_t>(
        {0, 240, 241, 2287, 2288, 67823, 67824, (1u << 24) - 1, 1u << 24, 0xFFFFFFFFu},
        [](IDataWriter& w, std::uint32_t v) { w.WritePackedUInt32(v); },
        [](DataReader& r) { return r.ReadPackedUInt32(); });
    ExpectRoundTrips<std::uint64_t>(
        {0, 67824, 0x100000000ull, (1ull << 48) - 1, 1ull << 56, ~0ull},
        [](IDataWriter& w, std::uint64_t v) { w.WritePackedUInt64(v); },
        [](DataReader& r) { return r.ReadPackedUInt64(); });
}

TEST(BitStreamRoundTrip, RangedIntegers) {
    // The field holds an offset within the range: -5..5 spans 10, so 4 bits are enough for
    // negative values too.
    ExpectRoundTrips<std::int32_t>(
        {-5, 0, 5}, [](IDataWriter& w, std::int32_t v) { w.WriteInt32(v, -5, 5); },
        [](DataReader& r) { return r.ReadInt32(-5, 5); });
    // Here max - min is 2^32 - 1, which overflows a signed 32-bit subtraction; the span has to be
    // worked out without that overflow and the field takes all 32 bits.
    ExpectRoundTrips<std::int32_t>(
        {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()},
        [](IDataWriter& w, std::int32_t v) {
            w.WriteInt32(v, std::numeric_limits<std::int32_t>::min(),
                         std::numeric_limits<std::int32_t>::max());
        },
        [](DataReader& r) {
            return r.ReadInt32(std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max());
        });
    ExpectRoundTrips<std::uint8_t>(
        {10, 200}, [](IDataWriter& w, std::uint8_t v) { w.WriteByte(v, 10, 200); },
        [](DataReader& r) { return r.ReadByte(10, 200); });
    // The value is written through the 32-bit form and read through the 16-bit one. That works
    // because the field width depends on the bounds alone: a span of 600 takes 10 bits in both.
    ExpectRoundTrips<std::int16_t>(
        {-300, 300}, [](IDataWriter& w, std::int16_t v) { w.WriteInt32(v, -300, 300); },
        [](DataReader& r) { return r.ReadInt16(-300, 300); });
}

TEST(BitStreamRoundTrip, RangedIntegerReaderRejectsValuesOutsideTheRange) {
    // 0..8 takes 4 bits; 15 lies inside the field but outside the range.
    const test::Bytes bytes = WrittenBytes([](IDataWriter& w) { w.WriteBits(15, 4); });
    // The raw write bypasses the writer's own handling of ranges, so the reader has to do the
    // check itself rather than rely on the field width.
    ExpectError([&] { ReaderOver(bytes)->ReadInt32(0, 8); }, ErrorKind::General,
                "The read value is outside the specified range");
}

// Reader and writer must agree on the base and on the expected flag of each value, since neither
// is in the stream. The flag decides whether a changed bit comes first, so a mismatch would shift
// everything that follows.
TEST(BitStreamRoundTrip, DeltaForms) {
    const test::Bytes bytes = WrittenBytes([](IDataWriter& w) {
        w.WriteInt32Delta(100, 100, true);
        w.WriteInt32Delta(100, 40, true);
        // Differences wrap at the width of the type: from the maximum to the minimum is a step of
        // +1 modulo 2^32, and adding it to the base wraps back to the minimum.
        w.WriteInt32Delta(std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min(),
                          false);
        // The step from 0xFFFFFFF0 to 5 is 21 modulo 2^32, so the sum on the reading side must be
        // allowed to wrap.
        w.WriteUInt32Delta(0xFFFFFFF0u, 5, true);
        // In 16 bits the step from -32768 to 32767 is -1, and in the next line the step from 65535
        // to 2 is 3.
        w.WriteInt16Delta(-32768, 32767, true);
        w.WriteUInt16Delta(65535, 2, false);
        w.WriteByteDelta(3, 3);
        w.WriteByteDelta(3, 4);
        w.WriteSByteDelta(-1, -2);
        w.WriteStringDelta("same", "same");
        w.WriteStringDelta("old", "new");
        w.WriteDoubleDelta(1.0, 2.0);
        // NaN is not equal to itself, so comparing the base with the value finds a change although
        // both arguments are the same.
        w.WriteDoubleDelta(std::nan(""), std::nan(""));
    });
    Pooled<DataReader> r = ReaderOver(bytes);
    EXPECT_EQ(r->ReadInt32Delta(100, true), 100);
    EXPECT_EQ(r->ReadInt32Delta(100, true), 40);
    EXPECT_EQ(r->ReadInt32Delta(std::numeric_limits<std::int32_t>::max(), false),
              std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(r->ReadUInt32Delta(0xFFFFFFF0u, true), 5u);
    EXPECT_EQ(r->ReadInt16Delta(-32768, true), 32767);
    EXPECT_EQ(r->ReadUInt16Delta(65535, false), 2);
    EXPECT_EQ(r->ReadByteDelta(3), 3);
    EXPECT_EQ(r->ReadByteDelta(3), 4);
    EXPECT_EQ(r->ReadSByteDelta(-1), -2);
    EXPECT_EQ(r->ReadStringDelta("same"), "same");
    EXPECT_EQ(r->ReadStringDelta("old"), "new");
    EXPECT_EQ(r->ReadDoubleDelta(1.0), 2.0);
    // The base given here is 0.0 and not the writer's NaN, so a value sent as unchanged would come
    // back as 0.0 and fail the check.
    EXPECT_TRUE(std::isnan(r->ReadDoubleDelta(0.0)));  // NaN counts as changed and is sent
}

// Deltas are taken between quantised levels, not between the floats. At 0.01 the base 1.234 is
// level 123 and 2.5 is level 250, so the first write sees no change and the second sends a
// difference of 127.
TEST(BitStreamRoundTrip, FloatDeltaRequantisesTheBase) {
    const test::Bytes bytes = WrittenBytes([](IDataWriter& w) {
        w.WriteSingleDelta(1.234f, 1.234f, 0.01f, true);
        w.WriteSingleDelta(1.234f, 2.5f, 0.01f, true);
    });
    Pooled<DataReader> r = ReaderOver(bytes);
    // An unchanged value comes back as level 123 times the resolution, about 1.23, so a receiver
    // must not expect its own base bit for bit.
    EXPECT_EQ(r->ReadSingleDelta(1.234f, 0.01f, true), 123 * 0.01f);  // not the base itself
    EXPECT_EQ(r->ReadSingleDelta(1.234f, 0.01f, true), 250 * 0.01f);
}

// The level is counted from min and cut down to a whole number: 0.019 at 0.01 lies at 1.9 levels,
// is sent as 1 and reads as 0.01. The comparisons are exact, so the order of the float operations
// in the reader matters as well.
TEST(BitStreamRoundTrip, RangedFloatsTruncateTowardMin) {
    struct Case {
        float value, min, max, resolution, expected;
    };
    const Case cases[] = {
        {0.5f, 0.0f, 1.0f, 0.01f, 0.5f},        {0.0f, 0.0f, 1.0f, 0.01f, 0.0f},  // min exactly
        {360.0f, 0.0f, 360.0f, 0.1f, 360.0f},  // max exactly when (max - min) + min is max
        {-90.0f, -90.0f, 90.0f, 0.01f, -90.0f}, {90.0f, -90.0f, 90.0f, 0.01f, 90.0f},
        {0.019f, 0.0f, 1.0f, 0.01f, 0.01f},  // between two levels: truncated, not rounded
    };
    for (const Case& c : cases) {
        const test::Bytes bytes =
            WrittenBytes([&](IDataWriter& w) { w.WriteSingle(c.value, c.min, c.max, c.resolution); });
        // Bounds and resolution are not in the stream; the reader must be given the writer's
        // values to find the same field width and scale.
        EXPECT_EQ(ReaderOver(bytes)->ReadSingle(c.min, c.max, c.resolution), c.expected) << c.value;
    }
}

// The resolution picks the scale and the magnitude picks one of several field widths, whose index
// is sent first. Only the resolution has to be known to the reader.
TEST(BitStreamRoundTrip, PackedFloats) {
    const test::Bytes bytes = WrittenBytes([](IDataWriter& w) {
        w.WriteSingle(0.5f, 0.001f);
        w.WriteSingle(-0.5f, 0.001f);
        w.WriteSingle(110.95f, 0.01f);
        w.WriteSingle(-0.0f, 0.01f);
    });
    Pooled<DataReader> r = ReaderOver(bytes);
    EXPECT_NEAR(r->ReadSingle(0.001f), 0.5f, 0.001f);  // quantised within the entry's range 0..0.5115
    EXPECT_NEAR(r->ReadSingle(0.001f), -0.5f, 0.001f);
    EXPECT_NEAR(r->ReadSingle(0.01f), 110.95f, 0.01f);
    // This comparison holds for 0.0f and -0.0f alike, so it does not fix the sign of a zero.
    EXPECT_EQ(r->ReadSingle(0.01f), 0.0f);

    // -0.5 differs from 0.5 only in the sign bit (bit 3 of the stream).
    const test::Bytes plus = WrittenBytes([](IDataWriter& w) { w.WriteSingle(0.5f, 0.001f); });
    const test::Bytes minus = WrittenBytes([](IDataWriter& w) { w.WriteSingle(-0.5f, 0.001f); });
    ASSERT_EQ(plus.size(), minus.size());
    // The first stream byte is the fourth stored byte, because words are stored low byte first.
    // Bit 3 counted from the top is 0x80 >> 3 = 0x10. The value takes 14 bits, so the byte
    // compared next holds the rest of it.
    EXPECT_EQ(plus[3] ^ minus[3], 0x10);
    EXPECT_EQ(plus[2], minus[2]);
}

// The single bits before the strings and the bytes put the stream off a byte boundary, so the
// alignment done by the writer must be matched by the reader.
TEST(BitStreamRoundTrip, StringsAndBytes) {
    std::string longest(32767, 'x');
    const std::vector<std::uint8_t> blob{1, 2, 3, 4, 5};
    const test::Bytes bytes = WrittenBytes([&](IDataWriter& w) {
        w.WriteBool(true);
        w.WriteString("");
        // Two- and three-byte characters show that the length counts encoded bytes, not
        // characters.
        w.WriteString("h\xC3\xA9llo \xE2\x82\xAC");
        w.WriteString(longest);
        w.WriteBits(3, 2);
        // Offset 1 and count 3 select 2, 3, 4 from the blob.
        w.WriteBytes(blob, 1, 3);
        w.WriteString("skipped");
        w.WriteString("after");
    });
    Pooled<DataReader> r = ReaderOver(bytes);
    EXPECT_TRUE(r->ReadBool());
    EXPECT_EQ(r->ReadString(), "");
    EXPECT_EQ(r->ReadString(), "h\xC3\xA9llo \xE2\x82\xAC");
    EXPECT_EQ(r->ReadString(), longest);
    EXPECT_EQ(r->ReadBits(2), 3u);
    // The reader fills from offset 1, so the first element must keep its zero.
    std::vector<std::uint8_t> out(4, 0);
    r->ReadBytes(out, 1, 3);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0, 2, 3, 4}));
    // A skip must pass the count, the padding and the characters; if it missed any of them, the
    // next string would start at the wrong bit.
    r->SkipString();
    EXPECT_EQ(r->ReadString(), "after");
}

TEST(BitStreamRoundTrip, IllFormedUtf8BecomesReplacementCharacters) {
    // A stray continuation byte and a truncated 3-byte sequence each become one U+FFFD.
    const std::string sent =
        "a\x80"
        "b\xE2\x82";
    const std::string expected =
        "a\xEF\xBF\xBD"
        "b\xEF\xBF\xBD";
    const test::Bytes bytes = WrittenBytes([&](IDataWriter& w) { w.WriteString(sent); });
    EXPECT_EQ(ReaderOver(bytes)->ReadString(), expected);

    // Ill-formed bytes arriving from a peer are replaced on reading too.
    const test::Bytes raw = WrittenBytes([](IDataWriter& w) {
        // These writes build a string by hand, as count, alignment and bytes, so the ill-formed
        // byte reaches the reader without the replacement done by WriteString. 0xFF occurs in no
        // UTF-8 sequence, while the z after it must survive.
        w.WriteVarUInt32(2);
        w.AlignToByte();
        w.WriteBits(0xFF, 8);
        w.WriteBits('z', 8);
    });
    EXPECT_EQ(ReaderOver(raw)->ReadString(), "\xEF\xBF\xBDz");
}

TEST(BitStreamRoundTrip, ReaderStateLetsASecondHandlerReadAgain) {
    const test::Bytes bytes = WrittenBytes([](IDataWriter& w) {
        w.WriteUInt16(7);
        w.WriteUInt32(0xDEADBEEF);  // crosses into the second word
        w.WriteString("tail");
    });
    Pooled<DataReader> r = ReaderOver(bytes);
    EXPECT_EQ(r->ReadUInt16(), 7);
    // The state is taken at bit 16 of a loaded word. It has to carry the loaded bits as well as
    // the position, because the next value begins in this word and ends in the following one.
    const DataReader::ReaderState saved = r->GetState();
    for (int handler = 0; handler < 2; ++handler) {
        r->SetState(saved);
        EXPECT_EQ(r->ReadUInt32(), 0xDEADBEEFu);
        EXPECT_EQ(r->ReadString(), "tail");
        // The string's count ends at bit 56, already a byte boundary, so no padding is counted
        // before its 32 bits. The total is the same in both rounds because the state restores the
        // bit count too.
        EXPECT_EQ(r->BitsRead(), 16 + 32 + 8 + 32);
    }
}

// Equal values do not prove equal positions, so the whole saved state is compared, including the
// loaded bits and the preload flag. A difference in any of these could show up only at a later
// read.
void ExpectSamePosition(const DataReader& actual, const DataReader& expected, const std::string& where) {
    const DataReader::ReaderState a = actual.GetState(), e = expected.GetState();
    EXPECT_EQ(a._scratch, e._scratch) << where;
    EXPECT_EQ(a._position, e._position) << where;
    EXPECT_EQ(a._bitsRead, e._bitsRead) << where;
    EXPECT_EQ(a._bitIndex, e._bitIndex) << where;
    EXPECT_EQ(a._bytesRead, e._bytesRead) << where;
    EXPECT_EQ(a._preloaded, e._preloaded) << where;
}

// A cursor's reads give the values and leave the reader where the same reads made on the reader itself
// leave it: reads within a word, up to a word's end, across words, lent reads between them, from a reader
// not yet loaded and from one in mid-word, and a read past the data that throws part-way; bools as bits.
TEST(BitStreamRoundTrip, CursorReadsMatchTheReadersOwn) {
    // The multiplier is odd, so the products stay distinct when they wrap at 32 bits, and a read
    // from the wrong word gives a wrong value.
    const test::Bytes bytes = WrittenBytes([](IDataWriter& w) {
        for (std::uint32_t i = 0; i < 12; ++i) w.WriteUInt32(0x9E3779B9u * (i + 1));
    });
    // Zero and -1 are no widths used for a read of bits, so they can stand for the other two kinds
    // of read in the same list.
    constexpr std::int32_t Lent = 0;   // a VarUInt32 read lent the reader
    constexpr std::int32_t Bool = -1;  // a ReadBool
    struct Case {
        const char* name;
        std::int32_t skipped;  // bits read before the cursor begins
        std::vector<std::int32_t> widths;
    };
    // The widths are chosen by where they end: 31 + 1 and 30 + 2 finish exactly at bits 32 and 64,
    // while 20 + 20 after three skipped bits runs from bit 23 over the boundary at 32.
    const std::vector<Case> cases{
        {"ones through three words", 0, std::vector<std::int32_t>(96, 1)},
        {"up to a word's end", 0, {31, 1, 30, 2}},
        {"across words", 3, {20, 20, 32, 7, 32}},
        {"lent reads between", 5, {1, Lent, 3, Lent, 31, Lent, 8}},
        {"past the data", 0, {32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 1}},
        {"bools through three words", 0, std::vector<std::int32_t>(96, Bool)},
        {"bools up to a word's end and lent reads between", 29, {Bool, Bool, Bool, Lent, Bool, 1, Bool}},
        {"a bool past the data", 0, {32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, Bool}},
    };
    const auto read = [](auto& from, std::int32_t width) -> std::uint32_t {
        if (width == Bool) return from.ReadBool() ? 1u : 0u;
        // Only the branch for the type at hand is compiled, so Lend is not demanded of the reader,
        // nor ReadVarUInt32 of the cursor. The decay is needed because from is a reference.
        if constexpr (std::is_same_v<std::decay_t<decltype(from)>, DataReader>) {
            return width == Lent ? from.ReadVarUInt32() : from.ReadBits(width);
        } else {
            return width == Lent ? from.Lend([](DataReader& r) { return r.ReadVarUInt32(); })
                                 : from.ReadBits(width);
        }
    };
    for (const Case& c : cases) {
        Pooled<DataReader> direct = ReaderOver(bytes);
        Pooled<DataReader> cursored = ReaderOver(bytes);
        // With nothing to skip, no read is made at all; this keeps the case of a reader that has
        // not loaded its first word.
        if (c.skipped > 0) {
            direct->ReadBits(c.skipped);
            cursored->ReadBits(c.skipped);
        }
        std::vector<std::uint32_t> expected, got;
        bool directThrew = false, cursorThrew = false;
        try {
            // Values read before a throw stay in the list, so the comparison also shows that both
            // ways fail at the same read.
            for (std::int32_t width : c.widths) expected.push_back(read(*direct, width));
        } catch (const NetcodeError&) {
            directThrew = true;
        }
        try {
            // The cursor lives only inside the try block, so it is gone before the positions are
            // compared, also when a read throws. Comparing while it exists would not test what it
            // leaves behind.
            DataReader::Cursor cursor(*cursored);
            for (std::int32_t width : c.widths) got.push_back(read(cursor, width));
        } catch (const NetcodeError&) {
            cursorThrew = true;
        }
        EXPECT_EQ(got, expected) << c.name;
        EXPECT_EQ(cursorThrew, directThrew) << c.name;
        ExpectSamePosition(*cursored, *direct, c.name);
    }
}

// A whole word read at every offset of the loaded word gives the value and leaves the position that the
// general read of 32 bits does, up to the read past the data.
TEST(BitStreamRoundTrip, WholeWordReadsMatchTheGeneralRead) {
    const test::Bytes bytes = WrittenBytes([](IDataWriter& w) {
        for (std::uint32_t i = 0; i < 4; ++i) w.WriteUInt32(0x9E3779B9u * (i + 1));
    });
    for (std::int32_t offset = 0; offset < 32; ++offset) {
        Pooled<DataReader> whole = ReaderOver(bytes);
        Pooled<DataReader> general = ReaderOver(bytes);
        if (offset > 0) {
            whole->ReadBits(offset);
            general->ReadBits(offset);
        }
        for (int read = 0; read < 5; ++read) {
            // An empty optional stands for a read that threw, so comparing the two also checks
            // that they fail together.
            std::optional<std::uint32_t> a, b;
            try {
                a = whole->ReadUInt32();
            } catch (const NetcodeError&) {
            }
            try {
                b = general->ReadBits(32);
            } catch (const NetcodeError&) {
            }
            const std::string where = std::to_string(offset) + " read " + std::to_string(read);
            EXPECT_EQ(a, b) << where;
            ExpectSamePosition(*whole, *general, where);
            // After a failure the positions have been compared once; further reads would only
            // repeat it.
            if (!a) break;
        }
    }
}

// A cursor's look at the next bits shows what reads of them give, and moving past them leaves the reader
// where those reads leave it: within the loaded word, up to its end, into the following word, and near the
// data's end, where only what the data holds can be seen.
TEST(BitStreamRoundTrip, CursorPeeksAndSkipsMatchReads) {
    const test::Bytes bytes = WrittenBytes([](IDataWriter& w) {
        for (std::uint32_t i = 0; i < 3; ++i) w.WriteUInt32(0x9E3779B9u * (i + 1));
    });
    for (std::int32_t offset = 0; offset < 96; ++offset) {
        for (const std::int32_t bits : {1, 7, 16, 31, 32}) {
            const std::string where = std::to_string(offset) + " + " + std::to_string(bits);
            Pooled<DataReader> direct = ReaderOver(bytes);
            Pooled<DataReader> cursored = ReaderOver(bytes);
            // The offset goes up to 95, more than one read of bits takes here, so it is covered in
            // steps: 40 is read as 16, 16 and 8.
            for (std::int32_t left = offset; left > 0; left -= 16) {
                direct->ReadBits(std::min(left, 16));
                cursored->ReadBits(std::min(left, 16));
            }
            std::optional<std::uint32_t> expected;
            try {
                expected = direct->ReadBits(bits);
            } catch (const NetcodeError&) {
            }
            std::uint64_t window = 0;
            // A look that cannot be served returns false instead of throwing, and the caller then
            // has to use an ordinary read.
            bool seen = false;
            {
                DataReader::Cursor cursor(*cursored);
                seen = cursor.Peek(bits, window);
                // The skip is given the window that the look filled, so the two calls belong
                // together, with the same bit count and no read between them.
                if (seen) cursor.Skip(bits, window);
            }
            // Only the first read of a reader and a read past the data's last word cannot be seen.
            EXPECT_EQ(seen, expected.has_value() && offset > 0) << where;
            // The direct reader has already moved past the bits while the cursor has not, so there
            // is nothing to compare.
            if (!seen) continue;
            // The bits looked at stand at the top of the 64-bit window. The smallest width is 1,
            // so the shift is at most 63 and stays defined.
            EXPECT_EQ(std::uint32_t(window >> (64 - bits)), *expected) << where;
            ExpectSamePosition(*cursored, *direct, where);
        }
    }
}

// The var-ints of the delta forms, read at once where they lie within the loaded word and the following one,
// give the values and positions of the group-by-group read (sign, then ReadVarUInt32) at every offset, of
// every length, also over-long ones, and up to the data's end.
TEST(BitStreamRoundTrip, VarIntsReadAtOnceMatchTheGroupByGroupRead) {
    // The magnitudes lie on both sides of each added group up to three, plus the largest value.
    // Together with 64 offsets they place the end of a var-int before, on and after a word
    // boundary.
    const std::vector<std::uint32_t> magnitudes{0, 1, 127, 128, 16383, 16384, 2097151, 2097152, 0xFFFFFFFFu};
    for (std::int32_t offset = 0; offset < 64; ++offset) {
        const test::Bytes bytes = WrittenBytes([&](IDataWriter& w) {
            for (std::int32_t left = offset; left > 0; left -= 16) w.WriteBits(0x5A5Au, std::min(left, 16));
            for (const std::uint32_t m : magnitudes) {
                // Odd magnitudes are sent as negative. 0xFFFFFFFF is among them and reads as 0 -
                // 0xFFFFFFFF = 1 modulo 2^32.
                w.WriteBool(m % 2 == 1);
                w.WriteVarUInt32(m);
                w.WriteVarUInt32(m);
            }
            // Over-long: seven groups, the last two beyond any value's 32 bits.
            w.WriteBool(true);
            // The fifth group already reaches beyond bit 31, so the last two add nothing to the
            // value. They must still be consumed, or the position would be wrong.
            for (int i = 0; i < 6; ++i) w.WriteByte(0xFF);
            w.WriteByte(0x01);
        });
        Pooled<DataReader> fast = ReaderOver(bytes);
        Pooled<DataReader> slow = ReaderOver(bytes);
        for (std::int32_t left = offset; left > 0; left -= 16) {
            fast->ReadBits(std::min(left, 16));
            slow->ReadBits(std::min(left, 16));
        }
        // The extra round, one past the last magnitude, reads the over-long value. Its index 9
        // sends it to ReadInt32Delta.
        for (std::size_t i = 0; i <= magnitudes.size(); ++i) {
            const std::string where = std::to_string(offset) + " value " + std::to_string(i);
            const bool negative = slow->ReadBool();
            const std::uint32_t magnitude = slow->ReadVarUInt32();
            // Unsigned negation wraps, so every magnitude gives a defined result, which is then
            // reduced to the width of the form under test.
            const std::uint32_t signedValue = negative ? 0u - magnitude : magnitude;
            // With the expected flag false no changed bit comes first, so a signed delta has the
            // same bits as a plain VarInt and one stream serves all four forms.
            switch (i % 4) {
                case 0:
                    EXPECT_EQ(std::uint32_t(fast->ReadVarInt32()), signedValue) << where;
                    break;
                case 1:
                    EXPECT_EQ(fast->ReadInt32Delta(7, false), std::int32_t(7u + signedValue)) << where;
                    break;
                case 2:
                    // The 16-bit form drops the high bits but reads all groups: -2097151 is
                    // 0xFFE00001 and comes back as 1.
                    EXPECT_EQ(fast->ReadVarInt16(), std::int16_t(signedValue)) << where;
                    break;
                default:
                    EXPECT_EQ(fast->ReadInt16Delta(-3, false), std::int16_t(std::uint16_t(-3) + signedValue))
                        << where;
            }
            ExpectSamePosition(*fast, *slow, where);
            // No unsigned copy follows the over-long value, so the round ends here.
            if (i == magnitudes.size()) break;
            const std::uint32_t plain = slow->ReadVarUInt32();
            if (i % 2 == 0) {
                // The sum wraps like the signed ones: 5 + 0xFFFFFFFF gives 4.
                EXPECT_EQ(fast->ReadUInt32Delta(5, false), 5u + plain) << where;
            } else {
                EXPECT_EQ(fast->ReadUInt16Delta(5, false), std::uint16_t(5u + plain)) << where;
            }
            ExpectSamePosition(*fast, *slow, where + " unsigned");
        }
    }
}

}  // namespace
}  // namespace vireo
