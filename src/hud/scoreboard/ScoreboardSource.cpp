#include "hud/scoreboard/ScoreboardSource.h"

#include <algorithm>

#include "game/core/SkyrendGameCore.h"
#include "game/entities/PlayerEntity.h"
#include "game/modes/IGameMode.h"
#include "online/client/SkyrendClientService.h"

namespace skyrend::hud {

// Compared, not subtracted: a difference of two counters may overflow.
void ScoreboardOrder::SortRows(std::vector<ScoreboardPlayerData>& rows, int sortColumn) {
    std::sort(rows.begin(), rows.end(),
              [sortColumn](const ScoreboardPlayerData& a, const ScoreboardPlayerData& b) {
                  return a.Column(sortColumn) > b.Column(sortColumn);
              });
}

void ScoreboardOrder::SortByKillScore(std::vector<ScoreboardPlayerData>& rows) {
    std::sort(rows.begin(), rows.end(), [](const ScoreboardPlayerData& a, const ScoreboardPlayerData& b) {
        return a.KillScore > b.KillScore;
    });
}

const ScoreboardPlayerData* ScoreboardOrder::LocalRow(std::span<const ScoreboardPlayerData> rows) {
    const auto it = std::find_if(rows.begin(), rows.end(), [](const auto& row) { return row.IsLocalPlayer; });
    return it != rows.end() ? &*it : nullptr;
}

const ScoreboardTeamData* ScoreboardOrder::FindTeam(std::span<const ScoreboardTeamData> teams,
                                                    game::GameTeam team) {
    const auto it =
        std::find_if(teams.begin(), teams.end(), [team](const auto& data) { return data.Team == team; });
    return it != teams.end() ? &*it : nullptr;
}

ScoreboardSnapshot ClientScoreboardSource::Read() const {
    ScoreboardSnapshot snapshot;
    const game::SkyrendGameCore* core = _client.GameInstance();
    if (core == nullptr) return snapshot;
    const game::PlayerEntity* local = _client.LocalPlayer();
    snapshot.HasLocalPlayer = local != nullptr;
    bool survivalScoreSet = false;
    for (const game::PlayerEntity* player : core->Players()) {
        if (player == nullptr) continue;
        ScoreboardPlayerData row;
        row.Team = player->Team;
        row.IsLocalPlayer = player == local;
        row.IsReady = player->IsReady();
        row.PlayerID = player->PlayerID;
        row.Name = player->PlayerName;
        row.BadgeID = player->BadgeID;
        row.ClanTag = player->ClanTag;
        row.ClanTagSymbol = player->ClanSymbol;
        row.ClanTagColor1 = player->ClanColor1;
        row.ClanTagColor2 = player->ClanColor2;
        row.Columns = {player->Score,    player->Kills, player->Deaths, player->Assists,
                       player->Captures, player->Grabs, player->Drops,  player->DamageDealt};
        row.KillScore = player->KillScore();
        if (!survivalScoreSet && player->IsHuman()) {
            snapshot.SurvivalScore = player->Score;
            survivalScoreSet = true;
        }
        snapshot.Players.push_back(std::move(row));
    }
    if (const game::IGameMode* mode = core->GameMode()) {
        snapshot.IsTeamBased = mode->IsTeamBased();
        snapshot.IsPvE = mode->IsPvE();
        snapshot.Teams = {{"scoreboard.alphateam", game::GameTeam::Team1, mode->Team1Score()},
                          {"scoreboard.bravoteam", game::GameTeam::Team2, mode->Team2Score()}};
    }
    return snapshot;
}

}  // namespace skyrend::hud
