// The bit stream's byte layout: golden bytes and bit counts that peers and files depend on.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "netcode/io/BitCodec.h"
#include "support/BitStreamTestUtil.h"

namespace vireo {
namespace {

using test::Bytes;
using test::WrittenBytes;

// Bits fill a 32-bit word from its top bit down, and the finished word is stored low byte first,
// so the first bit written shows up as 0x80 in the fourth byte. 101 followed by eight ones makes
// the word 0xBFE00000, which is stored as 00 00 E0 BF.
TEST(BitStreamLayout, GoldenBytes) {
    struct Case {
        const char* name;
        test::WriteOps ops;
        Bytes bytes;
    };
    // A stream that ends on a word boundary carries an extra zero word, while a writer that got no
    // values gives no bytes. VarUInt groups hold seven bits, lowest first, with the top bit set
    // while more follow: 300 = 2 * 128 + 44 becomes 0xAC, 0x02.
    const Case cases[] = {
        {"empty writer", [](IDataWriter&) {}, {}},
        {"one bit", [](IDataWriter& w) { w.WriteBool(true); }, {0x00, 0x00, 0x00, 0x80}},
        {"101 then 0xFF",
         [](IDataWriter& w) {
             w.WriteBits(0b101, 3);
             w.WriteBits(0xFF, 8);
         },
         {0x00, 0x00, 0xE0, 0xBF}},
        {"u32 1 on a word boundary gets a zero word",
         [](IDataWriter& w) { w.WriteUInt32(1); },
         {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {"value crossing a word",
         [](IDataWriter& w) {
             w.WriteBits(0, 28);
             w.WriteBits(0xABC, 12);  // high 4 bits end word 0, low 8 start word 1
         },
         {0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xBC}},
        {"VarUInt 300", [](IDataWriter& w) { w.WriteVarUInt32(300); }, {0x00, 0x00, 0x02, 0xAC}},
        {"10-byte string after 3 bits",
         [](IDataWriter& w) {
             w.WriteBits(0b101, 3);
             w.WriteString("ABCDEFGHIJ");
         },
         // 101 | count 00001010 | 5 zero bits | 'A' 'B' ... from bit 16 on; 96 bits end on a word boundary
         {0x42, 0x41, 0x40, 0xA1, 0x46, 0x45, 0x44, 0x43, 0x4A, 0x49, 0x48, 0x47, 0x00, 0x00, 0x00, 0x00}},
        {"u64 low half first",
         [](IDataWriter& w) { w.WriteUInt64(0x0000000200000001ull); },
         {0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    };
    for (const Case& c : cases) EXPECT_EQ(WrittenBytes(c.ops), c.bytes) << c.name;
}

// Peers see the length, so the extra word at a boundary is part of the format: 31 bits give 4
// bytes, 32 and 63 give 8, 64 gives 12. Zero bits are left out because an empty writer does not
// follow this formula.
TEST(BitStreamLayout, FlushedLengthIsWholeWordsPlusOne) {
    for (int bits : {1, 31, 32, 33, 63, 64, 65}) {
        const Bytes bytes = WrittenBytes([&](IDataWriter& w) {
            for (int i = 0; i < bits; ++i) w.WriteBool(true);
        });
        EXPECT_EQ(bytes.size(), std::size_t(4 * (bits / 32 + 1))) << bits;
    }
}

// The 16 bits are padded to one word by the first flush. If the second one appended a word again,
// a caller that flushes twice would change the message length.
TEST(BitStreamLayout, SecondFlushAddsNothing) {
    Pooled<DataWriter> writer = DataWriter::Get();
    writer->WriteUInt16(5);
    writer->Flush();
    writer->Flush();
    EXPECT_EQ(writer->Buffer().Length(), 4);
    EXPECT_EQ(writer->BitsWritten(), 16);  // Flush does not count
}

// These are the bits before any flush, so padding to a word does not hide a field that is one bit
// too wide.
TEST(BitStreamLayout, BitCountsOfValues) {
    struct Case {
        const char* name;
        test::WriteOps ops;
        int bits;
    };
    // The one-byte VarUInt form ends at 126, not 127. A delta with the expected flag spends one
    // bit on changed or unchanged, so 7 to 9 costs 1 + 9 bits; without the flag the difference is
    // sent even when it is zero. Ranged fields are sized by max - min: 0..8 needs 4 bits, 0..7
    // needs 3.
    const Case cases[] = {
        {"VarUInt 0", [](IDataWriter& w) { w.WriteVarUInt32(0); }, 8},
        {"VarUInt 126", [](IDataWriter& w) { w.WriteVarUInt32(126); }, 8},
        {"VarUInt 127", [](IDataWriter& w) { w.WriteVarUInt32(127); }, 16},
        {"VarUInt 2^32-1", [](IDataWriter& w) { w.WriteVarUInt32(0xFFFFFFFFu); }, 40},
        {"VarInt 0 (sign + one group)", [](IDataWriter& w) { w.WriteVarInt32(0); }, 9},
        {"Int32Delta unchanged, expected", [](IDataWriter& w) { w.WriteInt32Delta(7, 7, true); }, 1},
        {"Int32Delta unchanged, not expected", [](IDataWriter& w) { w.WriteInt32Delta(7, 7, false); }, 9},
        {"Int32Delta changed", [](IDataWriter& w) { w.WriteInt32Delta(7, 9, true); }, 10},
        {"packed 0.5 @0.001 (index 0, sign, 10 bits)", [](IDataWriter& w) { w.WriteSingle(0.5f, 0.001f); },
         14},
        {"ranged 0..1 @0.01", [](IDataWriter& w) { w.WriteSingle(0.5f, 0.0f, 1.0f, 0.01f); }, 7},
        {"ranged int 0..8", [](IDataWriter& w) { w.WriteInt32(3, 0, 8); }, 4},
        {"ranged int 0..7", [](IDataWriter& w) { w.WriteInt32(3, 0, 7); }, 3},
        {"ranged int 0..1", [](IDataWriter& w) { w.WriteUInt32(1, 0, 1); }, 1},
        {"ranged int64 over 40 bits", [](IDataWriter& w) { w.WriteInt64(5, 0, (1ll << 40) - 1); }, 40},
        {"double", [](IDataWriter& w) { w.WriteDouble(1.5); }, 64},
        {"string delta unchanged", [](IDataWriter& w) { w.WriteStringDelta("a", "a"); }, 1},
    };
    for (const Case& c : cases) {
        Pooled<DataWriter> writer = DataWriter::Get();
        c.ops(*writer);
        EXPECT_EQ(writer->BitsWritten(), c.bits) << c.name;
    }
}

// Both neighbours of a boundary are checked, so a comparison that is off by one fails on one side:
// 240 takes one byte and 241 takes two.
TEST(BitStreamLayout, PackedUIntLengthChangesAtEachBoundary) {
    struct Case {
        std::uint64_t below, above;
        std::size_t bytesBelow;
    };
    const Case cases[] = {{240, 241, 1},
                          {2287, 2288, 2},
                          {67823, 67824, 3},
                          {(1u << 24) - 1, 1u << 24, 4},
                          {0xFFFFFFFFull, 0x100000000ull, 5},
                          {(1ull << 56) - 1, 1ull << 56, 8}};
    for (const Case& c : cases) {
        Pooled<DataWriter> below = DataWriter::Get(), above = DataWriter::Get();
        below->WritePackedUInt64(c.below);
        above->WritePackedUInt64(c.above);
        EXPECT_EQ(below->BitsWritten(), int(8 * c.bytesBelow)) << c.below;
        EXPECT_EQ(above->BitsWritten(), int(8 * (c.bytesBelow + 1))) << c.above;
    }
}

TEST(BitStreamLayout, RangeBitCountFollowsTheLogarithmForm) {
    // floor(ln(d) / ln(2)) + 1 in double precision, as peers compute it.
    const auto logForm = [](std::uint64_t d) {
        // For d = 5 the quotient is about 2.32, so the result is 2 + 1 = 3 bits.
        return int(std::floor(std::log(double(d)) / std::log(2.0))) + 1;
    };
    EXPECT_EQ(BitCodec::NumBitsNeeded(0), 0);
    // 2^48 - 1 fits in 48 bits, but in double precision the quotient rounds up to 48, which gives
    // 49. An exact bit width here would disagree with peers about the field size.
    EXPECT_EQ(BitCodec::NumBitsNeeded((std::uint64_t{1} << 48) - 1), 49);
    for (int k = 0; k < 64; ++k) {
        const std::uint64_t p = std::uint64_t{1} << k;
        for (std::uint64_t d : {p - 1, p, p + 1}) {
            // The logarithm of 0 is minus infinity, which cannot be converted to int; zero has its
            // own check above.
            if (d == 0) continue;
            EXPECT_EQ(BitCodec::NumBitsNeeded(d), logForm(d)) << d;
            // Below this limit the logarithm form equals the exact bit width; the comparison stops
            // before the rounding near 2^48 makes them differ.
            if (k < 47) {
                EXPECT_EQ(logForm(d), int(std::bit_width(d))) << d;
            }
        }
    }
}

TEST(BitStreamLayout, PackedFloatMagnitudeWidthFollowsSinglePrecision) {
    // The 24-bit entry's level count falls just below 2^23 at these resolutions: a 23-bit field.
    for (float resolution : {0.001f, 0.01f, 0.02f, 0.005f, 0.3f}) {
        // The limit is the largest magnitude of the entry, so writing it selects that entry and
        // uses its full field.
        const float limit = BitCodec::PackedRangeLimit(24, resolution);
        EXPECT_EQ(BitCodec::LayoutOf(0.0f, limit, resolution).Bits, 23) << resolution;
        Pooled<DataWriter> writer = DataWriter::Get();
        writer->WriteSingle(limit, resolution);
        // Three bits of entry index, one sign bit and the magnitude.
        EXPECT_EQ(writer->BitsWritten(), 3 + 1 + 23) << resolution;
    }
}

}  // namespace
}  // namespace vireo
