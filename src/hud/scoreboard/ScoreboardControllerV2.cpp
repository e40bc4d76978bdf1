/*
 * Keeps the scoreboard's model in step with the match and passes the differences to the views.
 * Each Tick reads a fresh snapshot, builds the teams if that is still to be done, matches the
 * player records to the roster, and then, while the view is shown, updates figures and order.
 * Survival matches use a separate view fed from wave records that the wave and award signals fill.
 * The end of the round locks the scoreboard open and moves it to its game-over place. ApplyConfig
 * has to supply the columns before any teams are built.
 */
#include "hud/scoreboard/ScoreboardControllerV2.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/WaitInstructions.h"
#include "foundation/util/LUTUtility.h"
#include "localization/catalogue/Loc.h"

namespace skyrend::hud {

using C = ScoreboardControllerV2;
using game::GameState;
using game::GameTeam;

namespace {

// Past this state the roster is frozen: Tick neither removes nor adds records, so players who
// leave after the end keep their rows.
bool BeforeGameOver(GameState state) {
    return state != GameState::GameOver;
}

// Keeps the red, green and blue of a colour and replaces its alpha.
engine::Color Engine(const engine::Color& c, float alpha) {
    return {c.r, c.g, c.b, alpha};
}

}  // namespace

// Builds the columns and colours for a family of modes. The order of SupportedColumns matters,
// since a column's position there is also its index in every player record.
std::shared_ptr<const ScoreboardConfig> ScoreboardConfigFor(ScoreboardConfigFamily family,
                                                            const zarvo::CustomColors* palette) {
    auto config = std::make_shared<ScoreboardConfig>();
    using Col = ScoreboardColumn;
    config->SortColumn = Col::Score;
    switch (family) {
        case ScoreboardConfigFamily::TeamDeathmatch:
        case ScoreboardConfigFamily::FuelFrenzy:
            config->SupportedColumns = {Col::Score, Col::Kills, Col::Deaths, Col::Assists};
            break;
        case ScoreboardConfigFamily::CaptureTheNuke:
            config->SupportedColumns = {Col::Score, Col::Captures, Col::Kills, Col::Deaths};
            break;
        case ScoreboardConfigFamily::FreeForAll:
            // Free for all is ranked by kills, so it replaces the default sort by score and puts
            // Kills first.
            config->SortColumn = Col::Kills;
            config->SupportedColumns = {Col::Kills, Col::Deaths, Col::Assists, Col::Score};
            break;
        case ScoreboardConfigFamily::Survival:
            config->SupportedColumns = {Col::Score, Col::Kills, Col::Deaths, Col::DamageDealt};
            break;
    }
    // Without a palette fixed blue and red tones are used, so the configuration is complete either
    // way.
    const engine::Color friendly =
        palette != nullptr ? palette->ScoreboardTeam1() : engine::Color{0.2f, 0.45f, 0.9f, 1.0f};
    const engine::Color enemy =
        palette != nullptr ? palette->ScoreboardTeam2() : engine::Color{0.85f, 0.25f, 0.2f, 1.0f};
    const engine::Color text = engine::Color::White();
    // Each team's entry holds its colour at full opacity, the same colour at 0.55 and the text
    // colour. The friendly entry comes first.
    config->TeamColors = {{Engine(friendly, 1.0f), Engine(friendly, 0.55f), text},
                          {Engine(enemy, 1.0f), Engine(enemy, 0.55f), text}};
    return config;
}

void ScoreboardControllerV2::LogError(const std::string& text) const {
    if (Logger) Logger->LogError(text, {});
}

void ScoreboardControllerV2::Initialize() {
    // Keeps the handlers from being registered twice. Dispose clears the flag, so the controller
    // can be initialized again for another match.
    if (_initialized) return;
    _initialized = true;
    // A new match: the model's records go, its configuration stays until the new one is given (ApplyConfig,
    // which may come before or after).
    if (Data) {
        Data->Teams.reset();
        Data->Players.reset();
    }
    _waves.clear();
    _isRoundOver = false;
    if (GameEndCompletedSignal) GameEndCompletedSignal->Register(this, &C::OnGameCompleted);
    if (ActivateScoreboardSignal) ActivateScoreboardSignal->Register(this, &C::OnActivateScoreboard);
    if (GameStateChangedSignal) GameStateChangedSignal->Register(this, &C::OnGameStateChanged);
    if (WaveChangedSignal) WaveChangedSignal->Register(this, &C::OnWaveChanged);
    if (GameKillAwardSignal) GameKillAwardSignal->Register(this, &C::OnKillAward);
    // The snapshot is filled here already because the practice test below depends on it; the first
    // Tick would be too late.
    if (Source) FillScoreboard(Source.get(), _snapshot);
    if (_snapshot.IsPractice && _view != nullptr && engine::IsAlive(_view)) _view->ToggleContents(false);
}

void ScoreboardControllerV2::Dispose() {
    if (!_initialized) return;
    _initialized = false;
    if (GameEndCompletedSignal) GameEndCompletedSignal->UnRegister(this, &C::OnGameCompleted);
    if (ActivateScoreboardSignal) ActivateScoreboardSignal->UnRegister(this, &C::OnActivateScoreboard);
    if (GameStateChangedSignal) GameStateChangedSignal->UnRegister(this, &C::OnGameStateChanged);
    if (WaveChangedSignal) WaveChangedSignal->UnRegister(this, &C::OnWaveChanged);
    if (GameKillAwardSignal) GameKillAwardSignal->UnRegister(this, &C::OnKillAward);
    // The coroutine uses this controller's members, so it is stopped before the controller can go
    // away.
    if (_gameOver) _gameOver->Stop();
    _gameOver.reset();
}

void ScoreboardControllerV2::ApplyConfig(std::shared_ptr<const ScoreboardConfig> config) {
    // A null configuration is ignored and the current one stays in use.
    if (!Data || !config) return;
    _configApplied = true;
    Data->Config = std::move(config);
    // Rows and headers of the other configuration's columns: the next frame builds them again.
    Data->Teams.reset();
    Data->Players.reset();
    // The old positions do not fit the new columns. Until InitializeTeams has rebuilt the table,
    // GetColumnIndex logs an error instead of using them.
    _hasColumnLookup = false;
}

// Builds the teams, an empty player list and the column table. Every early return leaves
// Data->Players unset, which is what makes Tick try again on the next frame.
void ScoreboardControllerV2::InitializeTeams() {
    if (!Data) return;
    // The HUD comes up before its arena, the mode's set-up once the arena is in: until then the controller
    // waits for the match's configuration.
    if (!_configApplied) return;
    if (!Data->Config) {
        LogError("The scoreboard config must be initialized before the controller");
        return;
    }
    if (!_snapshot.HasGame || !_snapshot.HasGameMode) return;
    std::vector<ScoreboardTeamData> teams;
    // A team-based survival match gets a single team without a title, since Tick gives the
    // opponents on Team2 no rows.
    if (_snapshot.IsTeamBased && _snapshot.IsPvE) {
        teams.push_back({"", GameTeam::Team1, 0});
    } else if (_snapshot.IsTeamBased) {
        teams.push_back({Loc::TranslateOrKey("scoreboard.alphateam"), GameTeam::Team1, 0});
        teams.push_back({Loc::TranslateOrKey("scoreboard.bravoteam"), GameTeam::Team2, 0});
    } else {
        // Free for all uses one header under GameTeam::None.
        teams.push_back({Loc::TranslateOrKey("game.freeforallheadertitle"), GameTeam::None, 0});
    }
    Data->Teams = std::move(teams);
    Data->Players.emplace();
    // A negative count is raised to 0, because cast to size_t it would become an enormous size and
    // reserve would throw.
    Data->Players->reserve(static_cast<std::size_t>(std::max(_snapshot.MaxPlayers, 0)));
    Data->MaxPlayerCount = _snapshot.MaxPlayers;
    Data->IsTeamBased = _snapshot.IsTeamBased;
    // The view gets its teams here, while the player list is still empty; rows follow one by one
    // through AddPlayer in Tick.
    if (_view != nullptr && engine::IsAlive(_view)) _view->Init(*Data);
    _columnLookup.clear();
    // Maps each column to its position: for CaptureTheNuke, Captures gives 1 and Deaths gives 3.
    // If a column were listed twice, emplace would keep the first position.
    for (std::size_t i = 0; i < Data->Config->SupportedColumns.size(); ++i)
        _columnLookup.emplace(Data->Config->SupportedColumns[i], static_cast<int>(i));
    _hasColumnLookup = true;
}

// The roster is matched whether the scoreboard is visible or not, but figures are written only
// while it is shown. A hidden scoreboard thus keeps the right rows and catches up on its numbers
// when it opens.
void ScoreboardControllerV2::Tick() {
    if (!Source || !Data) return;
    FillScoreboard(Source.get(), _snapshot);
    if (!_snapshot.HasGame || !_snapshot.HasGameMode || _snapshot.IsPractice) return;
    if (!Data->Players) InitializeTeams();
    // The teams could not be built yet, so there is nothing to fill in this frame.
    if (!Data->Players) return;

    const GameState state = _snapshot.State;
    const bool shown =
        _view != nullptr && engine::IsAlive(_view) && _view->Visible() && _view->IsActiveAndEnabled();
    const std::size_t columns = Data->Config ? Data->Config->SupportedColumns.size() : 0;
    std::vector<ScoreboardPlayerData>& records = *Data->Players;
    // Finds a player in the current snapshot, while the record lookup below searches the model.
    // Both return null for an unknown id.
    const auto live = [this](std::int32_t id) -> const ScoreboardPlayerData* {
        for (const ScoreboardPlayerData& player : _snapshot.Players)
            if (player.PlayerID == id) return &player;
        return nullptr;
    };
    // The returned pointer goes stale with the next push_back or erase on the records, so it must
    // not be kept across the roster loops.
    const auto record = [&records](std::int32_t id) -> ScoreboardPlayerData* {
        for (ScoreboardPlayerData& r : records)
            if (r.PlayerID == id) return &r;
        return nullptr;
    };
    const bool viewAlive = _view != nullptr && engine::IsAlive(_view);

    if (BeforeGameOver(state)) {
        // A player who left goes; one who changed team (the server balances a late joiner) is seated again
        // under the new team's header by the adding loop below.
        for (std::size_t i = records.size(); i-- > 0;) {
            const ScoreboardPlayerData* now = live(records[i].PlayerID);
            if (now != nullptr && now->Team == records[i].Team) continue;
            if (viewAlive) _view->RemovePlayer(records[i].PlayerID);
            // The loop runs from the end, so erasing an entry shifts only those already checked.
            // Erasing index 2 of 5 moves 3 and 4 down and leaves 0 and 1 in place.
            records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
        }
        for (const ScoreboardPlayerData& player : _snapshot.Players) {
            if (record(player.PlayerID) != nullptr) continue;
            // Survival has no Team2 header, so its members are left out of the records altogether.
            if (_snapshot.IsPvE && player.Team == GameTeam::Team2) continue;
            ScoreboardPlayerData added;
            added.Team = player.Team;
            added.PlayerID = player.PlayerID;
            added.Name = player.Name;
            added.BadgeID = player.BadgeID;
            added.ClanTag = player.ClanTag;
            added.ClanTagColor1 = player.ClanTagColor1;
            added.ClanTagColor2 = player.ClanTagColor2;
            added.ClanTagSymbol = player.ClanTagSymbol;
            // The figures start at 0 and are filled by the comparison below. For someone who joins
            // with 3 kills, the 3 differs from the stored 0 and goes to both record and view.
            added.Columns.assign(columns, 0);
            added.IsLocalPlayer = player.IsLocalPlayer;
            // The view keeps the address of nothing: it reads the record once.
            records.push_back(std::move(added));
            if (viewAlive) _view->AddPlayer(&records.back());
        }
    }

    if (shown) {
        for (const ScoreboardPlayerData& player : _snapshot.Players) {
            ScoreboardPlayerData* r = record(player.PlayerID);
            if (r == nullptr) continue;
            for (std::size_t i = 0; i < columns; ++i) {
                const ScoreboardColumn column = Data->Config->SupportedColumns[i];
                const std::int32_t value = GetPlayerStat(column, player);
                // Unchanged figures are skipped, so the view's text is touched only when a number
                // moves.
                if (value == GetDataStat(column, *r)) continue;
                SetDataStat(column, *r, value);
                SetViewStat(column, r->PlayerID, value);
            }
            r->IsReady = player.IsReady;
            // A roster bot may carry the host's user id (offline, the player's id 1 is a bot's too).
            r->IsHost = player.IsHuman && player.UserID == _snapshot.CustomGameHostUserID;
        }
        // Data->Teams can be read without a test here: InitializeTeams sets it together with
        // Players, ApplyConfig resets both, and Players was checked above.
        for (ScoreboardTeamData& team : *Data->Teams) {
            const std::int32_t score = GetTeamScore(team.Team);
            if (score == team.Score) continue;
            team.Score = score;
            _view->SetTeamScore(team.Team, zarvo::LUTUtility::GetIntStringFromLUT(score));
        }
        const int teams = static_cast<int>(Data->Teams->size());
        // The fourth argument is the number of places per team: 8 players in two teams give 4,
        // while a single free-for-all header gets all 8.
        _view->RefreshScoreboard(records, *Data->Teams, Data->Config->SortColumn,
                                 teams > 0 ? Data->MaxPlayerCount / teams : 0, _snapshot.IsCustom);
    }
    // Runs also while the scoreboard is hidden, so the buttons are already right when it opens.
    UpdateJoinAndSpectateButtons();
}

void ScoreboardControllerV2::UpdateJoinAndSpectateButtons() {
    if (!_snapshot.HasGame || !Data || !Data->Players || _view == nullptr || !engine::IsAlive(_view)) return;
    const GameState state = _snapshot.State;
    const bool early = state == GameState::Skirmish || state == GameState::Starting;
    const bool hasPawn = _snapshot.HasLocalPlayer && _snapshot.LocalHasPawn;
    // Leaving for the spectators needs a custom game and a pawn to give up. It is open before the
    // match proper, and later only if the game allows it.
    _view->SetSpectateButtonActive(_snapshot.IsCustom && hasPawn && state != GameState::GameOver &&
                                   !_snapshot.IsPractice && (early || _snapshot.AllowSpectatorsPastSkirmish));
    // Joining is the reverse case: a custom game, no pawn, and either an early state or a rejoin.
    const bool joining = _snapshot.IsCustom && !hasPawn && (early || _snapshot.IsRejoining);
    const int teams = Data->Teams ? static_cast<int>(Data->Teams->size()) : 0;
    const int share = teams > 0 ? _snapshot.MaxPlayers / teams : 0;
    if (!Data->Teams) return;
    for (const ScoreboardTeamData& team : *Data->Teams) {
        const auto members =
            std::count_if(Data->Players->begin(), Data->Players->end(),
                          [&team](const ScoreboardPlayerData& r) { return r.Team == team.Team; });
        // A team can be joined while it has fewer members than its share. With 8 places and two
        // teams the share is 4, so 3 members leave it open and 4 close it.
        _view->SetTeamJoinable(team.Team, joining && members < share);
    }
}

// Gives the column's position within a record. Both failures are logged and answered with 0, so a
// caller cannot tell them from the first column by the result.
int ScoreboardControllerV2::GetColumnIndex(ScoreboardColumn column) const {
    if (!_hasColumnLookup) {
        LogError("Column lookup table was null");
        return 0;
    }
    const auto it = _columnLookup.find(column);
    if (it == _columnLookup.end()) {
        LogError("Could not find column " + std::to_string(static_cast<int>(column)));
        return 0;
    }
    return it->second;
}

std::int32_t ScoreboardControllerV2::GetDataStat(ScoreboardColumn column,
                                                 const ScoreboardPlayerData& record) const {
    const int index = GetColumnIndex(column);
    // A record's size was fixed when it was created, so the index is tested before each access
    // instead of relying on the current configuration.
    if (static_cast<std::size_t>(index) >= record.Columns.size()) {
        LogError("Index " + std::to_string(index) + " is out of bounds for column " +
                 std::to_string(static_cast<int>(column)));
        return 0;
    }
    return record.Columns[static_cast<std::size_t>(index)];
}

void ScoreboardControllerV2::SetDataStat(ScoreboardColumn column, ScoreboardPlayerData& record,
                                         std::int32_t value) const {
    const int index = GetColumnIndex(column);
    if (static_cast<std::size_t>(index) >= record.Columns.size()) {
        LogError("Index " + std::to_string(index) + " is out of bounds for column " +
                 std::to_string(static_cast<int>(column)));
        return;
    }
    record.Columns[static_cast<std::size_t>(index)] = value;
}

std::int32_t ScoreboardControllerV2::GetPlayerStat(ScoreboardColumn column,
                                                   const ScoreboardPlayerData& player) const {
    // The live snapshot is indexed by the enum's own value, unlike the records, which use the
    // configured position.
    const int index = static_cast<int>(column);
    if (index < 0 || index >= ScoreboardColumnCount) {
        if (Logger) Logger->Log("Unsupported column: " + std::to_string(index), {});
        return 0;
    }
    return player.Column(index);
}

void ScoreboardControllerV2::SetViewStat(ScoreboardColumn column, std::int32_t playerID, std::int32_t value) {
    if (_view == nullptr || !engine::IsAlive(_view)) return;
    // The view is asked for its own column index, so this call does not depend on the controller's
    // table.
    _view->SetPlayerStat(playerID, _view->GetColumnIndex(column),
                         zarvo::LUTUtility::GetIntStringFromLUT(value));
}

std::int32_t ScoreboardControllerV2::GetTeamScore(GameTeam team) const {
    switch (team) {
        case GameTeam::None:
            // The free-for-all header has no team score. Its stored score also starts at 0, so
            // Tick sees no difference and sends nothing to the view.
            return 0;
        case GameTeam::Team1:
            return _snapshot.Team1Score;
        case GameTeam::Team2:
            return _snapshot.Team2Score;
        default:
            LogError("Unsupported team: " + std::to_string(static_cast<int>(team)));
            return 0;
    }
}

void ScoreboardControllerV2::Show(bool show) {
    if (_snapshot.IsPvE) {
        // The wave figures are handed over before the panel is switched on, so that it does not
        // open with old ones.
        if (show) UpdateSurvivalViewDisplay();
        if (_survivalView != nullptr && engine::IsAlive(_survivalView)) _survivalView->Display(show);
    } else if (_view != nullptr && engine::IsAlive(_view)) {
        _view->Display(show);
    }
}

void ScoreboardControllerV2::OnActivateScoreboard(const bool& show) {
    // Past the round the scoreboard stays where the game-over placement put it.
    if (_isRoundOver) return;
    // Show chooses the view by IsPvE, so the snapshot must be current before it is called.
    if (Source) FillScoreboard(Source.get(), _snapshot);
    Show(show);
    // Shown refreshed at once, not a frame later.
    if (show) Tick();
}

void ScoreboardControllerV2::OnGameStateChanged(const GameState& state) {
    if (state != GameState::GameOver) return;
    // From here on OnActivateScoreboard is ignored, and the player can no longer open or close the
    // scoreboard.
    _isRoundOver = true;
    // The survival run ends: a wave not completed was lost with the base.
    if (!_waves.empty() && !_waves.back().WaveCompleted) _waves.back().WaveFailed = true;
}

void ScoreboardControllerV2::OnGameCompleted() {
    _isRoundOver = true;
    // Without a living component to run the coroutine, the scoreboard is neither moved nor shown.
    if (CoroutineStarter == nullptr || !engine::IsAlive(CoroutineStarter)) return;
    if (Source) FillScoreboard(Source.get(), _snapshot);
    // For a client without a local player GameEnd signals completion at once instead of after its
    // banner, so the wait is made up for in InvokeGameOver.
    const bool delay = !_snapshot.HasLocalPlayer;
    // GameEnd signals a spectator's completion twice, so a run still waiting is stopped before the
    // new one starts.
    if (_gameOver) _gameOver->Stop();
    _gameOver.emplace(CoroutineStarter->ZarvoStartCoroutine(InvokeGameOver(delay)));
}

engine::Routine ScoreboardControllerV2::InvokeGameOver(bool delay) {
    // Without a game-over location the views stay under their present parent, but the scoreboard
    // is still shown.
    const bool anchored = _gameOverLocation != nullptr && engine::IsAlive(_gameOverLocation);
    const auto place = [this, anchored](engine::Component* view) {
        if (!anchored || view == nullptr || !engine::IsAlive(view)) return;
        view->GetTransform().SetParent(_gameOverLocation, false);
        // The scale is set back to 1 after the change of parent, so the view has no scale of its
        // own left from its former place.
        view->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    };
    place(_view);
    place(_survivalView);
    Show(true);
    if (delay) co_yield engine::WaitForSecondsRealtime{GameOverWaitTime};
    // The location is tested again because it may have been destroyed during the wait.
    if (anchored && engine::IsAlive(_gameOverLocation)) _gameOverLocation->GetGameObject().SetActive(true);
}

// The wave number counts from 0 while the view counts from 1. With two records present, wave 2
// adds a third and is shown as 3; a repeated wave 1 adds none.
void ScoreboardControllerV2::StartWave(std::int32_t wave) {
    if (wave < 0) return;
    if (static_cast<std::size_t>(wave) >= _waves.size()) _waves.emplace_back();
    if (_survivalView != nullptr && engine::IsAlive(_survivalView)) _survivalView->InitWave(wave + 1);
}

void ScoreboardControllerV2::UpdateSurvivalViewDisplay() {
    if (_survivalView == nullptr || !engine::IsAlive(_survivalView)) return;
    // This overload fills in the contents; the one called by Show with a bool switches the panel.
    _survivalView->Display(_waves, _snapshot.SurvivalScore, _isRoundOver);
}

void ScoreboardControllerV2::OnWaveChanged(const std::int32_t& wave) {
    StartWave(wave);
}

// The wave's figures are the local player's awards during it.
void ScoreboardControllerV2::OnKillAward(const game::AwardActionType& kind, const std::int32_t& points,
                                         const std::int32_t&) {
    // Awards that arrive before the first wave has a record are dropped.
    if (_waves.empty()) return;
    SurvivalScoreboardData& wave = _waves.back();
    switch (kind) {
        case game::AwardActionType::Kill:
            ++wave.KillsAmount;
            wave.KillsScore += points;
            break;
        case game::AwardActionType::MedalBonus:
            ++wave.MedalsAmount;
            wave.MedalsScore += points;
            break;
        case game::AwardActionType::WaveTimeBonus:
            ++wave.TimeBonusAmount;
            wave.TimeBonusScore += points;
            break;
        case game::AwardActionType::WaveCompletedBonus:
            wave.WaveCompletionScore += points;
            // Besides marking the wave as done, this keeps OnGameStateChanged from flagging it as
            // failed when the match ends.
            wave.WaveCompleted = true;
            break;
        default:
            break;
    }
}

}  // namespace skyrend::hud
