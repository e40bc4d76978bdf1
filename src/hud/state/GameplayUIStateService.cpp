/*
 * Keeps one gameplay UI phase, derived from match, pawn, spectate and loadout signals, and
 * announces its changes through StateChangedSignal. Initialize registers the handlers and Dispose
 * removes them. The handlers pass the phase they want to ChangeUIState, which decides whether it
 * is applied, held back behind the mode intro or ignored. Tick ends the intro and, once the round
 * is over, loads the menu scene; both phases share _timer.
 */
#include "hud/state/GameplayUIStateService.h"

#include "engine/Time.h"

namespace skyrend::hud {

using game::GameState;
using S = GameplayUIStateService;

// The signals were given a raw this, so the handlers must be gone before the object is; after an
// explicit Dispose this call does nothing.
GameplayUIStateService::~GameplayUIStateService() {
    Dispose();
}

void GameplayUIStateService::Initialize() {
    _state = GameplayUIState::None;
    if (LocalPawnCreatedSignal) LocalPawnCreatedSignal->Register(this, &S::OnLocalPawnCreated);
    if (GameStateChangedSignal) GameStateChangedSignal->Register(this, &S::OnGameStateChanged);
    if (JoinGameDeniedSignal) JoinGameDeniedSignal->Register(this, &S::OnJoinGameDenied);
    if (SpectateRequestDeniedSignal) SpectateRequestDeniedSignal->Register(this, &S::OnSpectateDenied);
    if (SpectateRequestGrantedSignal) SpectateRequestGrantedSignal->Register(this, &S::OnSpectateGranted);
    if (LoadoutConfirmedSignal) LoadoutConfirmedSignal->Register(this, &S::OnLoadoutConfirmed);
    if (ShowLoadoutSignal) ShowLoadoutSignal->Register(this, &S::OnShowLoadout);
    if (ShowLoadingScreen) ShowLoadingScreen->Register(this, &S::OnShowLoadingScreen);
    _initialized = true;
}

void GameplayUIStateService::Dispose() {
    if (!_initialized) return;
    _initialized = false;
    if (LocalPawnCreatedSignal) LocalPawnCreatedSignal->UnRegister(this, &S::OnLocalPawnCreated);
    if (GameStateChangedSignal) GameStateChangedSignal->UnRegister(this, &S::OnGameStateChanged);
    if (JoinGameDeniedSignal) JoinGameDeniedSignal->UnRegister(this, &S::OnJoinGameDenied);
    if (SpectateRequestDeniedSignal) SpectateRequestDeniedSignal->UnRegister(this, &S::OnSpectateDenied);
    if (SpectateRequestGrantedSignal) SpectateRequestGrantedSignal->UnRegister(this, &S::OnSpectateGranted);
    if (LoadoutConfirmedSignal) LoadoutConfirmedSignal->UnRegister(this, &S::OnLoadoutConfirmed);
    if (ShowLoadoutSignal) ShowLoadoutSignal->UnRegister(this, &S::OnShowLoadout);
    if (ShowLoadingScreen) ShowLoadingScreen->UnRegister(this, &S::OnShowLoadingScreen);
    UnhookLocalPawn();
}

// Ends the pawn following begun in OnLocalPawnCreated, whose callback captures this.
void GameplayUIStateService::UnhookLocalPawn() {
    _localPlayer.Drop();
}

void GameplayUIStateService::Tick() {
    // Unscaled time keeps the round over delay running when the game's time scale is slowed or
    // zero. UnscaledDeltaTime, when set, replaces the engine clock.
    const float dt = UnscaledDeltaTime ? UnscaledDeltaTime() : engine::Time::UnscaledDeltaTime();
    if (_state == GameplayUIState::Intro) {
        // A missing intro view counts as one that has finished, so the intro phase then lasts only
        // until the next tick.
        if (!ModeIntroView || !ModeIntroView->IsPlaying()) {
            // Silent reset: the deferred target must count as a change even when it equals the phase
            // held before the intro.
            _state = GameplayUIState::None;
            ChangeUIState(_introDeferredState);
            _introDeferredState = GameplayUIState::None;
        }
        // If the match ends during the intro, OnGameStateChanged has already zeroed the timer, so
        // this time counts towards the round over delay.
        _timer += dt;
    } else if (_state == GameplayUIState::RoundOver) {
        const online::MatchInfo info = CurrentMatch();
        const float delay = info.IsSurvival ? RoundOverDelay : RoundOverDelayWithScoreboard;
        // The phase stays RoundOver and the timer stays past the delay after the load is
        // requested, so IsLoading is what holds back another request on the next tick. A load
        // already running merely postpones this one.
        if (_timer >= delay && SceneLoader && !SceneLoader->IsLoading()) {
            // Without a local pawn there is no round of the player's own to show, so the menu
            // opens at Home.
            vireo::ScreenId screen = vireo::ScreenId::Home;
            if (LocalPawn() != nullptr) {
                screen = info.IsCustomSession ? vireo::ScreenId::EndRoundRewards
                                              : vireo::ScreenId::EndOfRoundShowcase;
            }
            SceneLoader->LoadMenuScene(screen, true);
        }
        _timer += dt;
    }
}

// The gate for every announced phase. RoundOver is final. The first request starts the intro
// instead, and requests made during it overwrite one another. For example, Pending arrives first:
// Intro is fired and Pending deferred; a live pawn then defers Spawned; when the intro ends
// Spawned is fired, and Pending never is.
void GameplayUIStateService::ChangeUIState(GameplayUIState state) {
    if (_state == GameplayUIState::RoundOver) return;
    // Restored and practice matches mark the intro as played before the check below, so their
    // first phase applies directly.
    if (MatchmakingContext && MatchmakingContext->IsMatchRestored) _hasPlayedIntro = true;
    if (CurrentMatch().IsPractice) _hasPlayedIntro = true;
    if (_state == GameplayUIState::Intro) {
        _introDeferredState = state;
        return;
    }
    if (!_hasPlayedIntro) {
        _introDeferredState = state;
        _timer = 0.0f;
        _hasPlayedIntro = true;
        if (ModeIntroView) ModeIntroView->Show();
        state = GameplayUIState::Intro;
    }
    // Repeated requests for the current phase stop here, so listeners hear only real changes.
    if (state == _state) return;
    _state = state;
    if (StateChangedSignal) StateChangedSignal->Fire(_state);
}

// Never yields Dead: a dead pawn maps to SelectLoadout, and Dead is entered only through the death
// event.
GameplayUIState GameplayUIStateService::GetPlayerState() const {
    const online::IClientPawn* pawn = LocalPawn();
    if (pawn == nullptr) return GameplayUIState::Pending;
    if (pawn->IsAlive()) return pawn->IsGhosted() ? GameplayUIState::Ghosted : GameplayUIState::Spawned;
    return GameplayUIState::SelectLoadout;
}

// The player's phase goes first because some match states change nothing in OnGameStateChanged;
// the match state follows so that GameOver can override it.
void GameplayUIStateService::InitializeGameplayUIState() {
    ChangeUIState(GetPlayerState());
    OnGameStateChanged(CurrentMatch().State);
}

void GameplayUIStateService::OnShowLoadingScreen(bool showLoadingScreen) {
    if (!showLoadingScreen) InitializeGameplayUIState();
}

void GameplayUIStateService::OnLocalPawnCreated(online::IClientPawn* created) {
    // The pawn returned by Follow, not the argument, is used from here on, and it may be null.
    const online::IClientPawn* pawn = _localPlayer.Follow(created, [this](const online::PawnEvent& event) {
        if (event.Kind == online::PawnEventKind::GhostChanged) OnLocalPlayerFacadeGhostStateChange(event.On);
        if (event.Kind == online::PawnEventKind::Died) OnLocalPlayerFacadeDied();
    });
    if (pawn != nullptr) {
        if (std::shared_ptr<const data::Perk> perk = pawn->Perk()) {
            _perkVisual = VisualDataService ? VisualDataService->SharedPerk(perk->ID) : nullptr;
            // Fires even when no visual was found, so listeners must accept null.
            if (SetPerkIconSignal) SetPerkIconSignal->Fire(_perkVisual);
            if (PerkDataSignal) PerkDataSignal->Fire(perk);
        }
    }
    ChangeUIState(GetPlayerState());
}

void GameplayUIStateService::OnLocalPlayerFacadeGhostStateChange(bool isGhosted) {
    if (InGameRespawn) InGameRespawn->DisableInGameRespawnMessage();
    ChangeUIState(isGhosted ? GameplayUIState::Ghosted : GameplayUIState::Spawned);
}

void GameplayUIStateService::OnLocalPlayerFacadeDied() {
    // A death in any other phase, such as Ghosted or Spectating, leaves the phase alone.
    if (_state == GameplayUIState::Spawned) ChangeUIState(GameplayUIState::Dead);
}

void GameplayUIStateService::OnGameStateChanged(GameState gameState) {
    switch (gameState) {
        case GameState::Skirmish:
        case GameState::SuddenDeath:
            ChangeUIState(GetPlayerState());
            break;
        case GameState::Progress:
        case GameState::Overtime:
            // Dead is kept here because GetPlayerState would turn a dead pawn into SelectLoadout;
            // Skirmish and SuddenDeath do re-evaluate it.
            if (_state != GameplayUIState::Dead) ChangeUIState(GetPlayerState());
            break;
        case GameState::GameOver:
            // Zeroed before the phase change so the delay runs from the end of the match; a
            // repeated GameOver restarts it.
            _timer = 0.0f;
            if (GameplayActiveSignal) GameplayActiveSignal->Fire(false);
            ChangeUIState(GameplayUIState::RoundOver);
            break;
        default:
            break;
    }
}

void GameplayUIStateService::OnJoinGameDenied(game::JoinGameStatus) {
    ChangeUIState(GameplayUIState::Pending);
}
void GameplayUIStateService::OnSpectateDenied() {
    ChangeUIState(GameplayUIState::Pending);
}
void GameplayUIStateService::OnSpectateGranted() {
    ChangeUIState(GameplayUIState::Spectating);
}
void GameplayUIStateService::OnShowLoadout() {
    ChangeUIState(GameplayUIState::SelectLoadout);
}

void GameplayUIStateService::OnLoadoutConfirmed(std::int32_t weaponID, bool isPrimary) {
    std::shared_ptr<const app::WeaponVisualData> record =
        VisualDataService ? VisualDataService->SharedWeapon(weaponID) : nullptr;
    if (record) {
        if (UpdateWeaponImageSignal) UpdateWeaponImageSignal->Fire(isPrimary, record);
    } else if (weaponID != 0 && Logger) {
        Logger->LogError("weaponData could not be found {0}", weaponID);
    }
}

}  // namespace skyrend::hud
