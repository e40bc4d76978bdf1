// The measurer counts exactly what the writer writes (the float delta excepted, by design) and rolls back.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "netcode/io/DataWriteMeasurer.h"
#include "netcode/io/ExpectError.h"
#include "support/BitStreamTestUtil.h"

namespace vireo {
namespace {

using test::ExpectError;

// One named sequence of writes. The operations take the writer interface, so the very same calls
// can be played to the real writer and to the measurer; the name marks the case in failure output.
struct MeasureCase {
    const char* name;
    test::WriteOps ops;
};

// One of everything, at awkward offsets, so alignment and word crossings are exercised.
const std::vector<MeasureCase>& Cases() {
    // Static, because the lambdas below capture nothing and run after this function has returned.
    static const std::vector<std::uint8_t> blob{9, 8, 7, 6, 5};
    static const std::vector<MeasureCase> cases = {
        {"46-bit example",
         [](IDataWriter& w) {
             // 4 + 7 = 11 bits here, which leaves 35 of the 46 for the two floats.
             w.WriteBits(0, 4);
             w.WriteBits(0, 7);
             w.WriteSingle(110.95f, 0.01f);
             w.WriteSingle(-85.5f, -90.0f, 90.0f, 0.01f);
         }},
        {"exactly one word", [](IDataWriter& w) { w.WriteUInt32(7); }},
        {"flushed midway, then on a word boundary",
         [](IDataWriter& w) {
             w.WriteBits(5, 3);
             w.Flush();
             w.WriteUInt32(0xDEADBEEF);
             // The second flush in a row has nothing new to push out, and both sides must treat it
             // alike.
             w.Flush();
             w.Flush();
             w.WriteBool(true);
             // An unchanged value, followed by a changed one, so both forms of a delta are
             // counted.
             w.WriteUInt16Delta(3, 3, true);
             w.WriteInt32Delta(0, -70000, true);
         }},
        {"nothing", [](IDataWriter&) {}},
        {"mixed",
         [](IDataWriter& w) {
             w.WriteBool(true);
             w.WriteByte(3);
             w.WriteByte(5, 2, 100);
             // Five characters but six bytes in UTF-8; a count by characters would differ from the
             // writer's.
             w.WriteString("h\xC3\xA9llo");
             // The byte 0xFF never occurs in valid UTF-8, so both sides must also agree on the
             // size of text that is not well formed.
             w.WriteString("bad \xFF byte");
             w.WriteVarInt32(-1234567);
             // The lowest 16-bit value, whose magnitude 32768 does not fit the signed type.
             w.WriteVarInt16(-32768);
             // Above 32 bits, so the value cannot be handled in a single 32-bit piece.
             w.WritePackedUInt64(1ull << 40);
             w.WriteBytes(blob, 1, 3);
             w.WriteInt64(-9, -100, 1ll << 45);
             w.WriteDouble(2.5);
             w.WriteInt16Delta(4, -4, true);
             w.WriteUInt16Delta(1, 1, true);
             w.WriteUInt32Delta(1, 99999, false);
             w.WriteStringDelta("a", "b");
             w.WriteDoubleDelta(1.0, 1.0);
             w.WriteByteDelta(1, 2);
             w.WriteSByteDelta(1, 1);
             w.WriteChar(u'x');
             w.WriteSingle(-3.0f);
             // The value sits on the upper limit of its range, which is inclusive.
             w.WriteUInt16(9, 0, 9);
             w.WriteUInt32(9, 0, 4000000000u);
             w.AlignToByte();
             w.WriteInt32(-5, -10, 10);
         }},
    };
    return cases;
}

TEST(DataWriteMeasurer, CountsWhatTheWriterWrites) {
    for (const MeasureCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        Pooled<DataWriter> writer = DataWriter::Get();
        DataWriteMeasurer measurer;
        c.ops(*writer);
        c.ops(measurer);
        EXPECT_EQ(measurer.BitsWritten(), writer->BitsWritten());
        EXPECT_EQ(measurer.Position(), writer->Buffer().Length());  // whole words so far
        // Until here some bits may still be pending; the flush brings them into the position on
        // both sides, so the final sizes can be compared.
        writer->Flush();
        measurer.Flush();
        EXPECT_EQ(measurer.Position(), writer->Buffer().Length());
        EXPECT_EQ(measurer.BytesWritten(), writer->BytesWritten());
    }
}

TEST(DataWriteMeasurer, FortySixBitExampleFlushesToEightBytes) {
    DataWriteMeasurer measurer;
    // Relies on the 46-bit example staying first in Cases().
    Cases()[0].ops(measurer);
    EXPECT_EQ(measurer.BitsWritten(), 46);
    measurer.Flush();
    EXPECT_EQ(measurer.Position(), 8);
    measurer.Flush();
    EXPECT_EQ(measurer.Position(), 8);

    DataWriteMeasurer fresh;
    // With nothing written there is nothing to complete, so the position stays at 0.
    fresh.Flush();
    EXPECT_EQ(fresh.Position(), 0);
}

TEST(DataWriteMeasurer, StateRollbackForgetsWhatWasMeasuredInBetween) {
    DataWriteMeasurer measurer;
    measurer.WriteBits(20);
    const DataWriteMeasurer::MeasureState saved = measurer.GetState();
    // 500 characters and a flush move both the bit count and the position well past the saved
    // state, so a rollback that missed either would show.
    measurer.WriteString(std::string(500, 'q'));
    measurer.Flush();
    measurer.SetState(saved);
    measurer.WriteBits(12);
    measurer.Flush();
    // 20 bits from before the saved state plus 12 after it; nothing of the string is left.
    EXPECT_EQ(measurer.BitsWritten(), 32);
    EXPECT_EQ(measurer.Position(), 8);
}

TEST(DataWriteMeasurer, FloatDeltaIsAnEstimate) {
    // Both values lie within one resolution step: one bit counted, though the writer sends a change
    // (0.004 and 0.006 quantise to the neighbouring steps 0 and 1).
    DataWriteMeasurer measurer;
    measurer.WriteSingleDelta(0.004f, 0.006f, 0.01f, true);
    EXPECT_EQ(measurer.BitsWritten(), 1);
    Pooled<DataWriter> writer = DataWriter::Get();
    writer->WriteSingleDelta(0.004f, 0.006f, 0.01f, true);
    // A changed bit, a sign bit and one group of 8 bits for the single step.
    EXPECT_EQ(writer->BitsWritten(), 10);

    DataWriteMeasurer changed;
    changed.WriteSingleDelta(0.0f, 5.0f, 0.01f, true);  // 500 steps: changed bit, sign, two groups
    // 500 needs nine bits, one more than an 8-bit group has, hence the second group.
    EXPECT_EQ(changed.BitsWritten(), 1 + 1 + 16);
}

TEST(DataWriteMeasurer, ErrorsFollowTheWriterWithItsOwnRangeText) {
    DataWriteMeasurer measurer;
    // One more than the 32 bits a single call may write; the error text is just the name of the
    // argument.
    ExpectError([&] { measurer.WriteBits(33); }, ErrorKind::ArgumentOutOfRange, "bits");
    ExpectError([&] { measurer.WriteSingle(2.0f, 0.0f, 1.5f, 0.1f); }, ErrorKind::ArgumentOutOfRange,
                "value was out of range. min: 0, max: 1.5, value: 2");
    // The limit is exclusive: a string of exactly 32768 bytes is already refused.
    ExpectError([&] { measurer.WriteString(std::string(32768, 'x')); }, ErrorKind::IndexOutOfRange,
                "String length exceeds the maximum size of 32768 bytes");
}

}  // namespace
}  // namespace vireo
