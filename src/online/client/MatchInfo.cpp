/*
 * Takes a one-time reading of a client match core into a plain value, in stages: the room, the
 * session, the local player's team, then the running game mode. A missing core or mode ends the
 * reading early and leaves the remaining fields at their defaults, so InRoom, HasSession and
 * HasGameMode tell a reader which groups were really filled.
 */
#include "online/client/MatchInfo.h"

#include <typeinfo>

#include "data/staticdata/Map.h"
#include "game/core/GameModeType.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/PlayerEntity.h"
#include "game/modes/GameModeBattleBall.h"
#include "game/modes/GameModePractice.h"
#include "game/modes/GameModeSurvival.h"
#include "game/modes/IGameMode.h"

namespace skyrend::online {

MatchInfo MatchInfo::Of(const game::SkyrendGameCore* core, const game::PlayerEntity* localPlayer,
                        std::string_view serverID) {
    MatchInfo info;
    // Set before the core is tested, so the id is carried even outside a room. It is a view of the
    // caller's text, not a copy.
    info.ServerID = serverID;
    if (core == nullptr) return info;
    info.InRoom = true;
    if (const game::SessionEntity* session = core->Session) {
        info.HasSession = true;
        info.IsCustomSession = session->IsCustom;
        info.IsRanked = session->IsRanked;
        info.NeverLeaveSkirmish = session->NeverLeaveSkirmish;
        info.TimeLimitSeconds = session->TimeLimitSeconds;
        info.ModeID = session->ModeID;
        info.MapID = session->MapID;
        info.MutatorType = static_cast<std::int32_t>(session->MutatorType);
        info.GoalLimit = session->GoalLimit;
        info.MaxRounds = session->MaxRounds;
        info.MaxPlayers = session->MaxPlayers;
        info.CustomGameHostUserID = session->CustomGameHostUserID;
        info.AllowSpectatorsPastSkirmish = session->AllowSpectatorsPastSkirmish;
        info.ModeType =
            game::GameModeTypeExtensions::ToGameModeType(core->GameData().GetGameMode(session->ModeID).get());
        // The map handle ends with this statement while MapAsset goes on viewing the record's
        // text, so the game data has to keep the record alive.
        if (const auto map = core->GameData().GetMap(session->MapID)) info.MapAsset = map->Asset;
    }
    // Read before the mode test: a player's team is known even while no mode runs.
    if (localPlayer != nullptr) info.LocalPlayerTeam = localPlayer->Team;
    const game::IGameMode* mode = core->GameMode();
    if (mode == nullptr) return info;
    info.HasGameMode = true;
    // The mode classes are final: the running mode's class is the mode the room plays.
    const std::type_info& modeClass = typeid(*mode);
    info.IsPractice = modeClass == typeid(game::GameModePractice);
    info.IsSurvival = modeClass == typeid(game::GameModeSurvival);
    info.State = mode->State();
    info.PauseState = mode->PauseState();
    info.IsPvE = mode->IsPvE();
    info.Round = mode->Round();
    info.SilentOvertime = mode->SilentOvertime();
    info.SuddenDeathPlaysOvertimeSound = mode->SuddenDeathPlaysOvertimeSound();
    info.HasTeamCountdown = mode->HasTeamCountdown();
    info.CountdownDuration = mode->CountdownDuration();
    info.WinningTeam = mode->GetWinningTeam();
    info.Team1Score = mode->Team1Score();
    info.Team2Score = mode->Team2Score();
    info.IsTeamBased = mode->IsTeamBased();
    info.IsTied = mode->IsTied();
    // The null test comes first because a spectator has no player to dereference; both flags are
    // then false.
    info.LocalPlayerIsWinning = localPlayer != nullptr && mode->IsPlayerWinning(*localPlayer);
    info.LocalPlayerCanUsePerk = localPlayer != nullptr && localPlayer->CanUsePerk();
    // The exact class match is what makes the unchecked static_cast valid, here and for survival
    // below.
    if (modeClass == typeid(game::GameModeBattleBall))
        info.BombRespawnTimeLeft = static_cast<const game::GameModeBattleBall&>(*mode).BombRespawnTimeLeft();
    if (info.IsSurvival) {
        const auto& survival = static_cast<const game::GameModeSurvival&>(*mode);
        // Wave 0 is a real wave, so readers must test whether Wave has a value, not whether it is
        // nonzero.
        info.Wave = survival.Wave;
        info.EnemiesLeft = survival.EnemiesLeft;
    }
    return info;
}

}  // namespace skyrend::online
