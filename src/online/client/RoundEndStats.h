/*
 * Holds the outcome of one round as plain data: figures read from the round-stats message, next to
 * Previous values copied from the player cache before that message's inventory updates are
 * applied, so a reader can compare before and after.
 */
#pragma once
// The shared end-of-round record that the end-of-round screens read. The shards and valor gained across
// matches are the data layer's AccruedPlayerStats, which the player cache shares.

#include <cstdint>
#include <map>
#include <string>

#include "data/caches/AccruedPlayerStats.h"
#include "data/webservices/PlayerWeaponData.h"

namespace skyrend::online {

// The message does not carry this number; the receiver derives it from two flags and the last
// wave.
enum class RoundResult : std::int32_t { Invalid = 0, Won = 1, Lost = 2, Tied = 3, WaveComplete = 4 };

// The first member shares its type's name, so the type is written fully qualified.
struct RoundEndStats {
    ::skyrend::online::RoundResult RoundResult = ::skyrend::online::RoundResult::Invalid;
    // A value above 0 makes the result WaveComplete, whatever the won and tied flags say.
    std::int32_t LastWave = 0;
    std::int32_t Kills = 0;
    std::int32_t Deaths = 0;
    std::int32_t Assists = 0;
    std::int32_t Suicides = 0;
    std::int32_t Medals = 0;
    std::int32_t Score = 0;
    std::int32_t Accuracy = 0;
    std::int32_t BestKillStreak = 0;
    std::int32_t ValorDelta = 0;
    std::int32_t EventBonus = 0;
    bool HasBounty = false;
    bool KilledBounty = false;
    std::int32_t FirstWinXP = 0;
    float SquadSizeBonusXPPercent = 0.0f;
    float PlayAgainBonusXPPercent = 0.0f;
    // Keyed by user ID; for a repeated ID the later code wins.
    std::map<std::int32_t, std::string> PartyInviteCodes;
    // This and the Previous profile values below stay 0 when the cache holds no profile.
    std::int32_t PreviousGold = 0;
    std::int32_t PreviousXP = 0;
    std::int32_t PreviousLevelID = 0;
    std::map<std::int32_t, data::PlayerWeaponTypeData> PreviousWeaponTypes;
    std::int32_t PreviousDoublerShards = 0;
    // Includes the refills due by server time where that is known, so it can exceed the stored
    // count.
    std::int32_t PreviousPlayShards = 0;
    std::int32_t PreviousShards = 0;
    float PreviousAverageScore = 0.0f;
    float PreviousAverageKills = 0.0f;
    float PreviousAverageDeaths = 0.0f;
    float PreviousAverageKillDeathRatio = 0.0f;
    float PreviousAverageKillStreak = 0.0f;
    float PreviousAverageMedals = 0.0f;
    std::int32_t PreviousBestScore = 0;
    std::int32_t PreviousBestKills = 0;
    float PreviousBestKillDeathRatio = 0.0f;
    std::int32_t PreviousBestKillStreak = 0;
    std::int32_t PreviousBestMedals = 0;
};

}  // namespace skyrend::online
