#pragma once
// Snapshots of a few toy entities for the recording and replay tests, and the bytes that identify them.

#include <cstdint>
#include <vector>

#include "netcode/entities/EntityTable.h"
#include "netcode/snapshot/WorldSnapshot.h"
#include "support/BitStreamTestUtil.h"
#include "support/ToyEntities.h"

namespace skyrend::online::test {

using vireo::test::Bytes;

// Two toys that move every snapshot; snapshots are `spacing` seconds apart.
class ToyMatch {
public:
    ToyMatch() {
        Table.LoadTypes(vireo::test::ToyManifest());
        for (std::uint32_t id = 1; id <= 2; ++id) {
            vireo::Pooled<vireo::test::ToyEntity> toy = Table.Instantiate<vireo::test::ToyEntity>(0);
            toy->SetNetworkID({id});
            _toys.push_back(std::move(toy));
        }
    }
    vireo::Pooled<vireo::WorldSnapshot> Snapshot(int n, double spacing = 1.0 / 30.0) {
        for (std::size_t i = 0; i < _toys.size(); ++i) _toys[i]->X = n * std::int32_t(i + 1);
        vireo::Pooled<vireo::WorldSnapshot> snapshot = vireo::WorldSnapshot::Get(std::uint16_t(n + 1));
        snapshot->Timestamp = n * spacing;
        for (const auto& toy : _toys) snapshot->AddEntity(toy.get(), nullptr, true, true);
        return snapshot;
    }

    vireo::EntityTable Table{vireo::test::ToyRegistry()};

private:
    std::vector<vireo::Pooled<vireo::test::ToyEntity>> _toys;
};

// Equal bytes: equal entities, states, sequence and time.
inline Bytes FullForm(const vireo::WorldSnapshot& snapshot) {
    return vireo::test::WrittenBytes([&](vireo::IDataWriter& w) {
        snapshot.Serialize(w);
        w.WriteDouble(snapshot.Timestamp);
        for (const auto& message : snapshot.CapturedMessages())
            w.WriteBytes(message.Message->Bytes(), message.Message->Length());
    });
}

}  // namespace skyrend::online::test
