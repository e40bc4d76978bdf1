#pragma once
// A pilot type: the character class with health, shield, fuel and speed, worn in several skins (Avatar).
// Rows are shared read-only objects owned through std::shared_ptr (ApplyUpgrades may hand out the row).

#include <cstdint>
#include <memory>
#include <string>

#include "data/staticdata/BaseData.h"

namespace skyrend::data {

class AvatarType : public BaseData, public std::enable_shared_from_this<AvatarType> {
public:
    static constexpr float HealthIncreasePerLevel = 0.15f;
    static constexpr float ShieldIncreasePerLevel = 0.15f;

    std::string Name;
    std::string Description;
    std::int32_t Health = 0;
    std::int32_t Shield = 0;
    std::int32_t Fuel = 0;
    float Speed = 0.0f;
    std::int32_t RarityID = 0;
    std::int32_t LevelID = 0;
    std::int32_t BundleID = 0;
    bool IsVisible = false;
    bool InPacks = false;
    std::int32_t BlueprintsNeeded = 0;
    std::int32_t UpgradeLevelID = 0;  // 0 on a document row; the level of a copy made by ApplyUpgrades

    // The row an upgraded copy was made from, or this type when it is no such copy.
    std::shared_ptr<const AvatarType> BaseStatsAvatarType() const;
    // Level, bundle, upgrade level and base-stats link are not copied.
    std::shared_ptr<AvatarType> Clone() const;
    // An upgraded copy with more health and shield, or this row for level 0 and for an upgraded copy.
    std::shared_ptr<const AvatarType> ApplyUpgrades(std::int32_t upgradeLevel) const;

    static void Describe(zarvo::BuilderOf<AvatarType> auto& t) {
        t.Name("AvatarType")
            .template Base<BaseData>()
            .Field("name", &AvatarType::Name)
            .Field("description", &AvatarType::Description)
            .Field("health", &AvatarType::Health)
            .Field("shield", &AvatarType::Shield)
            .Field("fuel", &AvatarType::Fuel)
            .Field("speed", &AvatarType::Speed)
            .Field("rarity_id", &AvatarType::RarityID)
            .Field("level_id", &AvatarType::LevelID)
            .Field("bundle_id", &AvatarType::BundleID)
            .Field("is_visible", &AvatarType::IsVisible)
            .Field("in_packs", &AvatarType::InPacks)
            .Field("blueprints_needed", &AvatarType::BlueprintsNeeded);
    }

private:
    std::shared_ptr<const AvatarType> _baseStatsAvatarType;
};

}  // namespace skyrend::data
