#pragma once
// Turns match events into round-challenge progress of human players (never bots, never in custom games):
// one entry point per kind of event, a filter by challenge type and the condition evaluator. Missing pawns,
// unknown condition types and malformed conditions are logged (the core's log) and never throw. Room work
// thread only.

#include <cstdint>
#include <optional>
#include <vector>

#include "data/staticdata/Challenge.h"
#include "game/core/DamageMessage.h"
#include "game/core/PlayerDeathInfo.h"
#include "game/core/StaticRows.h"
#include "game/entities/RoundChallengeProgress.h"

namespace skyrend::game {

class IAirstrike;
class PawnEntity;
class PlayerEntity;
class SkyrendGameCore;

class ChallengeManager {
public:
    // The values one event is judged by.
    struct ChallengeEvent {
        data::ChallengeType Type = data::ChallengeType::Kill;
        std::int32_t Delta = 0;
        SkyrendGameCore* GameInstance = nullptr;
        PlayerEntity* Subject = nullptr;
        PawnEntity* SubjectChar = nullptr;
        PawnEntity* VictimChar = nullptr;
        WeaponRef Weapon;
        bool CouldBeGameWinning = false;
        float DistSqr = 0.0f;
        std::int32_t Medal = -1;
        // Set when a robot was destroyed: whether it was a drone.
        std::optional<bool> VictimSentryIsDrone;
        std::int32_t PickupType = -1;
        bool IsBombBounced = false;
    };

    static void ProcessKill(SkyrendGameCore& core, const PlayerDeathInfo& killInfo);
    static void ProcessRobotDestroyed(SkyrendGameCore& core, PlayerEntity& destroyer, bool isDrone,
                                      const WeaponRef& destroyerWeapon);
    static void ProcessAssist(SkyrendGameCore& core, PlayerEntity& assistant, const WeaponRef& weapon,
                              PlayerEntity& victim);
    static void ProcessMedal(SkyrendGameCore& core, PlayerEntity& subject, std::int32_t medal);
    static void ProcessDamageDealt(SkyrendGameCore& core, const DamageMessage& info, PlayerEntity& victim);
    static void ProcessBountyCaptured(SkyrendGameCore& core, const PlayerDeathInfo& killInfo);
    static void ProcessAirstrikeEnd(SkyrendGameCore& core, IAirstrike& airstrike);
    static void ProcessRoundEnd(SkyrendGameCore& core);
    static void ProcessPickUp(SkyrendGameCore& core, PlayerEntity& subject, std::int32_t pickupType);
    static void ProcessGoalScored(SkyrendGameCore& core, PlayerEntity& scorer, float goalDistSqr,
                                  bool isBombBounced);
    static void ProcessGoalAssist(SkyrendGameCore& core, PlayerEntity& assistant);
    static void ProcessShieldBreak(SkyrendGameCore& core, const DamageMessage& info, PlayerEntity& victim);

    // Adds the event's delta to every entry of its type whose conditions all pass.
    static void ProcessChallenge(const ChallengeEvent& event);
    // An empty list passes; unknown types and malformed single-value conditions are logged and pass.
    static bool CheckConditions(const RoundChallengeProgress& challenge, const ChallengeEvent& event);
    static bool HasAnyValidPowerUp(const PawnEntity& subjectChar,
                                   const std::vector<std::int32_t>& validPowerUps);
    // Ranks count from 1; a player level with the N-th counts as within the top N.
    static bool IsInMatchTopKills(SkyrendGameCore& core, const PlayerEntity& player,
                                  std::int32_t minTopKillRank);
    static bool IsInMatchTopDeaths(SkyrendGameCore& core, const PlayerEntity& player,
                                   std::int32_t minTopDeathRank);
    static bool IsInMatchBottomDeaths(SkyrendGameCore& core, const PlayerEntity& player,
                                      std::int32_t minBottomDeathRank);
    static bool IsInTeamTopScore(SkyrendGameCore& core, const PlayerEntity& player,
                                 std::int32_t minTeamTopScoreRank);
    static bool IsWinner(SkyrendGameCore& core, const PlayerEntity& player);
};

}  // namespace skyrend::game
