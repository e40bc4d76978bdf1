// Writes the seed corpus of the wire fuzzers with the real writer: netcode_wire_corpus <corpus dir>.
// The checked-in corpus under fuzz/netcode_wire/corpus/ was made with it.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <vector>

#include "WireFuzzTargets.h"
#include "netcode/entities/EntityTable.h"
#include "netcode/io/DataWriter.h"
#include "netcode/snapshot/SerializableSnapshotBuffer.h"
#include "netcode/snapshot/WorldSnapshot.h"
#include "support/ToyEntities.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using namespace vireo;

// Runs `ops` on a pooled writer and returns a copy of the bytes. Flush comes before the buffer is
// read, since bit-sized writes need not end on a whole byte. The copy is made while `writer` is
// still held, because a pooled buffer may be reused afterwards.
Bytes Written(const auto& ops) {
    Pooled<DataWriter> writer = DataWriter::Get();
    ops(*writer);
    writer->Flush();
    auto bytes = writer->Buffer().Bytes();
    return {bytes.begin(), bytes.end()};
}

// Makes the folder on each call, so callers need no set-up; a seed of the same name is
// overwritten.
void Save(const fs::path& dir, const char* name, const Bytes& bytes) {
    fs::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Puts one byte ahead of `rest`. Nested calls read from the outside in: Prefixed(3, Prefixed(4,
// x)) begins with 3, 4.
Bytes Prefixed(std::uint8_t first, const Bytes& rest) {
    Bytes out{first};
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

// A few toys and a marker with states, numbered from `firstID`.
Pooled<WorldSnapshot> Snapshot(std::uint16_t sequence, std::uint32_t firstID, std::int32_t x) {
    Pooled<WorldSnapshot> snapshot = WorldSnapshot::Get(sequence);
    snapshot->Timestamp = sequence * 0.033;
    // Gives four entities the IDs firstID to firstID + 3, and those divisible by 3 use the other
    // table index. From 1, only ID 3 does; from 3, both 3 and 6 do.
    for (std::uint32_t id = firstID; id < firstID + 4; ++id) {
        Pooled<INetworkedEntity> entity = fuzz::FuzzEntityTable().Instantiate(id % 3 == 0 ? 1u : 0u);
        entity->SetNetworkID({id});
        // The cast gives null for an entity that is no toy, which then gets no X. With x = 10, toy
        // 2 gets X = 12.
        if (auto* toy = dynamic_cast<test::ToyEntity*>(entity.get())) toy->X = x + std::int32_t(id);
        snapshot->AddEntity(entity.get(), nullptr, true, true);
    }
    return snapshot;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: netcode_wire_corpus <corpus dir>\n";
        return 2;
    }
    const fs::path root = argv[1];

    // Op count, then one op per field below (0x10: a 2-bit read; 0x19: a delta with the unchanged bit).
    const std::uint8_t ops[] = {9, 0x10, 1, 2, 3, 4, 6, 7, 8, 0x19};
    // Nine writes in the order of the nine ops above. Adding, dropping or moving one needs the
    // same change in `ops` and its count, or the reads after it fall out of step.
    const Bytes fields = Written([](IDataWriter& w) {
        w.WriteBits(3, 2);
        w.WriteVarUInt32(300);
        w.WriteVarInt16(-5);
        w.WritePackedUInt64(1ull << 40);
        w.WriteString("seed text");
        w.WriteSingle(45.5f, -90.0f, 90.0f, 0.01f);
        w.WriteSingle(0.5f, 0.001f);
        w.WriteInt32(-12, -1000, 1000);
        w.WriteInt32Delta(77, 80, true);
    });
    Bytes reader(ops, ops + sizeof ops);
    reader.insert(reader.end(), fields.begin(), fields.end());
    Save(root / "data_reader", "fields", reader);
    // A count of three, the ops 4, 5 and 11, then one write for each: two strings and a string
    // delta.
    Save(root / "data_reader", "strings",
         Prefixed(3, Prefixed(4, Prefixed(5, Prefixed(11, Written([](IDataWriter& w) {
                                                          w.WriteString("first");
                                                          w.WriteString("second");
                                                          w.WriteStringDelta("base", "changed");
                                                      }))))));

    const Pooled<WorldSnapshot> full = Snapshot(2, 1, 10);
    // The first byte goes with the form that follows: 0 before a full snapshot, here and in
    // "empty", and 1 before a delta.
    Save(root / "snapshot", "full", Prefixed(0, Written([&](IDataWriter& w) { full->Serialize(w); })));
    const Pooled<WorldSnapshot> next =
        Snapshot(3, 3, 20);  // ids 1, 2 gone; 3 re-created as a marker; 5, 6 new
    // The delta is written against FuzzDeltaBase, so it makes sense only when read against that
    // same base.
    Save(root / "snapshot", "delta",
         Prefixed(1, Written([&](IDataWriter& w) { next->SerializeDelta(fuzz::FuzzDeltaBase(), w, true); })));
    Save(root / "snapshot", "empty",
         Prefixed(0, Written([](IDataWriter& w) { WorldSnapshot().Serialize(w); })));

    const fs::path recordingDir = root / "recording";
    // The recorder opens its own stream and does not go through Save, so the folder has to be made
    // here.
    fs::create_directories(recordingDir);
    {
        SerializableSnapshotBuffer recorder(
            std::make_unique<std::ofstream>(recordingDir / "three_snapshots",
                                            std::ios::binary | std::ios::trunc),
            2);
        for (std::uint16_t s = 1; s <= 3; ++s) {
            // `s` serves as the sequence and the first ID, and 5 times `s` as x: the second pass
            // has sequence 2, IDs 2 to 5 and x = 10.
            recorder.AddSnapshot(Snapshot(s, s, s * 5));
            const std::uint8_t message[] = {3, 0, std::uint8_t(s)};
            // Messages are stamped 1.5, 2.5 and 3.5, and the last byte of each is its pass number.
            recorder.CaptureMessage(ByteBuffer::Get(message, 3), s + 0.5);
        }
        // Closed before the success line below is printed.
        recorder.Close();
    }
    std::cout << "corpus written to " << root << "\n";
    return 0;
}
