// Byte buffers, their appender and reader, numeric conversions and float quantisation.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "netcode/io/BufferReader.h"
#include "netcode/io/BufferWriter.h"
#include "netcode/io/ByteBuffer.h"
#include "netcode/io/ExpectError.h"
#include "netcode/io/FloatQuantisation.h"
#include "netcode/io/NetcodeError.h"
#include "netcode/io/NumericConversion.h"

namespace vireo {
namespace {

using test::ExpectError;

// Five appends take the array from 4 to 8 bytes. Index 5 lies inside that array but past the
// count, and the count is what the access check goes by.
TEST(ByteBuffer, GrowsToFourThenDoubles) {
    ByteBuffer buffer;
    for (int i = 0; i < 5; ++i) buffer.AppendByte(std::uint8_t(i + 1));
    EXPECT_EQ(buffer.Length(), 5);
    EXPECT_EQ(buffer.InternalBuffer().size(), 8u);
    EXPECT_EQ(buffer[4], 5);
    ExpectError([&] { (void)buffer[5]; }, ErrorKind::IndexOutOfRange,
                "Index was outside the bounds of the array.");
}

// The word is appended low byte first. The array sizes are compared too, so a faster path for
// whole words must keep to the same growth steps: with 3 bytes held, the word makes 7 and the
// array goes from 4 to 8.
TEST(ByteBuffer, AWordAppendsItsBytesAndGrowsAsFourByteAppends) {
    // From every fill of the first arrays, with room for the word and without.
    for (int fill = 0; fill <= 9; ++fill) {
        SCOPED_TRACE(fill);
        ByteBuffer words;
        ByteBuffer bytes;
        for (int i = 0; i < fill; ++i) {
            words.AppendByte(std::uint8_t(i));
            bytes.AppendByte(std::uint8_t(i));
        }
        words.AppendUInt32(0xA1B2C3D4u);
        for (std::uint8_t b : {0xD4, 0xC3, 0xB2, 0xA1}) bytes.AppendByte(b);
        EXPECT_EQ(std::vector<std::uint8_t>(words.Bytes().begin(), words.Bytes().end()),
                  std::vector<std::uint8_t>(bytes.Bytes().begin(), bytes.Bytes().end()));
        EXPECT_EQ(words.InternalBuffer().size(), bytes.InternalBuffer().size());
    }
}

// Doubling an array of size 0 would leave it at 0, so growth needs the minimum of four also for a
// buffer that has lost its array.
TEST(ByteBuffer, ReturnedEmptyBufferRegrowsFromFour) {
    ByteBuffer buffer;
    buffer.TrimExcess();  // count 0 drops the array
    buffer.Reset();       // what the pool does on return
    buffer.AppendByte(7);
    EXPECT_EQ(buffer.InternalBuffer().size(), 4u);
}

TEST(ByteBuffer, ShrinkKeepsArrayUntilTrimmed) {
    ByteBuffer buffer(6);
    buffer[5] = 9;
    // Lowering the count hides the bytes past it but neither clears nor frees them, which is why
    // the 9 is still found at index 5.
    buffer.SetSize(2);
    EXPECT_EQ(buffer.InternalBuffer().size(), 6u);
    EXPECT_EQ(buffer.InternalBuffer()[5], 9);
    buffer.TrimExcess();
    EXPECT_EQ(buffer.InternalBuffer().size(), 2u);
}

// Ways a buffer comes to hold bytes before it goes back to its pool.
void Appended(ByteBuffer& buffer) {
    // Nine appends grow the array to 4, 8 and then 16 bytes, the size the test below expects.
    for (int i = 0; i < 9; ++i) buffer.AppendByte(0xAA);
}
// With two shrinks, 9 to 3 to 1, the reset must remember the largest count; the size before the
// last shrink would leave bytes 3 to 8 uncleared.
void Shrunk(ByteBuffer& buffer) {
    Appended(buffer);
    buffer.SetSize(3);
    buffer.SetSize(1);
}
// Growing back to 5 must not lower that remembered count, since bytes 5 to 8 still hold old data.
void ShrunkThenRegrown(ByteBuffer& buffer) {
    Shrunk(buffer);
    buffer.SetSize(5);
}
void CopiedIn(ByteBuffer& buffer) {
    buffer.EnsureCapacity(16);
    buffer.SetSize(11);
    // The bytes are written straight into the array, so the buffer knows of them only through the
    // count set before.
    std::fill_n(buffer.InternalBuffer().begin(), 11, std::uint8_t{0xAA});
}

// A reset clears every byte the buffer held since the last one, those a shrink left past the count too, and
// keeps the array.
TEST(ByteBuffer, ResetZeroesAndKeepsCapacity) {
    const struct {
        const char* name;
        void (*fill)(ByteBuffer&);
    } cases[] = {{"appended", Appended},
                 {"shrunk", Shrunk},
                 {"shrunk then regrown", ShrunkThenRegrown},
                 {"copied in", CopiedIn}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ByteBuffer buffer;
        // The second round starts from a reset buffer that kept its array, so it shows that the
        // reset works again after the first one.
        for (int round = 0; round < 2; ++round) {
            c.fill(buffer);
            buffer.Reset();
            EXPECT_EQ(buffer.Length(), 0);
            EXPECT_EQ(buffer.InternalBuffer().size(), 16u);
            for (std::uint8_t b : buffer.InternalBuffer()) ASSERT_EQ(b, 0) << "round " << round;
        }
    }
}

TEST(ByteBuffer, ConstructionAndCopyChecks) {
    // The size 4 does not fit the capacity 2.
    ExpectError([] { ByteBuffer b(4, 2); }, ErrorKind::ArgumentOutOfRange, "capacity");
    const std::vector<std::uint8_t> source{1, 2, 3};
    ExpectError([&] { (void)ByteBuffer::Get(source, 4); }, ErrorKind::ArgumentOutOfRange, "size");
    ExpectError([&] { (void)ByteBuffer::Get(source, -1); }, ErrorKind::ArgumentOutOfRange, "size");
    // A size below the source's length is allowed and copies only the first bytes.
    Pooled<ByteBuffer> copy = ByteBuffer::Get(source, 2);
    EXPECT_EQ(copy->Length(), 2);
    EXPECT_EQ((*copy)[1], 2);
}

// Copies share the pool in turn: a buffer that held a long message and then a short one shows only the
// short one's bytes, and no copy up to a packet's size has to grow its array.
TEST(ByteBuffer, PooledCopiesHaveRoomForAPacketAndShowOnlyTheirOwnBytes) {
    const std::vector<std::uint8_t> longMessage(1500, 0xEE);
    const std::vector<std::uint8_t> shortMessage{1, 2, 3};
    const std::vector<std::uint8_t> large(5000, 0x11);
    for (int round = 0; round < 3; ++round) {
        { Pooled<ByteBuffer> copy = ByteBuffer::Get(longMessage, 1500); }
        // The long copy has gone back at the end of its block, so the pool can hand out the same
        // buffer again; leftover 0xEE bytes would show up past the three copied ones.
        Pooled<ByteBuffer> copy = ByteBuffer::Get(shortMessage, 3);
        ASSERT_EQ(copy->Length(), 3);
        EXPECT_GE(copy->InternalBuffer().size(), std::size_t(ByteBuffer::CopyCapacity));
        EXPECT_EQ(std::vector<std::uint8_t>(copy->Bytes().begin(), copy->Bytes().end()), shortMessage);
        for (std::size_t i = 3; i < copy->InternalBuffer().size(); ++i)
            ASSERT_EQ(copy->InternalBuffer()[i], 0) << "byte " << i << " of round " << round;
    }
    Pooled<ByteBuffer> big = ByteBuffer::Get(large, 5000);
    EXPECT_EQ(big->Length(), 5000);
    EXPECT_GE(big->InternalBuffer().size(), 8192u);
    EXPECT_EQ(std::vector<std::uint8_t>(big->Bytes().begin(), big->Bytes().end()), large);
}

TEST(BufferWriterReader, WordsAreLittleEndianAndReadsStopAtTheCount) {
    ByteBuffer buffer;
    Pooled<BufferWriter> writer = BufferWriter::Get(buffer);
    writer->WriteUInt32(0x11223344);
    writer->WriteByte(0x55);
    EXPECT_EQ(buffer.Length(), 5);
    EXPECT_EQ(buffer[0], 0x44);
    EXPECT_EQ(buffer[3], 0x11);

    Pooled<BufferReader> reader = BufferReader::Get(buffer);
    EXPECT_EQ(reader->ReadUInt32(), 0x11223344u);
    EXPECT_EQ(reader->ReadByte(), 0x55);
    ExpectError([&] { reader->ReadByte(); }, ErrorKind::IndexOutOfRange, "Failed to read past end of buffer");
    EXPECT_EQ(reader->Position(), 5);  // a failed read does not move
}

// A word read takes its bytes one after another. Starting at position 4 it consumes 0x14 and 0x15
// and fails on the third byte, so unlike a failed single byte read it does move the position.
TEST(BufferWriterReader, AWordReadStopsAtTheCountNotTheArraysEnd) {
    // Six valid bytes in an array of eight: the last two array bytes hold data but are not the buffer's.
    ByteBuffer buffer(8);
    for (std::int32_t i = 0; i < 8; ++i) buffer[i] = std::uint8_t(0x10 + i);
    buffer.SetSize(6);
    Pooled<BufferReader> reader = BufferReader::Get(buffer);
    EXPECT_EQ(reader->ReadUInt32(), 0x13121110u);
    ExpectError([&] { reader->ReadUInt32(); }, ErrorKind::IndexOutOfRange,
                "Failed to read past end of buffer");
    EXPECT_EQ(reader->Position(), 6) << "the word's bytes inside the count were read before it failed";

    // The reader is taken from the pool directly, without the Get that attaches a buffer. It may
    // have served before, so it must not still refer to its former buffer.
    Pooled<BufferReader> unattached = ObjectPool<BufferReader>::Get();
    ExpectError([&] { unattached->ReadUInt32(); }, ErrorKind::InvalidOperation,
                "Internal reader is not assigned");
    ExpectError([&] { unattached->ReadByte(); }, ErrorKind::InvalidOperation,
                "Internal reader is not assigned");
}

TEST(BufferWriterReader, SeekBounds) {
    ByteBuffer buffer(3);
    Pooled<BufferReader> reader = BufferReader::Get(buffer);
    reader->Seek(3);  // exactly the count is accepted for reading
    ExpectError([&] { reader->Seek(4); }, ErrorKind::ArgumentOutOfRange, "readPos");
    Pooled<BufferWriter> writer = BufferWriter::Get(buffer);
    // A writer may seek only to bytes that exist, so the count itself, which the reader accepts,
    // is refused here.
    writer->Seek(2);
    ExpectError([&] { writer->Seek(3); }, ErrorKind::ArgumentOutOfRange, "writePos");
}

TEST(BufferWriterReader, OwnedBufferGoesBackWithTheWriter) {
    ByteBuffer* raw = nullptr;
    {
        Pooled<BufferWriter> writer = BufferWriter::Get();
        // The address is kept to look at the buffer after the writer has gone; this relies on the
        // pool keeping idle objects alive.
        raw = &writer->InternalBuffer();
        writer->WriteByte(1);
    }
    // The writer's own buffer went back to its pool, reset (pooled objects stay alive while idle).
    EXPECT_TRUE(raw->IsPooled());
    EXPECT_EQ(raw->Length(), 0);
}

// Zigzag interleaves the signs so that small magnitudes stay small: 0, -1, 1, -2, 2 become 0 to 4.
// The minimum takes the last code, 2^32 - 1.
TEST(NumericConversion, ZigzagAndBitPatterns) {
    using namespace NumericConversion;
    const std::int32_t values[] = {0, -1, 1, -2, 2};
    for (std::uint32_t i = 0; i < 5; ++i) EXPECT_EQ(IntToUnsigned(values[i]), i);
    EXPECT_EQ(IntToUnsigned(std::numeric_limits<std::int32_t>::min()), 4294967295u);
    EXPECT_EQ(UnsignedToInt(4294967295u), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(UnsignedToInt(IntToUnsigned(123456789)), 123456789);
    EXPECT_EQ(ToInt32(1.0f), 0x3F800000u);
    EXPECT_EQ(ToDouble(ToInt64(-2.5)), -2.5);
}

// Ties go to the even level: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Other values go to the
// nearest level, so 1.26 at 0.1 is 12.6 and gives 13.
TEST(MathUtils, EncodeFloatRoundsHalfToEven) {
    struct Case {
        float value, precision;
        std::int32_t encoded;
    };
    const Case cases[] = {{0.025f, 0.01f, 2}, {2.5f, 1.0f, 2},   {3.5f, 1.0f, 4},
                          {-2.5f, 1.0f, -2},  {1.26f, 0.1f, 13}, {-0.04f, 0.01f, -4}};
    for (const Case& c : cases) {
        EXPECT_EQ(MathUtils::EncodeFloat(c.value, c.precision), c.encoded) << c.value << " @ " << c.precision;
    }
    EXPECT_EQ(MathUtils::DecodeFloat(13, 0.1f), 13 * 0.1f);
    // NaN and values too large for the result have no level; they give 0 and the largest int32
    // instead of an undefined conversion.
    EXPECT_EQ(MathUtils::EncodeFloat(std::nanf(""), 0.1f), 0);
    EXPECT_EQ(MathUtils::EncodeFloat(1e30f, 0.001f), std::numeric_limits<std::int32_t>::max());
}

TEST(MathUtils, RangedEncodeChecksItsBounds) {
    EXPECT_EQ(MathUtils::EncodeFloat(5.0f, 0.0f, 10.0f, 0.1f), 50);
    EXPECT_FLOAT_EQ(MathUtils::DecodeFloat(50, 0.0f, 10.0f, 0.1f), 5.0f);
    ExpectError([] { MathUtils::EncodeFloat(11.0f, 0.0f, 10.0f, 0.1f); }, ErrorKind::ArgumentOutOfRange,
                "value");
    // An empty range, with min equal to max, is refused and reported under the name min.
    ExpectError([] { MathUtils::DecodeFloat(1, 1.0f, 1.0f, 0.1f); }, ErrorKind::ArgumentOutOfRange, "min");
    EXPECT_EQ(MathUtils::Clamp(5.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_TRUE(MathUtils::ApproximatelyEqual(1.0f, 1.05f, 0.1f));
}

}  // namespace
}  // namespace vireo
