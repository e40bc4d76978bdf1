/*
 * Connects a pawn's services, game signals and entity callbacks to a model and a view driver, and
 * keeps little logic of its own. PullInject has to run before Initialize, which subscribes the
 * model straight to the signals pulled there. A loaded view comes back through OnAssetLoaded and
 * is handed to the model. Teardown goes through Dispose, which OnDestroy also calls, and a
 * despawned entity destroys the game object.
 */
#include "presentation/pawns/PawnFacade.h"

#include "app/content/IVisualDataService.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "input/InputDevice.h"
#include "presentation/projectiles/ProjectilePool.h"

namespace skyrend::presentation {

double EnginePresentationClock::ScaledTime() const {
    return engine::Time::ScaledTime();
}

double EnginePresentationClock::UnscaledTime() const {
    return engine::Time::UnscaledTime();
}

void PawnFacade::PullInject(zarvo::IContainer& container) {
    Visuals = container.Get<IPawnVisuals>();
    VireoService = container.Get<vireo::IVireoService>();
    DataService = container.Get<data::IDataService>();
    ClientService = container.Get<online::ISkyrendClientService>();
    PlayerCache = container.Get<data::PlayerCache>();
    CustomColor = container.Get<zarvo::CustomColors>();
    Clock = container.Get<IPresentationClock>();
    JetTrails = container.Get<app::IVisualDataService>();
    ProjectilePool = container.Get<presentation::ProjectilePool>();
    // The pointer aims at the State member but shares ownership of the whole container, so the
    // input state stays alive as long as it is held.
    if (auto input = container.Get<input::InputStateContainer>())
        LocalInput = std::shared_ptr<const game::PlayerInputState>(input, &input->State);
    Aim = container.Get<input::AimState>();
    Signals.PullInject(container);
}

// ---- lifecycle ----

void PawnFacade::Initialize() {
    RegisterListeners(true);
    _model.Initialize();
}

void PawnFacade::RegisterListeners(bool add) {
    // Makes repeated calls harmless: no listener is added twice, and the second Dispose of a
    // destroyed facade removes nothing again.
    if (add == _listening) return;
    _listening = add;
    const auto listen = [add](auto& signal, auto listener) {
        if (!signal) return;
        if (add)
            signal->Register(listener);
        else
            signal->UnRegister(listener);
    };
    // The listeners point at the model itself, so they must be removed before the facade, which
    // holds it, is gone.
    PawnModel* model = &_model;
    listen(Signals.PawnStuckChanged,
           vireo::PawnStuckChangedSignal::ListenerType(model, &PawnModel::OnPawnStuckChanged));
    listen(Signals.ChatMessageReceived,
           ChatMessageReceivedSignal::ListenerType(model, &PawnModel::OnChatMessageReceived));
    listen(Signals.ChatWindowToggled,
           ChatWindowToggledSignal::ListenerType(model, &PawnModel::OnChatWindowToggled));
    listen(Signals.PawnKilled, PawnKilledSignal::ListenerType(model, &PawnModel::OnPawnKilled));
    listen(Signals.PredictedProjectileSpawned,
           PredictedProjectileSpawnedSignal::ListenerType(model, &PawnModel::OnPredictedProjectileSpawned));
    listen(Signals.WeaponChargeChanged,
           WeaponChargeChangedSignal::ListenerType(model, &PawnModel::OnWeaponChargeChanged));
    listen(Signals.PostGameTick, PostGameTickSignal::ListenerType(model, &PawnModel::OnPostGameTick));
}

void PawnFacade::Dispose() {
    RegisterListeners(false);
    // Has to come before ClearEntity, since the entity to unregister is read from the model.
    if (vireo::GameEntity* entity = _model.LiveEntity();
        entity != nullptr && _model.Entity() != nullptr && VireoService)
        VireoService->UnregisterFacade(*entity);
    _views.Release();
    // No view took the kept trail: its record goes back with it, not only its object with the facade's.
    _views.GiveBackKeptJetTrail();
    _model.ClearEntity();
    _model.ForgetSpawn();
}

void PawnFacade::OnDestroy() {
    _views.Close();
    Dispose();
    ZarvoBehaviour::OnDestroy();
}

// ---- entity facade ----

bool PawnFacade::SupportsEntityType(std::type_index entityType) const {
    // An exact match: a type derived from PawnEntity is not accepted.
    return entityType == typeid(game::PawnEntity);
}

void PawnFacade::OnEntityDespawned() {
    _model.OnEntityDespawned();
    engine::Object::Destroy(GetGameObject());
}

// ---- queries ----

bool PawnFacade::SameTeam(const online::IClientPawn& other) const {
    // Another implementation of IClientPawn has no model to compare and counts as a different
    // team.
    const auto* facade = dynamic_cast<const PawnFacade*>(&other);
    return facade != nullptr && CompareTeam(facade);
}

bool PawnFacade::CompareTeam(const PawnFacade* other) const {
    return _model.CompareTeam(other != nullptr ? &other->_model : nullptr);
}

// ---- the view ----

void PawnFacade::ChangeWeaponSkin() {
    _views.ChangeWeaponSkin(CurrentWeapon(), DataService ? DataService->Weapons() : nullptr);
}

// The flag is not read: partly and fully loaded views are handed on alike.
void PawnFacade::OnAssetLoaded(IPawnView* view, bool) {
    _model.OnViewArrived(view);
}

}  // namespace skyrend::presentation
