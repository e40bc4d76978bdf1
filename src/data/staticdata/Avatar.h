#pragma once
// A pilot skin: a rarity variant of a pilot type (rarity 0 is the type's stock skin). The data service
// links it to its pilot type.

#include <cstdint>
#include <memory>

#include "data/staticdata/AvatarType.h"
#include "data/staticdata/BaseData.h"

namespace skyrend::data {

struct Avatar : BaseAssetData {
    std::int32_t AvatarTypeID = 0;
    std::shared_ptr<const data::AvatarType> AvatarType;  // set by the data service
    std::int32_t RarityID = 0;
    std::int32_t LevelID = 0;
    bool InPacks = false;
    std::int32_t IsMystery = 0;  // 0 or 1: this row carries the flag as a number
    bool IsVisible = false;

    static void Describe(zarvo::BuilderOf<Avatar> auto& t) {
        t.Name("Avatar")
            .template Base<BaseAssetData>()
            .Field("avatar_type_id", &Avatar::AvatarTypeID)
            .Field("rarity_id", &Avatar::RarityID)
            .Field("level_id", &Avatar::LevelID)
            .Field("in_packs", &Avatar::InPacks)
            .Field("is_mystery", &Avatar::IsMystery)
            .Field("is_visible", &Avatar::IsVisible);
    }
};

}  // namespace skyrend::data
