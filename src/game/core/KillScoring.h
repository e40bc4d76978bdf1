#pragma once
// Scores deaths and pays awards on the server: death and kill counts, kill, assist, savior, avenger and
// suicide awards, medals, bounty results, airstrike kill lists, the core's score-awarded event, and the
// kill messages to the clients (20, 17, 31, 43, 52). Stateless:
// every operation works on the core it is given.

#include <cstdint>
#include <functional>
#include <memory>

#include "game/core/AABB2D.h"
#include "game/core/PlayerDeathInfo.h"
#include "game/core/ScoreAward.h"

namespace skyrend::game {

class IAirstrike;
class PlayerEntity;
class SkyrendGameCore;
enum class BountyLostStatus : std::uint8_t;

enum class AwardActionType : std::int32_t {
    Invalid = -1,
    Kill = 0,
    Assist = 1,
    Savior = 2,
    Avenger = 3,
    SentryDestroyed = 4,
    DroneDestroyed = 5,
    Suicide = 6,
    MedalBonus = 7,
    CellHoldBonus = 8,
    BombPickup = 9,
    BombCarrierKill = 10,
    Goal = 11,
    GoalAssist = 12,
    ShortPass = 13,
    LongPass = 14,
    NiceSave = 15,
    WaveTimeBonus = 16,
    WaveCompletedBonus = 17,
};

struct KillScoring {
    static constexpr double AssistWindow = 2.0;
    static constexpr double AvengerWindow = 3.0;
    static constexpr float SaviorHealthShare = 0.2f;
    static constexpr std::int32_t RocketAirstrikeWeaponID = 1004;
    static constexpr std::int32_t NapalmAirstrikeWeaponID = 1019;

    // Kill, assist, savior and avenger map to their own score action, sentry and drone kills to Destroy.
    static ScoreActionType ScoreActionOf(AwardActionType award) noexcept;
    // The session's XPBase x fraction, truncated toward zero.
    static std::int32_t GetXP(const SkyrendGameCore& core, float fraction);
    // Adds the points, then (server only, else InvalidOperationError) tells the player's client during
    // gameplay.
    static void GiveAward(SkyrendGameCore& core, PlayerEntity& player, PlayerEntity* affected,
                          AwardActionType award, std::int32_t points, std::int32_t weaponID);
    // Server only (InvalidOperationError before anything happens on a client).
    static void GiveMedal(SkyrendGameCore& core, PlayerEntity& player, std::int32_t medalID);
    static void NotifyPlayerDeath(SkyrendGameCore& core, const PlayerDeathInfo& info);

    static void RecordBountyComplete(PlayerEntity& player);
    static void RecordBountyLoss(PlayerEntity& player, BountyLostStatus status);
    static void ClearAllBounties(SkyrendGameCore& core);
    static void RemoveBountyTarget(SkyrendGameCore& core, PlayerEntity& target);

    // Drops facing left when the instigator's entity is left of the arena's centre.
    static void StartAirstrike(SkyrendGameCore& core, PlayerEntity& instigator, std::int32_t perkType);
    // Nothing when the instigator controls no entity; otherwise runs the strike the core's airstrike maker
    // makes (none without one) and broadcasts message 25.
    static void StartAirstrike(SkyrendGameCore& core, PlayerEntity& instigator, std::int32_t perkType,
                               bool facingLeft, const AABB2D& bounds);
};

}  // namespace skyrend::game
