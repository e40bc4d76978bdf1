/*
 * Match events become progress on a player's round challenges. An entry point first filters the
 * subject, then fills a ChallengeEvent with what it knows about that kind of event and hands it to
 * ProcessChallenge, which picks the subject's entries of the same type and adds the delta where
 * CheckConditions agrees. The class keeps no state of its own: progress lives on the player, while
 * mode, session and pawns are read at the moment of the call. Entry points therefore have to run
 * while the pawns involved are still controlled by their players.
 */
#include "game/server/ChallengeManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "data/staticdata/ChallengeConditionNames.h"
#include "game/core/IAirstrike.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/IProjectile.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/PlayerEntity.h"
#include "game/entities/SpawnItemType.h"
#include "game/modes/GameModeFuelFrenzy.h"
#include "game/modes/IGameMode.h"
#include "game/modes/IWaveMode.h"

namespace skyrend::game {
namespace {

using data::ChallengeConditionType;
using data::ChallengeType;
using Event = ChallengeManager::ChallengeEvent;

using data::ChallengeConditionNames;
// Upper bound of the condition numbers that CheckConditions lets through to its switch. A new
// condition numbered above it is logged and ignored, even with a case of its own, until this bound
// is raised.
constexpr std::int32_t LastHandledCondition = 28;

// Falls back to the plain number when the name table has no entry, so a condition type unknown to
// the table can still be logged without indexing past its end.
std::string ConditionName(ChallengeConditionType type) {
    const auto index = static_cast<std::int32_t>(type);
    if (index >= 0 && index < static_cast<std::int32_t>(ChallengeConditionNames.size()))
        return std::string(ChallengeConditionNames[index]);
    return std::to_string(index);
}

// What a single-value condition says about its values when it has the wrong number of them.
std::string_view SingleValueMeaning(ChallengeConditionType type) {
    // The result does double duty: it is the text for the log, and a non-empty result is what
    // tells CheckConditions that the condition must have exactly one value. A new single-value
    // condition needs a case here, or a wrong number of values goes unnoticed.
    switch (type) {
        case ChallengeConditionType::IsGrounded:
            return "1 for grounded, 0 for flying";
        case ChallengeConditionType::IsAlive:
            return "1 for alive, 0 for dead";
        case ChallengeConditionType::JetFuelMax:
            return "0-100 representing percentage of fuel left";
        case ChallengeConditionType::DistanceMin:
            return "representing minimum distance to target";
        case ChallengeConditionType::PartySizeMin:
            return "1-4 representing party size (including subject)";
        case ChallengeConditionType::VictimSentryType:
            return "mapping to ChallengeSentryType";
        case ChallengeConditionType::VictimFuelCellsMin:
            return "representing minimum fuel cells the victim must carry";
        case ChallengeConditionType::PlayerFuelCellsMin:
            return "representing minimum fuel cells carried by the player";
        case ChallengeConditionType::TeamFuelCellsMin:
            return "representing minimum fuel cells carried by the player's team";
        case ChallengeConditionType::MatchTopKills:
            return "representing the minimum top kill rank";
        case ChallengeConditionType::MatchTopDeaths:
            return "representing the minimum top death rank";
        case ChallengeConditionType::MatchBottomDeaths:
            return "representing the minimum bottom death rank";
        case ChallengeConditionType::TeamTopScore:
            return "representing the minimum top score rank";
        case ChallengeConditionType::TimeElapsedMax:
            return "representing the maximum elapsed time for the condition to pass";
        default:
            // Empty means that the number of values is not checked: the condition takes a list, or
            // ignores its values altogether.
            return {};
    }
}

// An empty list holds nothing, so a condition decided by this lookup fails when it comes without
// values.
bool Holds(const std::vector<std::int32_t>& list, std::int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Null both when the player controls nothing and when the controlled entity is not a pawn; callers
// treat the two cases alike.
PawnEntity* PawnOf(const PlayerEntity& player) {
    return dynamic_cast<PawnEntity*>(player.ControlledEntity());
}

// Without a session the game counts as not custom, so progress is still recorded.
bool IsCustom(const SkyrendGameCore& core) {
    return core.Session != nullptr && core.Session->IsCustom;
}

// Decides whether a kill or an assist may count as game winning. Without a session the answer is
// no.
bool GoalIsKills(const SkyrendGameCore& core) {
    return core.Session != nullptr && core.Session->GoalType == data::GameModeGoalType::Kills;
}

void LogMissingPawn(SkyrendGameCore& core, const PlayerEntity& player, std::string_view what,
                    std::string_view entry) {
    // The text in what becomes part of the format string itself, so it must not contain braces;
    // name, id and entry are passed as arguments and have no such limit.
    core.Logger().LogError(
        "{0} ({1}) " + std::string(what) + " while not controlling an entity! Aborting {2}",
        player.PlayerName, player.UserID, entry);
}

// Guards shared by every entry point: no custom game, a human subject that controls a pawn.
PawnEntity* ValidSubject(SkyrendGameCore& core, PlayerEntity& subject, std::string_view what,
                         std::string_view entry) {
    // Custom games and bots are expected cases and end here silently. The pawn is looked up only
    // afterwards, so a bot without a pawn does not fill the error log.
    if (IsCustom(core) || !subject.IsHuman()) return nullptr;
    PawnEntity* pawn = PawnOf(subject);
    if (pawn == nullptr) LogMissingPawn(core, subject, what, entry);
    return pawn;
}

// Fills only the part common to the events. Victim, weapon, distance, medal and pickup stay at
// their defaults until the entry point sets them. The event borrows core, subject and pawn as raw
// pointers, so it must not outlive the call that built it.
Event MakeEvent(ChallengeType type, std::int32_t delta, SkyrendGameCore& core, PlayerEntity& subject,
                PawnEntity& pawn) {
    Event event;
    event.Type = type;
    event.Delta = delta;
    event.GameInstance = &core;
    event.Subject = &subject;
    event.SubjectChar = &pawn;
    return event;
}

// Compares the player's key with that of the player at the given rank instead of searching for the
// player's position, which is what lets ties through. With kills 9, 7, 7, 4 and rank 2 the bar is
// 7, so both players with 7 pass and the one with 4 fails. The comparison, the key and
// higherIsBetter must describe the same order: descending with true, ascending with false.
template <class Key>
bool RankPasses(SkyrendGameCore& core, const PlayerEntity& player, std::int32_t rank, GameTeam team,
                SkyrendGameCore::PlayerComparison less, Key key, bool higherIsBetter,
                std::string_view warning) {
    const std::vector<PlayerEntity*>& sorted = core.GetSortedPlayers(less, team);
    // Has to come before the cast to size_t below, where a negative rank would turn into a huge
    // number. A bad rank is ignored like other malformed conditions, so it passes.
    if (rank < 1) {
        core.Logger().LogError(
            "A rank condition needs a rank of 1 or more; received {0}, ignoring condition!", rank);
        return true;
    }
    // A rank equal to the player count also ends here: with 4 players, rank 4 includes everybody,
    // so no comparison is needed. The check covers an empty list too and keeps the index rank - 1
    // in range.
    if (static_cast<std::size_t>(rank) >= sorted.size()) {
        core.Logger().LogWarning(std::string(warning));
        return true;
    }
    const auto mine = key(player);
    const auto nth = key(*sorted[static_cast<std::size_t>(rank - 1)]);
    // Equality passes in both directions. For a bottom rank the lower key is better: with deaths
    // 1, 2, 2, 5 and rank 2, the bar is 2 and only the player with 5 fails.
    return higherIsBetter ? mine >= nth : nth >= mine;
}

}  // namespace

// Subject, GameInstance and SubjectChar must be set, since they are dereferenced here or in
// CheckConditions without a check. One event can advance several entries.
void ChallengeManager::ProcessChallenge(const ChallengeEvent& event) {
    for (RoundChallengeProgress& challenge : event.Subject->RoundChallengeProgresses) {
        // The type is compared first, so conditions are evaluated, and malformed ones logged, only
        // for challenges this event could advance.
        if (challenge.Type == event.Type && CheckConditions(challenge, event))
            challenge.DeltaProgress += event.Delta;
    }
}

// In the list, 0 stands for double damage and 1 for invisibility, the same numbers the PickUpType
// condition uses. One active power-up from the list is enough; other values match nothing, and an
// empty list gives false.
bool ChallengeManager::HasAnyValidPowerUp(const PawnEntity& subjectChar,
                                          const std::vector<std::int32_t>& validPowerUps) {
    return std::any_of(validPowerUps.begin(), validPowerUps.end(), [&](std::int32_t value) {
        return (value == 1 && subjectChar.IsInvisible) || (value == 0 && subjectChar.DoubleDamageEnabled());
    });
}

// The conditions are joined by AND: the first that fails ends the check, so later ones are neither
// evaluated nor logged. A condition that is skipped with continue counts as met, which means a
// challenge whose conditions are all malformed advances on any event of its type.
bool ChallengeManager::CheckConditions(const RoundChallengeProgress& challenge, const ChallengeEvent& event) {
    SkyrendGameCore& core = *event.GameInstance;
    const IGameMode* mode = core.GameMode();
    PlayerEntity& subject = *event.Subject;
    PawnEntity& pawn = *event.SubjectChar;
    // Borrowed from the event's reference and null when the event has no weapon; the weapon cases
    // below test for that before reading it.
    const data::Weapon* weapon = event.Weapon.get();

    for (const data::ChallengeCondition& condition : challenge.Conditions) {
        const auto typeNumber = static_cast<std::int32_t>(condition.Type);
        if (typeNumber < 0 || typeNumber > LastHandledCondition) {
            core.Logger().LogError("Condition: {0} is not handled! Ignoring condition.",
                                   ConditionName(condition.Type));
            continue;
        }
        const std::vector<std::int32_t>& list = condition.Values;
        const std::string_view meaning = SingleValueMeaning(condition.Type);
        // Runs before the switch so that the single-value cases can rely on v being the one value
        // given. Two values for DistanceMin, for example, are logged and the condition is ignored
        // rather than judged by the first.
        if (!meaning.empty() && list.size() != 1) {
            core.Logger().LogError("{0} requires a single value; " + std::string(meaning) +
                                       ". Received {1} values, ignoring condition!",
                                   ConditionName(condition.Type), list.size());
            continue;
        }
        // The zero only keeps an empty list from being read; single-value conditions never get
        // here without their value.
        const std::int32_t v = list.empty() ? 0 : list.front();

        bool passes = true;
        switch (condition.Type) {
            case ChallengeConditionType::Map:
                passes = core.Session != nullptr && Holds(list, core.Session->MapID);
                break;
            case ChallengeConditionType::GameMode:
                passes = core.Session != nullptr && Holds(list, core.Session->ModeID);
                break;
            case ChallengeConditionType::GameState:
                // The state is read now, not when the event happened, so the mode's transitions
                // must be in step with the entry point's call.
                passes = mode != nullptr && Holds(list, static_cast<std::int32_t>(mode->State()));
                break;
            case ChallengeConditionType::Medal:
                // Only ProcessMedal sets a medal; other events carry -1, which a list of real
                // medal ids does not hold.
                passes = Holds(list, event.Medal);
                break;
            // A weapon condition cannot be met by an event that carries no weapon.
            case ChallengeConditionType::WeaponTypeCategory: {
                if (weapon == nullptr) {
                    passes = false;
                    break;
                }
                const auto type = core.GameData().GetWeaponType(weapon->WeaponTypeID);
                // A weapon type missing from the static data counts as category 0, so it passes
                // only if the list contains 0.
                passes = Holds(list, type ? type->CategoryID : 0);
                break;
            }
            case ChallengeConditionType::WeaponType:
                passes = weapon != nullptr && Holds(list, weapon->WeaponTypeID);
                break;
            case ChallengeConditionType::Weapon:
                passes = weapon != nullptr && Holds(list, weapon->ID);
                break;
            case ChallengeConditionType::IsAnyExoPerkActive: {
                // The values of the condition are ignored. The perk must be running and be one of
                // the kinds listed here; a new perk kind does not count until it is added.
                const PerkType perk = pawn.ActivePerk();
                passes =
                    pawn.IsPerkActive() && (perk == PerkType::SuperSpeed || perk == PerkType::SuperShield ||
                                            perk == PerkType::TriggerHappy || perk == PerkType::SelfHeal ||
                                            perk == PerkType::Melee || perk == PerkType::Reflector);
                break;
            }
            case ChallengeConditionType::IsPowerUpActive:
                passes = HasAnyValidPowerUp(pawn, list);
                break;
            case ChallengeConditionType::IsGrounded:
                // Any value other than 0 or 1 fails in both states; IsAlive below works the same
                // way.
                passes = (pawn.IsGrounded() ? 1 : 0) == v;
                break;
            case ChallengeConditionType::IsAlive:
                passes = (pawn.IsAlive() ? 1 : 0) == v;
                break;
            case ChallengeConditionType::JetFuelMax:
                // The fraction is cut to a whole percent and must lie strictly below the limit:
                // with a limit of 50, a fuel level of 0.25 gives 25 and passes, while 0.5 gives 50
                // and fails.
                passes = static_cast<std::int32_t>(std::trunc(pawn.FuelPercent() * 100.0f)) < v;
                break;
            case ChallengeConditionType::DistanceMin:
                // Distances are compared squared, which saves a square root: a minimum of 30 needs
                // DistSqr of at least 900. The product is formed in 64 bits because 50000 * 50000
                // would already overflow an int32. Events without a distance carry 0 and fail any
                // minimum except 0.
                passes = event.DistSqr >= static_cast<float>(static_cast<std::int64_t>(v) * v);
                break;
            case ChallengeConditionType::PartySizeMin:
                passes = subject.PartySize() >= v;
                break;
            case ChallengeConditionType::PlayShardsDepleted:
                passes = subject.PlayShards == 0;
                break;
            case ChallengeConditionType::AvatarType: {
                const auto avatar = core.GameData().GetAvatar(subject.AvatarID());
                passes = avatar != nullptr && Holds(list, avatar->AvatarTypeID);
                break;
            }
            case ChallengeConditionType::IsGameWinning:
                // The event must be of a kind that can decide the game, and the mode must have
                // reached its goal or be in sudden death. IsGoalReached() is asked during this
                // call, so the score has to be up to date by then.
                passes = event.CouldBeGameWinning && mode != nullptr &&
                         (mode->IsGoalReached() || mode->State() == GameState::SuddenDeath);
                break;
            case ChallengeConditionType::VictimSentryType:
                // The value 1 asks for a drone and any other value for a robot that is not one.
                // Only ProcessRobotDestroyed fills this field, so other events fail here.
                passes = event.VictimSentryIsDrone.has_value() && *event.VictimSentryIsDrone == (v == 1);
                break;
            case ChallengeConditionType::VictimFuelCellsMin:
                // Events without a victim pawn fail, even when the minimum is 0.
                passes = event.VictimChar != nullptr && event.VictimChar->FuelCells() >= v;
                break;
            case ChallengeConditionType::VictimCarryingBomb:
                passes = event.VictimChar != nullptr && event.VictimChar->IsCarryingBomb();
                break;
            case ChallengeConditionType::PlayerFuelCellsMin:
                passes = pawn.FuelCells() >= v;
                break;
            case ChallengeConditionType::TeamFuelCellsMin:
                // The cast has two jobs: it limits the condition to this one mode, and it is false
                // for a null mode, which protects the score calls after it. A pawn that is not on
                // Team1 is judged by the score of Team2.
                passes = dynamic_cast<const GameModeFuelFrenzy*>(mode) != nullptr &&
                         (pawn.Team() == GameTeam::Team1 ? mode->Team1Score() : mode->Team2Score()) >= v;
                break;
            case ChallengeConditionType::PickUpType:
                // Translates the spawn item into the numbers used in conditions: 0 for double
                // damage, 1 for invisibility, 2 for a perk charge. With the list 0, 2 a perk
                // charge passes and an invisibility pickup fails.
                passes = (event.PickupType == static_cast<std::int32_t>(SpawnItemType::DoubleDamage) &&
                          Holds(list, 0)) ||
                         (event.PickupType == static_cast<std::int32_t>(SpawnItemType::Invisibility) &&
                          Holds(list, 1)) ||
                         (event.PickupType == static_cast<std::int32_t>(SpawnItemType::PerkCharge) &&
                          Holds(list, 2));
                break;
            case ChallengeConditionType::MatchTopKills:
                passes = IsInMatchTopKills(core, subject, v);
                break;
            case ChallengeConditionType::MatchTopDeaths:
                passes = IsInMatchTopDeaths(core, subject, v);
                break;
            case ChallengeConditionType::MatchBottomDeaths:
                passes = IsInMatchBottomDeaths(core, subject, v);
                break;
            case ChallengeConditionType::TeamTopScore:
                passes = IsInTeamTopScore(core, subject, v);
                break;
            case ChallengeConditionType::BombBounced:
                passes = event.IsBombBounced;
                break;
            case ChallengeConditionType::TimeElapsedMax:
                // The limit is inclusive. It counts from the start time the mode reports, in the
                // unit of the core's network time.
                passes = mode != nullptr && core.NetworkTime() - mode->TimeGameStarted() <= v;
                break;
            // A number within the accepted range but without a case leaves passes true, so it is
            // ignored without a log entry.
            default:
                break;
        }
        if (!passes) return false;
    }
    return true;
}

bool ChallengeManager::IsInMatchTopKills(SkyrendGameCore& core, const PlayerEntity& player,
                                         std::int32_t minTopKillRank) {
    // GameTeam::None is passed where IsInTeamTopScore passes the player's team: this ranking is
    // meant for the match, not for one side.
    return RankPasses(
        core, player, minTopKillRank, GameTeam::None,
        [](const PlayerEntity& a, const PlayerEntity& b) { return a.KillScore() > b.KillScore(); },
        [](const PlayerEntity& p) { return p.KillScore(); }, true,
        "ChallengeManager.IsInMatchTopKills called with minTopKillRank greater than total player count. This "
        "will "
        "always return true.");
}

bool ChallengeManager::IsInMatchTopDeaths(SkyrendGameCore& core, const PlayerEntity& player,
                                          std::int32_t minTopDeathRank) {
    return RankPasses(
        core, player, minTopDeathRank, GameTeam::None,
        [](const PlayerEntity& a, const PlayerEntity& b) { return a.Deaths > b.Deaths; },
        [](const PlayerEntity& p) { return p.Deaths; }, true,
        "ChallengeManager.IsInMatchTopDeaths called with minTopDeathRank greater than total player count. "
        "This will "
        "always return true.");
}

bool ChallengeManager::IsInMatchBottomDeaths(SkyrendGameCore& core, const PlayerEntity& player,
                                             std::int32_t minBottomDeathRank) {
    // Sorted ascending, so rank 1 is the fewest deaths, and higherIsBetter is false to match.
    return RankPasses(
        core, player, minBottomDeathRank, GameTeam::None,
        [](const PlayerEntity& a, const PlayerEntity& b) { return a.Deaths < b.Deaths; },
        [](const PlayerEntity& p) { return p.Deaths; }, false,
        "ChallengeManager.IsInMatchBottomDeaths called with minBottomDeathRank greater than total player "
        "count. This "
        "will always return true.");
}

bool ChallengeManager::IsInTeamTopScore(SkyrendGameCore& core, const PlayerEntity& player,
                                        std::int32_t minTeamTopScoreRank) {
    // Ranked among the player's own team only, so the size that the rank is checked against is
    // that of the team, not of the match.
    return RankPasses(
        core, player, minTeamTopScoreRank, player.Team,
        [](const PlayerEntity& a, const PlayerEntity& b) { return a.Score > b.Score; },
        [](const PlayerEntity& p) { return p.Score; }, true,
        "ChallengeManager.IsInTeamTopScore called with minTeamTopScoreRank greater than total player count. "
        "This "
        "will always return true.");
}

// Without a game mode nobody wins, and ProcessRoundEnd then reports no RoundWin.
bool ChallengeManager::IsWinner(SkyrendGameCore& core, const PlayerEntity& player) {
    return core.GameMode() != nullptr && core.GameMode()->IsPlayerWinning(player);
}

// ---- entry points ----

void ChallengeManager::ProcessKill(SkyrendGameCore& core, const PlayerDeathInfo& killInfo) {
    // A death without an instigator advances nothing, as there is no subject to credit.
    if (killInfo.Instigator == nullptr || killInfo.Victim == nullptr) return;
    PlayerEntity& subject = *killInfo.Instigator;
    PawnEntity* pawn = ValidSubject(core, subject, "got a kill", "ProcessKill");
    if (pawn == nullptr) return;
    // Unlike an assist, a kill is dropped entirely if the victim has no pawn: the second event
    // below reads the fuel cells from it.
    PawnEntity* victimPawn = PawnOf(*killInfo.Victim);
    if (victimPawn == nullptr) {
        LogMissingPawn(core, *killInfo.Victim, "got killed", "ProcessKill");
        return;
    }
    Event event = MakeEvent(ChallengeType::Kill, 1, core, subject, *pawn);
    event.VictimChar = victimPawn;
    event.Weapon = killInfo.WeaponInfo;
    event.CouldBeGameWinning = GoalIsKills(core);
    // The distance is the straight line from the projectile's start to where it is now. Without a
    // projectile, or with one whose weapon is missing or has type 0, it stays 0 and DistanceMin
    // fails for any minimum but 0.
    if (const IProjectile* projectile = killInfo.Projectile) {
        const WeaponRef shot = projectile->ProjectileWeapon();
        if (shot != nullptr && shot->WeaponTypeID != 0) {
            event.DistSqr = (projectile->CurrentPosition() - projectile->StartPosition()).SquareMagnitude();
        }
    }
    ProcessChallenge(event);
    // The same event is sent again under another type, with the cells carried as the delta: a
    // victim with 3 cells adds 3, one with none adds 0. The count is read here, so the victim must
    // still hold the cells when this method is called.
    event.Type = ChallengeType::FuelCellCarrierKill;
    event.Delta = victimPawn->FuelCells();
    ProcessChallenge(event);
}

void ChallengeManager::ProcessRobotDestroyed(SkyrendGameCore& core, PlayerEntity& destroyer, bool isDrone,
                                             const WeaponRef& destroyerWeapon) {
    PawnEntity* pawn = ValidSubject(core, destroyer, "got a robot kill", "ProcessRobotDestroyed");
    if (pawn == nullptr) return;
    Event event = MakeEvent(ChallengeType::RobotKill, 1, core, destroyer, *pawn);
    event.Weapon = destroyerWeapon;
    // Setting the optional, even to false, is what marks the event as a robot kill for
    // VictimSentryType. The victim pawn stays null, so conditions on a victim's fuel cells or bomb
    // fail.
    event.VictimSentryIsDrone = isDrone;
    ProcessChallenge(event);
}

void ChallengeManager::ProcessAssist(SkyrendGameCore& core, PlayerEntity& assistant, const WeaponRef& weapon,
                                     PlayerEntity& victim) {
    PawnEntity* pawn = ValidSubject(core, assistant, "got an assist", "ProcessAssist");
    if (pawn == nullptr) return;
    Event event = MakeEvent(ChallengeType::Assist, 1, core, assistant, *pawn);
    // May be null. The assist still counts then, but conditions that look at the victim fail.
    event.VictimChar = PawnOf(victim);
    event.Weapon = weapon;
    event.CouldBeGameWinning = GoalIsKills(core);
    ProcessChallenge(event);
}

void ChallengeManager::ProcessMedal(SkyrendGameCore& core, PlayerEntity& subject, std::int32_t medal) {
    PawnEntity* pawn = ValidSubject(core, subject, "earned a medal", "ProcessMedal");
    if (pawn == nullptr) return;
    Event event = MakeEvent(ChallengeType::MedalEarned, 1, core, subject, *pawn);
    event.Medal = medal;
    ProcessChallenge(event);
}

namespace {

// Damage dealt and shield breaks: same guards and event, another type and delta.
void ProcessDamageEvent(SkyrendGameCore& core, const DamageMessage& info, PlayerEntity& victim,
                        ChallengeType type, std::int32_t delta, std::string_view what,
                        std::string_view victimWhat, std::string_view entry) {
    // Damage to oneself earns no progress. This is tested before ValidSubject, so such hits are
    // not logged either.
    if (info.Instigator == nullptr || info.Instigator == &victim) return;
    PawnEntity* pawn = ValidSubject(core, *info.Instigator, what, entry);
    if (pawn == nullptr) return;
    PawnEntity* victimPawn = PawnOf(victim);
    if (victimPawn == nullptr) {
        LogMissingPawn(core, victim, victimWhat, entry);
        return;
    }
    // The delta is the caller's: a hit for 40 adds 40 to DamageDealt, while a broken shield adds 1
    // whatever the damage was.
    Event event = MakeEvent(type, delta, core, *info.Instigator, *pawn);
    event.VictimChar = victimPawn;
    event.Weapon = info.WeaponInfo;
    ChallengeManager::ProcessChallenge(event);
}

}  // namespace

void ChallengeManager::ProcessDamageDealt(SkyrendGameCore& core, const DamageMessage& info,
                                          PlayerEntity& victim) {
    ProcessDamageEvent(core, info, victim, ChallengeType::DamageDealt, info.Damage, "dealt damage",
                       "got damaged", "ProcessDamageDealt");
}

void ChallengeManager::ProcessShieldBreak(SkyrendGameCore& core, const DamageMessage& info,
                                          PlayerEntity& victim) {
    ProcessDamageEvent(core, info, victim, ChallengeType::ShieldBreak, 1, "broke a shield",
                       "got their shield broken", "ProcessShieldBreak");
}

void ChallengeManager::ProcessBountyCaptured(SkyrendGameCore& core, const PlayerDeathInfo& killInfo) {
    if (killInfo.Instigator == nullptr) return;
    PawnEntity* pawn =
        ValidSubject(core, *killInfo.Instigator, "got a bounty capture", "ProcessBountyCaptured");
    if (pawn == nullptr) return;
    // The event carries neither victim nor weapon, so a bounty challenge with conditions on them
    // does not advance.
    ProcessChallenge(MakeEvent(ChallengeType::BountyCaptured, 1, core, *killInfo.Instigator, *pawn));
}

void ChallengeManager::ProcessAirstrikeEnd(SkyrendGameCore& core, IAirstrike& airstrike) {
    const PlayerEntity* instigator = airstrike.Instigator();
    for (PlayerEntity* player : core.Players()) {
        // Filters out those who cannot earn this before ValidSubject runs, which would otherwise
        // log an error for a player who was killed by the strike and has no pawn left.
        if (player == nullptr || !player->IsHuman() || player->CompareTeam(instigator) ||
            airstrike.HasKilled(*player)) {
            continue;
        }
        PawnEntity* pawn = ValidSubject(core, *player, "survived airstrike", "ProcessAirstrikeEnd");
        if (pawn == nullptr) continue;
        Event event = MakeEvent(ChallengeType::SurviveAirstrike, 1, core, *player, *pawn);
        event.Weapon = airstrike.StrikeWeapon();
        ProcessChallenge(event);
    }
}

void ChallengeManager::ProcessRoundEnd(SkyrendGameCore& core) {
    // Null when there is no mode or the mode has no waves; the wave step is skipped then.
    const auto* waves = dynamic_cast<const IWaveMode*>(core.GameMode());
    for (PlayerEntity* player : core.Players()) {
        // One player who fails the guards does not stop the loop; the others still get their
        // progress.
        if (player == nullptr) continue;
        PawnEntity* pawn = ValidSubject(core, *player, "got to end of round", "ProcessRoundEnd");
        if (pawn == nullptr) continue;
        Event event = MakeEvent(ChallengeType::RoundEnd, 1, core, *player, *pawn);
        ProcessChallenge(event);
        // The order of the steps matters because one event is reused: RoundWin keeps the delta of
        // 1 from RoundEnd. It has to come before the wave step, which overwrites the delta.
        if (IsWinner(core, *player)) {
            event.Type = ChallengeType::RoundWin;
            ProcessChallenge(event);
        }
        if (waves != nullptr) {
            event.Type = ChallengeType::SurviveWave;
            // The delta is the wave number itself, so a round that ends in wave 7 adds 7 in one
            // go.
            event.Delta = waves->CurrentWaveNumber();
            ProcessChallenge(event);
        }
    }
}

void ChallengeManager::ProcessPickUp(SkyrendGameCore& core, PlayerEntity& subject, std::int32_t pickupType) {
    const auto kind = static_cast<SpawnItemType>(pickupType);
    const bool powerUp = kind == SpawnItemType::DoubleDamage || kind == SpawnItemType::Invisibility ||
                         kind == SpawnItemType::PerkCharge;
    // Other spawn items are dropped before the guards, so picking one up cannot produce a log
    // entry about a missing pawn.
    if (!powerUp && kind != SpawnItemType::FuelCell) return;
    PawnEntity* pawn = ValidSubject(core, subject, "got a pickUp", "ProcessPickUp");
    if (pawn == nullptr) return;
    Event event = MakeEvent(powerUp ? ChallengeType::PowerUpPickedUp : ChallengeType::FuelCellPickedUp, 1,
                            core, subject, *pawn);
    // A fuel cell has its own challenge type and leaves the pickup at -1, the value for no
    // power-up.
    event.PickupType = powerUp ? pickupType : -1;
    ProcessChallenge(event);
}

void ChallengeManager::ProcessGoalScored(SkyrendGameCore& core, PlayerEntity& scorer, float goalDistSqr,
                                         bool isBombBounced) {
    PawnEntity* pawn = ValidSubject(core, scorer, "got a goal", "ProcessGoalScored");
    if (pawn == nullptr) return;
    Event event = MakeEvent(ChallengeType::GoalScored, 1, core, scorer, *pawn);
    event.CouldBeGameWinning = true;
    // Already squared by the caller, as DistanceMin expects: a goal from 20 units away arrives as
    // 400.
    event.DistSqr = goalDistSqr;
    event.IsBombBounced = isBombBounced;
    ProcessChallenge(event);
}

void ChallengeManager::ProcessGoalAssist(SkyrendGameCore& core, PlayerEntity& assistant) {
    PawnEntity* pawn = ValidSubject(core, assistant, "got a goal assist", "ProcessGoalAssist");
    if (pawn == nullptr) return;
    Event event = MakeEvent(ChallengeType::GoalAssisted, 1, core, assistant, *pawn);
    // The distance stays 0 and the bounce flag false, so conditions on how the goal was shot are
    // not met by the assist.
    event.CouldBeGameWinning = true;
    ProcessChallenge(event);
}

}  // namespace skyrend::game
