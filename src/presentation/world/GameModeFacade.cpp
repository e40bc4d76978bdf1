/*
 * Compares the attached mode with a copy of its state from before each snapshot and fires a signal
 * for each tracked value that differs. A snapshot takes two calls: OnPreSnapshotReceived stores
 * the old state, then OnSnapshotReceived reads the mode and compares. Getters ask the live mode
 * first and otherwise use the values stored by Remember, which runs after a compared snapshot and
 * again on despawn. Timers take a separate path through the post-tick signal and are fired without
 * any comparison.
 */
#include "presentation/world/GameModeFacade.h"

#include "foundation/signals/FireIfBound.h"

#include <stdexcept>

#include "game/modes/GameModeBattleBall.h"
#include "game/modes/GameModeDuel.h"
#include "game/modes/GameModeFFA.h"
#include "game/modes/GameModeFuelFrenzy.h"
#include "game/modes/GameModeInfected.h"
#include "game/modes/GameModePractice.h"
#include "game/modes/GameModeSurvival.h"
#include "game/modes/GameModeTDM.h"

namespace skyrend::presentation {

void GameModeFacade::PullInject(zarvo::IContainer& container) {
    Logger = container.Get<zarvo::IZarvoLog>();
    GameStateChanged = container.Get<GameStateChangedSignal>();
    PauseStateChanged = container.Get<PauseStateChangedSignal>();
    RoundChanged = container.Get<RoundChangedSignal>();
    TeamScoreChanged = container.Get<TeamScoreChangedSignal>();
    WaveChanged = container.Get<WaveChangedSignal>();
    WaveEnemiesLeft = container.Get<WaveEnemiesLeftSignal>();
    WaveVariantsChanged = container.Get<WaveVariantsChangedSignal>();
    GameTimerChanged = container.Get<GameTimerChangedSignal>();
    TimerStoppedChanged = container.Get<TimerStoppedChangedSignal>();
    PauseTimerChanged = container.Get<PauseTimerChangedSignal>();
    PostGameTick = container.Get<PostGameTickSignal>();
}

void GameModeFacade::Initialize() {
    // PullInject has to come first, since nothing is registered without the signal. The flag keeps
    // a repeated call from registering the listener twice.
    if (!PostGameTick || _subscribed) return;
    PostGameTick->Register({this, &GameModeFacade::OnPostGameTick});
    _subscribed = true;
}

void GameModeFacade::Dispose() {
    // The object and method pair must match the one given in Initialize. Clearing the flag
    // afterwards lets a later Initialize subscribe again.
    if (PostGameTick && _subscribed) PostGameTick->UnRegister({this, &GameModeFacade::OnPostGameTick});
    _subscribed = false;
}

game::IGameMode* GameModeFacade::Mode() const {
    // _mode is a plain pointer that is not cleared on despawn, so the entity reference decides
    // whether it may be used. Read the mode through this method, not through the field.
    return _entity.Get() != nullptr ? _mode : nullptr;
}

const GameModeFacade::ModeValues* GameModeFacade::Values() const {
    return _last ? &*_last : nullptr;
}

game::GameState GameModeFacade::CurrentState() const {
    if (const game::IGameMode* mode = Mode()) return mode->State();
    return Values() != nullptr ? Values()->State : game::GameState::Idle;
}

bool GameModeFacade::IsTeamBased() const {
    if (const game::IGameMode* mode = Mode()) return mode->IsTeamBased();
    return Values() != nullptr && Values()->IsTeamBased;
}

std::int32_t GameModeFacade::TeamOneScore() const {
    if (const game::IGameMode* mode = Mode()) return mode->Team1Score();
    return Values() != nullptr ? Values()->Team1Score : 0;
}

std::int32_t GameModeFacade::TeamTwoScore() const {
    if (const game::IGameMode* mode = Mode()) return mode->Team2Score();
    return Values() != nullptr ? Values()->Team2Score : 0;
}

std::int32_t GameModeFacade::Wave() const {
    // The cast yields null both without a live mode and for a mode that is not survival, so both
    // cases fall back to the stored values.
    if (const auto* survival = dynamic_cast<const game::GameModeSurvival*>(Mode())) return survival->Wave;
    return Values() != nullptr ? Values()->Wave : 0;
}

bool GameModeFacade::SupportsEntityType(std::type_index entityType) const {
    // Every game-mode class of the game; the netcode service asks its entity kinds instead.
    static const std::type_index modes[] = {
        typeid(game::GameModeFFA),        typeid(game::GameModeTDM),        typeid(game::GameModeDuel),
        typeid(game::GameModeBattleBall), typeid(game::GameModeFuelFrenzy), typeid(game::GameModeInfected),
        typeid(game::GameModePractice),   typeid(game::GameModeSurvival)};
    // This matches the exact class, so a class derived from a listed mode is not accepted; a new
    // mode needs its own entry in the array.
    for (const std::type_index& mode : modes) {
        if (mode == entityType) return true;
    }
    return false;
}

void GameModeFacade::SetEntity(vireo::INetworkedEntity& entity) {
    // The copies belong to the mode attached before. They are dropped even if the check below
    // throws, whereas _mode and _entity change only once both casts have succeeded.
    _previousNetState.reset();
    _previousSurvivalNetState.reset();
    auto* mode = dynamic_cast<game::IGameMode*>(&entity);
    auto* gameEntity = dynamic_cast<vireo::GameEntity*>(&entity);
    if (mode == nullptr || gameEntity == nullptr)
        throw std::invalid_argument("The game-mode facade was given an entity that is not a game mode");
    _mode = mode;
    _entity = vireo::GameEntityReference<vireo::GameEntity>(gameEntity);
}

void GameModeFacade::OnEntitySpawned() {
    const game::IGameMode* mode = Mode();
    if (mode == nullptr || !mode->IsTeamBased()) return;
    // Both scores go out here without a comparison, so listeners have them before the first
    // snapshot is handled.
    zarvo::FireIfBound(TeamScoreChanged, game::GameTeam::Team1, mode->Team1Score());
    zarvo::FireIfBound(TeamScoreChanged, game::GameTeam::Team2, mode->Team2Score());
}

void GameModeFacade::OnPreSnapshotReceived(const vireo::ISerializable* previous,
                                           const vireo::ISerializable&) {
    // Casting a null previous state gives null, which empties both copies and makes the coming
    // snapshot count as the first.
    const auto* state = dynamic_cast<const game::GameModeNetState*>(previous);
    const auto* survival = dynamic_cast<const game::GameModeSurvivalNetState*>(previous);
    if (state != nullptr)
        _previousNetState = *state;
    else
        _previousNetState.reset();
    if (survival != nullptr)
        _previousSurvivalNetState = *survival;
    else
        _previousSurvivalNetState.reset();
}

void GameModeFacade::OnSnapshotReceived() {
    const game::IGameMode* mode = Mode();
    if (mode == nullptr) {
        if (Logger) Logger->LogError("Gamemode _mode is null in GameModeFacade::OnSnapshotReceived", {});
        return;
    }
    const game::GameModeNetState* previous = _previousNetState ? &*_previousNetState : nullptr;
    // With nothing to compare against, each signal that applies to the mode fires, even for a
    // value still at its default.
    const bool first = previous == nullptr;
    // The net state keeps the phase as an unsigned integer, so the enum is cast before comparing.
    // The pause state below is treated the same way.
    if (first || static_cast<std::uint32_t>(mode->State()) != previous->GamePhase)
        zarvo::FireIfBound(GameStateChanged, mode->State());
    if (first || static_cast<std::uint32_t>(mode->PauseState()) != previous->PauseState)
        zarvo::FireIfBound(PauseStateChanged, mode->PauseState());
    if (first || mode->Round() != previous->Round) zarvo::FireIfBound(RoundChanged, mode->Round());
    if (first || mode->TimerStopped() != previous->TimerStopped)
        zarvo::FireIfBound(TimerStoppedChanged, mode->TimerStopped());
    // Each team is compared on its own: if the scores go from 3 and 2 to 4 and 2, only Team1 is
    // announced, with 4.
    if (mode->IsTeamBased()) {
        if (first || mode->Team1Score() != previous->Team1Score)
            zarvo::FireIfBound(TeamScoreChanged, game::GameTeam::Team1, mode->Team1Score());
        if (first || mode->Team2Score() != previous->Team2Score)
            zarvo::FireIfBound(TeamScoreChanged, game::GameTeam::Team2, mode->Team2Score());
    }
    if (const auto* survival = dynamic_cast<const game::GameModeSurvival*>(mode)) {
        // A survival mode's previous state is a survival state; anything else counts as none.
        const game::GameModeSurvivalNetState* waves =
            _previousSurvivalNetState ? &*_previousSurvivalNetState : nullptr;
        // The wave values need their own test, because the general state can be present while the
        // survival copy is not.
        const bool firstWave = first || waves == nullptr;
        if (firstWave || survival->Wave != waves->Wave) zarvo::FireIfBound(WaveChanged, survival->Wave);
        if (firstWave || survival->EnemiesLeft != waves->EnemiesLeft)
            zarvo::FireIfBound(WaveEnemiesLeft, survival->EnemiesLeft);
        if (firstWave || survival->Variants != waves->Variants)
            zarvo::FireIfBound(WaveVariantsChanged, static_cast<game::WaveVariant>(survival->Variants));
    }
    // This comes after the comparisons and refreshes what the getters and timers use once the
    // entity is gone.
    Remember(*mode);
}

void GameModeFacade::OnEntityDespawned() {
    // Values may have moved on since the last snapshot, so they are read once more. If the
    // reference is already empty, the values from that snapshot stay.
    if (const game::IGameMode* mode = Mode()) Remember(*mode);
}

void GameModeFacade::Remember(const game::IGameMode& mode) {
    // Starting from a fresh record leaves Wave at 0 for other modes instead of carrying over the
    // wave of an earlier survival match.
    ModeValues values;
    values.State = mode.State();
    values.PauseState = mode.PauseState();
    values.IsTeamBased = mode.IsTeamBased();
    values.Team1Score = mode.Team1Score();
    values.Team2Score = mode.Team2Score();
    if (const auto* survival = dynamic_cast<const game::GameModeSurvival*>(&mode))
        values.Wave = survival->Wave;
    values.GameTimer = mode.GameTimer();
    values.PauseTimer = mode.PauseTimer();
    _last = values;
}

void GameModeFacade::OnPostGameTick(const float&) {
    game::ModePauseState pause{};
    double gameTimer = 0.0;
    double pauseTimer = 0.0;
    // The live mode comes first, then the stored values. After a despawn the same stored timer is
    // therefore sent on each tick until another mode is attached; before any values exist, nothing
    // is sent.
    if (const game::IGameMode* mode = Mode()) {
        pause = mode->PauseState();
        gameTimer = mode->GameTimer();
        pauseTimer = mode->PauseTimer();
    } else if (const ModeValues* last = Values()) {
        pause = last->PauseState;
        gameTimer = last->GameTimer;
        pauseTimer = last->PauseTimer;
    } else {
        return;
    }
    // The pause timer goes out only in the two reconnect states, while the game timer goes out in
    // every pause state.
    if (pause == game::ModePauseState::ReconnectPaused || pause == game::ModePauseState::ReconnectResuming)
        zarvo::FireIfBound(PauseTimerChanged, pauseTimer);
    zarvo::FireIfBound(GameTimerChanged, gameTimer);
}

}  // namespace skyrend::presentation
