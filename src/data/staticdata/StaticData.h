#pragma once
// The static data document the backend serves: every table of game rows, the game configuration, the
// content-server address, the region list and a few values about the document itself. Parsed once per
// reply; the data service then owns it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/staticdata/Avatar.h"
#include "data/staticdata/AvatarType.h"
#include "data/staticdata/Badge.h"
#include "data/staticdata/BaseData.h"
#include "data/staticdata/BotData.h"
#include "data/staticdata/GameConfig.h"
#include "data/staticdata/GameMode.h"
#include "data/staticdata/JetTrailData.h"
#include "data/staticdata/League.h"
#include "data/staticdata/Level.h"
#include "data/staticdata/Map.h"
#include "data/staticdata/Medal.h"
#include "data/staticdata/Milestone.h"
#include "data/staticdata/Mutator.h"
#include "data/staticdata/Pack.h"
#include "data/staticdata/Perk.h"
#include "data/staticdata/Playlist.h"
#include "data/staticdata/Region.h"
#include "data/staticdata/RoomConfig.h"
#include "data/staticdata/Season.h"
#include "data/staticdata/Stage.h"
#include "data/staticdata/StoreBundleData.h"
#include "data/staticdata/Weapon.h"
#include "data/staticdata/WeaponType.h"

namespace skyrend::data {

struct StaticDataStats {
    std::int32_t TotalArmoryItems = 0;  // collectable armory items: the profile's completion denominator

    static void Describe(zarvo::BuilderOf<StaticDataStats> auto& t) {
        t.Name("StaticDataStats").Field("total_armory_items", &StaticDataStats::TotalArmoryItems);
    }
};

struct StaticData {
    RowList<Avatar> Avatars;
    RowList<AvatarType> AvatarTypes;
    RowList<JetTrailData> JetTrails;
    RowList<BotData> Bots;
    RowList<Badge> Badges;
    RowList<BadgeCategory> BadgeCategories;
    RowList<RoomConfig> Configs;
    RowList<GameMode> GameModes;
    RowList<Level> Levels;
    RowList<Map> Maps;
    RowList<Medal> Medals;
    RowList<MedalCategory> MedalCategories;
    RowList<Milestone> Milestones;
    RowList<Mutator> Mutators;
    RowList<League> Leagues;
    RowList<Perk> Perks;
    RowList<PerkCategory> PerkCategories;
    RowList<Playlist> Playlists;
    RowList<Season> Seasons;
    RowList<SeasonTier> SeasonTiers;
    RowList<Stage> Stages;
    RowList<StageReward> StageRewards;
    RowList<StoreBundleData> StoreBundles;
    RowList<StoreBundleCategoryData> StoreBundleCategories;
    RowList<Weapon> Weapons;
    RowList<WeaponType> WeaponTypes;
    RowList<WeaponTypeCategory> WeaponTypeCategories;
    RowList<WeaponGoal> WeaponGoals;
    RowList<Pack> Packs;
    RowList<PackCycle> PackCycles;
    std::string CDNURL;  // base address of the content server
    std::optional<std::vector<Region>> Regions;
    std::string Hash;     // version token; sent back with the next request
    bool Cached = false;  // the backend holds the hash the client sent as current
    std::optional<StaticDataStats> Stats;
    std::string ClientIP;
    std::optional<data::GameConfig> GameConfig;

    static void Describe(zarvo::TypeBuilder<StaticData>& t);
};

}  // namespace skyrend::data
