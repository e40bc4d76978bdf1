/*
 * Holds the challenge record and the two enums it is built on. A Challenge sets a progress count
 * against a requirement and carries a list of ChallengeCondition entries, each pairing a condition
 * type with integer values. Nothing here evaluates conditions or advances progress: the two
 * predicates compare stored fields, and each struct's Describe ties its members to their record
 * names.
 */
#pragma once
// A player's challenge (daily, weekly or seasonal) with its conditions and reward. Challenges come with the
// player's data and reward replies, not with the static tables.

#include <cstdint>
#include <string>
#include <vector>

#include "data/staticdata/RecordJson.h"
#include "data/staticdata/StoreBundleItemType.h"

namespace skyrend::data {

enum class ChallengeType : std::int32_t {
    Kill = 0,
    RobotKill = 1,
    Assist = 2,
    MedalEarned = 3,
    DamageDealt = 4,
    BountyCaptured = 5,
    SurviveAirstrike = 6,
    RoundWin = 7,
    RoundEnd = 8,
    PowerUpPickedUp = 9,
    FuelCellCarrierKill = 10,
    FuelCellPickedUp = 11,
    GoalScored = 12,
    GoalAssisted = 13,
    ShieldBreak = 14,
    SurviveWave = 15,
    CompleteChallenge = 16,
    Invite = 17,
    BundlePurchased = 18,
};

// The values run from 0 to 32 without gaps, and ChallengeConditionNames holds 33 names in the same
// order, so a value can index that array: PartySizeMin is 13 and entry 13 is "PartySizeMin". A new
// type needs the next number here and a name at the same position there.
enum class ChallengeConditionType : std::int32_t {
    Map = 0,
    GameMode = 1,
    GameState = 2,
    Medal = 3,
    WeaponTypeCategory = 4,
    WeaponType = 5,
    Weapon = 6,
    IsAnyExoPerkActive = 7,
    IsPowerUpActive = 8,
    IsGrounded = 9,
    IsAlive = 10,
    JetFuelMax = 11,
    DistanceMin = 12,
    PartySizeMin = 13,
    PlayShardsDepleted = 14,
    AvatarType = 15,
    IsGameWinning = 16,
    VictimSentryType = 17,
    VictimFuelCellsMin = 18,
    VictimCarryingBomb = 19,
    PlayerFuelCellsMin = 20,
    TeamFuelCellsMin = 21,
    PickUpType = 22,
    MatchTopKills = 23,
    MatchTopDeaths = 24,
    MatchBottomDeaths = 25,
    TeamTopScore = 26,
    BombBounced = 27,
    TimeElapsedMax = 28,
    ChallengeLengthDays = 29,
    Friend = 30,
    BundleID = 31,
    Squad = 32,
};

struct ChallengeCondition {
    ChallengeConditionType Type = ChallengeConditionType::Map;
    std::vector<std::int32_t> Values;

    static void Describe(zarvo::BuilderOf<ChallengeCondition> auto& t) {
        t.Name("ChallengeCondition")
            .Field("type", &ChallengeCondition::Type)
            .Field("values", &ChallengeCondition::Values);
    }
};

struct Challenge {
    std::int32_t ID = 0;
    std::string Description;
    ChallengeType Type = ChallengeType::Kill;
    std::vector<ChallengeCondition> Conditions;
    std::int32_t Progress = 0;
    std::int32_t Requirement = 0;
    StoreBundleItemType RewardTypeID = StoreBundleItemType::Invalid;
    std::int32_t RewardItemID = 0;
    std::int32_t RewardAmount = 0;
    std::int32_t ExpirationTime = 0;
    std::int32_t Duration = 0;  // days: 1 daily, 7 weekly, more for a seasonal challenge
    bool IsCollected = false;

    // Progress may pass the requirement: with Requirement 10, a Progress of 9 is incomplete, while
    // 10 and 12 are complete. With both at their default of 0 the test also holds.
    bool IsCompleted() const { return Progress >= Requirement; }
    // A completed challenge stops being collectable once IsCollected is set; nothing here sets it.
    bool IsCollectable() const { return IsCompleted() && !IsCollected; }

    // Two record names differ clearly from their members: ExpirationTime is "expires" and Duration
    // is "length_days".
    static void Describe(zarvo::BuilderOf<Challenge> auto& t) {
        t.Name("Challenge")
            .Field("id", &Challenge::ID)
            .Field("description", &Challenge::Description)
            .Field("type", &Challenge::Type)
            .Field("conditions", &Challenge::Conditions)
            .Field("progress", &Challenge::Progress)
            .Field("requirement", &Challenge::Requirement)
            .Field("reward_type_id", &Challenge::RewardTypeID)
            .Field("reward_item_id", &Challenge::RewardItemID)
            .Field("reward_amount", &Challenge::RewardAmount)
            .Field("expires", &Challenge::ExpirationTime)
            .Field("length_days", &Challenge::Duration)
            .Field("is_collected", &Challenge::IsCollected);
    }
};

}  // namespace skyrend::data
