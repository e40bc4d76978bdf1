/*
 * Judges one death at a time and awards medals in a fixed order: first blood, sprees and streaks,
 * projectile medals, then the checks on timing, suicides, nemesis and fire. Streaks, suicides,
 * damagers and kills are read from the players as they stand and are not advanced here, while the
 * spree flag and the nemesis are changed. Medals pass through Give, which ignores Invalid, so a
 * table lookup may miss without harm. Chains of quick kills are judged apart from deaths, by
 * CheckAndAwardConsecutiveKills.
 */
#include "game/server/MedalManager.h"

#include <algorithm>

#include "game/core/CoreMessages.h"
#include "game/core/KillScoring.h"
#include "game/core/SkyrendGameCore.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/entities/IOwnableEntity.h"
#include "game/entities/IProjectile.h"
#include "game/entities/PawnEntity.h"
#include "game/modes/IGameMode.h"

namespace skyrend::game {
namespace {

// The windows are in seconds and are measured against the core's network time.
constexpr double AssistStreakWindow = 2.0;
constexpr double FromTheGraveWindow = 0.25;
constexpr double TooSoonWindow = 4.0;
constexpr double IncendiaryWindow = 3.0;
constexpr std::int32_t MindTheGapSuicides = 3;
constexpr std::size_t NemesisKills = 3;

struct StreakMedal {
    std::int32_t Count;
    AwardMedalType Medal;
};
constexpr StreakMedal KillStreakMedals[] = {
    {3, AwardMedalType::KillingSpree}, {6, AwardMedalType::Rampage},       {10, AwardMedalType::Unstoppable},
    {15, AwardMedalType::Massacre},    {20, AwardMedalType::Supernatural}, {25, AwardMedalType::Doomslayer},
};
constexpr StreakMedal AssistStreakMedals[] = {{3, AwardMedalType::Assistant},
                                              {6, AwardMedalType::Accomplice},
                                              {10, AwardMedalType::FriendsWithBenefits}};
constexpr StreakMedal ChainMedals[] = {
    {2, AwardMedalType::DoubleKill}, {3, AwardMedalType::TripleKill}, {4, AwardMedalType::UltraKill},
    {5, AwardMedalType::Bloodbath},  {6, AwardMedalType::Medieval},   {7, AwardMedalType::Grindhouse},
};

// Matches the exact count, so each row pays once on the way up: a kill streak of 6 gives Rampage,
// 7 to 9 give Invalid and 10 gives Unstoppable. A count that jumped over a row would miss its
// medal.
template <std::size_t N>
AwardMedalType MedalFor(const StreakMedal (&table)[N], std::int32_t count) {
    const auto* found = std::find_if(std::begin(table), std::end(table),
                                     [count](const StreakMedal& row) { return row.Count == count; });
    return found != std::end(table) ? found->Medal : AwardMedalType::Invalid;
}

// Null when the player controls nothing or something other than a pawn; the cast passes a null
// pointer through.
PawnEntity* PawnOf(const PlayerEntity& player) {
    return dynamic_cast<PawnEntity*>(player.ControlledEntity());
}

}  // namespace

MedalManager::MedalManager(SkyrendGameCore& gameInstance) : _gameInstance(gameInstance) {}

void MedalManager::Give(PlayerEntity& player, AwardMedalType medal) {
    if (medal == AwardMedalType::Invalid) return;
    KillScoring::GiveMedal(_gameInstance, player, static_cast<std::int32_t>(medal));
}

void MedalManager::OnPlayerDied(const PlayerDeathInfo& info) {
    // The helpers below use the victim without a test and rely on this return.
    if (info.Victim == nullptr) return;
    PlayerEntity& victim = *info.Victim;
    PlayerEntity* instigator = info.Instigator;
    const double now = _gameInstance.NetworkTime();

    FirstBlood(info);
    if (instigator != nullptr) {
        // The spree starts before the streak medal is given, so at a streak of 3 the spree message
        // is sent ahead of KillingSpree.
        SpreeBegin(*instigator);
        Give(*instigator, MedalFor(KillStreakMedals, instigator->KillStreak));
    }
    if (victim.IsOnKillSpree) SpreeEnd(victim, instigator);
    ProjectileMedals(info);
    if (instigator != nullptr) {
        // The killer was already dead, by 0.25 s at most. A killer who died at 10.0 earns this for
        // a kill at 10.2 but not for one at 10.3.
        if (PawnEntity* pawn = PawnOf(*instigator);
            pawn != nullptr && !pawn->IsAlive() && now - pawn->TimeDied <= FromTheGraveWindow) {
            Give(*instigator, AwardMedalType::FromTheGrave);
        }
    } else if (victim.ConsecutiveSuicides == MindTheGapSuicides) {
        // Only reached without an instigator. The count must be exactly three, so a fourth suicide
        // in a row gives nothing more.
        Give(victim, AwardMedalType::MindTheGap);
    }
    if (instigator != nullptr) {
        Nemesis(victim, *instigator);
        // This medal goes to the victim, not the killer. With a respawn scheduled for 20.0, a
        // death at 23.0 earns it and one at 24.0 does not.
        if (PawnEntity* pawn = PawnOf(victim);
            pawn != nullptr && now - pawn->ScheduledRespawnTime < TooSoonWindow) {
            Give(victim, AwardMedalType::TooSoon);
        }
        IncendiaryKills(*instigator);
    }
}

void MedalManager::FirstBlood(const PlayerDeathInfo& info) {
    const IGameMode* mode = _gameInstance.GameMode();
    if (_firstBlood || info.Instigator == nullptr || mode == nullptr ||
        !GameStateExtensions::IsInProgress(mode->State())) {
        return;
    }
    // Set only when the medal is really given, so a death without a killer or outside a running
    // round leaves first blood open.
    _firstBlood = true;
    Give(*info.Instigator, AwardMedalType::FirstBlood);
    Give(*info.Victim, AwardMedalType::BadLuck);
}

void MedalManager::SpreeBegin(PlayerEntity& instigator) {
    // The flag limits the message to one per spree; it stays set until SpreeEnd clears it on the
    // player's death.
    if (instigator.IsOnKillSpree || instigator.KillStreak < 3) return;
    instigator.IsOnKillSpree = true;
    CoreMessages::Send(_gameInstance.Room(), nullptr, SkyrendNetworkMessages::MsgSpreeBegin,
                       vireo::QoSChannel::Unreliable, [&](vireo::IDataWriter& writer) {
                           writer.WriteUInt16(instigator.PlayerID);
                           // The message has one byte for the streak, so only its low eight bits
                           // are sent.
                           writer.WriteByte(static_cast<std::uint8_t>(instigator.KillStreak & 0xFF));
                       });
}

void MedalManager::SpreeEnd(PlayerEntity& victim, PlayerEntity* instigator) {
    victim.IsOnKillSpree = false;
    // A spree that ends without a killer gives no Killjoy, but the message below still goes out.
    if (instigator != nullptr) Give(*instigator, AwardMedalType::Killjoy);
    CoreMessages::Send(_gameInstance.Room(), nullptr, SkyrendNetworkMessages::MsgSpreeEnd,
                       vireo::QoSChannel::Unreliable, [&](vireo::IDataWriter& writer) {
                           writer.WriteUInt16(victim.PlayerID);
                           // The flag tells the reader whether a killer's ID follows, so the two
                           // writes must keep this order.
                           writer.WriteBool(instigator != nullptr);
                           if (instigator != nullptr) writer.WriteUInt16(instigator->PlayerID);
                       });
}

// Rules 4 to 8: long shot, assist streaks, stuck, one projectile two kills, hot potato (in that order).
void MedalManager::ProjectileMedals(const PlayerDeathInfo& info) {
    PlayerEntity& victim = *info.Victim;
    PlayerEntity* instigator = info.Instigator;
    IProjectile* projectile = info.Projectile;
    // A weapon can only come from a projectile, so wherever weapon is not null below, projectile
    // can be used without its own test.
    const WeaponRef weapon = projectile != nullptr ? projectile->ProjectileWeapon() : nullptr;
    // A projectile without a weapon row counts as special: it takes none of the rules that need one.
    const bool ordinary = weapon != nullptr && weapon->WeaponTypeID != 0;

    // Squared lengths are compared to save the root: 784 is 28 squared, so 28 units between start
    // and present position count and 27 (729) do not.
    if (ordinary && instigator != nullptr &&
        (projectile->CurrentPosition() - projectile->StartPosition()).SquareMagnitude() >=
            LongshotDistanceSqr) {
        Give(*instigator, weapon->IsExploding ? AwardMedalType::HailMary : AwardMedalType::Longshot);
    }

    // Needs neither projectile nor killer, so it stands outside both blocks; its place here sets
    // the order of the medals.
    AssistStreaks(info);

    if (ordinary && instigator != nullptr) {
        // The null test matters: without it, a projectile stuck to nothing would match a victim
        // who controls nothing.
        if (weapon->IsSticky && victim.ControlledEntity() != nullptr &&
            projectile->StuckEntity() == victim.ControlledEntity()) {
            Give(*instigator, AwardMedalType::Stuck);
        }
        // Exactly two, so a third kill by the same projectile adds no medal. A weapon that is both
        // sticky and penetrating counts as sticky.
        if (projectile->KillCount() == 2) {
            Give(*instigator, weapon->IsSticky        ? AwardMedalType::TrickShot
                              : weapon->IsPenetrating ? AwardMedalType::Skewered
                                                      : AwardMedalType::Clusterluck);
        }
    }

    // Hot potato needs no instigator. If A sticks a projectile on B and A dies by it while it is
    // still on B, then B gets the medal.
    if (weapon != nullptr && weapon->IsSticky) {
        auto* carrier = dynamic_cast<PawnEntity*>(projectile->StuckEntity());
        PlayerEntity* carrierOwner = carrier != nullptr ? carrier->Owner() : nullptr;
        PlayerEntity* shooter = projectile->OwnerPlayer();
        if (carrierOwner != nullptr && carrierOwner != shooter && shooter == &victim) {
            Give(*carrierOwner, AwardMedalType::HotPotato);
        }
    }
}

void MedalManager::AssistStreaks(const PlayerDeathInfo& info) {
    _tempRecentAssistants.clear();
    info.Victim->GetDamagers(_tempRecentAssistants, AssistStreakWindow);
    for (const PlayerEntity::DamagerInfo& damager : _tempRecentAssistants) {
        PlayerEntity* assistant = damager.Player.Get();
        // The killer already has the kill and is no assistant; a damager whose player can no
        // longer be resolved is passed over.
        if (assistant == nullptr || assistant == info.Instigator) continue;
        Give(*assistant, MedalFor(AssistStreakMedals, assistant->AssistStreak));
    }
}

void MedalManager::Nemesis(PlayerEntity& victim, PlayerEntity& instigator) {
    _tempRecentKillers.clear();
    victim.GetRecentKillers(_tempRecentKillers);
    // The size test must come first, since begin() plus three is only valid with three entries.
    // Testing the present nemesis keeps the pair of medals from being given again while the
    // rivalry lasts.
    if (_tempRecentKillers.size() >= NemesisKills && victim.Nemesis() != &instigator &&
        std::all_of(_tempRecentKillers.begin(), _tempRecentKillers.begin() + NemesisKills,
                    [&](const PlayerEntity* killer) { return killer == &instigator; })) {
        Give(victim, AwardMedalType::BadBlood);
        Give(instigator, AwardMedalType::Nemesis);
        victim.SetNemesis(&instigator);
    }
    // Reads the relation the other way round. If B's nemesis is A, B killing A clears it and pays
    // Payback once; A needs to become B's nemesis anew before B can earn it again.
    if (instigator.Nemesis() == &victim) {
        instigator.SetNemesis(nullptr);
        Give(instigator, AwardMedalType::Payback);
    }
}

void MedalManager::IncendiaryKills(PlayerEntity& instigator) {
    _tempRecentKills.clear();
    instigator.GetKills(_tempRecentKills, IncendiaryWindow);
    // Exactly three kills inside the window, each with an incendiary weapon. One kill with another
    // weapon, or with none recorded, voids the award, and so does a fourth kill in the window.
    if (_tempRecentKills.size() == 3 && std::all_of(_tempRecentKills.begin(), _tempRecentKills.end(),
                                                    [](const PlayerEntity::PlayerKillInfo& kill) {
                                                        return kill.Weapon != nullptr &&
                                                               kill.Weapon->IsIncendiary;
                                                    })) {
        Give(instigator, AwardMedalType::PorkChopSandwhiches);
    }
}

bool MedalManager::CheckAndAwardConsecutiveKills(PlayerEntity& player, std::int32_t killCount,
                                                 double lastKillTime) {
    // A last kill at 10.0 keeps the chain open until 13.0, when it closes.
    const bool closed = _gameInstance.NetworkTime() - lastKillTime >= ConsecutiveKillInterval;
    // Counts outside the table, such as 1 or 8, give Invalid and so no medal, yet the chain is
    // still reported closed. A second call with the same count and time would award again, so the
    // caller has to reset the count on true.
    if (killCount >= 1 && closed) Give(player, MedalFor(ChainMedals, killCount));
    return closed;
}

}  // namespace skyrend::game
