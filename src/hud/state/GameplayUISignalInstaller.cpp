/*
 * Binds the HUD's signals to themselves, then binds the gameplay UI state service to a
 * hand-written provider. The provider resolves nothing when it is constructed: the lookups wait
 * for Create, so the services it needs may be bound after InstallBindings has run. Signals and
 * service meet only through the container.
 */
#include "hud/state/GameplayUISignalInstaller.h"

#include "foundation/di/BindHelpers.h"
#include "foundation/di/Providers.h"
#include "hud/state/GameplayUIStateService.h"
#include "input/AmmoChargeController.h"
#include "presentation/pawns/PawnSignals.h"
#include "presentation/world/SettingsSignals.h"

namespace skyrend::hud {

namespace {

// Builds the state service by default construction and then fills its public pointers from the
// container. A dependency added to the service needs its own line in Create, because the
// constructor is passed nothing.
class StateServiceProvider final
    : public zarvo::ProviderBase<GameplayUIStateService, GameplayUIStateService> {
public:
    // Holds the container by plain pointer, so the container must outlive this provider.
    explicit StateServiceProvider(zarvo::IContainer& container) : _container(&container) {}
    zarvo::ProviderType Type() const override { return zarvo::ProviderType::AsSingle; }
    // No reference is kept to what Create made, so a second Create call would build a second
    // service; holding it to one instance is left to the container.
    bool HasInstance() const override { return false; }
    zarvo::ObjectRef Create() override {
        zarvo::IContainer& c = *_container;
        auto service = std::make_shared<GameplayUIStateService>();
        service->Logger = c.Get<zarvo::IZarvoLog>();
        service->StateChangedSignal = c.Get<GameplayUIStateChangeSignal>();
        service->LocalPawnCreatedSignal = c.Get<online::LocalPawnCreatedSignal>();
        service->JoinGameDeniedSignal = c.Get<online::JoinRequestDeniedSignal>();
        service->GameStateChangedSignal = c.Get<online::GameStateChangedSignal>();
        service->SpectateRequestGrantedSignal = c.Get<online::SpectateRequestGrantedSignal>();
        service->SpectateRequestDeniedSignal = c.Get<online::SpectateRequestDeniedSignal>();
        service->UpdateWeaponImageSignal = c.Get<UpdateWeaponImageSignal>();
        service->VisualDataService = c.Get<app::IVisualDataService>();
        service->LoadoutConfirmedSignal = c.Get<online::LoadoutConfirmedSignal>();
        service->SetPerkIconSignal = c.Get<SetPerkIconSignal>();
        service->ShowLoadoutSignal = c.Get<GameplayShowLoadoutSignal>();
        service->PerkDataSignal = c.Get<UpdatePerkDataSignal>();
        service->SceneLoader = c.Get<vireo::ISceneLoader>();
        service->Match = c.Get<online::ISkyrendClientService>();
        service->ModeIntroView = c.Get<IModeIntro>();
        service->InGameRespawn = c.Get<IInGameRespawn>();
        service->ShowLoadingScreen = c.Get<online::ShowLoadingScreenSignal>();
        service->MatchmakingContext = c.Get<vireo::MatchmakingContext>();
        service->GameplayActiveSignal = c.Get<GameplayActiveSignal>();
        // The service is handed over wired but not initialized: it hears no signal until its
        // Initialize runs.
        return zarvo::ObjectRef::From<GameplayUIStateService>(std::move(service));
    }

private:
    zarvo::IContainer* _container;
};

}  // namespace

void GameplayUISignalInstaller::InstallBindings(zarvo::IContainer& container) {
    // GameplayActiveSignal is the project's (the scene loader and the music share it): resolved, not bound.
    zarvo::BindSelves<
        SetModeDetailsSignal, SetRoundClockSignal, ShowPlayerCardSignal, HidePlayerCardSignal,
        ShowPlayerIndicatorArrowSignal, UpdateHealthHUDSignal, UpdateSpawnStateViewSignal, SetPerkIconSignal,
        UpdateWeaponImageSignal, UpdatePerkDataSignal, GameplayUIStateChangeSignal, GameplayShowLoadoutSignal,
        HideChatMenuSignal, ShowHUDSignal, input::WeaponCooldownChangedSignal, input::UpdateWeaponFillSignal,
        presentation::PlayerHealthChangedSignal, presentation::ShowAliasSignal, presentation::ShowGoreSignal,
        presentation::ShowDecalsSignal, presentation::ShowHealthBarsSignal>(container);
    // NonLazy matters because the service works by reacting to signals; made lazily, it would not
    // exist until something asked for it and would miss whatever fired before.
    container.Bind<GameplayUIStateService>()
        .ToFactory<GameplayUIStateService>(std::make_shared<StateServiceProvider>(container))
        .NonLazy();
}

}  // namespace skyrend::hud
