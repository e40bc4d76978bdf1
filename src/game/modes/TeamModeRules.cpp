/*
 * Holds the rules that team modes share: choosing and keeping a team, the goal check, a spawn
 * weight term, scoring of deaths and the advantage state. The functions keep nothing between
 * calls; they read the core's player list and session, and change scores through the mode handed
 * in. GetTeamForPlayer builds on GetTeamCounts, and KeepsChosenTeam leaves the seat count to
 * HasRoomFor.
 */
#include "game/modes/TeamModeRules.h"

#include <string>

#include "game/arena/PlayerSpawnAnchor.h"
#include "game/core/PlayerDeathInfo.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/EntityKinds.h"
#include "game/entities/IDamageable.h"
#include "game/entities/IMoveableEntity.h"
#include "game/entities/PlayerEntity.h"
#include "game/entities/UserPlayers.h"
#include "game/modes/GameModeLogic.h"

namespace skyrend::game {

// Players on neither Team1 nor Team2 are left out. Passing null for `ignore` counts everyone on
// the two teams.
TeamCounts TeamModeRules::GetTeamCounts(const SkyrendGameCore& core, const PlayerEntity* ignore) {
    TeamCounts counts;
    for (const PlayerEntity* player : core.Players()) {
        if (player == ignore) continue;
        if (player->Team == GameTeam::Team2) {
            ++counts.Team2;
            if (!player->IsHuman()) ++counts.Team2Bots;
        } else if (player->Team == GameTeam::Team1) {
            ++counts.Team1;
            if (!player->IsHuman()) ++counts.Team1Bots;
        }
    }
    return counts;
}

// A chain of tie-breakers, each reached only when the one before is level: team size, number of
// bots, a clanmate's team, total Valor, then a random pick. The player is left out of the counts,
// so a team already held does not weigh against itself.
GameTeam TeamModeRules::GetTeamForPlayer(SkyrendGameCore& core, const PlayerEntity& player) {
    const TeamCounts counts = GetTeamCounts(core, &player);
    if (counts.Team1 != counts.Team2) return counts.Team1 < counts.Team2 ? GameTeam::Team1 : GameTeam::Team2;
    // At equal size, more bots means fewer humans: at three against three with two bots on Team1
    // and one on Team2, the player joins Team1.
    if (counts.Team1Bots != counts.Team2Bots) {
        return counts.Team1Bots > counts.Team2Bots ? GameTeam::Team1 : GameTeam::Team2;
    }
    if (player.ClanID != 0) {
        for (const PlayerEntity* other : core.Players()) {
            if (other != &player && other->Team != GameTeam::None && other->ClanID == player.ClanID)
                return other->Team;
        }
    }
    // Sums humans only. Whoever is not on Team1 goes into otherValor, players without a team
    // included.
    std::int64_t team1Valor = 0, otherValor = 0;
    bool playerListed = false;
    const auto addValor = [&](const PlayerEntity& p) {
        (p.Team == GameTeam::Team1 ? team1Valor : otherValor) += p.Valor;
    };
    for (const PlayerEntity* other : core.Players()) {
        playerListed = playerListed || other == &player;
        if (other->IsHuman()) addValor(*other);
    }
    // The player may not be in the core's list yet; the flag makes sure his Valor is counted
    // exactly once either way.
    if (!playerListed && player.IsHuman()) addValor(player);
    // The generator advances only on this last tie, so the earlier rules leave its sequence alone.
    if (team1Valor == otherValor) return core.RNG().Next(2) != 0 ? GameTeam::Team2 : GameTeam::Team1;
    return team1Valor < otherValor ? GameTeam::Team1 : GameTeam::Team2;
}

bool TeamModeRules::KeepsChosenTeam(const SkyrendGameCore& core, const PlayerEntity& player) {
    if (player.Team == GameTeam::None) return false;
    // A team other than the two sides has no seat limit and is kept as it is.
    if (player.Team != GameTeam::Team1 && player.Team != GameTeam::Team2) return true;
    return HasRoomFor(core, player, player.Team);
}

bool TeamModeRules::HasRoomFor(const SkyrendGameCore& core, const PlayerEntity& player, GameTeam team) {
    if (team != GameTeam::Team1 && team != GameTeam::Team2) return false;
    // An odd maximum rounds down: 7 players give 3 seats a side. Without a session the share is 0
    // and no team has room.
    const std::int32_t share = core.Session != nullptr ? core.Session->MaxPlayers / 2 : 0;
    std::int32_t members = 0;
    for (const PlayerEntity* other : core.Players()) {
        if (other == &player || other->Team != team) continue;
        // The same user's other player is his own seat, not another member: the bot that stands in for a
        // rejoining player, or the leaver a stand-in is made for.
        if (other->UserID == player.UserID && CountsAsUser(*other)) continue;
        ++members;
    }
    // The player himself was not counted, so the comparison is strict: with a share of 4, three
    // others leave him a seat and four do not.
    return members < share;
}

bool TeamModeRules::IsGoalReached(const SkyrendGameCore& core, std::int32_t team1Score,
                                  std::int32_t team2Score) {
    // A limit of 0, also used when there is no session, means that no score ends the match.
    const std::int32_t limit = core.Session != nullptr ? core.Session->GoalLimit : 0;
    return limit != 0 && (team1Score >= limit || team2Score >= limit);
}

float TeamModeRules::TeammateSpawnTerm(const SkyrendGameCore& core, const PlayerEntity& player,
                                       const PlayerSpawnAnchor& anchor) {
    float sum = 0.0f;
    for (const PlayerEntity* other : core.Players()) {
        // Only teammates count; with none of them alive and moveable the term is 0.
        if (other == &player || !player.CompareTeam(other)) continue;
        const auto* moving = KindOf<const IMoveableEntity>(other->ControlledEntity());
        if (moving == nullptr) continue;
        // A pawn that cannot report its life counts as alive.
        const auto* damageable = KindOf<const IDamageable>(other->ControlledEntity());
        if (damageable != nullptr && !damageable->IsAlive()) continue;
        // The distance stays squared to avoid a root, so the bounds 25 and 2500 stand for 5 and 50
        // units.
        const float d2 = (moving->Position() - anchor.Position).SquareMagnitude();
        if (d2 < 25.0f) {
            sum += (d2 * -0.2f + 1.0f) * 10.0f;
        } else if (d2 < 2500.0f) {
            sum += d2 * 0.01f;
        } else {
            sum += 0.5f;
        }
    }
    return sum;
}

// A death without an instigator costs the victim's team; a kill across teams scores for the
// instigator's. Killing oneself or a teammate changes neither score.
void TeamModeRules::ScoreDeath(GameModeLogic& mode, const PlayerDeathInfo& death) {
    if (mode.State() == GameState::Skirmish || death.Victim == nullptr) return;
    if (death.Instigator == nullptr) {
        mode.RemoveScore(death.Victim->Team);
    } else if (death.Instigator != death.Victim && !death.Instigator->CompareTeam(death.Victim)) {
        mode.AddScore(death.Instigator->Team);
    }
}

// The caller owns both team values and must keep them between calls, because they are what a
// change is measured against. Each branch returns early when its state already holds, so the event
// fires on a change and not on every update.
void TeamModeRules::UpdateAdvantage(GameModeLogic& mode, GameTeam& advantaged, GameTeam& disadvantaged) {
    const std::int32_t lead = mode.Team1Score() - mode.Team2Score();
    if (lead >= TeamAdvantageScoreThreshold) {
        if (advantaged == GameTeam::Team1) return;
        advantaged = GameTeam::Team1;
        disadvantaged = GameTeam::Team2;
    } else if (-lead >= TeamAdvantageScoreThreshold) {
        if (advantaged == GameTeam::Team2) return;
        advantaged = GameTeam::Team2;
        disadvantaged = GameTeam::Team1;
    } else {
        if (advantaged == GameTeam::None && disadvantaged == GameTeam::None) return;
        advantaged = GameTeam::None;
        disadvantaged = GameTeam::None;
    }
    // Fired after both values are written, so a listener that reads them sees the new state.
    mode.FireTeamAdvantageEvent();
}

void TeamModeRules::LogTeams(const SkyrendGameCore& core) {
    static constexpr const char* Rule = "-------------------------------------------------";
    std::string team1 = "Team 1: ", team2 = "Team 2: ";
    // There are just two lists: a player not on Team1 appears under Team 2, even without a team.
    for (const PlayerEntity* player : core.Players()) {
        (player->Team == GameTeam::Team1 ? team1 : team2) += player->PlayerName + " ";
    }
    zarvo::IZarvoLog& log = core.Logger();
    log.Log(Rule);
    // Player names are outside text: never a format.
    log.Log("{0}", team1);
    log.Log("{0}", team2);
    log.Log(Rule);
}

}  // namespace skyrend::game
