/*
 * Copies the client's current match into plain rows that the HUD can sort and search, and names
 * the statistics columns. FillScoreboard overwrites the settings first, then the local player's
 * state, then one row per player, so one snapshot can be refilled again and again. The sort and
 * look-up helpers keep no state; the pointers they return lead into the caller's rows and are
 * valid only as long as those rows stay in place.
 */
#include "hud/scoreboard/ScoreboardSource.h"

#include <algorithm>

#include "foundation/logging/GlobalLogger.h"
#include "game/entities/PlayerEntity.h"
#include "localization/catalogue/Loc.h"
#include "online/client/ISkyrendClientService.h"

namespace skyrend::hud {

// There is no default case, so a number cast to the enum from outside its range ends at the empty
// view.
std::string_view ScoreboardColumnExtensions::Term(ScoreboardColumn column) {
    switch (column) {
        case ScoreboardColumn::Score:
            return "scoreboard.score";
        case ScoreboardColumn::Kills:
            return "scoreboard.kills";
        case ScoreboardColumn::Deaths:
            return "scoreboard.deaths";
        case ScoreboardColumn::Assists:
            return "scoreboard.assists";
        case ScoreboardColumn::Captures:
            return "scoreboard.captures";
        case ScoreboardColumn::Grabs:
            return "scoreboard.grabs";
        case ScoreboardColumn::Drops:
            return "scoreboard.drops";
        case ScoreboardColumn::DamageDealt:
            return "scoreboard.damage";
    }
    return {};
}

std::string ScoreboardColumnExtensions::ToLocalizedString(ScoreboardColumn column) {
    const std::string_view term = Term(column);
    if (term.empty()) {
        if (zarvo::IZarvoLog* log = zarvo::GlobalLogger::Get())
            log->LogError("Un-localized column: " + std::to_string(static_cast<int>(column)), {});
        return {};
    }
    return Loc::TranslateOrKey(term);
}

// The pointer leads into Players, so refilling the snapshot can invalidate it.
const ScoreboardPlayerData* ScoreboardSnapshot::LocalPlayer() const {
    return ScoreboardOrder::LocalRow(Players);
}

// Compared, not subtracted: a difference of two counters may overflow.
void ScoreboardOrder::SortRows(std::vector<const ScoreboardPlayerData*>& rows, int sortColumn) {
    // std::sort is not stable, so without the player id tie-break equal rows could swap places
    // between calls. Scores 500, 300 and 500 for ids 7, 2 and 4 give the order 4, 7, 2. A column
    // no row has reads as 0 everywhere, which leaves plain id order.
    std::sort(rows.begin(), rows.end(),
              [sortColumn](const ScoreboardPlayerData* a, const ScoreboardPlayerData* b) {
                  const std::int32_t x = a->Column(sortColumn);
                  const std::int32_t y = b->Column(sortColumn);
                  return x != y ? x > y : a->PlayerID < b->PlayerID;
              });
}

void ScoreboardOrder::SortByKillScore(std::vector<ScoreboardPlayerData>& rows) {
    // Reads the KillScore field and not a column, so the rows must be snapshot rows, where that
    // field is filled.
    std::sort(rows.begin(), rows.end(), [](const ScoreboardPlayerData& a, const ScoreboardPlayerData& b) {
        return a.KillScore != b.KillScore ? a.KillScore > b.KillScore : a.PlayerID < b.PlayerID;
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

void FillScoreboard(const online::ISkyrendClientService* client, ScoreboardSnapshot& snapshot) {
    // Without a client a default MatchInfo is used. Its InRoom must be false, because the player
    // loop below uses client without a null check.
    const online::MatchInfo match = client != nullptr ? client->Match() : online::MatchInfo{};
    snapshot.HasGame = match.InRoom;
    snapshot.HasGameMode = match.HasGameMode;
    snapshot.IsPractice = match.IsPractice;
    snapshot.IsTeamBased = match.HasGameMode && match.IsTeamBased;
    snapshot.IsPvE = match.IsPvE;
    snapshot.IsTied = match.IsTied;
    snapshot.LocalIsWinning = match.LocalPlayerIsWinning;
    snapshot.State = match.State;
    snapshot.Team1Score = match.Team1Score;
    snapshot.Team2Score = match.Team2Score;
    snapshot.Wave = match.Wave.value_or(0);
    snapshot.ModeID = match.ModeID;
    snapshot.MaxPlayers = match.MaxPlayers;
    snapshot.IsCustom = match.IsCustomSession;
    snapshot.AllowSpectatorsPastSkirmish = match.AllowSpectatorsPastSkirmish;
    snapshot.CustomGameHostUserID = match.CustomGameHostUserID;
    snapshot.SurvivalScore = 0;
    const game::PlayerEntity* local = client != nullptr ? client->LocalPlayer() : nullptr;
    snapshot.HasLocalPlayer = local != nullptr;
    // The test on local also covers client, since a local player can only come from a client that
    // exists.
    snapshot.LocalHasPawn = local != nullptr && client->GetPlayerFacade(local->PlayerID) != nullptr;
    snapshot.IsRejoining = client != nullptr && client->IsRejoining();
    if (!match.InRoom) {
        snapshot.Players.clear();
        return;
    }
    std::size_t count = 0;
    bool survivalScoreSet = false;
    for (const game::PlayerEntity* player : client->Players()) {
        if (player == nullptr) continue;
        // A row is added only when there are more players than rows left from the last reading.
        // With 6 old rows and 4 players, rows 0 to 3 are overwritten and the final resize drops
        // the other two. The reference is taken after the append, which may move the rows.
        if (snapshot.Players.size() <= count) snapshot.Players.emplace_back();
        ScoreboardPlayerData& row = snapshot.Players[count++];
        row.Team = player->Team;
        row.IsLocalPlayer = player == local;
        row.IsReady = player->IsReady();
        // Reset on each pass, as a reused row may hold an earlier player's value.
        row.IsHost = false;
        row.PlayerID = player->PlayerID;
        row.Name = player->PlayerName;
        row.BadgeID = player->BadgeID;
        row.ClanTag = player->ClanTag;
        row.ClanTagSymbol = player->ClanSymbol;
        row.ClanTagColor1 = player->ClanColor1;
        row.ClanTagColor2 = player->ClanColor2;
        // The indices below are the values of ScoreboardColumn, so the enum, its count and these
        // lines must change together.
        row.Columns.resize(ScoreboardColumnCount);
        row.Columns[0] = player->Score;
        row.Columns[1] = player->KillScore();
        row.Columns[2] = player->Deaths;
        row.Columns[3] = player->Assists;
        row.Columns[4] = player->Captures;
        row.Columns[5] = player->Grabs;
        row.Columns[6] = player->Drops;
        row.Columns[7] = player->DamageDealt;
        row.KillScore = player->KillScore();
        row.UserID = player->UserID;
        row.IsHuman = player->IsHuman();
        // The first human in the client's player order supplies the score. The flag is separate
        // because 0 is a valid first score and must not let a later human replace it.
        if (!survivalScoreSet && row.IsHuman) {
            snapshot.SurvivalScore = player->Score;
            survivalScoreSet = true;
        }
    }
    snapshot.Players.resize(count);
}

ScoreboardSnapshot ReadScoreboard(const online::ISkyrendClientService* client) {
    ScoreboardSnapshot snapshot;
    FillScoreboard(client, snapshot);
    return snapshot;
}

}  // namespace skyrend::hud
