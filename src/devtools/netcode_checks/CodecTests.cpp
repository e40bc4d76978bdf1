// The codec, snapshot-buffer and priority-queue scenarios: one step each, no server, no client.

#include <array>
#include <vector>

#include "devtools/netcode_checks/Tests.h"
#include "netcode/io/BubblingPriorityQueue.h"
#include "netcode/io/DataReader.h"
#include "netcode/io/DataWriteMeasurer.h"
#include "netcode/io/DataWriter.h"
#include "netcode/io/FloatQuantisation.h"
#include "netcode/io/SequenceNumber.h"
#include "netcode/snapshot/SnapshotBuffer.h"
#include "netcode/snapshot/WorldSnapshot.h"

namespace vireo::debug {
namespace {

// A reader over what the writer holds after its flush.
Pooled<DataReader> ReadBack(DataWriter& writer) {
    // Flushed first because the reader is built on the base writer's buffer, where bits still
    // pending in the writer would be missing.
    writer.Flush();
    return DataReader::Get(writer.BaseWriter().InternalBuffer());
}

// One value quantised to steps of 0.1, written whole or as a delta against another.
struct TestDeltaFloat {
    static constexpr float Precision = 0.1f;
    // Holds the number of steps, not the value: 1.0 is held as 10. Deltas are taken between these
    // whole numbers, so a chain of them adds no rounding error of its own.
    std::int32_t _TestProp = 0;

    float TestProp() const { return MathUtils::DecodeFloat(_TestProp, Precision); }
    void SetTestProp(float value) { _TestProp = MathUtils::EncodeFloat(value, Precision); }

