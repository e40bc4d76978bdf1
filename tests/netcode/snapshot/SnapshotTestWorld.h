#pragma once
// A small world of toy entities over the toy manifest, for the snapshot and recording tests.

#include <cstdint>
#include <string>
#include <vector>

#include "netcode/entities/EntityTable.h"
#include "netcode/snapshot/WorldSnapshot.h"
#include "support/BitStreamTestUtil.h"
#include "support/ToyEntities.h"

namespace vireo::test {

class SnapshotTestWorld {
public:
    static constexpr std::uint32_t ToySpawnID = 0;
    static constexpr std::uint32_t MarkerSpawnID = 1;

    EntityTable Table{ToyRegistry()};
    std::vector<Pooled<INetworkedEntity>> Live;

    SnapshotTestWorld() { Table.LoadTypes(ToyManifest()); }

    ToyEntity& AddToy(std::uint32_t networkID, std::int32_t x = 0) {
        Pooled<ToyEntity> toy = Table.Instantiate<ToyEntity>(ToySpawnID);
        toy->SetNetworkID({networkID});
        toy->X = x;
        ToyEntity& ref = *toy;
        Live.push_back(std::move(toy));
        return ref;
    }
    MarkerEntity& AddMarker(std::uint32_t networkID, std::string text) {
        Pooled<MarkerEntity> marker = Table.Instantiate<MarkerEntity>(MarkerSpawnID);
        marker->SetNetworkID({networkID});
        marker->Text = std::move(text);
        MarkerEntity& ref = *marker;
        Live.push_back(std::move(marker));
        return ref;
    }
    void Remove(std::uint32_t networkID) {
        std::erase_if(Live,
                      [&](const Pooled<INetworkedEntity>& e) { return e->NetworkID().Value == networkID; });
    }
    std::vector<INetworkedEntity*> Entities() const {
        std::vector<INetworkedEntity*> out;
        for (const auto& e : Live) out.push_back(e.get());
        return out;
    }
    // A snapshot listing every live entity with its state.
    Pooled<WorldSnapshot> Snapshot(std::uint16_t sequence, double timestamp = 0.0) const {
        Pooled<WorldSnapshot> snapshot = WorldSnapshot::Get(sequence);
        snapshot->Timestamp = timestamp;
        for (const auto& e : Live) snapshot->AddEntity(e.get(), nullptr, true, true);
        return snapshot;
    }
};

// The full form of a snapshot: two snapshots with equal bytes hold equal entities and states.
inline Bytes FullForm(const WorldSnapshot& snapshot) {
    return WrittenBytes([&](IDataWriter& w) { snapshot.Serialize(w); });
}

}  // namespace vireo::test
