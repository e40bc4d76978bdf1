#pragma once
// The client presentation of a pilot: a scene component made from the pawn template by the netcode
// service for every pawn entity. It composes two parts. Its model (PawnModel) is the pawn as the client
// reads it: the entity and its owner, the pawn drawn one fixed simulation step behind the simulation (two
// frames captured after each client core step), the local player's pawn recognised, the changes between
// two snapshots of the pawn's state and the local pawn's own input turned into flag signals, other
// signals, events and the view's calls, and the answers of the client's pawn model. Its view driving
// (PawnViewDriver) loads, holds and gives back the pilot's view, hangs a jetpack death's body on the
// view of the projectile the owner fired (weapon 1001, from the projectile pool) until it explodes, and
// makes every call on the view. It works without a view (the view loads later, or not at all): the
// signals and events still fire, the view calls are skipped.
//
// Main thread only; allocates nothing per frame.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include "data/caches/PlayerCache.h"
#include "data/staticdata/IDataService.h"
#include "engine/Event.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/tickers/ITickable.h"
#include "foundation/util/CustomColors.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/PlayerInputState.h"
#include "input/AimState.h"
#include "netcode/service/IEntityFacade.h"
#include "netcode/service/IVireoService.h"
#include "online/client/IClientPawn.h"
#include "online/client/ISkyrendClientService.h"
#include "presentation/pawns/IPawnView.h"
#include "presentation/pawns/NameTagView.h"
#include "presentation/pawns/PawnJetTrail.h"
#include "presentation/pawns/PawnModel.h"
#include "presentation/pawns/PawnSignals.h"
#include "presentation/pawns/PawnViewDriver.h"
#include "presentation/pawns/PawnViewLoader.h"

