#pragma once
// Decides which phase of the match the HUD shows and announces every change with
// GameplayUIStateChangeSignal. The phase comes from the local pawn (present, alive, ghosted, its death),
// the round state, the join and spectate answers, the tap to respawn and the end of the loading screen.
// The first change of a match starts the mode intro (never in practice games or restored matches) and
// waits for it to end; game over freezes the phase in RoundOver and, after a delay of unscaled time,
// returns to the menus. One service per match, main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "app/content/IVisualDataService.h"
#include "engine/ObjectRef.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/tickers/ITickable.h"
#include "hud/state/HudServices.h"
#include "hud/state/HudSignals.h"
#include "netcode/service/ISceneLoader.h"
#include "netcode/service/MatchmakingContext.h"
#include "online/client/GameSignals.h"

namespace skyrend::hud {

class GameplayUIStateService final : public zarvo::IInitialize,
                                     public zarvo::IDisposable,
                                     public zarvo::ITickable {
public:
    static constexpr float RoundOverDelayWithScoreboard = 7.0f;
    static constexpr float RoundOverDelay = 4.0f;  // survival

    // Seconds of unscaled time of the current frame.
    using FrameClock = std::function<float()>;

    // Injected before Initialize; any may be missing (its step is skipped).
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    std::shared_ptr<GameplayUIStateChangeSignal> StateChangedSignal;
    std::shared_ptr<online::LocalPawnCreatedSignal> LocalPawnCreatedSignal;
    std::shared_ptr<online::JoinRequestDeniedSignal> JoinGameDeniedSignal;
    std::shared_ptr<online::GameStateChangedSignal> GameStateChangedSignal;
    std::shared_ptr<online::SpectateRequestGrantedSignal> SpectateRequestGrantedSignal;
    std::shared_ptr<online::SpectateRequestDeniedSignal> SpectateRequestDeniedSignal;
    std::shared_ptr<hud::UpdateWeaponImageSignal> UpdateWeaponImageSignal;
    std::shared_ptr<app::IVisualDataService> VisualDataService;
    std::shared_ptr<online::LoadoutConfirmedSignal> LoadoutConfirmedSignal;
    std::shared_ptr<hud::SetPerkIconSignal> SetPerkIconSignal;
    std::shared_ptr<GameplayShowLoadoutSignal> ShowLoadoutSignal;
    std::shared_ptr<UpdatePerkDataSignal> PerkDataSignal;
    std::shared_ptr<vireo::ISceneLoader> SceneLoader;
    std::shared_ptr<online::ISkyrendClientService>
        Match;  // the game-mode view and the client service's running core
    std::shared_ptr<IModeIntro> ModeIntroView;
    std::shared_ptr<IInGameRespawn> InGameRespawn;
    std::shared_ptr<online::ShowLoadingScreenSignal> ShowLoadingScreen;
    std::shared_ptr<vireo::MatchmakingContext> MatchmakingContext;
    std::shared_ptr<app::GameplayActiveSignal> GameplayActiveSignal;
    FrameClock UnscaledDeltaTime;  // the engine's unscaled frame time when unset

    GameplayUIStateService() = default;
    ~GameplayUIStateService() override;
    GameplayUIStateService(const GameplayUIStateService&) = delete;
    GameplayUIStateService& operator=(const GameplayUIStateService&) = delete;

    void Initialize() override;
    // Once per rendered frame.
    void Tick() override;
    void Dispose() override;

    // The only way the phase changes.
    void ChangeUIState(GameplayUIState state);
    // The phase that the local pawn alone implies.
    GameplayUIState GetPlayerState() const;
    // The player state, then the round state rule with the current round state.
    void InitializeGameplayUIState();

    GameplayUIState State() const { return _state; }

    void OnShowLoadingScreen(bool showLoadingScreen);
    void OnLocalPawnCreated(online::IClientPawn* created);
    void OnLocalPlayerFacadeGhostStateChange(bool isGhosted);
    void OnLocalPlayerFacadeDied();
    void OnGameStateChanged(game::GameState gameState);
    void OnJoinGameDenied(game::JoinGameStatus status);
    void OnSpectateDenied();
    void OnSpectateGranted();
    void OnShowLoadout();
    void OnLoadoutConfirmed(std::int32_t weaponID, bool isPrimary);

private:
    online::IClientPawn* LocalPawn() const { return _localPlayer.Get(); }
    online::MatchInfo CurrentMatch() const { return Match ? Match->Match() : online::MatchInfo{}; }
    void UnhookLocalPawn();

    GameplayUIState _state = GameplayUIState::None;
    GameplayUIState _introDeferredState = GameplayUIState::None;
    bool _hasPlayedIntro = false;
    bool _initialized = false;
    float _timer = 0.0f;
    FollowedPawn _localPlayer;
    std::shared_ptr<const app::PerkVisualData> _perkVisual;
};

}  // namespace skyrend::hud
