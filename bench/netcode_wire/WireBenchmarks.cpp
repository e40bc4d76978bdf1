// Bit-stream and snapshot throughput. Figures are reported, never asserted; the memcpy benchmark moves the
// same byte count as the field mix in the same run, as a yardstick.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "netcode/entities/EntityTable.h"
#include "netcode/io/DataReader.h"
#include "netcode/io/DataWriter.h"
#include "netcode/snapshot/WorldSnapshot.h"
#include "support/ToyEntities.h"

namespace {

using namespace vireo;

// Shared by the field mix and the snapshot world. The snapshot benchmarks' labels spell out "64
// entities" as text, so they do not follow a change here.
constexpr int Entities = 64;

// Per entity what a network state typically holds: id, flags, deltas of position and counters, a packed
// velocity, a ranged angle.
void WriteMix(IDataWriter& w, int frame) {
    // ReadMix mirrors this loop call for call: the order, the delta baselines, the ranges and the
    // precisions have to match, or the reader takes one field's bits for another's. With frame 1,
    // entity 2 writes true ((2 + 1) % 3 is 0), an integer going from 1002 to 1003, an angle of 74
    // and an unchanged 7.
    for (int e = 0; e < Entities; ++e) {
        w.WriteUInt32(std::uint32_t(e + 1));
        w.WriteBool((e + frame) % 3 == 0);
        w.WriteInt32Delta(1000 + e, 1000 + e + frame % 4, true);
        w.WriteSingleDelta(10.0f + e, 10.25f + e, 0.01f, true);
        // Value and baseline are equal, so the mix also covers a delta field that did not change.
        w.WriteSingleDelta(-5.0f, -5.0f, 0.01f, true);
        w.WriteSingle(3.75f + float(e % 7), 0.01f);
        w.WriteSingle(float((e * 37) % 360), 0.0f, 360.0f, 0.1f);
        w.WriteVarUInt32(std::uint32_t(e * 5));
        w.WriteUInt16Delta(7, std::uint16_t(7 + e % 2), true);
    }
}

float ReadMix(DataReader& r) {
    // Every value read goes into the sum, which the caller hands to DoNotOptimize, so the compiler
    // cannot drop the reads.
    float sink = 0;
    for (int e = 0; e < Entities; ++e) {
        sink += float(r.ReadUInt32());
        sink += r.ReadBool() ? 1.0f : 0.0f;
        sink += float(r.ReadInt32Delta(1000 + e, true));
        sink += r.ReadSingleDelta(10.0f + e, 0.01f, true);
        sink += r.ReadSingleDelta(-5.0f, 0.01f, true);
        sink += r.ReadSingle(0.01f);
        sink += r.ReadSingle(0.0f, 360.0f, 0.1f);
        sink += float(r.ReadVarUInt32());
        sink += float(r.ReadUInt16Delta(7, true));
    }
    return sink;
}

// Size of one mix, written with the same frame number as in BM_BitStreamWriteRead, so both
// throughput figures rest on the same byte count.
std::int32_t MixBytes() {
    Pooled<DataWriter> writer = DataWriter::Get();
    WriteMix(*writer, 1);
    writer->Flush();
    return writer->Buffer().Length();
}

void BM_BitStreamWriteRead(benchmark::State& state) {
    ByteBuffer buffer;
    std::int64_t bits = 0;
    for (auto _ : state) {
        // One buffer serves all iterations; emptying it keeps a pass from building on the message
        // before it.
        buffer.SetSize(0);
        Pooled<DataWriter> writer = DataWriter::Get(buffer);
        WriteMix(*writer, 1);
        bits += writer->BitsWritten();
        writer->Flush();
        Pooled<DataReader> reader = DataReader::Get(buffer);
        benchmark::DoNotOptimize(ReadMix(*reader));
    }
    // Each bit is counted once, though an iteration both writes and reads it.
    state.counters["bits_written_and_read/s"] = benchmark::Counter(double(bits), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(state.iterations() * MixBytes());
}
BENCHMARK(BM_BitStreamWriteRead);

void BM_MemcpySameBytes(benchmark::State& state) {
    const std::size_t bytes = std::size_t(MixBytes());
    std::vector<std::uint8_t> from(bytes, 0x5A), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        // Makes the compiler treat the copied bytes as observed; otherwise it could remove the
        // memcpy.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(bytes));
}
BENCHMARK(BM_MemcpySameBytes);

// Members are destroyed in reverse order: the snapshots go first, then the entities, and last the
// table that instantiated them.
struct SnapshotWorld {
    EntityTable table{test::ToyRegistry()};
    std::vector<Pooled<INetworkedEntity>> live;
    Pooled<WorldSnapshot> base, next;

    SnapshotWorld() {
        table.LoadTypes(test::ToyManifest());
        for (std::uint32_t id = 1; id <= Entities; ++id) {
            // Ids 8, 16 and so on up to 64 get type 1, the other 56 type 0.
            Pooled<INetworkedEntity> entity = table.Instantiate(id % 8 == 0 ? 1u : 0u);
            entity->SetNetworkID({id});
            if (auto* toy = dynamic_cast<test::ToyEntity*>(entity.get())) toy->Label = "pilot";
            live.push_back(std::move(entity));
        }
        // Has to come before the move below: the delta benchmarks measure the difference between
        // this snapshot and the one taken after X changed.
        base = Take(1);
        for (auto& e : live) {
            if (auto* toy = dynamic_cast<test::ToyEntity*>(e.get())) toy->X += 3;  // every toy moved a little
        }
        next = Take(2);
    }
    Pooled<WorldSnapshot> Take(std::uint16_t sequence) {
        Pooled<WorldSnapshot> snapshot = WorldSnapshot::Get(sequence);
        // Passes a plain pointer; ownership stays with `live`.
        for (auto& e : live) snapshot->AddEntity(e.get(), nullptr, true, true);
        return snapshot;
    }
    // The second snapshot as a message body, full or as a delta against the first.
    void Encode(bool delta, ByteBuffer& buffer) const {
        buffer.SetSize(0);
        Pooled<DataWriter> writer = DataWriter::Get(buffer);
        if (delta) {
            next->SerializeDelta(*base, *writer, true);
        } else {
            next->Serialize(*writer);
        }
        writer->Flush();
    }
};

void BM_SnapshotEncode(benchmark::State& state) {
    SnapshotWorld world;
    const bool delta = state.range(0) != 0;
    ByteBuffer buffer;
    for (auto _ : state) world.Encode(delta, buffer);
    // Every iteration encodes the same two snapshots, so the last message's size stands for all.
    state.counters["message_bytes"] = double(buffer.Length());
    state.SetLabel(delta ? "delta, 64 entities" : "full, 64 entities");
}
BENCHMARK(BM_SnapshotEncode)->Arg(0)->Arg(1);

void BM_SnapshotDecode(benchmark::State& state) {
    SnapshotWorld world;
    const bool delta = state.range(0) != 0;
    ByteBuffer buffer;
    // Encoded once outside the timed loop, so only decoding is measured.
    world.Encode(delta, buffer);
    for (auto _ : state) {
        Pooled<WorldSnapshot> decoded = WorldSnapshot::Get();
        Pooled<DataReader> reader = DataReader::Get(buffer);
        if (delta) {
            // Needs the same base that Encode wrote the delta against.
            decoded->DeserializeDelta(*world.base, *reader, world.table);
        } else {
            decoded->Deserialize(*reader, world.table);
        }
        benchmark::DoNotOptimize(decoded->States().size());
    }
    state.SetLabel(delta ? "delta, 64 entities" : "full, 64 entities");
}
BENCHMARK(BM_SnapshotDecode)->Arg(0)->Arg(1);

}  // namespace
