/*
 * Turns deaths, medals and bounties into score, events and client messages. NotifyPlayerDeath is
 * the main path: it credits the kill, settles the bounty, hands out team awards, lets the mode and
 * the rules react, and then sends the results. Points pass through AddScore, while GiveAward and
 * GiveMedal also announce them and throw when the core is not a server. Bounty results are stored
 * on the player, apart from his current target. Airstrikes made by the core's factory join its
 * running list, where later kills are noted.
 */
#include "game/core/KillScoring.h"

#include <cmath>
#include <span>
#include <vector>

#include "game/core/CoreErrors.h"
#include "game/core/CoreMessages.h"
#include "game/core/GameModeType.h"
#include "game/core/IAirstrike.h"
#include "game/core/IArena.h"
#include "game/core/IMatchRoom.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendGameCore.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/entities/IBotPlayer.h"
#include "game/entities/IDamageable.h"
#include "game/entities/IMoveableEntity.h"
#include "game/entities/IProjectile.h"
#include "game/entities/PlayerEntity.h"
#include "game/modes/IGameMode.h"
#include "netcode/entities/GameEntity.h"

namespace skyrend::game {
namespace {

using M = SkyrendNetworkMessages;

// Without a session the base is 0, so awards derived from it are worth nothing.
float XPBase(const SkyrendGameCore& core) {
    return core.Session != nullptr ? core.Session->XPBase : 0.0f;
}

std::int32_t WeaponID(const WeaponRef& weapon) {
    return weapon ? weapon->ID : 0;
}

void AddScore(SkyrendGameCore& core, PlayerEntity& player, std::int32_t points) {
    player.Score += points;
    // In PvE the same points also count towards the wave, so both totals must be changed together.
    if (core.GameMode() != nullptr && core.GameMode()->IsPvE()) player.WaveScore += points;
}

}  // namespace

std::int32_t KillScoring::GetXP(const SkyrendGameCore& core, float fraction) {
    // Cuts towards zero, unlike the kill points, which are rounded: a base of 50 and a fraction of
    // 0.25 give 12.5, hence 12.
    return static_cast<std::int32_t>(std::trunc(XPBase(core) * fraction));
}

ScoreActionType KillScoring::ScoreActionOf(AwardActionType award) noexcept {
    switch (award) {
        case AwardActionType::Kill:
            return ScoreActionType::Kill;
        case AwardActionType::Assist:
            return ScoreActionType::Assist;
        case AwardActionType::Savior:
            return ScoreActionType::Savior;
        case AwardActionType::Avenger:
            return ScoreActionType::Avenger;
        case AwardActionType::SentryDestroyed:
        case AwardActionType::DroneDestroyed:
            return ScoreActionType::Destroy;
        // Awards without an action of their own, Suicide among them, are reported as None.
        default:
            return ScoreActionType::None;
    }
}

void KillScoring::GiveAward(SkyrendGameCore& core, PlayerEntity& player, PlayerEntity* affected,
                            AwardActionType award, std::int32_t points, std::int32_t weaponID) {
    AddScore(core, player, points);
    if (!core.IsServer()) throw InvalidOperationError("Awards are given on the server only");
    // The points are already added here, so a player without a client still scores; he just causes
    // no event and no message. The same holds outside a gameplay state.
    if (player.OwnerClient == nullptr) return;
    if (core.GameMode() == nullptr || !GameStateExtensions::IsGameplay(core.GameMode()->State())) return;
    core.OnScoreAwarded.Fire(
        ScoreAward{&player, affected, ScoreType::Action, ScoreActionOf(award), weaponID, points});
    CoreMessages::Send(core.Room(), player.OwnerClient, M::MsgGetAward, vireo::QoSChannel::Unreliable,
                       [&](vireo::IDataWriter& writer) {
                           // The message carries points as a signed 16-bit number, so an award
                           // must stay within 32767 to arrive unchanged. An affected ID of -1
                           // means nobody.
                           CoreMessages::WriteGetAwardAction(
                               writer, static_cast<std::uint8_t>(award), static_cast<std::int16_t>(points),
                               affected != nullptr ? static_cast<std::int16_t>(affected->PlayerID) : -1);
                       });
}

// Unlike GiveAward, this does not look at the mode's state, and it fires the score event for
// players without a client too. An unknown medal is logged and changes nothing.
void KillScoring::GiveMedal(SkyrendGameCore& core, PlayerEntity& player, std::int32_t medalID) {
    if (!core.IsServer()) throw InvalidOperationError("Medals are given on the server only");
    const auto medal = core.GameData().GetMedal(medalID);
    if (!medal) {
        core.Logger().LogError("Medal type not found or invalid ID: {0}", medalID);
        return;
    }
    const auto points = static_cast<std::int32_t>(std::trunc(medal->XPMultiplier * XPBase(core)));
    AddScore(core, player, points);
    core.OnScoreAwarded.Fire(
        ScoreAward{&player, nullptr, ScoreType::Medal, ScoreActionType::None, medalID, points});
    if (player.OwnerClient != nullptr) {
        CoreMessages::Send(core.Room(), player.OwnerClient, M::MsgGetAward, vireo::QoSChannel::Unreliable,
                           [&](vireo::IDataWriter& writer) {
                               // The ID is narrowed to one byte and the points to 16 bits, so
                               // medal IDs above 255 would arrive as a different medal.
                               CoreMessages::WriteGetAwardMedal(writer, static_cast<std::uint8_t>(medalID),
                                                                static_cast<std::int16_t>(points));
                           });
    }
    core.Rules().ProcessMedal(core, player, medalID);
}

// Must run while the victim still controls his pawn and the projectile is still spawned: the
// offset needs both positions, and despawning sets the network ID to 0. A report without a victim
// is ignored.
void KillScoring::NotifyPlayerDeath(SkyrendGameCore& core, const PlayerDeathInfo& info) {
    if (info.Victim == nullptr) return;
    PlayerEntity& victim = *info.Victim;
    PlayerEntity* killer = info.Instigator;
    const std::int32_t weaponID = WeaponID(info.WeaponInfo);
    IGameMode* mode = core.GameMode();
    victim.AddDeath();

    // The death info does not say which strike hit, so the victim is noted on all running strikes
    // of the killer. This comes before the team check and thus covers teammates as well.
    if (killer != nullptr && (weaponID == RocketAirstrikeWeaponID || weaponID == NapalmAirstrikeWeaponID)) {
        for (const std::unique_ptr<IAirstrike>& strike : core.RunningAirstrikes()) {
            if (strike && strike->Instigator() == killer) strike->AddKilledPlayer(victim);
        }
    }

    // There are three outcomes: an enemy kill is rewarded, a death without a killer counts as
    // suicide, and a killer who is a teammate or the victim himself gets neither treatment. The
    // reports after this block follow in all three cases.
    if (killer != nullptr && !killer->CompareTeam(&victim) && killer != &victim) {
        if (info.Projectile != nullptr) info.Projectile->AddKill();
        killer->AddKill(victim);
        const float multiplier = core.Session != nullptr ? core.Session->KillScoreMultiplier : 1.0f;
        // Halves round to even, as the score rules of the backend do.
        auto points = static_cast<std::int32_t>(std::nearbyint(XPBase(core) * multiplier));
        if (const auto* bot = dynamic_cast<const IBotPlayer*>(&victim)) {
            const float worth = bot->GetBotConfig().XPMultiplier;
            // This rounds a second time, on points that are already whole. A base of 25 with
            // multiplier 1.5 gives 37.5, so 38; a bot worth 0.25 makes that 9.5, so 10. A worth of
            // 0 or less keeps the full points.
            if (worth > 0.0f) points = static_cast<std::int32_t>(std::nearbyint(worth * points));
        }
        GiveAward(core, *killer, &victim, AwardActionType::Kill, points, weaponID);
        killer->UpdateKillList(victim);
        victim.UpdateRecentKillersList(*killer);

        // Stands outside the team block, so bounties also work in modes without teams. The target
        // is cleared before the rules are told, so they see a killer who has no bounty target.
        if (killer->BountyTarget() == &victim) {
            RecordBountyComplete(*killer);
            if (killer->OwnerClient != nullptr) {
                CoreMessages::Send(
                    core.Room(), killer->OwnerClient, M::MsgBountyCompleted, vireo::QoSChannel::Reliable,
                    [](vireo::IDataWriter& writer) { CoreMessages::WriteBountyCompleted(writer); });
            }
            killer->SetBountyTarget(nullptr);
            core.Rules().ProcessBountyCaptured(core, info);
        }

        if (mode != nullptr && mode->IsTeamBased()) {
            std::vector<PlayerEntity::DamagerInfo> damagers;
            victim.GetDamagers(damagers, AssistWindow);
            for (const PlayerEntity::DamagerInfo& damager : damagers) {
                PlayerEntity* assistant = damager.Player.Get();
                // A damager may be gone by now, which gives null, and the killer already has his
                // kill award. The weapon passed to the rules is the assistant's own, while the
                // award below names the killing weapon.
                if (assistant == nullptr || assistant == killer) continue;
                assistant->AddAssist();
                core.Rules().ProcessAssist(core, *assistant, damager.Weapon, victim);
                GiveAward(core, *assistant, nullptr, AwardActionType::Assist, GetXP(core, 0.25f), weaponID);
            }
            std::vector<PlayerEntity*> victims;
            victim.GetVictims(victims, AssistWindow);
            // These are players the victim had recently hurt. One who is alive with health at or
            // below SaviorHealthShare counts as saved, and the killer gets one award for each of
            // them; saving himself does not count.
            for (PlayerEntity* saved : victims) {
                if (saved == nullptr || saved == killer) continue;
                auto* damageable = dynamic_cast<IDamageable*>(saved->ControlledEntity());
                if (damageable != nullptr && damageable->IsAlive() &&
                    damageable->HealthPercent() <= SaviorHealthShare) {
                    GiveAward(core, *killer, nullptr, AwardActionType::Savior, GetXP(core, 0.5f), weaponID);
                }
            }
            std::vector<PlayerEntity::PlayerKillInfo> kills;
            victim.GetKills(kills, AvengerWindow);
            // Here the victim's own recent kills are looked up: each fallen player found there
            // earns the killer an Avenger award, except when the fallen player was the killer
            // himself.
            for (const PlayerEntity::PlayerKillInfo& kill : kills) {
                PlayerEntity* avenged = kill.Victim.Get();
                if (avenged == nullptr || avenged == killer) continue;
                GiveAward(core, *killer, nullptr, AwardActionType::Avenger, GetXP(core, 0.25f), weaponID);
            }
        }
    } else if (killer == nullptr) {
        // Worth 0 points, so the score stays the same and the call serves to announce the suicide.
        GiveAward(core, victim, &victim, AwardActionType::Suicide, 0, -1);
        victim.AddSuicide();
    }

    // The order matters: medal rules expect the mode's own death handling to be done, and
    // ProcessKill can still advance the challenges whose progress is sent below.
    if (mode != nullptr) mode->OnPlayerDied(info);
    core.Rules().OnPlayerDied(core, info);
    core.Rules().ProcessKill(core, info);

    const bool custom = core.Session != nullptr && core.Session->IsCustom;
    if (!custom && victim.OwnerClient != nullptr) {
        std::vector<CoreMessages::ChallengeProgressEntry> entries;
        entries.reserve(victim.RoundChallengeProgresses.size());
        for (const RoundChallengeProgress& challenge : victim.RoundChallengeProgresses) {
            entries.push_back({challenge.ID, challenge.DeltaProgress});
        }
        std::span<const CoreMessages::ChallengeProgressEntry> progress = entries;
        // The list is cut to its first MaxChallengeEntries entries, and a list of exactly that
        // size is sent whole.
        if (progress.size() > CoreMessages::MaxChallengeEntries) {
            core.Logger().LogWarning(
                "Challenge progress of player {0} holds {1} entries; sending the first {2}", victim.PlayerID,
                progress.size(), CoreMessages::MaxChallengeEntries);
            progress = progress.first(CoreMessages::MaxChallengeEntries);
        }
        CoreMessages::Send(
            core.Room(), victim.OwnerClient, M::MsgChallengeProgress, vireo::QoSChannel::Reliable,
            [&](vireo::IDataWriter& writer) { CoreMessages::WriteChallengeProgress(writer, progress); });
    }

    std::optional<CoreMessages::ProjectileKill> projectile;
    if (auto* entity = dynamic_cast<vireo::GameEntity*>(info.Projectile)) {
        Vector2D offset;
        const auto* moving = dynamic_cast<IMoveableEntity*>(info.Projectile);
        const auto* victimPawn = dynamic_cast<IMoveableEntity*>(victim.ControlledEntity());
        // The offset is relative to the victim: a projectile at (12, 5) and a pawn at (10, 4) give
        // (2, 1). If either has no position, the offset keeps its default, but the projectile's ID
        // is still sent.
        if (moving != nullptr && victimPawn != nullptr) offset = moving->Position() - victimPawn->Position();
        projectile = CoreMessages::ProjectileKill{entity->NetworkID().Value, offset};
    }
    std::optional<CoreMessages::Killer> killerField;
    // Filled for any named killer, teammates included. The streak is read after AddKill has run
    // for this death.
    if (killer != nullptr) {
        killerField = CoreMessages::Killer{killer->PlayerID, static_cast<std::uint16_t>(killer->KillStreak)};
    }
    CoreMessages::Send(
        core.Room(), nullptr, M::MsgPlayerKill, vireo::QoSChannel::Reliable, [&](vireo::IDataWriter& writer) {
            CoreMessages::WritePlayerKill(writer, victim.PlayerID, weaponID, projectile, killerField);
        });
    if (mode != nullptr && mode->SingleUseLoadouts()) {
        CoreMessages::Send(core.Room(), nullptr, M::MsgLoadoutUsed, vireo::QoSChannel::Reliable,
                           [&](vireo::IDataWriter& writer) {
                               CoreMessages::WriteLoadoutUsed(
                                   writer, victim.PlayerID,
                                   static_cast<std::uint8_t>(victim.SelectedLoadoutIndex));
                           });
    }
}

void KillScoring::StartAirstrike(SkyrendGameCore& core, PlayerEntity& instigator, std::int32_t perkType) {
    const auto* entity = dynamic_cast<const IMoveableEntity*>(instigator.ControlledEntity());
    if (entity == nullptr) return;
    const AABB2D bounds = core.GameArena().Bounds();
    // True in the left half of the arena: with the centre at X 50, a player at 30 gives true and
    // one at exactly 50 gives false.
    StartAirstrike(core, instigator, perkType, entity->Position().X < bounds.Center.X, bounds);
}

void KillScoring::StartAirstrike(SkyrendGameCore& core, PlayerEntity& instigator, std::int32_t perkType,
                                 bool facingLeft, const AABB2D& bounds) {
    if (instigator.ControlledEntity() == nullptr) return;
    // Both the factory and its result may be empty. The begin message below is sent either way, as
    // long as the instigator controls an entity.
    if (const auto& factory = core.Factories().AirstrikeFactory) {
        if (std::unique_ptr<IAirstrike> strike = factory(core, instigator, perkType, facingLeft, bounds)) {
            core.RunningAirstrikes().push_back(std::move(strike));
        }
    }
    CoreMessages::Send(
        core.Room(), nullptr, M::MsgAirstrikeBegin, vireo::QoSChannel::Unreliable,
        [&](vireo::IDataWriter& writer) { CoreMessages::WriteAirstrikeBegin(writer, instigator.PlayerID); });
}

void KillScoring::RecordBountyComplete(PlayerEntity& player) {
    // The status is BountyLeft here too, the same value RemoveBountyTarget records for a loss, so
    // the flag alone tells the two apart.
    player.BountyResultValue = BountyResult{player.UserID, true, BountyLostStatus::BountyLeft};
}

// Stores the result and nothing more; clearing the target and telling the client are left to the
// caller.
void KillScoring::RecordBountyLoss(PlayerEntity& player, BountyLostStatus status) {
    player.BountyResultValue = BountyResult{player.UserID, false, status};
}

void KillScoring::ClearAllBounties(SkyrendGameCore& core) {
    // Clears the stored results, while current bounty targets stay as they are.
    for (PlayerEntity* player : core.Players()) player->BountyResultValue.reset();
}

// Several hunters may share one target, so the loop goes through all players. Targets are matched
// by address, which means the target must still exist during this call.
void KillScoring::RemoveBountyTarget(SkyrendGameCore& core, PlayerEntity& target) {
    for (PlayerEntity* hunter : core.Players()) {
        if (hunter->BountyTarget() != &target) continue;
        hunter->SetBountyTarget(nullptr);
        if (hunter->OwnerClient != nullptr) {
            CoreMessages::Send(
                core.Room(), hunter->OwnerClient, M::MsgBountyLost, vireo::QoSChannel::Reliable,
                [](vireo::IDataWriter& writer) { CoreMessages::WriteBountyLost(writer, false); });
        }
        RecordBountyLoss(*hunter, BountyLostStatus::BountyLeft);
    }
}

}  // namespace skyrend::game
