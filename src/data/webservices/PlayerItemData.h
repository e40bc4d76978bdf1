/*
 * Plain value records, each with a static Describe that ties its members to snake-case keys on the
 * builder it is handed. The records do not refer to one another and check nothing: a
 * default-constructed one is all zeros and false, which cannot be told from real data with those
 * values. Members and keys meet only in Describe, so a change to one side has to be matched there.
 */
#pragma once
// The local player's ownership and progress records for perks, jet trails, survival stages and seasons,
// as held in the player's data.

#include <cstdint>

#include "data/staticdata/RecordJson.h"

namespace skyrend::data {

struct PlayerPerkData {
    std::int32_t ID = 0;
    bool IsOwned = false;
    std::int32_t BlueprintsCollected = 0;

    // The strings are the external names. A member can be renamed freely while its string stays,
    // but changing a string loses the match with data written under the old key.
    static void Describe(zarvo::BuilderOf<PlayerPerkData> auto& t) {
        t.Name("PlayerPerkData")
            .Field("id", &PlayerPerkData::ID)
            .Field("is_owned", &PlayerPerkData::IsOwned)
            .Field("blueprints_collected", &PlayerPerkData::BlueprintsCollected);
    }
};

struct PlayerJetData {
    std::int32_t ID = 0;
    bool IsOwned = false;

    static void Describe(zarvo::BuilderOf<PlayerJetData> auto& t) {
        t.Name("PlayerJetData").Field("id", &PlayerJetData::ID).Field("is_owned", &PlayerJetData::IsOwned);
    }
};

struct PlayerStageData {
    std::int32_t ID = 0;
    std::int32_t HighestWave = 0;

    static void Describe(zarvo::BuilderOf<PlayerStageData> auto& t) {
        t.Name("PlayerStageData")
            .Field("id", &PlayerStageData::ID)
            .Field("highest_wave", &PlayerStageData::HighestWave);
    }
};

struct PlayerSeasonData {
    std::int32_t ID = 0;
    std::int32_t ValorRanking = 0;
    std::int32_t LastTierID = 0;
    std::int32_t LastPassTierID = 0;
    std::int32_t TimesBonusCollected = 0;
    bool PassPurchased = false;
    std::int32_t ProgressAmount = 0;
    std::int32_t RewardParagon = 0;
    bool RewardCollected = false;

    // Most members here share one type, so a key paired with the wrong one, such as last_tier_id
    // with LastPassTierID, still compiles. A new member takes part only once it has its own line
    // here.
    static void Describe(zarvo::BuilderOf<PlayerSeasonData> auto& t) {
        t.Name("PlayerSeasonData")
            .Field("id", &PlayerSeasonData::ID)
            .Field("valor_ranking", &PlayerSeasonData::ValorRanking)
            .Field("last_tier_id", &PlayerSeasonData::LastTierID)
            .Field("last_pass_tier_id", &PlayerSeasonData::LastPassTierID)
            .Field("times_bonus_collected", &PlayerSeasonData::TimesBonusCollected)
            .Field("pass_purchased", &PlayerSeasonData::PassPurchased)
            .Field("progress_amount", &PlayerSeasonData::ProgressAmount)
            .Field("reward_paragon", &PlayerSeasonData::RewardParagon)
            .Field("reward_collected", &PlayerSeasonData::RewardCollected);
    }
};

}  // namespace skyrend::data