    void Serialize(IDataWriter& writer) const { writer.WriteVarInt32(_TestProp); }
    void Deserialize(DataReader& reader) { _TestProp = reader.ReadVarInt32(); }
    void SerializeDelta(const TestDeltaFloat& baseVal, IDataWriter& writer) const {
        writer.WriteInt32Delta(baseVal._TestProp, _TestProp, true);
    }
    // Undoes SerializeDelta only when given the same base step count and the same final flag; a
    // different base shifts the result by the difference.
    void DeserializeDelta(const TestDeltaFloat& baseVal, DataReader& reader) {
        _TestProp = reader.ReadInt32Delta(baseVal._TestProp, true);
    }
};

}  // namespace

// The reads below follow the order and types of the writes exactly, since the scenario gives the
// reader nothing else to tell the values apart. 0.5 has an exact binary form, so it may be
// compared with ==.
Routine Tests::TestBasicDataWriter() {
    Pooled<DataWriter> writer = DataWriter::Get();
    writer->WriteString("Hello!");
    writer->WriteUInt32(100);
    writer->WriteSingle(0.5f);
    writer->WriteBool(true);
    Pooled<DataReader> reader = ReadBack(*writer);
    Assert(reader->ReadString() == "Hello!", "");
    Assert(reader->ReadUInt32() == 100, "");
    Assert(reader->ReadSingle() == 0.5f, "");
    Assert(reader->ReadBool(), "");
    co_yield Wait;
}

// 7 goes into 4 bits and 100 into 7 bits, which hold at most 127. Together they take 11 bits, so
// the second value crosses a byte boundary, and both must be read with the widths they were
// written with.
Routine Tests::TestBitPacking() {
    Pooled<DataWriter> writer = DataWriter::Get();
    writer->WriteBits(7, 4);
    writer->WriteBits(100, 7);
    Pooled<DataReader> reader = ReadBack(*writer);
    Assert(reader->ReadBits(4) == 7, "");
    Assert(reader->ReadBits(7) == 100, "");
    co_yield Wait;
}

// 800 is too large for a single byte and 20 is not, so a long and a short value follow each other
// in one stream.
Routine Tests::TestVarInts() {
    Pooled<DataWriter> writer = DataWriter::Get();
    writer->WriteVarInt16(800);
    writer->WriteVarInt32(20);
    Pooled<DataReader> reader = ReadBack(*writer);
    Assert(reader->ReadVarInt16() == 800, "");
    Assert(reader->ReadVarInt32() == 20, "");
    co_yield Wait;
}

// Each value is written in steps of 0.01 and may come back up to a step away, hence the tolerance
// of one resolution. The negative value checks that the sign survives.
Routine Tests::TestSingles() {
    constexpr float resolution = 0.01f;
    constexpr std::array<float, 3> values{0.25f, -1.01f, 100.99f};
    Pooled<DataWriter> writer = DataWriter::Get();
    for (const float value : values) writer->WriteSingle(value, resolution);
    Pooled<DataReader> reader = ReadBack(*writer);
    for (const float value : values) {
        Assert(MathUtils::ApproximatelyEqual(reader->ReadSingle(resolution), value, resolution), "");
    }
    co_yield Wait;
}

// Each addition of 0.01 is a tenth of the 0.1 step, so most deltas are zero. The 101 additions
// reach about 1.01, which is held as 10 steps: ten deltas add one step and the other 91 add
// nothing.
Routine Tests::TestAccumulatingDelta() {
    constexpr int deltas = 101;
    TestDeltaFloat baseValue;
    baseValue.SetTestProp(0);
    Pooled<DataWriter> writer = DataWriter::Get();
    baseValue.Serialize(*writer);
    float value = 0;
    for (int i = 0; i < deltas; ++i) {
        // The sum is kept in full precision, outside the quantised type. Adding to the decoded
        // value instead would lose the 0.01 each time and never leave zero.
        value += 0.01f;
        TestDeltaFloat next;
        next.SetTestProp(value);
        next.SerializeDelta(baseValue, *writer);
        // The next delta is taken against the value just written. The reading loop moves its own
        // base in the same way, or the two sides would drift apart.
        baseValue = next;
    }
    Pooled<DataReader> reader = ReadBack(*writer);
    TestDeltaFloat current;
    current.Deserialize(*reader);
    for (int i = 0; i < deltas; ++i) {
        TestDeltaFloat next;
        next.DeserializeDelta(current, *reader);
        current = next;
        Console().Log("Read: {0}", current.TestProp());
    }
    // The tolerance is far below one step of 0.1, so a single step lost or applied twice fails
    // here.
    Assert(MathUtils::ApproximatelyEqual(current.TestProp(), 1.0f, 0.01f),
           "Failed to accumulate delta properly - should be approximately 1.0 (+/- 0.01), was " +
               zarvo::ToLogText(current.TestProp()));
    co_yield Wait;
}

Routine Tests::TestMeasureWriter() {
    Pooled<DataWriter> writer = DataWriter::Get();
    DataWriteMeasurer measurer;
    measurer.Reset();
    // Both targets go through the same calls by way of the interface, so the two lengths can
    // differ only by how each target counts. The flush belongs to the sequence because the writes
    // need not end on a byte boundary.
    const auto writeAll = [](IDataWriter& target) {
        target.WriteBits(7, 4);
        target.WriteBits(100, 7);
        target.WriteSingle(110.95f, 0.01f);
        target.WriteSingle(-85.5f, -90.0f, 90.0f, 0.01f);
        target.Flush();
    };
    writeAll(*writer);
    writeAll(measurer);
    const std::int32_t written = writer->BaseWriter().BufferLength();
    Assert(measurer.Position() == written,
           "DataWriteMeasurer measured incorrectly. Measured: " + std::to_string(measurer.Position()) +
               ", actual: " + std::to_string(written));
    co_yield Wait;
}

Routine Tests::TestSnapshotBufferQueries() {
    SnapshotBuffer buffer(256);
    SequenceNumber sequence(100);
    // Plain pointers for comparison; the snapshots themselves are handed to the buffer.
    std::vector<WorldSnapshot*> snapshots;
    // Adds the next snapshot and asserts that it is the newest.
    const auto addNext = [&] {
        Pooled<WorldSnapshot> snapshot = WorldSnapshot::Get(sequence);
        sequence.Increment();
        // Taken before the move below, after which the local handle no longer gives the snapshot.
        WorldSnapshot* added = snapshot.get();
        snapshots.push_back(added);
        buffer.AddSnapshot(std::move(snapshot));
        Assert(buffer.FindRelative(0) == added, "");
    };
    addNext();
    Assert(buffer.FindBySequence(SequenceNumber(100)) == snapshots.front(), "");
    for (int i = 0; i < 10; ++i) addNext();
    // Reads through the stored pointers, which is possible here because 11 snapshots fit in a
    // buffer of 256. The list must not be walked like this after the ring has wrapped.
    for (WorldSnapshot* snapshot : snapshots)
        Assert(buffer.FindBySequence(snapshot->Sequence()) == snapshot, "");
    Assert(buffer.SnapshotCount() == 11, "");
    // Relative positions count back from the newest: 0 is sequence 110 and 10 is sequence 100.
    Assert(buffer.FindRelative(10) == snapshots.front(), "");
    // Sequences 111 to 366: the ring wraps, dropping the snapshots listed first.
    for (int i = 0; i < 256; ++i) addNext();
    co_yield Wait;
}

Routine Tests::TestPriorityQueue() {
    constexpr int elementCount = 100;
    std::array<bool, elementCount> removed{};
    std::array<std::int32_t, elementCount> priorities{};
    priorities.back() = 1;
    BubblingPriorityQueue<int> queue;
    for (int i = 0; i < elementCount; ++i) queue.Enqueue(i, priorities[std::size_t(i)], true);
    // Six passes of 20 allow 120 removals for 100 elements, so up to 20 of them may be repeats and
    // each element can still be seen once.
    for (int pass = 0; pass < 6; ++pass) {
        for (int removal = 0; removal < 20; ++removal) {
            int element = 0;
            if (!queue.Dequeue(element)) break;
            removed[std::size_t(element)] = true;
            // The element goes back in after its removal, so the queue does not shrink and repeats
            // are possible.
            queue.Enqueue(element, priorities[std::size_t(pass)], false);
        }
        queue.UpdateQueue();
    }
    for (const bool flag : removed) Assert(flag, "One or more elements did not get dequeued");
    co_yield Wait;
}

}  // namespace vireo::debug