namespace skyrend::presentation {

class ProjectileFacade;
class ProjectilePool;

class PawnFacade : public zarvo::ZarvoBehaviour,
                   public vireo::IEntityFacade,
                   public zarvo::IPullInject,
                   public zarvo::IInitialize,
                   public zarvo::ITickable,
                   public zarvo::ILateTickable,
                   public zarvo::IDisposable,
                   public online::IClientPawn,
                   public ITeamColoredFacade {
public:
    static constexpr double LocalDodgeInterval = PawnModel::LocalDodgeInterval;
    static constexpr std::int32_t DefaultPerkChargeTier = PawnModel::DefaultPerkChargeTier;
    static constexpr float RadiusTolerance = PawnModel::RadiusTolerance;

    // ---- collaborators (pulled from the facade's context; any may be absent) ----
    std::shared_ptr<IPawnVisuals> Visuals;
    std::shared_ptr<vireo::IVireoService> VireoService;
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<online::ISkyrendClientService> ClientService;
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<zarvo::CustomColors> CustomColor;
    std::shared_ptr<IPresentationClock> Clock;
    // Where a jet trail kept over a skin reload goes back when no view took it before the facade went;
    // none: the trail is only destroyed.
    std::shared_ptr<app::IVisualDataService> JetTrails;
    // The projectile views: a jetpack death hangs the body on its projectile's.
    std::shared_ptr<presentation::ProjectilePool> ProjectilePool;
    // The local input's state and aim (the input's own, pulled from the facade's context); without them
    // the local pawn is drawn at its interpolated angle and never aims.
    std::shared_ptr<const game::PlayerInputState> LocalInput;
    std::shared_ptr<const input::AimState> Aim;
    PawnFacadeSignals Signals;

    // ---- the pawn's changes, added and removed by the components following it ----
    engine::Event<const online::PawnEvent&> PawnEvents;

    bool HasSpawned = false;

    void PullInject(zarvo::IContainer& container) override;
    void Initialize() override;
    void Tick() override { _model.Tick(); }
    void LateTick() override { _model.LateTick(); }
    void Dispose() override;

    // ---- IEntityFacade ----
    bool SupportsEntityType(std::type_index entityType) const override;
    void SetEntity(vireo::INetworkedEntity& entity) override { _model.SetEntity(entity); }
    void OnEntitySpawned() override { _model.OnEntitySpawned(); }
    void OnSnapshotReceived() override { _model.OnSnapshotReceived(); }
    void OnPreSnapshotReceived(const vireo::ISerializable* previous,
                               const vireo::ISerializable& next) override {
        _model.OnPreSnapshotReceived(previous, next);
    }
    void OnEntityDespawned() override;

    // ---- queries (neutral values without entity, owner or view) ----
    game::PawnEntity* Entity() const { return _model.Entity(); }
    IPawnView* View() const { return _views.View(); }
    // Escaped and capped for display; empty without owner.
    std::string OwnerName() const { return _model.OwnerName(); }
    std::uint16_t PlayerID() const override { return _model.PlayerID(); }
    game::GameTeam Team() const override { return _model.Team(); }
    bool IsOwner() const override { return _model.EntityIsOwned(); }
    bool SameTeam(const online::IClientPawn& other) const override;
    bool IsAlive() const override { return _model.IsAlive(); }
    bool IsGhosted() const override { return _model.IsGhosted(); }
    bool IsZombie() const override { return _model.IsZombie(); }
    bool IsCarryingBomb() const override { return _model.IsCarryingBomb(); }
    bool IsFiring() const override { return _model.IsFiring(); }
    bool IsFireCancelling() const { return _model.IsFireCancelling(); }
    bool IsInvisible() const override { return _model.IsInvisible(); }
    // The local pawn's aim as the input holds it; false and 0 for every other pawn.
    bool IsAiming() const override { return _model.IsAiming(); }
    float InputJoystickAngle() const override { return _model.InputJoystickAngle(); }
    bool CanDodge() const override { return _model.CanDodge(); }
    WeaponRecord CurrentWeapon() const { return _model.CurrentWeapon(); }
    WeaponRecord PrimaryWeapon() const { return _model.PrimaryWeapon(); }
    WeaponRecord SecondaryWeapon() const { return _model.SecondaryWeapon(); }
    // The weapon the pawn throws while it carries the bomb.
    WeaponRecord BombWeapon() const { return _model.BombWeapon(); }
    // The owner's equipped perk and its charge; none and 0 without entity or owner.
    game::PerkRef Perk() const override { return _model.Perk(); }
    std::int32_t PerkCharge() const { return _model.PerkCharge(); }
    // Seconds between two dodges; 0 without entity.
    float DodgeRechargeTime() const override { return _model.DodgeRechargeTime(); }
    game::IWeaponContext* CurrentWeaponContext() const { return _model.CurrentWeaponContext(); }
    game::IWeaponContext* PrimaryWeaponContext() const { return _model.PrimaryWeaponContext(); }
    game::IWeaponContext* SecondaryWeaponContext() const { return _model.SecondaryWeaponContext(); }
    // The equipped weapon's context fires one shot per trigger pull.
    bool HasOneShotWeapon() const { return _model.HasOneShotWeapon(); }
    // The slots' timing and regeneration multipliers; 1 without the slot's context.
    float PrimaryWeaponMultiplier() const { return _model.PrimaryWeaponMultiplier(); }
    float SecondaryWeaponMultiplier() const { return _model.SecondaryWeaponMultiplier(); }
    float PrimaryWeaponRegenMultiplier() const { return _model.PrimaryWeaponRegenMultiplier(); }
    float SecondaryWeaponRegenMultiplier() const { return _model.SecondaryWeaponRegenMultiplier(); }
    float WeaponOffset() const override { return _model.WeaponOffset(); }
    float Fuel() const { return _model.Fuel(); }
    float Angle() const { return _model.LookAngle(); }
    float LookAngle() const override { return _model.LookAngle(); }
    engine::Vector3 Position() const override { return _model.Position(); }
    engine::Vector3 ServerPosition() const override { return _model.ServerPosition(); }
    engine::Vector3 ServerVelocity() const override { return _model.ServerVelocity(); }
    float DistanceFromGround() const override { return _model.DistanceFromGround(); }
    std::optional<game::AABB2D> BodyBounds() const override { return _model.BodyBounds(); }
    std::optional<game::AABB2D> BombBounds() const override { return _model.BombBounds(); }
    const data::Weapon* WeaponIn(online::PawnWeapon slot) const override { return _model.WeaponIn(slot); }
    bool CurrentWeaponIsPrimary() const override { return _model.CurrentWeaponIsPrimary(); }
    std::optional<bool> CurrentWeaponHasAmmo() const override { return _model.CurrentWeaponHasAmmo(); }
    bool IsOneShot(bool primarySlot) const override { return _model.IsOneShot(primarySlot); }
    float WeaponMultiplier(bool primarySlot) const override { return _model.WeaponMultiplier(primarySlot); }
    float WeaponRegenMultiplier(bool primarySlot) const override {
        return _model.WeaponRegenMultiplier(primarySlot);
    }
    engine::Event<const online::PawnEvent&>& Events() override { return PawnEvents; }
    // Parts of the loaded view; none without a view or the part.
    engine::Renderer* PlayerRenderer() const { return _views.MainRenderer(); }
    engine::Transform* BombTransform() const { return _views.BombTransform(); }
    engine::Renderer* BombRenderer() const { return _views.BombRenderer(); }

    // True when the owners' teams share a bit; false (logged) when a side is missing.
    bool CompareTeam(const PawnFacade* other) const;
    void SetTeamColor(game::GameTeam team, game::GameTeam localTeam) override {
        _views.SetTeamColor(team, localTeam);
    }
    void HidePlayerUI() { _views.HidePlayerUI(); }
    void ShowPlayerUI() { _views.ShowPlayerUI(); }
    // Reloads the pilot's view from another avatar; the jet trail the old view carried goes over to the new
    // one, kept under the facade meanwhile, inactive (neither drawn nor heard).
    void LoadSkin(std::int32_t avatarID) { _views.Reload(avatarID); }
    // Shows the look of a random skin of the equipped weapon's type on the primary weapon.
    void ChangeWeaponSkin();

    // ---- the view ----
    // An arrived view: attached, set up as the owner's and brought to the pawn's state.
    void OnAssetLoaded(IPawnView* view, bool fullyLoaded);

    // The jetpack-death projectile exploded: the hanging body lets go and bursts at the projectile.
    void OnJetpackDeathExplode(ProjectileFacade* const& projectile) {
        _views.OnJetpackDeathExplode(projectile);
    }
    bool JetpackDeathPlaying() const { return _views.JetpackDeathPlaying(); }

    // ---- the owner, as the HUD shows it ----
    game::GameTeam OwnerTeam() const override { return Team(); }

    // ---- the scene: the facade's own object ----
    engine::GameObject* SceneObject() const override { return &GetGameObject(); }

protected:
    void OnDestroy() override;

private:
    void RegisterListeners(bool add);

    // The view driving, then the model that drives it.
    PawnViewDriver _views{*this, Visuals, JetTrails,
                          [this](IPawnView* view, bool fullyLoaded) { OnAssetLoaded(view, fullyLoaded); }};
    PawnModel _model{*this,
                     *this,
                     *this,
                     {Visuals, DataService, ClientService, PlayerCache, CustomColor, Clock, ProjectilePool,
                      LocalInput, Aim, Signals, PawnEvents, HasSpawned},
                     _views};
    bool _listening = false;

public:
    // ---- the view's loader: loads, holds and gives back the pilot's views ----
    PawnViewLoader& ViewLoader = _views.Loader;
};

}  // namespace skyrend::presentation
