#pragma once
// An item spawner: what it spawns (a SpawnItemType value, stored as 32 bits), when it first spawns (a random
// time between the two initial times, in seconds) and how long it waits after a pickup.

#include <cstdint>

#include "game/arena/SceneAnchor.h"

namespace skyrend::game {

class ItemSpawnAnchor final : public SceneAnchor {
public:
    static constexpr std::string_view FullName = "SkyrendGame.Core.ItemSpawnAnchor";

    std::string_view TypeName() const override { return FullName; }
    void Serialize(vireo::IDataWriter& writer) const override;
    void Deserialize(vireo::DataReader& reader) override;

    std::int32_t ItemType = 0;
    float MinInitialSpawnTime = 10.0f;
    float MaxInitialSpawnTime = 10.0f;
    float RespawnTime = 10.0f;
};

}  // namespace skyrend::game
