/*
 * Ties one robot entity to a model view that may arrive long after the entity does.
 * OnEntitySpawned looks up the weapon and visual record and starts the load; OnRobotLoaded adopts
 * the view and brings it up to date. From then on each game tick appends a frame to the
 * interpolator, LateUpdate draws the blended result, and OnPreSnapshotReceived compares two
 * snapshots to find events. An adopted view goes back through ReleaseView, whether the robot is
 * destroyed, despawns or its facade is torn down.
 */
#include "presentation/robots/RobotFacade.h"

#include <typeinfo>
#include <utility>

#include "data/staticdata/IDataService.h"
#include "foundation/di/GameObjectContext.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/MathUtility.h"
#include "game/ai/DroneRobot.h"
#include "game/ai/SentryRobotBase.h"
#include "game/ai/SuicideRobot.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/PlayerEntity.h"
#include "game/modes/GameModeSurvival.h"
#include "game/netstate/SentryRobotNetState.h"

namespace skyrend::presentation {

void VireoRobotFacade::PullInject(zarvo::IContainer& container) {
    ContainerLogger = container.Get<zarvo::IZarvoLog>();
    DataService = container.Get<data::IDataService>();
    VireoService = container.Get<vireo::IVireoService>();
    VisualDataService = container.Get<IRobotVisuals>();
    ActorAngleChanged = container.Get<ActorAngleChangedSignal>();
    PostGameTick = container.Get<online::PostGameTickSignal>();
    ClientService = container.Get<online::ISkyrendClientService>();
    GameStateChanged = container.Get<online::GameStateChangedSignal>();
}

void VireoRobotFacade::Initialize() {
    // A missing data service is logged but not fatal; _equippedWeapon then simply stays empty.
    if (!DataService && ContainerLogger) ContainerLogger->LogError("Data service not injected!", {});
    Listen(true);
    _interpolator = Interpolator<RobotFrame>(ClientService ? ClientService->Timestep() : 0.0f);
}

void VireoRobotFacade::Listen(bool on) {
    // Repeated calls change nothing, so no listener is added twice, and OnDestroy can call
    // Listen(false) even if Initialize never ran.
    if (on == _listening) return;
    _listening = on;
    const online::PostGameTickSignal::ListenerType tick(this, &VireoRobotFacade::OnPostGameTick);
    const online::GameStateChangedSignal::ListenerType state(this, &VireoRobotFacade::OnGameStateChanged);
    if (PostGameTick) on ? PostGameTick->AddListener(tick) : PostGameTick->RemoveListener(tick);
    if (GameStateChanged) on ? GameStateChanged->AddListener(state) : GameStateChanged->RemoveListener(state);
}

// The robot base and every kind derived from it; a new kind of robot joins this list.
bool VireoRobotFacade::SupportsEntityType(std::type_index entityType) const {
    // A type_index matches the exact type only, so the entry for the base does not cover the
    // derived kinds.
    return entityType == typeid(game::SentryRobotBase) || entityType == typeid(game::SentryRobot) ||
           entityType == typeid(game::FlyingRobot) || entityType == typeid(game::DroneRobot) ||
           entityType == typeid(game::SuicideRobot);
}

void VireoRobotFacade::SetEntity(vireo::INetworkedEntity& entity) {
    _entity = dynamic_cast<game::SentryRobotBase*>(&entity);
    _entityReference = vireo::GameEntityReference<vireo::GameEntity>(_entity);
}

game::GameTeam VireoRobotFacade::Team() const {
    game::PlayerEntity* owner = _entity != nullptr ? _entity->Owner() : nullptr;
    return owner != nullptr ? owner->Team : game::GameTeam::None;
}

void VireoRobotFacade::PlaceAt(game::Vector2D position) {
    // Only x and y change; z keeps the 0 that the spawn or the first snapshot wrote.
    _cachedVector3.x = position.X;
    _cachedVector3.y = position.Y;
    Transform().SetPosition(_cachedVector3);
}

void VireoRobotFacade::OnEntitySpawned() {
    if (_entity == nullptr) return;
    const game::Vector2D position = _entity->Position();
    _cachedVector3 = {position.X, position.Y, 0.0f};
    // The weapon and the visual record are stored before the load starts, because the callback may
    // run inside LoadRobotInGame and OnRobotLoaded reads both.
    if (DataService) _equippedWeapon = DataService->GetWeapon(_entity->WeaponID);
    if (!VisualDataService) return;
    _robotVisualData = VisualDataService->GetRobot(_entity->VisualID);
    if (_robotVisualData == nullptr) {
        LogError("Robot visual data not found! VisualID: {0}", _entity->VisualID);
        return;
    }
    // The model may come after the facade has gone; it is then given back instead of adopted.
    std::weak_ptr<VireoRobotFacade*> alive = _alive;
    // The callback holds its own copies of the service and the record, since it must be able to
    // release the view when the facade's members no longer exist.
    std::shared_ptr<IRobotVisuals> visuals = VisualDataService;
    const app::RobotVisualData* record = _robotVisualData;
    visuals->LoadRobotInGame(*record, [alive, visuals, record](IRobotView* view, bool loaded) {
        // Two cases count as gone: the facade's memory is freed and the lock fails, or OnDestroy
        // has run and the pointer inside is null.
        if (const auto facade = alive.lock(); facade && *facade != nullptr) {
            (*facade)->OnRobotLoaded(view, loaded);
        } else if (view != nullptr) {
            visuals->ReleaseInGameRobot(*record, *view);
        }
    });
}

void VireoRobotFacade::OnRobotLoaded(IRobotView* view, bool) {
    if (view == nullptr) return;
    game::PlayerEntity* owner = _entity != nullptr ? _entity->Owner() : nullptr;
    // A robot without owner, or one already destroyed, shows no model: the view would have no despawn to
    // end it.
    if (owner == nullptr || _entity->Expired()) {
        // The view is released directly because _visualAsset is not set yet, so ReleaseView would
        // find nothing to give back.
        if (VisualDataService && _robotVisualData != nullptr)
            VisualDataService->ReleaseInGameRobot(*_robotVisualData, *view);
        return;
    }
    _visualAsset = view;
    view->AttachTo(Transform());
    if (zarvo::GameObjectContext* viewContext = view->Context()) {
        // The contexts are linked first, so the link is in place when ManualInject runs.
        if (auto* facadeContext = GetGameObject().GetComponent<zarvo::GameObjectContext>())
            viewContext->CreateCrossLink(*facadeContext);
        viewContext->ManualInject();
    }
    view->Configure(_robotVisualData, _entity->NetworkID().Value, owner->PlayerName);
    game::SkyrendGameCore* core = _entity->GameInstance();
    if (core == nullptr) return;
    game::PlayerEntity* local = core->LocalPlayer();
    // Without a local player every robot sounds like an enemy. Otherwise the player's own robot
    // and those of team mates do not.
    const bool enemy = local == nullptr || (local != owner && !owner->CompareTeam(local));
    // Needs _visualAsset to be set already, since SetTeamColor returns early without a view.
    SetTeamColor(owner->Team, local != nullptr ? local->Team : game::GameTeam::None);
    view->CreateWeapon(_equippedWeapon, VisualDataService->GetWeaponVisualData(_entity->WeaponID), *_entity);
    view->PlaySpawnSound(enemy);
    // Snapshots that came before the model had no view to update. If health fell from 100 to 60
    // during the load, this call shows the 60.
    view->SetHealth(_entity->Health(), _entity->MaxHealth);
    view->SetEnteringPortal(_entity->IsEnteringPortal());
}

void VireoRobotFacade::OnPreSnapshotReceived(const vireo::ISerializable* previous,
                                             const vireo::ISerializable& next) {
    const auto* to = dynamic_cast<const game::SentryRobotNetState*>(&next);
    if (to == nullptr) return;
    const auto* from = dynamic_cast<const game::SentryRobotNetState*>(previous);
    // The first snapshot has nothing to compare with, so it raises no events. It seeds the
    // interpolator and moves the transform straight to the received position.
    if (from == nullptr) {
        _interpolator.Init({{to->PosX(), to->PosY()}, to->Angle()});
        _cachedVector3 = {to->PosX(), to->PosY(), 0.0f};
        Transform().SetPosition(_cachedVector3);
        return;
    }
    // Any difference counts as one shot: a step from 3 to 4 and a jump from 3 to 6 both fire once,
    // and a counter that wraps round still registers.
    if (from->ShotSequence != to->ShotSequence) FireShot();
    if (_visualAsset == nullptr) return;
    if (from->Health != to->Health || from->MaxHealth != to->MaxHealth)
        _visualAsset->SetHealth(to->Health, to->MaxHealth);
    // Only the change from false to true counts, so the explosion plays once. Health is updated
    // before it, and the return afterwards is needed because ReleaseView has just cleared
    // _visualAsset.
    if (!from->Destroyed && to->Destroyed) {
        _visualAsset->PlayDespawnSound();
        _visualAsset->Explode();
        ReleaseView();
        return;
    }
    if (from->IsEnteringPortal != to->IsEnteringPortal) _visualAsset->SetEnteringPortal(to->IsEnteringPortal);
}

void VireoRobotFacade::ReleaseView() {
    // The member is cleared before the view is handed back, so a second call finds null and the
    // same view is never released twice.
    IRobotView* view = std::exchange(_visualAsset, nullptr);
    if (view != nullptr && VisualDataService && _robotVisualData != nullptr)
        VisualDataService->ReleaseInGameRobot(*_robotVisualData, *view);
}

void VireoRobotFacade::OnPostGameTick(const float&) {
    // Frames are gathered only while a view exists to draw them.
    if (_entity == nullptr || _visualAsset == nullptr) return;
    _interpolator.AppendFrame({_entity->Position(), _entity->Angle()});
}

void VireoRobotFacade::LateUpdate() {
    if (_entity == nullptr || _visualAsset == nullptr) return;
    const RobotFrame frame = _interpolator.Interpolate();
    PlaceAt(frame.Pos);
    // The angle comes from the same blended frame as the position, so aim and movement stay in
    // step. Listeners receive it in y-up degrees.
    if (ActorAngleChanged) ActorAngleChanged->Fire(zarvo::MathUtility::ConvertVireoToYUpAngle(frame.Angle));
}

void VireoRobotFacade::FireShot() {
    if (_visualAsset == nullptr || _entity == nullptr) return;
    _visualAsset->FireWeapon(zarvo::MathUtility::ConvertVireoToYUpAngle(_entity->Angle()));
}

void VireoRobotFacade::SetTeamColor(game::GameTeam team, game::GameTeam localPlayerTeam) {
    if (_visualAsset == nullptr || _entity == nullptr) return;
    game::SkyrendGameCore* core = _entity->GameInstance();
    game::PlayerEntity* owner = _entity->Owner();
    // Both null checks matter: without the owner check, a missing owner and a missing local player
    // would compare equal and the robot would count as owned.
    const bool owned = core != nullptr && owner != nullptr && core->LocalPlayer() == owner;
    const bool survival = ClientService && ClientService->Match().IsSurvival;
    _visualAsset->SetTeamColor(team, localPlayerTeam, owned, survival);
}

void VireoRobotFacade::OnGameStateChanged(const game::GameState& state) {
    if (state == game::GameState::GameOver && _visualAsset != nullptr) _visualAsset->StopSpawnSound();
}

void VireoRobotFacade::OnEntityDespawned() {
    if (_visualAsset != nullptr) {
        // An expired robot has already exploded at its destroyed edge.
        if (_entity == nullptr || !_entity->Expired()) {
            _visualAsset->StopSpawnSound();
            _visualAsset->PlayDespawnSound();
            _visualAsset->Explode();
        }
        ReleaseView();
    }
    // Cleared before Destroy, so OnDestroy finds no entity and skips UnregisterFacade.
    _entity = nullptr;
    _entityReference = {};
    _equippedWeapon.reset();
    engine::Object::Destroy(GetGameObject());
}

// The shared pointer is cleared first, so a model that finishes loading from here on is released
// by the callback. The entity is unregistered while _entity and its reference are still set, and
// Listen(false) removes the signal listeners that hold a plain `this`.
void VireoRobotFacade::OnDestroy() {
    *_alive = nullptr;
    ZarvoBehaviour::OnDestroy();
    if (vireo::GameEntity* entity = _entityReference.Get();
        entity != nullptr && _entity != nullptr && VireoService)
        VireoService->UnregisterFacade(*entity);
    // A facade destroyed with its scene while the robot lives gives its model back too.
    ReleaseView();
    Listen(false);
    _entity = nullptr;
    _entityReference = {};
}

}  // namespace skyrend::presentation
