/*
 * Runs raw fuzz bytes through the bit reader, the snapshot decoder and the recording loader, and
 * checks what comes out. Each target takes a NetcodeError as a refusal, while a broken check
 * throws std::logic_error through Require and passes the catch blocks. The entity table and the
 * delta base are function-local statics, built on first use and shared by later inputs, so a
 * target must treat them as read-only.
 */
#include "WireFuzzTargets.h"

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "netcode/entities/EntityTable.h"
#include "netcode/io/DataReader.h"
#include "netcode/io/DataWriter.h"
#include "netcode/io/NetcodeError.h"
#include "netcode/snapshot/SerializableSnapshotBuffer.h"
#include "netcode/snapshot/WorldSnapshot.h"
#include "support/ToyEntities.h"

namespace vireo::fuzz {

namespace {

void Require(bool condition, const char* what) {
    if (!condition) throw std::logic_error(what);
}

const EntityTable& BuildTable() {
    static const EntityTable table = [] {
        EntityTable t(test::ToyRegistry());
        t.LoadTypes(test::ToyManifest());
        return t;
    }();
    return table;
}

// Base of delta inputs: toys 1..3 and a marker 4, each with a state.
const WorldSnapshot& BuildBase() {
    // The static holds the pooled handle itself, because the reference returned below is good only
    // while something still owns the snapshot.
    static const Pooled<WorldSnapshot> base = [] {
        Pooled<WorldSnapshot> snapshot = WorldSnapshot::Get(1);
        for (std::uint32_t id = 1; id <= 4; ++id) {
            Pooled<INetworkedEntity> entity = BuildTable().Instantiate(id == 4 ? 1u : 0u);
            entity->SetNetworkID({id});
            snapshot->AddEntity(entity.get(), nullptr, true, true);
        }
        return snapshot;
    }();
    return *base;
}

// Returns an owned copy, since the writer is local to this call and the round-trip check needs two
// such results side by side.
std::vector<std::uint8_t> FullForm(const WorldSnapshot& snapshot) {
    Pooled<DataWriter> writer = DataWriter::Get();
    snapshot.Serialize(*writer);
    writer->Flush();
    auto bytes = writer->Buffer().Bytes();
    return {bytes.begin(), bytes.end()};
}

// The low four bits of the op choose the read, and some cases take a parameter from the high four.
// Op 0x30 picks case 0 and reads 1 + 3 = 4 bits.
void ReadOne(DataReader& r, std::uint8_t op) {
    switch (op % 16) {
        case 0:
            r.ReadBits(1 + op / 16 % 32);
            break;
        case 1:
            r.ReadVarUInt32();
            break;
        case 2:
            r.ReadVarInt16();
            break;
        case 3:
            r.ReadPackedUInt64();
            break;
        case 4:
            (void)r.ReadString();
            break;
        case 5:
            r.SkipString();
            break;
        case 6: {
            const float v = r.ReadSingle(-90.0f, 90.0f, 0.01f);
            // Both comparisons are false for NaN, so a NaN fails here just as a value outside the
            // range does.
            Require(v >= -90.0f && v <= 90.0f, "ranged float outside its range");
            break;
        }
        case 7:
            r.ReadSingle(0.001f);
            break;
        case 8: {
            const std::int32_t v = r.ReadInt32(-1000, 1000);
            Require(v >= -1000 && v <= 1000, "ranged int outside its range");
            break;
        }
        case 9:
            // Bit 4 of the op drives the last argument: op 0x19 passes a nonzero value and op 0x09
            // passes zero.
            r.ReadInt32Delta(77, op & 0x10);
            break;
        case 10:
            r.ReadSingleDelta(1.5f, 0.01f, op & 0x10);
            break;
        case 11:
            (void)r.ReadStringDelta("base");
            break;
        case 12: {
            std::uint8_t bytes[7];
            // The middle argument stays between 0 and 6, below the array's seven elements: op 0x6C
            // gives 6 and op 0x7C gives 0 again.
            r.ReadBytes(bytes, op / 16 % 7, 0);
            break;
        }
        case 13: {
            // Reads, rewinds and reads again. If the payload is too short, the NetcodeError leaves
            // before the comparison.
            const DataReader::ReaderState state = r.GetState();
            const std::uint32_t first = r.ReadUInt32();
            r.SetState(state);
            Require(r.ReadUInt32() == first, "restored reader state reads differently");
            break;
        }
        case 14:
            r.AlignToByte();
            break;
        default:
            r.ReadDouble();
            break;
    }
}

}  // namespace

const EntityTable& FuzzEntityTable() {
    return BuildTable();
}
const WorldSnapshot& FuzzDeltaBase() {
    return BuildBase();
}

void FuzzDataReaderFields(std::span<const std::uint8_t> data) {
    if (data.empty()) return;
    // The minimum keeps both subspans inside the input. Ten bytes that start with 40 give 40 % 32
    // = 8 ops and leave one byte of payload.
    const std::size_t ops = std::min<std::size_t>(data[0] % 32, data.size() - 1);
    const auto script = data.subspan(1, ops);
    const auto payload = data.subspan(1 + ops);
    Pooled<DataReader> reader = DataReader::Get(payload, std::int32_t(payload.size()));
    try {
        // Repeating the script lets a few ops reach further into a long payload; the first
        // NetcodeError ends all rounds.
        for (int round = 0; round < 4; ++round) {
            for (std::uint8_t op : script) ReadOne(*reader, op);
        }
    } catch (const NetcodeError&) {
    }
    // Also checked after a refusal, since a failed read must not leave the position beyond the
    // end.
    Require(reader->Position() <= std::int32_t(payload.size()), "reader moved past its buffer");
}

void FuzzSnapshotDecode(std::span<const std::uint8_t> data) {
    if (data.empty()) return;
    const bool delta = data[0] % 2 == 1;
    const auto body = data.subspan(1);
    Pooled<WorldSnapshot> decoded = WorldSnapshot::Get();
    try {
        Pooled<DataReader> reader = DataReader::Get(body, std::int32_t(body.size()));
        if (delta) {
            decoded->DeserializeDelta(FuzzDeltaBase(), *reader, FuzzEntityTable());
        } else {
            decoded->Deserialize(*reader, FuzzEntityTable());
        }
    } catch (const NetcodeError&) {
        return;
    }
    for (const WorldSnapshot::EntityState& state : decoded->States()) {
        Require(decoded->FindInfoByNetworkID(state._entityID) != nullptr, "state of an unlisted entity");
    }
    // Whatever decoded must survive its own round trip unchanged.
    const std::vector<std::uint8_t> once = FullForm(*decoded);
    // The second pass uses the full form even if the input was a delta, so it needs no base.
    Pooled<WorldSnapshot> again = WorldSnapshot::Get();
    Pooled<DataReader> reader = DataReader::Get(once, std::int32_t(once.size()));
    // Stands outside the try block, so a NetcodeError escapes here: these bytes came from the
    // snapshot's own writer, and refusing them counts as a failure.
    again->Deserialize(*reader, FuzzEntityTable());
    Require(FullForm(*again) == once, "snapshot round trip changed the snapshot");
}

void FuzzRecordingLoad(std::span<const std::uint8_t> data) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data.data()), data.size()));
    SerializableSnapshotBuffer loaded;
    try {
        loaded.Load(in, FuzzEntityTable());
    } catch (const NetcodeError&) {
    }
    // Runs after a refused load too, so whatever the buffer then holds must also be free of holes.
    for (std::int32_t i = 0; i < loaded.SnapshotCount(); ++i)
        Require(loaded.FindRelative(i) != nullptr, "hole");
}

}  // namespace vireo::fuzz
