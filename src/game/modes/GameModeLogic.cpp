/*
 * Drives a match through its phases. ServerTick counts the timer down and, unless the mode is
 * paused, lets ServerUpdateRunning pick the next phase from the current state, the timer and the
 * virtual rules of the concrete mode. The Begin and End methods carry out a transition: they clean
 * up, set the timer with StartPhase and then announce the state with NotifyGameStateChange.
 * WriteState copies the result into a network state, and ApplyState takes it over without running
 * those transitions. The core and the engine can be null, so methods test them before use.
 */
#include "game/modes/GameModeLogic.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/core/IMatchRoom.h"
#include "game/core/MathUtils.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/IBotPlayer.h"
#include "game/entities/PlayerEntity.h"
#include "netcode/entities/GameEngine.h"

namespace skyrend::game {

namespace {

bool ByScoreDescending(const PlayerEntity& a, const PlayerEntity& b) {
    return a.Score > b.Score;
}

}  // namespace

// Null when there is no engine, so callers test the result before logging.
zarvo::IZarvoLog* GameModeLogic::ModeLogger() const {
    vireo::GameEngine* engine = ModeEngine();
    return engine != nullptr ? &engine->Logger() : nullptr;
}

double GameModeLogic::Now() const {
    vireo::GameEngine* engine = ModeEngine();
    return engine != nullptr ? engine->NetworkTime : 0.0;
}

// ---- time queries ----

double GameModeLogic::GameTimer() const {
    if (ModeEngine() == nullptr) return 0.0;
    // A stopped timer reports the value from the last read made while it was running, so the cache
    // is refreshed on each such read.
    if (_timerStopped) return _cachedGameTimer;
    // ServerTick lets _gameTimer run below zero; the clamp hides this, so phase checks can compare
    // with zero.
    _cachedGameTimer = std::max(_gameTimer + _timerDelay, 0.0);
    return _cachedGameTimer;
}

double GameModeLogic::PauseTimer() const {
    if (ModeEngine() == nullptr) return 0.0;
    return std::max(_pauseTimeLeft, 0.0);
}

double GameModeLogic::TimeElapsed() const {
    if (ModeEngine() == nullptr) return 0.0;
    // Counts from the last StartPhase, so sudden death, which does not call it, continues the
    // count of the phase before.
    return Now() - _timePhaseStarted;
}

double GameModeLogic::TimeInProgress() const {
    // Measured from the first entry into play and not from the current phase, so overtime does not
    // set it back.
    if (ModeEngine() == nullptr || !GameStateExtensions::IsInProgress(_gameState)) return 0.0;
    return Now() - _timeGameStarted;
}

void GameModeLogic::AddGameTime(double seconds) {
    // Time taken away must leave something on the clock, or the whole change is dropped: with 10 s
    // left, -9 leaves 1 s, while -10 leaves the 10 s untouched.
    if (_gameTimer + seconds > 0.0) _gameTimer += seconds;
}

float GameModeLogic::GetRespawnTime(const PlayerEntity& player) const {
    return player.IsHuman() ? 15.0f : 5.0f;
}

// ---- lifecycle glue ----

void GameModeLogic::Initialize() {
    if (SkyrendGameCore* core = ModeCore()) _spawnRules.Initialize(*core);
    _pauseTimeLeft = 0.0;
}

const PlayerSpawnAnchor* GameModeLogic::GetSpawnPoint(PlayerEntity& player) {
    SkyrendGameCore* core = ModeCore();
    return core != nullptr ? _spawnRules.GetSpawnPoint(*core, player) : nullptr;
}

void GameModeLogic::DespawnPickups() {
    if (SkyrendGameCore* core = ModeCore()) _spawnRules.DespawnPickups(*core);
}

void GameModeLogic::DespawnProps() {
    if (SkyrendGameCore* core = ModeCore()) _spawnRules.DespawnEnvironmentEntities(*core);
}

void GameModeLogic::TickItemSpawners(float) {
    if (SkyrendGameCore* core = ModeCore()) _spawnRules.RespawnPickups(*core);
}

void GameModeLogic::StartMode() {
    // Signals retired by an earlier StopMode are released here, when the mode starts anew.
    _retiredSignals.clear();
    if (SkyrendGameCore* core = ModeCore()) core->SetGameMode(this);
    Initialize();
}

void GameModeLogic::StopMode() {
    _gameStateChanged->Dispose();
    _teamAdvantageChanged->Dispose();
    // The old signals are kept alive in the retired list. If a handler stops the mode while its
    // signal is still firing, destroying that signal here would pull it away from under the
    // running call.
    _retiredSignals.push_back(std::move(_gameStateChanged));
    _retiredSignals.push_back(std::move(_teamAdvantageChanged));
    // Fresh signals carry no handlers, so listeners have to subscribe again after a stop.
    _gameStateChanged = std::make_unique<GameStateSignal>();
    _teamAdvantageChanged = std::make_unique<TeamAdvantageSignal>();
}

void GameModeLogic::ResetModeState() {
    StopMode();
    // Unlike StopMode alone, this frees the retired signals at once, so a reset must not be called
    // from one of their handlers.
    _retiredSignals.clear();
    _gameState = GameState::Idle;
    _gameTimer = 0.0;
    _timePhaseStarted = 0.0;
    _pauseTimeLeft = 0.0;
    _cachedGameTimer = 0.0;
    _timerDelay = 0.0;
    _timeGameStarted = 0.0;
    _pauseState = ModePauseState::Running;
    _round = 0;
    _team1Score = 0;
    _team2Score = 0;
    _submergedHeight = 0.0f;
    _timerStopped = false;
    _advantageTeam = GameTeam::None;
    _disadvantageTeam = GameTeam::None;
}

// ---- transitions ----

void GameModeLogic::NotifyGameStateChange(GameState newState) {
    // A delay applies to one phase only and is dropped at each transition.
    _timerDelay = 0.0;
    // The hook and the signal run while _gameState still holds the old state, so code called from
    // here must use the state it is passed. It must not start another transition either, because
    // the assignment at the end would overwrite that result.
    OnStateChanged(newState);
    const GameState previous = _gameState;
    _gameStateChanged->Fire(previous, newState);
    _gameState = newState;
}

void GameModeLogic::StartPhase(double timer) {
    // Called before NotifyGameStateChange in the transitions, so that hooks and listeners find the
    // new timer in place.
    _gameTimer = timer;
    _timePhaseStarted = Now();
}

void GameModeLogic::ResetAllStats() {
    if (SkyrendGameCore* core = ModeCore()) {
        for (PlayerEntity* player : core->Players()) player->ResetStats();
    }
}

void GameModeLogic::BeginIdle() {
    SkyrendGameCore* core = ModeCore();
    ResetAllStats();
    DespawnPickups();
    if (core != nullptr) core->ClearAllOwnables();
    _team1Score = 0;
    _team2Score = 0;
    // The round count goes back to zero here and not in BeginStarting, so the scores and rounds of
    // a finished match are cleared on the way through Idle.
    _round = 0;
    StartPhase(0.0);
    NotifyGameStateChange(GameState::Idle);
    if (zarvo::IZarvoLog* logger = ModeLogger()) {
        // A logger exists only when ModeEngine() is not null, so the engine can be used here
        // without another test.
        logger->Log("[GAME MODE] Waiting for players... Num objects: {0}", ModeEngine()->Entities().size());
    }
}

void GameModeLogic::BeginMapVote() {
    StartPhase(MapVoteDuration);
    NotifyGameStateChange(GameState::MapVote);
}

void GameModeLogic::BeginSkirmish() {
    ResetAllStats();
    DespawnPickups();
    _team1Score = 0;
    _team2Score = 0;
    StartPhase(0.0);
    NotifyGameStateChange(GameState::Skirmish);
    // Pawns are spawned after the state change, so spawn code that asks for the state sees
    // Skirmish.
    if (SkyrendGameCore* core = ModeCore()) core->SpawnAllPawns();
    if (zarvo::IZarvoLog* logger = ModeLogger()) logger->Log("[GAME MODE] Waiting for more players to join");
}

void GameModeLogic::BeginStarting() {
    SkyrendGameCore* core = ModeCore();
    ResetAllStats();
    if (core != nullptr) core->Rules().ResetMedals();
    DespawnPickups();
    if (core != nullptr) core->ClearAllOwnables();
    _team1Score = 0;
    _team2Score = 0;
    StartPhase(StartingDuration());
    NotifyGameStateChange(GameState::Starting);
    if (core != nullptr) core->SpawnAllPawns();
    if (zarvo::IZarvoLog* logger = ModeLogger()) logger->Log("[GAME MODE] Game is about to start");
}

void GameModeLogic::BeginProgress() {
    // Must come before the state change below: once _gameState is Progress, the test could no
    // longer tell a fresh start from a return to play.
    if (!GameStateExtensions::IsInProgress(_gameState)) _timeGameStarted = Now();
    DespawnPickups();
    SkyrendGameCore* core = ModeCore();
    // A limit of 0 also means a timer of 0, which ServerUpdateRunning does not treat as expired;
    // such a match ends by its goal.
    const double limit = core != nullptr && core->Session != nullptr ? core->Session->TimeLimitSeconds : 0.0;
    StartPhase(limit);
    NotifyGameStateChange(GameState::Progress);
    if (zarvo::IZarvoLog* logger = ModeLogger()) logger->Log("[GAME MODE] Game started");
}

void GameModeLogic::BeginOvertime() {
    StartPhase(OvertimeDuration());
    NotifyGameStateChange(GameState::Overtime);
    if (zarvo::IZarvoLog* logger = ModeLogger()) logger->Log("[GAME MODE] Entering Overtime");
}

void GameModeLogic::BeginSuddenDeath() {
    _gameTimer = OvertimeDuration();  // the phase start stays that of the previous phase
    NotifyGameStateChange(GameState::SuddenDeath);
    if (zarvo::IZarvoLog* logger = ModeLogger()) logger->Log("[GAME MODE] Entering Sudden Death");
}

void GameModeLogic::EndRound() {
    SkyrendGameCore* core = ModeCore();
    // A match of one round has no next round to prepare, so the state, scores and statistics stay
    // as they are.
    if (core == nullptr || core->Session == nullptr || core->Session->MaxRounds <= 1) return;
    // Raised before EndRoundAndMaybeGame asks IsFinalRound, which therefore sees the number of
    // rounds finished.
    ++_round;
    if (IsTeamBased()) {
        // Asked before the round statistics are reset and pawns respawn, because a mode may derive
        // the winner from its players, as infected does. With no winner neither score rises.
        const GameTeam winner = GetWinningTeam();
        if (winner == GameTeam::Team1) ++_team1Score;
        if (winner == GameTeam::Team2) ++_team2Score;
    }
    for (PlayerEntity* player : core->Players()) player->ResetStatsRound();
    DespawnPickups();
    core->ClearAllOwnables();
    StartPhase(StartingDuration());
    NotifyGameStateChange(GameState::Starting);
    core->SpawnAllPawns();
    if (zarvo::IZarvoLog* logger = ModeLogger()) logger->Log("[GAME MODE] Round over");
}

void GameModeLogic::EndGame() {
    SkyrendGameCore* core = ModeCore();
    const bool custom = core != nullptr && core->Session != nullptr && core->Session->IsCustom;
    StartPhase(custom ? CustomGameOverDuration : MatchedGameOverDuration);
    NotifyGameStateChange(GameState::GameOver);
}

void GameModeLogic::Teardown() {
    DespawnPickups();
    DespawnProps();
    if (SkyrendGameCore* core = ModeCore()) core->ClearAllOwnables();
}

void GameModeLogic::EndRoundAndMaybeGame() {
    // With several rounds, the last one also passes through Starting before EndGame replaces it
    // with GameOver, so listeners receive both changes. The order matters: the final round's point
    // has to be added before the game is closed.
    EndRound();
    if (IsFinalRound()) EndGame();
}

// ---- pauses ----

bool GameModeLogic::CanPauseGameMode() const {
    return _gameState == GameState::Starting || GameStateExtensions::IsInProgress(_gameState);
}

void GameModeLogic::BeginManualPause() {
    // Outside Starting and play the request is ignored, and neither the pause state nor the time
    // scale changes.
    if (!CanPauseGameMode()) return;
    _pauseState = ModePauseState::ManualPaused;
    if (SkyrendGameCore* core = ModeCore()) core->ChangeTimeScale(0.0f);
}

void GameModeLogic::BeginManualResume() {
    _pauseState = ModePauseState::Running;
    if (SkyrendGameCore* core = ModeCore()) core->ChangeTimeScale(1.0f);
}

void GameModeLogic::BeginReconnectPaused(std::int32_t disconnectCount) {
    if (!CanPauseGameMode()) return;
    // The first disconnect gets the full pause and each further one loses a step: a count of 3
    // loses two steps. Counts of 0 and 1 are treated alike, and the pause never drops below zero.
    const double extra = ReconnectPauseStepSeconds * std::max(0, disconnectCount - 1);
    _pauseTimeLeft = std::max(0.0, ReconnectPauseSeconds - extra);
    _pauseState = ModePauseState::ReconnectPaused;
    if (SkyrendGameCore* core = ModeCore()) core->ChangeTimeScale(0.0f);
}

void GameModeLogic::BeginReconnectResume() {
    // The time scale is left alone here; ServerTick sets it back to 1 when this countdown has run
    // out.
    _pauseTimeLeft = ReconnectResumeSeconds;
    _pauseState = ModePauseState::ReconnectResuming;
}

void GameModeLogic::ForfeitGame() {
    SkyrendGameCore* core = ModeCore();
    if (!IsTeamBased()) {
        if (zarvo::IZarvoLog* logger = ModeLogger())
            logger->LogError("Forfeit not supported yet for this mode.");
        EndGame();
        return;
    }
    GameTeam humanTeam = GameTeam::None;
    if (core != nullptr) {
        for (PlayerEntity* player : core->Players()) {
            if (player->IsHuman()) {
                humanTeam = player->Team;
            } else {
                player->Score = 0;
            }
        }
    }
    // The human side is sure to win: if Team1 is human, 0 to 3 becomes 1 to 0 and 4 to 6 becomes 4
    // to 0. If no human is found, both scores become 0.
    _team1Score = humanTeam == GameTeam::Team1 ? std::max(1, _team1Score) : 0;
    _team2Score = humanTeam == GameTeam::Team2 ? std::max(1, _team2Score) : 0;
    EndGame();
}

// ---- scores and results ----

void GameModeLogic::AddScore(GameTeam team) {
    switch (team) {
        case GameTeam::Team1:
            ++_team1Score;
            return;
        case GameTeam::Team2:
            ++_team2Score;
            return;
        // None is logged and ignored, while a value outside the listed ones is treated as a
        // programming error and throws.
        case GameTeam::None:
            if (zarvo::IZarvoLog* logger = ModeLogger()) {
                logger->LogError("Tried to add score for None team, this is not valid!");
            }
            return;
        default:
            throw InvalidOperationError("AddScore supports Team1 and Team2 only");
    }
}

void GameModeLogic::RemoveScore(GameTeam team) {
    switch (team) {
        case GameTeam::Team1:
            // There is no lower bound, so a score can become negative.
            --_team1Score;
            return;
        case GameTeam::Team2:
            --_team2Score;
            return;
        case GameTeam::None:
            if (zarvo::IZarvoLog* logger = ModeLogger()) {
                logger->LogError("Tried to remove score for None team, this is not valid!");
            }
            return;
        default:
            throw InvalidOperationError("RemoveScore supports Team1 and Team2 only");
    }
}

void GameModeLogic::FireTeamAdvantageEvent() {
    // Sends the current pair, so both teams must be set before this is called.
    _teamAdvantageChanged->Fire(_advantageTeam, _disadvantageTeam);
}

BotAdvantage GameModeLogic::GetTeamAdvantage(GameTeam team) const {
    if (team == _advantageTeam) return BotAdvantage::Winning;
    if (team == _disadvantageTeam) return BotAdvantage::Losing;
    return BotAdvantage::None;
}

GameTeam GameModeLogic::GetWinningTeam() const {
    // A mode without teams has no meaningful team score, so the call is logged and answered with
    // None.
    if (!IsTeamBased()) {
        if (zarvo::IZarvoLog* logger = ModeLogger()) {
            logger->LogError("{0}.{1} called while in a non-TeamBased game mode!", "SkyrendGameCore",
                             "GetWinningTeam");
        }
        return GameTeam::None;
    }
    if (_team1Score > _team2Score) return GameTeam::Team1;
    if (_team1Score < _team2Score) return GameTeam::Team2;
    return GameTeam::None;
}

bool GameModeLogic::IsPlayerWinning(const PlayerEntity& player) const {
    // A tie yields None, so no player of Team1 or Team2 is winning then.
    if (IsTeamBased()) return player.Team == GetWinningTeam();
    SkyrendGameCore* core = ModeCore();
    if (core == nullptr) return false;
    const std::vector<PlayerEntity*>& sorted = core->GetSortedPlayers(&ByScoreDescending, GameTeam::None);
    const auto found = std::find(sorted.begin(), sorted.end(), &player);
    if (found == sorted.end()) return false;
    // Positions start at 0: of seven players, those at 0, 1 and 2 are in the better half, and the
    // middle one is not.
    return found - sorted.begin() < static_cast<std::ptrdiff_t>(sorted.size() / 2);
}

std::int32_t GameModeLogic::GetPlayerPlacement(const PlayerEntity& player) const {
    SkyrendGameCore* core = ModeCore();
    if (core == nullptr) return 1;
    const std::vector<PlayerEntity*>& sorted = core->GetSortedPlayers(&ByScoreDescending, GameTeam::None);
    const auto found = std::find(sorted.begin(), sorted.end(), &player);
    // A player missing from the list gets the same placement as the leader, since there is no
    // separate value for unknown.
    if (found == sorted.end()) return 1;
    return static_cast<std::int32_t>(found - sorted.begin()) + 1;
}

// ---- server tick ----

bool GameModeLogic::RoomHasClients() const {
    SkyrendGameCore* core = ModeCore();
    return core != nullptr && core->Room() != nullptr && core->Room()->ClientCount() > 0;
}

void GameModeLogic::ServerTick(float dt) {
    // This runs in every pause state; only _timerStopped holds it back.
    if (!_timerStopped) _gameTimer -= dt;
    SkyrendGameCore* core = ModeCore();
    switch (_pauseState) {
        case ModePauseState::Running:
            ServerUpdateRunning(dt);
            break;
        case ModePauseState::ReconnectPaused: {
            if (core == nullptr) break;
            // The pause sets the time scale to 0, so its own countdown relies on the unscaled
            // step.
            _pauseTimeLeft -= core->DtUnscaled;
            bool replacementPlaying = false;
            for (PlayerEntity* player : core->Players()) {
                // A bot standing in for a disconnected human means that someone is still away.
                const auto* bot = dynamic_cast<const IBotPlayer*>(player);
                if (bot != nullptr && bot->IsReplacementForDisconnectedHuman()) {
                    replacementPlaying = true;
                    break;
                }
            }
            // Checked before the time limit, so a player who returns on the very tick the pause
            // runs out still resumes the match.
            if (!replacementPlaying) {
                BeginReconnectResume();
            } else if (_pauseTimeLeft <= 0.0) {
                ForfeitGame();
            }
            break;
        }
        case ModePauseState::ReconnectResuming:
            if (core == nullptr) break;
            _pauseTimeLeft -= core->DtUnscaled;
            // Play goes on only now; until then the time scale stays at 0 and the state machine
            // does not run.
            if (_pauseTimeLeft <= 0.0) {
                core->ChangeTimeScale(1.0f);
                _pauseState = ModePauseState::Running;
            }
            break;
        case ModePauseState::ManualPaused:
            break;
    }
}

void GameModeLogic::ServerUpdateRunning(float dt) {
    SkyrendGameCore* core = ModeCore();
    if (core == nullptr) return;
    TickSubmergedHeight();
    if (GameStateExtensions::IsInProgress(_gameState)) {
        // Items respawn only during play; in the other states the players' input is idled instead.
        TickItemSpawners(dt);
    } else {
        for (PlayerEntity* player : core->Players()) player->ShiftInputIdle(dt);
    }
    SessionEntity* session = core->Session;
    const std::int32_t timeLimit = session != nullptr ? session->TimeLimitSeconds : 0;
    switch (_gameState) {
        case GameState::Idle: {
            // Custom sessions skip the map vote and the wait for clients.
            if (session != nullptr && session->IsCustom) {
                BeginSkirmish();
                break;
            }
            if (!RoomHasClients()) break;
            if (core->SkipMapVote) {
                BeginSkirmish();
                break;
            }
            // RoomHasClients has already established that the core and its room exist, so the room
            // is used without a test.
            const std::int32_t expected = core->Room()->ExpectedPlayerCount();
            if (static_cast<std::int32_t>(core->Players().size()) < expected) break;
            BeginMapVote();
            break;
        }
        case GameState::MapVote:
            if (!RoomHasClients()) {
                BeginIdle();
            } else if (GameTimer() <= 0.0) {
                BeginIdle();
            }
            break;
        case GameState::Skirmish: {
            if (session != nullptr && session->NeverLeaveSkirmish) break;
            // A custom session waits in Skirmish, except for a Skillz session with at least one
            // human, which goes on to the checks below.
            if (session != nullptr && session->IsCustom && !(session->Skillz && core->HumanPlayerCount >= 1))
                break;
            if (!AutoStartFromSkirmish()) break;
            const std::int32_t minPlayers = session != nullptr ? session->MinPlayers : 0;
            if (core->HumanPlayerCount >= minPlayers) BeginStarting();
            break;
        }
        case GameState::Starting:
            if (GameTimer() <= 0.0) BeginProgress();
            break;
        case GameState::Progress:
            GameTick(dt);
            // GameTick may itself change the state, so it is read again here. The timer counts
            // only when a limit is set, while a reached goal ends the phase either way.
            if ((_gameState != GameState::Idle && GameTimer() <= 0.0 && timeLimit > 0) || IsGoalReached()) {
                // A tie at the end of Progress leads to extra time, and the mode chooses which
                // kind.
                if (IsTied()) {
                    if (OvertimeIsSuddenDeath()) {
                        BeginSuddenDeath();
                    } else {
                        BeginOvertime();
                    }
                } else {
                    EndRoundAndMaybeGame();
                }
            }
            break;
        case GameState::Overtime:
            GameTick(dt);
            // Overtime ends on the timer even when the match is still tied, and earlier if the
            // goal is reached.
            if (_gameState != GameState::Idle && (GameTimer() <= 0.0 || IsGoalReached()))
                EndRoundAndMaybeGame();
            break;
        case GameState::SuddenDeath:
            GameTick(dt);
            // Running out of time ends sudden death whatever the score. Before that, breaking the
            // tie ends it only if the mode says so; fuel frenzy does not, and plays the phase to
            // its end.
            if (_gameState != GameState::Idle && GameTimer() <= 0.0) {
                EndRoundAndMaybeGame();
            } else if (!IsTied() && SuddenDeathIsTieBreaker()) {
                EndRoundAndMaybeGame();
            }
            break;
        case GameState::GameOver:
            if (GameTimer() <= 0.0) BeginIdle();
            break;
    }
}

void GameModeLogic::TickSubmergedHeight() {
    SkyrendGameCore* core = ModeCore();
    if (core == nullptr || core->Session == nullptr || core->Session->MutatorType != MutatorType::Submerged)
        return;
    const float floor = core->GameArena().Bounds().Min().Y;
    if (!GameStateExtensions::IsInProgress(_gameState)) {
        // Outside play the level rests at the arena floor, so each match starts dry.
        _submergedHeight = floor;
        return;
    }
    const double t = TimeElapsed();
    // Each minute holds still for 10 s and then moves for 50 s, rising in even minutes and falling
    // in odd ones. At 35 s e is 0.5, halfway up; at 65 s e is 0 in minute 1, so the level is still
    // at the top; at 95 s it is halfway down.
    const double r = std::fmod(t, 60.0);
    const float e = r < 10.0 ? 0.0f : static_cast<float>((r - 10.0) / 50.0);
    const auto cycle = static_cast<std::int64_t>(t / 60.0);
    const float top = floor + SubmergedMaxHeight;
    _submergedHeight =
        cycle % 2 == 0 ? MathUtils::Lerp(floor, top, e) : MathUtils::Lerp(floor, top, 1.0f - e);
}

// ---- network state ----

void GameModeLogic::WriteState(GameModeNetState& state) const {
    state.GamePhase = static_cast<std::uint32_t>(_gameState);
    state.PauseState = static_cast<std::uint32_t>(_pauseState);
    state.Round = _round;
    // The raw timer is sent, without the delay or the clamp that GameTimer adds.
    state.GameTime = _gameTimer;
    state.TimerStopped = _timerStopped;
    state.IsTeamBased = IsTeamBased();
    // Scores travel as 16-bit values, so they must stay between -32768 and 32767 to arrive
    // unchanged.
    state.Team1Score = static_cast<std::int16_t>(_team1Score);
    state.Team2Score = static_cast<std::int16_t>(_team2Score);
    state.SetSubmergedHeight(_submergedHeight);
    state.PauseTime = _pauseTimeLeft;
}

void GameModeLogic::ApplyState(const GameModeNetState& state) {
    SkyrendGameCore* core = ModeCore();
    if (core == nullptr) {
        if (zarvo::IZarvoLog* logger = ModeLogger()) {
            logger->LogError("GameInstance reference was null. Aborting SetEntityState");
        }
        return;
    }
    // A phase outside the known states would drive the client's HUD into nonsense: keep the last one.
    if (state.GamePhase <= static_cast<std::uint32_t>(GameState::GameOver)) {
        // Assigned directly, so neither OnStateChanged nor the state signal runs from here.
        _gameState = static_cast<GameState>(state.GamePhase);
    } else if (zarvo::IZarvoLog* logger = ModeLogger()) {
        logger->LogWarning("Ignoring unknown game phase {0}", state.GamePhase);
    }
    // Only the two lowest bits are kept, so any number received lands in 0 to 3; 5, for instance,
    // is read as 1.
    _pauseState = static_cast<ModePauseState>(state.PauseState & 3u);
    _round = state.Round;
    _gameTimer = state.GameTime;
    _timerStopped = state.TimerStopped;
    _submergedHeight = state.SubmergedHeight();
    // For a mode without teams the received team scores are skipped and the local ones stay as
    // they were.
    if (state.IsTeamBased) {
        _team1Score = state.Team1Score;
        _team2Score = state.Team2Score;
    }
    _pauseTimeLeft = state.PauseTime;
}

}  // namespace skyrend::game
