/*
 * Carries the settings as plain records whose Describe functions tie each member to a JSON key, so
 * ReadRecord and WriteRecord in RecordJson.h can handle them without code of their own. PackConfig
 * and UpgradesConfig are nested in GameConfig and read through the same path. A key that is
 * missing or null keeps the member's initial value, so a zero can mean "not sent" as well as a
 * real zero. ClientRequestLimit is the one place here that turns such a zero into a usable
 * default.
 */
#pragma once
// Global tunables of the static data document ("gameconfig"): play-shard refill, prices, pack sizes,
// upgrade prices, the client's request limit and the current season.

#include <cstdint>
#include <optional>
#include <vector>

#include "data/staticdata/RecordJson.h"

namespace skyrend::data {

// One pack size (index = a pack's Size: small, medium, large); entry 0 also serves bundles that match none.
struct PackConfig {
    std::int32_t BundleID = 0;
    std::int32_t ItemCount = 0;
    std::int32_t RaresGuaranteed = 0;
    std::int32_t EpicsGuaranteed = 0;
    std::int32_t LegendariesGuaranteed = 0;

    static void Describe(zarvo::BuilderOf<PackConfig> auto& t) {
        // The keys don't always mirror the members: ItemCount travels as "item_amount". Renaming a
        // member is harmless, while changing a key makes existing documents leave that member at
        // 0.
        t.Name("PackConfig")
            .Field("bundle_id", &PackConfig::BundleID)
            .Field("item_amount", &PackConfig::ItemCount)
            .Field("rare_guaranteed", &PackConfig::RaresGuaranteed)
            .Field("epic_guaranteed", &PackConfig::EpicsGuaranteed)
            .Field("legendary_guaranteed", &PackConfig::LegendariesGuaranteed);
    }
};

// Gold per level of an upgrade: the next upgrade from level n costs the value x (n + 1).
struct UpgradesConfig {
    // With a value of 100, going up from level 0 costs 100 x 1 = 100, and from level 3 it costs
    // 100 x 4 = 400.
    std::int32_t PrimaryWeaponCostGoldLevel = 0;
    std::int32_t SecondaryWeaponCostGoldLevel = 0;
    std::int32_t AvatarTypeCostGoldLevel = 0;
    std::int32_t ParagonToGoldRatio = 0;

    static void Describe(zarvo::BuilderOf<UpgradesConfig> auto& t) {
        t.Name("UpgradesConfig")
            .Field("primary_weapon_cost_gold_level", &UpgradesConfig::PrimaryWeaponCostGoldLevel)
            .Field("secondary_weapon_cost_gold_level", &UpgradesConfig::SecondaryWeaponCostGoldLevel)
            .Field("avatar_type_cost_gold_level", &UpgradesConfig::AvatarTypeCostGoldLevel)
            .Field("paragon_to_gold_ratio", &UpgradesConfig::ParagonToGoldRatio);
    }
};

struct GameConfig {
    static constexpr std::int32_t DefaultMaxClientConcurrentRequests = 10;

    std::int32_t PlayShardsRefillInterval = 0;
    std::int32_t PlayShardsRefillAmount = 0;
    std::int32_t PlayShardsRefillLimit = 0;
    std::int32_t PlayShardsBundleID = 0;
    std::int32_t AliasChangeParagonCost = 0;
    std::int32_t ClanNameChangeParagonCost = 0;
    std::int32_t ClanTagChangeGoldCost = 0;
    // Position carries the meaning, so reordering the entries changes which pack size gets which
    // settings. The list is empty when "pack_specs" is absent; check its length before indexing,
    // even for entry 0.
    std::vector<PackConfig> PackConfigs;
    std::int32_t ClanCreateCost = 0;
    // Read this through ClientRequestLimit, since 0 here stands for "not configured" and not for
    // "no requests allowed".
    std::int32_t MaxClientConcurrentRequests = 0;
    std::int32_t ChallengeSkipGoldCost = 0;
    std::int32_t ChallengeNewGoldCost = 0;
    float MutatorGameChance = 0.0f;
    // Empty when the document has no "upgrades" object, which keeps missing prices distinct from
    // prices of 0; test it before use.
    std::optional<UpgradesConfig> Upgrades;
    std::int32_t BlueprintCostParagon = 0;
    std::int32_t RewardVideoBundleID = 0;
    std::int32_t SeasonTierSkipCostParagon = 0;
    std::int32_t SeasonPassBundleID = 0;
    std::int32_t SeasonID = 0;
    std::int32_t PreviousSeasonID = 0;

    // The client's limit of backend calls in flight: the configured value when there is a configuration
    // and the value is above 0, else DefaultMaxClientConcurrentRequests.
    static std::int32_t ClientRequestLimit(const GameConfig* config) {
        // The null test comes first because the data service has no configuration before its first
        // Configure. A null config, 0 or -3 all give 10, while 4 gives 4; there is no upper bound.
        return config != nullptr && config->MaxClientConcurrentRequests > 0
                   ? config->MaxClientConcurrentRequests
                   : DefaultMaxClientConcurrentRequests;
    }

    // A member without a Field line is neither read nor written. Errors in nested records name the
    // whole path, for example "GameConfig.pack_specs > PackConfig.item_amount: ...".
    static void Describe(zarvo::BuilderOf<GameConfig> auto& t) {
        t.Name("GameConfig")
            .Field("play_shards_refill_interval", &GameConfig::PlayShardsRefillInterval)
            .Field("play_shards_refill_amount", &GameConfig::PlayShardsRefillAmount)
            .Field("play_shards_refill_limit", &GameConfig::PlayShardsRefillLimit)
            .Field("play_shards_bundle_id", &GameConfig::PlayShardsBundleID)
            .Field("alias_change_cost_paragon", &GameConfig::AliasChangeParagonCost)
            .Field("clan_name_change_cost_paragon", &GameConfig::ClanNameChangeParagonCost)
            .Field("clan_tag_change_cost_gold", &GameConfig::ClanTagChangeGoldCost)
            .Field("pack_specs", &GameConfig::PackConfigs)
            .Field("clan_create_cost_gold", &GameConfig::ClanCreateCost)
            .Field("max_client_concurrent_requests", &GameConfig::MaxClientConcurrentRequests)
            .Field("challenge_skip_cost_gold", &GameConfig::ChallengeSkipGoldCost)
            .Field("challenge_new_cost_gold", &GameConfig::ChallengeNewGoldCost)
            .Field("mutator_game_chance", &GameConfig::MutatorGameChance)
            .Field("upgrades", &GameConfig::Upgrades)
            .Field("blueprint_cost_paragon", &GameConfig::BlueprintCostParagon)
            .Field("reward_video_bundle_id", &GameConfig::RewardVideoBundleID)
            .Field("season_tier_skip_cost_paragon", &GameConfig::SeasonTierSkipCostParagon)
            .Field("season_pass_bundle_id", &GameConfig::SeasonPassBundleID)
            .Field("season_id", &GameConfig::SeasonID)
            .Field("previous_season_id", &GameConfig::PreviousSeasonID);
    }
};

}  // namespace skyrend::data
