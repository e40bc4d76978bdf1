#pragma once
// The local player's pilots (skins) and pilot types, as held in the player's data.

#include <cstdint>

#include "data/staticdata/RecordJson.h"

namespace skyrend::data {

struct PlayerAvatarData {
    std::int32_t ID = 0;  // pilot id of the static data
    bool IsOwned = false;

    static void Describe(zarvo::BuilderOf<PlayerAvatarData> auto& t) {
        t.Name("PlayerAvatarData")
            .Field("id", &PlayerAvatarData::ID)
            .Field("is_owned", &PlayerAvatarData::IsOwned);
    }
};

struct PlayerAvatarTypeData {
    std::int32_t ID = 0;
    bool IsOwned = false;
    std::int32_t UpgradeLevelID = 0;
    std::int32_t BlueprintsCollected = 0;

    static void Describe(zarvo::BuilderOf<PlayerAvatarTypeData> auto& t) {
        t.Name("PlayerAvatarTypeData")
            .Field("id", &PlayerAvatarTypeData::ID)
            .Field("is_owned", &PlayerAvatarTypeData::IsOwned)
            .Field("upgrade_level_id", &PlayerAvatarTypeData::UpgradeLevelID)
            .Field("blueprints_collected", &PlayerAvatarTypeData::BlueprintsCollected);
    }
};

}  // namespace skyrend::data
