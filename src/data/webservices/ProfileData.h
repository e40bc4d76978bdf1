#pragma once
// The public profile and career record of any player: the local player's own, friends, clan members,
// search results, inbox senders and squad invites.

#include <cstdint>
#include <optional>
#include <string>

#include "data/staticdata/RecordJson.h"

namespace skyrend::data {

struct ProfileData {
    std::int32_t UserID = 0;
    std::int32_t ClanID = 0;  // 0: no clan
    std::string Alias;
    std::int32_t LevelID = 0;
    std::int32_t XP = 0;
    std::int32_t Valor = 0;
    std::int32_t ValorHighest = 0;
    std::int32_t GamesPlayedWithLocalUser = 0;
    std::string ValorRanked;  // a ranking position, as text
    std::int32_t Gold = 0;
    std::int32_t Paragon = 0;
    std::int32_t BadgeID = 0;
    std::int32_t AvatarID = 0;
    std::int32_t JetID = 0;
    std::int32_t Perk1ID = 0;
    std::int32_t Perk2ID = 0;
    std::int32_t Perk3ID = 0;
    std::int32_t TotalGames = 0;
    std::int64_t TotalTime = 0;
    std::int32_t TotalScore = 0;
    std::int32_t TotalWins = 0;
    std::int32_t TotalLosses = 0;
    std::int32_t TotalTies = 0;
    std::string WinLossHistory;  // one letter per match: W, L or T
    std::int32_t TotalKills = 0;
    std::int32_t TotalDeaths = 0;
    std::int32_t TotalSuicides = 0;
    std::int32_t TotalAssists = 0;
    std::int32_t TotalMedals = 0;
    std::int32_t BestScore = 0;
    std::int32_t BestKills = 0;
    std::int32_t BestDeaths = 0;
    std::int32_t BestSuicides = 0;
    std::int32_t BestAssists = 0;
    std::int32_t BestMedals = 0;
    std::int32_t BestKillStreak = 0;
    float BestKDRatio = 0;
    float BestAccuracy = 0;
    float AverageMedals = 0;
    float AverageKills = 0;
    float AverageKillStreak = 0;
    float AverageAccuracy = 0;
    float AverageScore = 0;
    float AverageDeaths = 0;
    float KillDeathRound1 = 0;
    float KillDeathRound2 = 0;
    float KillDeathRound3 = 0;
    float KillDeathRound4 = 0;
    float KillDeathRound5 = 0;
    bool NeedNewAlias = false;
    bool NeedInviteFriends = false;
    std::int32_t TotalMedalsUnlocked = 0;
    std::int32_t TotalArmoryUnlocks = 0;
    std::int32_t TopWeapon = 0;
    std::int32_t TopWeaponKills = 0;
    std::int32_t TopMedal = 0;
    bool IsAdmin = false;
    bool OverrideLogLevel = false;
    std::int64_t DataLastLogin = 0;  // unix seconds
    std::int64_t DateLastAliasEdit = 0;
    std::int32_t LastMilestoneID = 0;
    std::int32_t LastStageRewardID = 0;
    std::int32_t Shards = 0;
    std::int32_t PlayShards = 0;
    std::int32_t DoublerShards = 0;
    std::int64_t DateLastShardsUpdate = 0;
    std::int32_t ShardsWon = 0;
    std::optional<std::string> PartyID;
    bool HasFreeNameChange = false;
    std::int32_t LeagueID = 0;
    std::int32_t InstallsAttributed = 0;
    std::int32_t InstallsToCollect = 0;

    // Kills per death, a player without deaths counting as one death. Not part of the JSON form.
    float AverageKDRatio() const;

    static void Describe(zarvo::TypeBuilder<ProfileData>& t);
};

}  // namespace skyrend::data
