#pragma once
// The condition types' names, in the order of ChallengeConditionType: what a challenge's description names
// a condition by ("{Map}") and what the server's challenge log calls it.

#include <array>
#include <string_view>

namespace skyrend::data {

inline constexpr std::array<std::string_view, 33> ChallengeConditionNames{
    "Map",
    "GameMode",
    "GameState",
    "Medal",
    "WeaponTypeCategory",
    "WeaponType",
    "Weapon",
    "IsAnyExoPerkActive",
    "IsPowerUpActive",
    "IsGrounded",
    "IsAlive",
    "JetFuelMax",
    "DistanceMin",
    "PartySizeMin",
    "PlayShardsDepleted",
    "AvatarType",
    "IsGameWinning",
    "VictimSentryType",
    "VictimFuelCellsMin",
    "VictimCarryingBomb",
    "PlayerFuelCellsMin",
    "TeamFuelCellsMin",
    "PickUpType",
    "MatchTopKills",
    "MatchTopDeaths",
    "MatchBottomDeaths",
    "TeamTopScore",
    "BombBounced",
    "TimeElapsedMax",
    "ChallengeLengthDays",
    "Friend",
    "BundleID",
    "Squad",
};

}  // namespace skyrend::data
