// Argument checks with their fixed texts, and a reader fed truncated or random data: it raises the read
// errors and never reads past its buffer (the sanitizers watch the latter).

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "netcode/io/ExpectError.h"
#include "support/BitStreamTestUtil.h"

namespace vireo {
namespace {

using test::ExpectError;
using test::ReaderOver;
using test::WrittenBytes;

// Each row pairs one write with the error kind and exact text it must raise. A single loop drives
// them all, so covering a further writer check means adding a row.
TEST(BitStreamErrors, WriterArgumentChecks) {
    struct Case {
        const char* name;
        // Receives the writer through its interface, so a row can call any write on it and may
        // capture local data as well.
        test::WriteOps ops;
        ErrorKind kind;
        // For ArgumentOutOfRange rows this is just the name of the rejected parameter, such as
        // "bits" or "min"; the other kinds carry a full sentence.
        std::string text;
    };
    // Some rows capture this by reference, so it has to be declared before the table and outlive
    // the loop. With three bytes, offset 3 is already out of range, and offset 1 with length 3
    // would end at 4.
    const std::vector<std::uint8_t> three{1, 2, 3};
    // The value 1e6 at resolution 0.1 needs about 1e7 steps, while 10 bits hold 1024. The first
    // entry is therefore too small and the invalid 40 has to be considered.
    const std::vector<std::int32_t> badRange{10, 40};
    // The float rows separate two limits. A range of 1e9 at 0.01 means 1e11 steps, more than the
    // roughly 4.29e9 that 32 bits can count. A range of 1e6 at 0.001 means only 1e9 steps, which
    // would fit, but neighbouring floats near 1e6 lie 0.0625 apart, so a step of 0.001 is lost. In
    // the sanitised string row 11000 bytes are under the limit, and only replacement at three
    // bytes each (33000) exceeds it.
    const Case cases[] = {
        {"bits 0", [](IDataWriter& w) { w.WriteBits(0, 0); }, ErrorKind::ArgumentOutOfRange, "bits"},
        {"bits 33", [](IDataWriter& w) { w.WriteBits(0, 33); }, ErrorKind::ArgumentOutOfRange, "bits"},
        {"ranged int min >= max", [](IDataWriter& w) { w.WriteInt32(1, 5, 5); },
         ErrorKind::ArgumentOutOfRange, "min"},
        {"ranged int value", [](IDataWriter& w) { w.WriteUInt16(9, 0, 8); }, ErrorKind::ArgumentOutOfRange,
         "value"},
        {"ranged int64 value", [](IDataWriter& w) { w.WriteInt64(-1, 0, 8); }, ErrorKind::ArgumentOutOfRange,
         "value"},
        {"float resolution", [](IDataWriter& w) { w.WriteSingle(0.5f, 0.0f, 1.0f, 0.0f); },
         ErrorKind::Argument, "You must provide a positive value greater than zero for the resolution"},
        {"float min", [](IDataWriter& w) { w.WriteSingle(0.5f, 1.0f, 0.0f, 0.1f); },
         ErrorKind::ArgumentOutOfRange, "min"},
        {"float value", [](IDataWriter& w) { w.WriteSingle(2.0f, 0.0f, 1.0f, 0.1f); },
         ErrorKind::ArgumentOutOfRange, "value"},
        {"float too many levels", [](IDataWriter& w) { w.WriteSingle(0.5f, 0.0f, 1e9f, 0.01f); },
         ErrorKind::Argument,
         "The range [0.000, 1000000000.000] with a resolution of 0.01000 cannot be stored in 32 bits"},
        {"float imprecision", [](IDataWriter& w) { w.WriteSingle(0.5f, 0.0f, 1e6f, 0.001f); },
         ErrorKind::Argument,
         "Cannot store a value in the range [0.000, 1000000.000] with a resolution of 0.00100 due to "
         "floating "
         "point imprecision"},
        {"packed beyond the 28-bit entry", [](IDataWriter& w) { w.WriteSingle(1000000.0f, 0.001f); },
         ErrorKind::Argument,
         "Cannot store a value in the range [0.000, 2147483.750] with a resolution of 0.00100 due to "
         "floating "
         "point imprecision"},
        {"packed beyond every entry", [](IDataWriter& w) { w.WriteSingle(1e7f, 0.001f); },
         ErrorKind::Argument, "The value 10000000f cannot be stored in 32 bits at a resolution of 0.001f"},
        {"packed empty range", [](IDataWriter& w) { w.WritePackedSingle(1.0f, 0.1f, {}); },
         ErrorKind::Argument, "You must specify a range for this function"},
        {"packed bad entry", [&](IDataWriter& w) { w.WritePackedSingle(1e6f, 0.1f, badRange); },
         ErrorKind::Argument, "Range bits need to be a positive value between 0 and 32"},
        {"string of 32768 bytes", [](IDataWriter& w) { w.WriteString(std::string(32768, 'x')); },
         ErrorKind::IndexOutOfRange, "String length exceeds the maximum size of 32768 bytes"},
        {"string growing past the limit when sanitised",
         [](IDataWriter& w) { w.WriteString(std::string(11000, '\xFF')); }, ErrorKind::IndexOutOfRange,
         "String length exceeds the maximum size of 32768 bytes"},
        {"bytes length 0", [&](IDataWriter& w) { w.WriteBytes(three, 0); }, ErrorKind::ArgumentOutOfRange,
         "length"},
        {"bytes offset", [&](IDataWriter& w) { w.WriteBytes(three, 3, 1); }, ErrorKind::ArgumentOutOfRange,
         "offset"},
        {"bytes past the end", [&](IDataWriter& w) { w.WriteBytes(three, 1, 3); },
         ErrorKind::ArgumentOutOfRange, "length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A writer is fetched per row, so a write that failed halfway is not continued by the next
        // row.
        Pooled<DataWriter> writer = DataWriter::Get();
        ExpectError([&] { c.ops(*writer); }, c.kind, c.text);
    }
}

TEST(BitStreamErrors, ReaderArgumentAndDataChecks) {
    // Sixteen bytes leave enough data for the argument rows, so their error comes from the check
    // itself and not from running out of input.
    const test::Bytes zeros(16, 0);
    // All-one bits decode to the largest raw value. For the range 0 to 1 at 0.3, 3.33 steps round
    // up to 4 of size 0.25, stored in 3 bits; the raw value 7 then gives 7 * 0.25 = 1.75, above
    // the maximum.
    const test::Bytes ones(16, 0xFF);
    // Zero data selects index 0, and the entry found there is 0 bits wide, which is refused just
    // as a width above 32 is.
    const std::vector<std::int32_t> badRange{0};
    struct Case {
        const char* name;
        // A reference, not a copy: the rows share the two buffers above, which must stay alive
        // while the table is in use.
        const test::Bytes& data;
        std::function<void(DataReader&)> read;
        ErrorKind kind;
        std::string text;
    };
    const Case cases[] = {
        {"bits 0", zeros, [](DataReader& r) { r.ReadBits(0); }, ErrorKind::ArgumentOutOfRange, "bits"},
        {"float resolution", zeros, [](DataReader& r) { r.ReadSingle(0.0f, 1.0f, -1.0f); },
         ErrorKind::Argument,
         "You must provide a positive value greater than zero for the number of quantization levels"},
        {"float min", zeros, [](DataReader& r) { r.ReadSingle(1.0f, 1.0f, 0.1f); },
         ErrorKind::ArgumentOutOfRange, "min"},
        {"float too many levels", zeros, [](DataReader& r) { r.ReadSingle(0.0f, 1e9f, 0.01f); },
         ErrorKind::Argument,
         "The range [0.000,1000000000.000] with a precision of 0.01000 cannot be stored in 32 bits"},
        {"float decoded above max", ones, [](DataReader& r) { r.ReadSingle(0.0f, 1.0f, 0.3f); },
         ErrorKind::General, "The value 1.7500 is outside of the specified range of [0.0000, 1.0000]"},
        {"packed index beyond the table", ones, [](DataReader& r) { r.ReadSingle(0.01f); },
         ErrorKind::Argument, "Bit count mismatch in ReadRangeSingle()"},
        {"packed bad entry", zeros, [&](DataReader& r) { r.ReadPackedSingle(0.1f, badRange); },
         ErrorKind::Argument, "Range bits need to be a positive value between 0 and 32"},
        {"bytes length", zeros,
         [](DataReader& r) {
             std::vector<std::uint8_t> d(2);
             // Offset 1 plus length 2 ends at 3, one past the two-byte destination.
             r.ReadBytes(d, 1, 2);
         },
         ErrorKind::ArgumentOutOfRange, "length"},
        {"bytes offset", zeros,
         [](DataReader& r) {
             std::vector<std::uint8_t> d(2);
             // An offset equal to the size is refused even though the length is 0.
             r.ReadBytes(d, 2, 0);
         },
         ErrorKind::ArgumentOutOfRange, "offset"},
        {"string longer than the data", ones, [](DataReader& r) { (void)r.ReadString(); },
         ErrorKind::IndexOutOfRange, "Failed to read past end of buffer"},
        {"skipped string longer than the data", ones, [](DataReader& r) { r.SkipString(); },
         ErrorKind::IndexOutOfRange, "Failed to read past end of buffer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pooled<DataReader> reader = ReaderOver(c.data);
        ExpectError([&] { c.read(*reader); }, c.kind, c.text);
    }
}

TEST(BitStreamErrors, ReadingPastTheLastWord) {
    // One 32-bit value flushes to 8 bytes; the look-ahead load of the zero word succeeds.
    const test::Bytes full = WrittenBytes([](IDataWriter& w) { w.WriteUInt32(42); });
    Pooled<DataReader> r = ReaderOver(full);
    EXPECT_EQ(r->ReadUInt32(), 42u);
    // Counts what was consumed, not what was loaded, so the look-ahead word is left out.
    EXPECT_EQ(r->BytesRead(), 4);

    // Padding of a message that ended mid-word reads as zeros while the read stays inside the last word.
    const test::Bytes partial = WrittenBytes([](IDataWriter& w) { w.WriteBits(5, 3); });
    Pooled<DataReader> p = ReaderOver(partial);
    EXPECT_EQ(p->ReadBits(3), 5u);
    // Brings the total to 31 bits, leaving a single bit in the only word.
    EXPECT_EQ(p->ReadBits(28), 0u);
    // This bit would complete the word, and reaching the boundary needs the next word, which a
    // partial message does not have. The full message above passes the same point because of its
    // trailing zero word.
    ExpectError([&] { p->ReadBits(1); }, ErrorKind::IndexOutOfRange, "Failed to read past end of buffer");

    // Attaching and reading both happen inside the lambda, so the error may come from either step.
    ExpectError([] { ReaderOver({})->ReadBool(); }, ErrorKind::IndexOutOfRange,
                "Failed to read past end of buffer");

    // Taken straight from the pool without ReaderOver, so it has no data source. That is a state
    // error, distinct from the end-of-buffer error of an empty message.
    Pooled<DataReader> unattached = ObjectPool<DataReader>::Get();
    ExpectError([&] { unattached->ReadBool(); }, ErrorKind::InvalidOperation,
                "Internal reader is not assigned");
}

TEST(BitStreamErrors, HugeLengthFieldsAllocateNothingBeforeFailing) {
    // A string count of 2^32 - 1 in a 12-byte message fails at once instead of growing a 4 GiB scratch.
    const test::Bytes bytes = WrittenBytes([](IDataWriter& w) { w.WriteVarUInt32(0xFFFFFFFFu); });
    ExpectError([&] { (void)ReaderOver(bytes)->ReadString(); }, ErrorKind::IndexOutOfRange,
                "Failed to read past end of buffer");
}

TEST(BitStreamErrors, TruncatedMessagesFailOnEveryCut) {
    // The reads below must follow this order and these types exactly. The mix puts fixed-width,
    // length-prefixed and variable-length values in the path of the cuts.
    const test::Bytes bytes = WrittenBytes([](IDataWriter& w) {
        w.WriteUInt16(1);
        w.WriteString("payload text");
        w.WriteDouble(3.25);
        w.WriteVarInt32(-70000);
        w.WriteSingle(12.5f, 0.01f);
    });
    // Cuts fall on 4-byte word boundaries, from the empty message up to the one lacking only its
    // last word. A 32-byte message would be cut at 0, 4 and so on up to 28; the intact message is
    // not tried.
    for (std::size_t cut = 0; cut + 4 <= bytes.size(); cut += 4) {
        const test::Bytes truncated(bytes.begin(), bytes.begin() + std::ptrdiff_t(cut));
        Pooled<DataReader> r = ReaderOver(truncated);
        // The whole sequence sits in one block because the failing read depends on the cut: early
        // cuts stop in the first values, late ones only near the end.
        EXPECT_THROW(
            {
                r->ReadUInt16();
                (void)r->ReadString();
                r->ReadDouble();
                r->ReadVarInt32();
                r->ReadSingle(0.01f);
            },
            NetcodeError)
            << "cut at " << cut;
    }
}

TEST(BitStreamErrors, RandomInputOnlyRaisesNetcodeErrors) {
    // The fixed seed makes every run use the same inputs, so a failure can be reproduced.
    std::mt19937 random(20240611);
    for (int round = 0; round < 2000; ++round) {
        // Gives 0 to 39 bytes, which includes empty buffers and sizes that are not a multiple of
        // the word size.
        test::Bytes data(random() % 40);
        for (auto& b : data) b = std::uint8_t(random());
        Pooled<DataReader> r = ReaderOver(data);
        try {
            // Reads continue from wherever the previous one stopped, until 64 have succeeded or
            // the first error ends the round.
            for (int step = 0; step < 64; ++step) {
                // The choice of read draws from the same engine as the data, so adding a case or
                // changing a modulus alters all later rounds too.
                switch (random() % 9) {
                    case 0:
                        // Shifts 0..31 to 1..32, because a width of 0 is an argument error and
                        // would end the round without testing the data.
                        r->ReadBits(1 + int(random() % 32));
                        break;
                    case 1:
                        r->ReadVarUInt32();
                        break;
                    case 2:
                        (void)r->ReadString();
                        break;
                    case 3:
                        r->ReadSingle(0.01f);
                        break;
                    case 4:
                        // Around 200 steps take 8 bits, so random raw values up to 255 can also
                        // decode above 10.
                        r->ReadSingle(-10.0f, 10.0f, 0.1f);
                        break;
                    case 5:
                        r->ReadPackedUInt64();
                        break;
                    case 6:
                        r->SkipString();
                        break;
                    case 7:
                        r->ReadInt32Delta(5, true);
                        break;
                    default:
                        r->ReadInt32(-3, 900);
                        break;
                }
            }
        } catch (const NetcodeError&) {
        }
    }
}

}  // namespace
}  // namespace vireo
