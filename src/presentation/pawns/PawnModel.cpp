/*
 * Turns the state of one networked pawn into signals, events and calls on its view. Snapshots and
 * ticks compare the entity with remembered values and report what differs, while OnViewArrived
 * replays the current state to a view that loads later than the entity. OnPostGameTick feeds
 * positions and angles to the interpolator, Tick reports look angle and movement, and LateTick
 * places the pawn from the interpolated frame and ends the frame's shot limit. The entity and its
 * owner can each be absent, so the queries fall back to neutral values such as 0, None or null.
 */
#include "presentation/pawns/PawnModel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/GameObject.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/util/MathUtility.h"
#include "foundation/util/PlayerText.h"
#include "game/arena/JumperAnchor.h"
#include "game/arena/PortalAnchor.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/ProjectileEntity.h"
#include "game/entities/WeaponContext.h"
#include "game/modes/IGameMode.h"
#include "presentation/pawns/PawnViewDriver.h"
#include "presentation/projectiles/ProjectilePool.h"

namespace skyrend::presentation {

// Turns the short way round. From 350 to 10 the raw difference is -340, which becomes +20, so t =
// 0.5 gives 360 and not 180. The result is not wrapped back into 0 to 360, and t is not clamped
// here.
PawnFrameData PawnFrameData::Lerp(const PawnFrameData& lhs, const PawnFrameData& rhs, float t) {
    float delta = std::fmod(rhs.Angle - lhs.Angle, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return {{lhs.Pos.X + (rhs.Pos.X - lhs.Pos.X) * t, lhs.Pos.Y + (rhs.Pos.Y - lhs.Pos.Y) * t},
            lhs.Angle + delta * t};
}

void PawnFacadeSignals::PullInject(zarvo::IContainer& c) {
    PawnFlagChanged = c.Get<PawnFlagChangedSignal>();
    PawnShieldChanged = c.Get<PawnShieldChangedSignal>();
    PawnSuperShieldChanged = c.Get<PawnSuperShieldChangedSignal>();
    PawnReflectorChanged = c.Get<PawnReflectorChangedSignal>();
    ActorAngleChanged = c.Get<ActorAngleChangedSignal>();
    ActorInclineChanged = c.Get<ActorInclineChangedSignal>();
    ActorSpawned = c.Get<ActorSpawnedSignal>();
    ActorCurrentVelocity = c.Get<ActorCurrentVelocitySignal>();
    JumperHit = c.Get<JumperHitSignal>();
    PawnWeaponChanged = c.Get<PawnWeaponChangedSignal>();
    WeaponChargeChanged = c.Get<WeaponChargeChangedSignal>();
    ActorDied = c.Get<ActorDiedSignal>();
    PawnAmmoChanged = c.Get<PawnAmmoChangedSignal>();
    PawnPerkChargeChanged = c.Get<PawnPerkChargeChangedSignal>();
    PawnShotFired = c.Get<PlayerShotFiredSignal>();
    PlayerHealthChanged = c.Get<PlayerHealthChangedSignal>();
    PawnStuckChanged = c.Get<vireo::PawnStuckChangedSignal>();
    PawnKillStreakChanged = c.Get<PawnKillStreakChangedSignal>();
    PawnFuelCellsChanged = c.Get<PawnFuelCellsChangedSignal>();
    ChatMessageReceived = c.Get<ChatMessageReceivedSignal>();
    ChatWindowToggled = c.Get<ChatWindowToggledSignal>();
    PawnKilled = c.Get<PawnKilledSignal>();
    PredictedProjectileSpawned = c.Get<PredictedProjectileSpawnedSignal>();
    PostGameTick = c.Get<PostGameTickSignal>();
    LoadoutConfirmed = c.Get<LoadoutConfirmedSignal>();
    LocalZombieChanged = c.Get<LocalZombieChangedSignal>();
    LocalPlayerKilled = c.Get<LocalPlayerKilledSignal>();
    LocalPawnCreated = c.Get<LocalPawnCreatedSignal>();
    PawnAssetsLoaded = c.Get<PawnAssetsLoadedSignal>();
    PortalEnter = c.Get<PortalEnterSignal>();
    PortalExit = c.Get<PortalExitSignal>();
}

// ---- the entity ----

void PawnModel::Initialize() {
    // The interpolator reads time through a lambda that holds this, so the model must stay at its
    // address while the interpolator is in use. Without a client service the timestep is 0.
    _interpolator =
        Interpolator<PawnFrameData>(_fields.ClientService ? _fields.ClientService->Timestep() : 0.0f,
                                    [this] { return static_cast<float>(UnscaledNow()); });
}

// An entity that is not a PawnEntity leaves _entity null, and the model then behaves as if it had
// none.
void PawnModel::SetEntity(vireo::INetworkedEntity& entity) {
    _entity = dynamic_cast<game::PawnEntity*>(&entity);
    _entityReference = vireo::GameEntityReference<vireo::GameEntity>(_entity);
}

// The wait for an owner is dropped too, so no view load is left pending for an entity that is
// gone.
void PawnModel::ClearEntity() {
    _entity = nullptr;
    _entityReference = {};
    _viewAwaitsOwner = false;
}

// Clears what OnViewArrived reads to repeat a spawn, so a view arriving afterwards does not replay
// the last life's spawn.
void PawnModel::ForgetSpawn() {
    _fields.HasSpawned = false;
    _cachedSpawnStateGhosted = false;
    _cachedSpawnStateInitial = false;
}

// ---- small reads ----

void PawnModel::FireFlag(PawnFlag flag, bool on) const {
    Fire(_fields.Signals.PawnFlagChanged, flag, on);
}

game::PlayerEntity* PawnModel::Owner() const {
    return _entity != nullptr ? _entity->Owner() : nullptr;
}

game::SkyrendGameCore* PawnModel::Core() const {
    return _fields.ClientService ? _fields.ClientService->GameInstance() : nullptr;
}

// Returns None when the service, the core or the local player is absent, so callers need no test
// of their own.
game::GameTeam PawnModel::LocalTeam() const {
    const game::SkyrendGameCore* core = Core();
    const game::PlayerEntity* local = core != nullptr ? core->LocalPlayer() : nullptr;
    return local != nullptr ? local->Team : game::GameTeam::None;
}

bool PawnModel::IsReplay() const {
    const game::SkyrendGameCore* core = Core();
    return core != nullptr && core->IsReplayMode;
}

bool PawnModel::EntityIsOwned() const {
    return _entity != nullptr && _entity->IsOwner();
}

std::int32_t PawnModel::PerkChargeTier() const {
    const game::SkyrendGameCore* core = Core();
    const game::IGameMode* mode = core != nullptr ? core->GameMode() : nullptr;
    return mode != nullptr ? mode->PerkChargeTierRequirement() : DefaultPerkChargeTier;
}

// 0 stands for no owner or no perk, which lets LocalTick compare the result with a perk type
// directly.
std::int32_t PawnModel::PerkID() const {
    const game::PlayerEntity* owner = Owner();
    return owner != nullptr && owner->EquippedPerk ? owner->EquippedPerk->ID : 0;
}

double PawnModel::UnscaledNow() const {
    return UnscaledTimeOf(_fields.Clock.get());
}

double PawnModel::ScaledNow() const {
    return ScaledTimeOf(_fields.Clock.get());
}

// ---- queries ----

std::string PawnModel::OwnerName() const {
    const game::PlayerEntity* owner = Owner();
    return owner != nullptr ? zarvo::PlayerText::Name(owner->PlayerName) : std::string();
}

// 0 also means that there is no owner, so code that matches ids has to test Owner() first, as
// OnPawnStuckChanged does.
std::uint16_t PawnModel::PlayerID() const {
    const game::PlayerEntity* owner = Owner();
    return owner != nullptr ? owner->PlayerID : 0;
}

game::GameTeam PawnModel::Team() const {
    const game::PlayerEntity* owner = Owner();
    return owner != nullptr ? owner->Team : game::GameTeam::None;
}

bool PawnModel::IsAlive() const {
    return _entity != nullptr && _entity->IsAlive();
}
bool PawnModel::IsGhosted() const {
    return _entity != nullptr && _entity->IsGhosted;
}
bool PawnModel::IsZombie() const {
    return _entity != nullptr && _entity->IsZombie;
}
bool PawnModel::IsCarryingBomb() const {
    return _entity != nullptr && _entity->IsCarryingBomb();
}
// A cancel overrides a held trigger: with Fire and FireCancel both set the pawn is not firing.
bool PawnModel::IsFiring() const {
    return _entity != nullptr && _entity->InputState().Fire && !_entity->InputState().FireCancel;
}
bool PawnModel::IsFireCancelling() const {
    return _entity != nullptr && _entity->InputState().FireCancel;
}
bool PawnModel::CanDodge() const {
    return _entity != nullptr && _entity->CanDodge();
}
WeaponRecord PawnModel::CurrentWeapon() const {
    return _entity != nullptr ? _entity->EquippedWeapon() : nullptr;
}
WeaponRecord PawnModel::PrimaryWeapon() const {
    return _entity != nullptr ? _entity->PrimaryWeapon() : nullptr;
}
WeaponRecord PawnModel::SecondaryWeapon() const {
    return _entity != nullptr ? _entity->SecondaryWeapon() : nullptr;
}
WeaponRecord PawnModel::BombWeapon() const {
    return _entity != nullptr ? _entity->BombWeapon : nullptr;
}
game::PerkRef PawnModel::Perk() const {
    const game::PlayerEntity* owner = Owner();
    return owner != nullptr ? owner->EquippedPerk : nullptr;
}
std::int32_t PawnModel::PerkCharge() const {
    const game::PlayerEntity* owner = Owner();
    return owner != nullptr ? owner->PerkCharge : 0;
}
float PawnModel::DodgeRechargeTime() const {
    return _entity != nullptr ? _entity->DodgeRechargeTime() : 0.0f;
}
// A weapon that differs from the primary gets the secondary context, so there is no separate
// context for a third weapon. With neither weapon present the two null records compare equal and
// the primary context is returned.
game::IWeaponContext* PawnModel::CurrentWeaponContext() const {
    if (_entity == nullptr) return nullptr;
    return _entity->EquippedWeapon() == _entity->PrimaryWeapon() ? _entity->PrimaryWeaponContext()
                                                                 : _entity->SecondaryWeaponContext();
}
game::IWeaponContext* PawnModel::PrimaryWeaponContext() const {
    return _entity != nullptr ? _entity->PrimaryWeaponContext() : nullptr;
}
game::IWeaponContext* PawnModel::SecondaryWeaponContext() const {
    return _entity != nullptr ? _entity->SecondaryWeaponContext() : nullptr;
}
// The cast gives null both for a missing context and for one of another type, and either counts as
// not one-shot.
bool PawnModel::HasOneShotWeapon() const {
    const auto* context = dynamic_cast<const game::WeaponContext*>(CurrentWeaponContext());
    return context != nullptr && context->IsOneShot();
}
namespace {

// A missing context gives 1, which leaves a multiplied value unchanged where 0 would wipe it out.
float MultiplierOf(const game::IWeaponContext* context, float (game::IWeaponContext::*multiplier)() const) {
    return context != nullptr ? (context->*multiplier)() : 1.0f;
}

}  // namespace

float PawnModel::PrimaryWeaponMultiplier() const {
    return MultiplierOf(PrimaryWeaponContext(), &game::IWeaponContext::Multiplier);
}
float PawnModel::SecondaryWeaponMultiplier() const {
    return MultiplierOf(SecondaryWeaponContext(), &game::IWeaponContext::Multiplier);
}
float PawnModel::PrimaryWeaponRegenMultiplier() const {
    return MultiplierOf(PrimaryWeaponContext(), &game::IWeaponContext::RegenMultiplier);
}
float PawnModel::SecondaryWeaponRegenMultiplier() const {
    return MultiplierOf(SecondaryWeaponContext(), &game::IWeaponContext::RegenMultiplier);
}
float PawnModel::WeaponOffset() const {
    return _entity != nullptr ? _entity->GetWeaponOffset(_entity->EquippedWeapon().get()) : 0.0f;
}
float PawnModel::Fuel() const {
    return _entity != nullptr ? _entity->FuelPercent() : 0.0f;
}
float PawnModel::DistanceFromGround() const {
    return _view.DistanceFromGround();
}

// A missing pawn, entity or owner is logged and answers false, so false alone does not prove that
// the teams differ. An ownerless other pawn is still compared, with team None.
bool PawnModel::CompareTeam(const PawnModel* other) const {
    const game::PlayerEntity* owner = Owner();
    if (other == nullptr || _entity == nullptr || owner == nullptr) {
        _host.LogError("Unable to compare team as Other Null: {0} Entity Null: {1} Entities Owner Null: {2}",
                       other == nullptr, _entity == nullptr, owner == nullptr);
        return false;
    }
    return owner->CompareTeam(other->Team());
}

// ---- the netcode service's steps ----

void PawnModel::OnEntitySpawned() {
    if (_entity == nullptr) return;
    // The size is applied at once, even when the view has to wait for the owner.
    RefreshSize(_entity->Radius());
    // A pawn can reach the client before its owner's player (a room making many bots in one tick): its
    // view is set up as the owner's, so it is loaded once the owner is there.
    _viewAwaitsOwner = AwaitsOwner();
    if (!_viewAwaitsOwner) _view.Load(_entity->VisualID);
}

// An OwnerID of 0 means there is no owner to wait for, so such a pawn loads its view immediately.
// The wait applies when an id is set but its player cannot be found yet.
bool PawnModel::AwaitsOwner() const {
    return _entity != nullptr && _entity->OwnerID() != 0 && Owner() == nullptr;
}

// Called from both Tick and OnSnapshotReceived, whichever notices the owner first. The flag is
// cleared before the load, so the second caller does not start another one.
void PawnModel::LoadViewOnceOwned() {
    if (!_viewAwaitsOwner || AwaitsOwner()) return;
    _viewAwaitsOwner = false;
    if (_entity != nullptr) _view.Load(_entity->VisualID);
}

// Despawn works without an entity, so it can follow ClearEntity. The view is released last, so it
// is still held while the death signal goes out.
void PawnModel::OnEntityDespawned() {
    ClearEntity();
    Despawn({}, false, false, false, false);
    _view.Release();
}

void PawnModel::OnSnapshotReceived() {
    if (_entity == nullptr) {
        _host.LogError("_entity is null");
        return;
    }
    LoadViewOnceOwned();
    const WeaponRecord equipped = _entity->EquippedWeapon();
    const std::int32_t equippedID = equipped ? equipped->ID : 0;
    // LocalTick stores the id when the local player switches weapon, so a snapshot that confirms
    // the same weapon does not announce it a second time.
    if (equippedID != _previousEquippedWeaponID) {
        _previousEquippedWeaponID = equippedID;
        const bool primary = equipped == _entity->PrimaryWeapon();
        UpdateWeaponChanged(primary, equippedID);
        Raise({online::PawnEventKind::WeaponSwitched, primary, equippedID});
    }
    game::PlayerEntity* owner = Owner();
    // Leaving here keeps _isDead set, so a death that arrives while the owner is absent is handled
    // by a later snapshot.
    if (owner == nullptr) return;
    if (owner->PerkCharge != _previousPerkChargeAmount) {
        Fire(_fields.Signals.PawnPerkChargeChanged, static_cast<std::int32_t>(PlayerID()), owner->PerkCharge,
             PerkChargeTier());
        _previousPerkChargeAmount = owner->PerkCharge;
    }
    if (owner->KillStreak != _previousKillStreak) {
        Fire(_fields.Signals.PawnKillStreakChanged, static_cast<std::int32_t>(PlayerID()), owner->KillStreak);
        _previousKillStreak = owner->KillStreak;
    }
    if (_entity->FuelCells() != _previousFuelCells) {
        _previousFuelCells = _entity->FuelCells();
        Fire(_fields.Signals.PawnFuelCellsChanged, _previousFuelCells);
    }
    // A pending death is finished once. The jetpack death reads the cached velocity and gib flag,
    // so they are reset only after it has run.
    if (!_isDead) return;
    if (_isJetpackDeath) StartJetpackDeath();
    if (EntityIsOwned())
        Fire(_fields.Signals.LocalPlayerKilled,
             LocalPlayerKilledInfo{owner, _entity->Killer(), _entity->KillerWeapon()});
    _isDead = false;
    _isJetpackDeath = false;
    _isGibbed = false;
    _cachedVelocity = {};
}

// ---- jetpack death ----

void PawnModel::StartJetpackDeath() {
    ProjectileFacade* projectile = _view.FindJetpackDeathProjectile(_fields.ProjectilePool.get(), PlayerID());
    Despawn(_cachedVelocity, _isGibbed, true, false, false);
    _view.StartJetpackDeath(projectile, {_position.x, _position.y});
}

// ---- the pawn's changes ----

void PawnModel::Spawn(bool isGhosted, bool isInitialSpawn) {
    // A projectile put away without exploding leaves the last life's body tied to it.
    _view.LetGoOfJetpackDeath();
    // The arguments are kept so that OnViewArrived can repeat this spawn for a view that loads
    // later. That repeat passes the same two values back in, so it leaves them unchanged.
    _cachedSpawnStateGhosted = isGhosted;
    _cachedSpawnStateInitial = isInitialSpawn;
    Fire(_fields.Signals.ActorSpawned, isGhosted, EntityIsOwned(), isInitialSpawn);
    Raise({online::PawnEventKind::GhostChanged, isGhosted});
    Raise({online::PawnEventKind::Respawned});
    _view.ShowSpawn(WeaponOffset());
    // Only the non-primary slot is reported here, as full: the false marks the slot and 1.0 is the
    // whole magazine.
    Raise({online::PawnEventKind::AmmoChanged, false, 0, 1.0f});
    Fire(_fields.Signals.PawnAmmoChanged, false, 1.0f);
    // The remembered charge is sent again because a snapshot reports the charge only when it
    // changes, so an unchanged value would not be announced after a respawn.
    if (!isGhosted)
        Fire(_fields.Signals.PawnPerkChargeChanged, static_cast<std::int32_t>(PlayerID()),
             _previousPerkChargeAmount, PerkChargeTier());
    // Invisibility that was already on is announced again, after the spawn signal.
    if (_entity != nullptr && _entity->IsInvisible) FireFlag(PawnFlag::IsInvisible, true);
}

// Reads only its arguments and no entity, which is why OnEntityDespawned can call it after
// clearing the entity. isInitialLoad marks a pawn that was already dead when its view arrived.
void PawnModel::Despawn(game::Vector2D velocity, bool isGibbed, bool isJetpackDeath, bool isTeleported,
                        bool isInitialLoad) {
    Fire(_fields.Signals.ActorDied,
         ActorDeathInfo{velocity, isGibbed, isJetpackDeath, isTeleported, isInitialLoad});
    Raise({online::PawnEventKind::Died});
    if (IEmojiChatBubble* bubble = EmojiBubbleOn(_host.GetGameObject())) bubble->SetEmoji(std::nullopt);
}

void PawnModel::FireShot(bool isPrimary) {
    // The last argument is true only for a living pawn that is not a ghost; the signal below goes
    // out either way.
    _view.ShowShot(EntityIsOwned(), isPrimary, IsAlive() && !IsGhosted());
    Fire(_fields.Signals.PawnShotFired, &_pawn);
}

// The radius becomes the same scale on all three axes, so a radius of 2 gives (2, 2, 2).
void PawnModel::RefreshSize(float size) {
    _host.Transform().SetLocalScale({size, size, size});
}

// A carried bomb takes the place of the secondary weapon's record, while the visual still belongs
// to weaponID. The signal is sent even when a lookup finds nothing, so listeners must accept null
// records.
void PawnModel::UpdateWeaponChanged(bool primary, std::int32_t weaponID) {
    WeaponRecord record = _fields.DataService ? _fields.DataService->GetWeapon(weaponID) : nullptr;
    WeaponVisualRecord visual = _fields.Visuals ? _fields.Visuals->GetWeaponVisualData(weaponID) : nullptr;
    if (!primary && _entity != nullptr && _entity->IsCarryingBomb()) record = _entity->BombWeapon;
    Fire(_fields.Signals.PawnWeaponChanged, primary, record, visual);
}

void PawnModel::ReportAmmo(bool primary, float fraction) {
    Raise({online::PawnEventKind::AmmoChanged, primary, 0, fraction});
    Fire(_fields.Signals.PawnAmmoChanged, primary, fraction);
}

// ---- the view ----

void PawnModel::OnViewArrived(IPawnView* view) {
    // The entity can be gone by the time its view has loaded. The view is then handed back, so it
    // is not left without a user.
    if (view == nullptr || _entity == nullptr) {
        _host.LogError("Unable to take the pawn view from its bundle. VisualID: {0}",
                       _entity != nullptr ? static_cast<std::int32_t>(_entity->VisualID) : -9999);
        if (view != nullptr) _view.GiveBack(*view);
        return;
    }
    // The view is shown before anything is set up on it. The steps after this replay state whose
    // signals were sent before this view was there to hear them.
    _view.Show(*view, _host.Transform());
    const game::GameTeam localTeam = LocalTeam();
    game::PlayerEntity* owner = Owner();
    if (EntityIsOwned()) {
        _view.SetUpLocalPlayer();
        const WeaponRecord primary = _entity->PrimaryWeapon(), secondary = _entity->SecondaryWeapon();
        // Both slots are confirmed, and an empty slot is sent as weapon id 0.
        if (_fields.Signals.LoadoutConfirmed) {
            Fire(_fields.Signals.LoadoutConfirmed, primary ? primary->ID : 0, true);
            Fire(_fields.Signals.LoadoutConfirmed, secondary ? secondary->ID : 0, false);
        } else {
            _host.LogError("LoadoutConfirmedSignal is null.");
        }
    } else {
        if (owner != nullptr) {
            _view.SetUpOtherPlayer(_entity->VisualID, zarvo::PlayerText::Name(owner->PlayerName), owner->Team,
                                   localTeam, &_host.Transform(), owner->PlayerID);
        } else {
            _host.LogError("_entity.Owner was null");
            _view.SetUpOtherPlayer(_entity->VisualID, std::string(), game::GameTeam::None, localTeam,
                                   &_host.Transform(), 0);
        }
        if (!_fields.Signals.PawnFlagChanged) _host.LogError("PawnFlagChangedSignal is null.");
        // Effects that were already running are announced one by one, since for another player's
        // pawn this may be the first time the view hears of them.
        if (_entity->IsInvisible) {
            _isInvisible = true;
            FireFlag(PawnFlag::IsInvisible, true);
        }
        if (_entity->DoubleDamageEnabled()) FireFlag(PawnFlag::IsDoubleDamage, true);
        if (_entity->IsIgnited) FireFlag(PawnFlag::OnFire, true);
        // Sent as a fraction: a shield of 50 out of 200 goes out as 0.25. Testing MaxShield keeps
        // the division away from zero.
        if (_entity->Shield() > 0 && _entity->MaxShield() > 0)
            Fire(_fields.Signals.PawnShieldChanged,
                 static_cast<float>(_entity->Shield()) / static_cast<float>(_entity->MaxShield()));
        if (_entity->IsStunned()) FireFlag(PawnFlag::IsStunned, true);
        if (_entity->IsPerkActive()) {
            // Only perks with a lasting flag are listed; an active perk of another type announces
            // nothing here.
            switch (_entity->ActivePerk()) {
                case game::PerkType::SuperSpeed:
                    FireFlag(PawnFlag::IsSuperSpeed, true);
                    break;
                case game::PerkType::SuperShield:
                    FireFlag(PawnFlag::IsSuperShield, true);
                    break;
                case game::PerkType::TriggerHappy:
                    FireFlag(PawnFlag::IsTriggerHappy, true);
                    break;
                case game::PerkType::SelfHeal:
                    FireFlag(PawnFlag::IsSelfHeal, true);
                    break;
                case game::PerkType::Melee:
                    FireFlag(PawnFlag::IsExoMelee, true);
                    break;
                default:
                    break;
            }
        }
        if (owner != nullptr) {
            if (!_fields.Signals.PawnKillStreakChanged) _host.LogError("PawnKillStreakChangedSignal is null");
            Fire(_fields.Signals.PawnKillStreakChanged, static_cast<std::int32_t>(owner->PlayerID),
                 owner->KillStreak);
            // Remembered so that the next snapshot does not report the same streak again.
            _previousKillStreak = owner->KillStreak;
        }
    }
    _view.SetUpPlayerData(_entity->VisualID, PlayerID(), _entity->Health(), _entity->MaxHealth,
                          owner != nullptr ? owner->Team : game::GameTeam::None, localTeam);
    // A trail kept over a skin reload goes on the new view; otherwise the owner's own is loaded.
    if (!_view.HandKeptJetTrail()) {
        if (owner != nullptr)
            _view.AssignJetTrail(owner->JetpackID);
        else
            _host.LogError("Couldn't assign jet trail, entity owner is null");
    }

    const WeaponRecord equipped = _entity->EquippedWeapon();
    const bool equippedIsPrimary = equipped == _entity->PrimaryWeapon();
    // The watch is set before the weapon change is announced, so a load that finishes during that
    // announcement would still be noticed.
    _view.WatchWeaponLoaded(equippedIsPrimary, [this] { OnWeaponViewLoaded(); });
    UpdateWeaponChanged(equippedIsPrimary, equipped ? equipped->ID : 0);

    if (!_fields.Signals.PawnFlagChanged) _host.LogError("PawnFlagChangedSignal was null.");
    FireFlag(PawnFlag::Grounded, _wasGrounded);
    _lookAngle = zarvo::MathUtility::ConvertVireoToYUpAngle(_entity->Angle());
    if (!_fields.Signals.ActorAngleChanged) _host.LogError("ActorAngleChangedSignal was null.");
    Fire(_fields.Signals.ActorAngleChanged, _lookAngle);
    if (!_fields.Signals.ActorInclineChanged) _host.LogError("ActorInclineChangedSignal was null.");
    // The incline starts at 0 for the new view, until Tick reports one from a ground contact.
    Fire(_fields.Signals.ActorInclineChanged, 0.0f);

    // A pawn that spawned before its view was ready gets its spawn repeated with the cached
    // arguments. This has to come before the check for death, so that a dead pawn ends up
    // despawned and not freshly spawned.
    if (_fields.HasSpawned) Spawn(_cachedSpawnStateGhosted, _cachedSpawnStateInitial);
    if (!_entity->IsAlive()) Despawn({}, false, false, false, true);
}

// The weapon's view can take its owner only once it has loaded. The watch is ended here, so each
// one set in OnViewArrived answers a single load.
void PawnModel::OnWeaponViewLoaded() {
    Fire(_fields.Signals.PawnAssetsLoaded);
    _view.SetWeaponOwner(_entity);
    _view.StopWatchingWeapon();
}

// ---- the match's events ----

void PawnModel::OnPawnStuckChanged(vireo::IEntityFacade* const&, const std::int32_t& playerID,
                                   const bool& stuck) {
    // Without the Owner() test a pawn with no owner would have id 0 and would react to a signal
    // sent for player 0.
    if (Owner() != nullptr && playerID == PlayerID()) _view.SetStuckAlert(stuck);
}

void PawnModel::OnWeaponChargeChanged(const bool&, const float& charge) {
    // Only stored here; UpdateLaserSight passes it to the trajectory in the late tick.
    _weaponCharge = charge;
}

void PawnModel::OnChatMessageReceived(game::PlayerEntity* const& player, const std::string&,
                                      const std::string& message, const std::int32_t&) {
    if (!_view.HasView() || player == nullptr || player != Owner()) return;
    // The pawn tells the local player's bubble; a roster bot may carry the local player's user id.
    const bool own = EntityIsOwned();
    // When no custom colours are provided, fixed ones are used: a yellow for the local player's
    // own pawn and white for the others.
    const engine::Color colour =
        _fields.CustomColor ? (own ? _fields.CustomColor->Yellow() : _fields.CustomColor->White())
                            : (own ? engine::Color{1.0f, 0.92f, 0.016f, 1.0f} : engine::Color::White());
    _view.SetChatMessage(zarvo::PlayerText::Chat(message), colour);
}

void PawnModel::OnChatWindowToggled(game::PlayerEntity* const& player, const bool& enabled) {
    if (!_view.HasView() || _entity == nullptr || player == nullptr || player != Owner()) return;
    _view.ToggleTypingEffect(enabled);
}

void PawnModel::OnPawnKilled(game::PlayerEntity* const& victim, game::PlayerEntity* const& instigator,
                             const online::KillInfo& killInfo) {
    // One kill can concern two pawns in different ways: the victim's pawn shows the kill details,
    // and the local killer's pawn plays the experience effect. A player who kills himself gets the
    // first part only, because the second requires the victim and the instigator to differ.
    if (!_view.HasView() || _entity == nullptr) return;
    game::PlayerEntity* owner = Owner();
    if (victim != nullptr && victim == owner) {
        _view.SetKilledInfo(killInfo);
        if (instigator != nullptr && instigator->IsOwner()) _view.PlayKillConfirmed();
    }
    // Experience flies from another player's pawn that this pawn's (local) owner killed.
    if (!EntityIsOwned() || instigator == nullptr || instigator != owner || victim == nullptr ||
        victim == instigator)
        return;
    if (const auto* victimPawn = dynamic_cast<const game::PawnEntity*>(victim->ControlledPawn()))
        _view.PlayXPEffect(victimPawn->Position());
}

void PawnModel::OnPredictedProjectileSpawned(game::ProjectileEntity* const& projectile) {
    // At most one shot is shown per frame. A weapon that spawns three projectiles at once calls
    // this three times, but only the first reaches FireShot; LateTick clears the mark.
    if (projectile == nullptr || !EntityIsOwned() || _hasShotThisFrame) return;
    if (!projectile->FiredByCharacter() || projectile->IsFragment()) return;
    const WeaponRecord weapon = projectile->WeaponInfo();
    // A projectile with no weapon or no weapon type counts as a primary shot.
    const bool primary = !weapon || !weapon->WeaponType || weapon->WeaponType->IsPrimary;
    FireShot(primary);
    _hasShotThisFrame = true;
}

// ---- frames ----

void PawnModel::OnPostGameTick(const float&) {
    if (_entity == nullptr) return;
    // The angle is stored as the entity gives it. Conversion to the y-up angle happens where it is
    // drawn, so converting it here as well would apply it twice.
    _interpolator.AppendFrame({_entity->Position(), _entity->Angle()});
}

PawnFrameData PawnModel::Interpolate() const {
    return _interpolator.Interpolate();
}

// The depth already held in _position is kept, since the game's position has only two axes.
void PawnModel::PlaceAt(game::Vector2D position) {
    _position = {position.X, position.Y, _position.z};
    _host.Transform().SetPosition(_position);
}

void PawnModel::LateTick() {
    _view.FollowJetpackDeath();
    // The local aim is drawn here, after every frame's update, so the input's angle of this frame is the
    // one drawn whichever of the two ticked first.
    if (DrawsLocalAim()) {
        _lookAngle = *_fields.Aim->LookAngle;
        Fire(_fields.Signals.ActorAngleChanged, _lookAngle);
    }
    PawnFrameData frame = Interpolate();
    // The frame's angle is replaced by the aim just sent, so the trajectory and the drawn pawn
    // agree. The conversion is needed because frame angles are otherwise in the entity's
    // convention.
    if (DrawsLocalAim()) frame.Angle = zarvo::MathUtility::ConvertVireoToYUpAngle(_lookAngle);
    if (_entity != nullptr && _view.HasView()) {
        // A ghost is placed at the entity's own position without interpolation.
        PlaceAt(_entity->IsGhosted ? _entity->Position() : frame.Pos);
        // Tick and LocalTick send this stored velocity, so they work with the value taken in the
        // last late tick that had a view.
        _serverVelocity = _entity->Velocity();
        if (EntityIsOwned()) UpdateLaserSight(frame);
    }
    // Cleared even when there is no entity or view, so a shot in the next frame is not held back.
    _hasShotThisFrame = false;
}

// The caller has to make sure that _entity is set. Dead, ghosted or teleporting pawns and a
// finished game still update the trajectory, but with aiming and firing both false.
void PawnModel::UpdateLaserSight(const PawnFrameData& frame) {
    game::PawnEntity& entity = *_entity;
    const game::SkyrendGameCore* core = Core();
    const game::IGameMode* mode = core != nullptr ? core->GameMode() : nullptr;
    // Without a game mode the match counts as being played.
    const bool playing = mode == nullptr || mode->State() != game::GameState::GameOver;
    const game::PlayerInputState& input = entity.InputState();
    const bool able = entity.IsAlive() && !entity.IsGhosted && !entity.IsTeleporting() && playing;
    const bool aiming = able && IsAiming() && !input.FireCancel;
    const bool firing = able && input.Fire && !input.FireCancel;
    WeaponRecord weapon = entity.EquippedWeapon();
    // The line starts at the drawn position raised by the weapon's offset: a pawn at height 10
    // with an offset of 0.5 starts it at 10.5.
    _vectorCache = {frame.Pos.X, frame.Pos.Y + entity.GetWeaponOffset(weapon.get())};
    if (!weapon || !_view.HasView()) return;
    game::IWeaponContext* context =
        weapon == entity.PrimaryWeapon() ? entity.PrimaryWeaponContext() : entity.SecondaryWeaponContext();
    // The share of ammo left, so 3 rounds out of 12 give 0.25. A weapon whose Ammo is 0 gives 0
    // and skips the division.
    float fraction = context != nullptr && weapon->Ammo > 0
                         ? static_cast<float>(context->AmmoRemaining()) / static_cast<float>(weapon->Ammo)
                         : 0.0f;
    // A weapon without a type counts as secondary here, whereas OnPredictedProjectileSpawned takes
    // it as primary.
    const bool isPrimary = weapon->WeaponType && weapon->WeaponType->IsPrimary;
    // While a bomb is carried, the secondary slot draws the bomb's trajectory with a full ammo
    // share, whatever the replaced weapon had left.
    if (!isPrimary && entity.IsCarryingBomb() && _fields.DataService) {
        weapon = _fields.DataService->GetWeapon(game::PawnEntity::BombWeaponID);
        fraction = 1.0f;
        if (!weapon) return;
    }
    _view.UpdateTrajectory(weapon, _vectorCache, aiming, firing, _weaponCharge, fraction,
                           entity.Velocity().Magnitude(), frame.Angle);
}

void PawnModel::Tick() {
    if (_entity == nullptr) return;
    LoadViewOnceOwned();
    game::PawnEntity& entity = *_entity;
    // Runs before the check for life, so the input and state comparisons stay up to date while the
    // pawn is dead.
    if (entity.IsOwner()) LocalTick(entity);
    const game::SkyrendGameCore* core = Core();
    if (!entity.IsAlive() || core == nullptr) return;
    if (!DrawsLocalAim()) {  // else the late tick draws the input's aim
        float angle = 0.0f;
        if (entity.IsOwner() && !IsReplay() && _fields.LocalInput) {
            angle = _fields.LocalInput->Angle;
        } else {
            // Exactly 0 or 180 is used directly; the epsilon is so small that 179.9 is still
            // interpolated. A turn from 0 to 180 is thus drawn at once, where interpolation would
            // pass through 90 halfway.
            const float a = entity.Angle();
            constexpr float epsilon = std::numeric_limits<float>::denorm_min();
            angle = std::fabs(a - 180.0f) <= epsilon || std::fabs(a) <= epsilon ? a : Interpolate().Angle;
        }
        _lookAngle = zarvo::MathUtility::ConvertVireoToYUpAngle(angle);
        Fire(_fields.Signals.ActorAngleChanged, _lookAngle);
    }
    if (!entity.IsGrounded()) {
        Fire(_fields.Signals.ActorCurrentVelocity, _serverVelocity, EntityIsOwned());
    } else if (const std::optional<game::Vector2D> normal = _view.GroundInclineCollisionNormal()) {
        // Turns the contact normal into degrees and shifts it by half a turn: a normal of (0, 1)
        // gives 90 - 180 = -90.
        Fire(_fields.Signals.ActorInclineChanged,
             zarvo::MathUtility::ToDegrees(std::atan2(normal->Y, normal->X)) - 180.0f);
    }
}

// Decides which tick sends the look angle: LateTick when this holds, Tick otherwise, so both must
// ask the same question. It also guards the dereference of LookAngle in LateTick.
bool PawnModel::DrawsLocalAim() const {
    return _fields.Aim && _fields.Aim->LookAngle && _entity != nullptr && _entity->IsOwner() &&
           _entity->IsAlive() && Core() != nullptr && !IsReplay();
}

// Reports the local player's input and state, for the most part when they differ from the last
// tick. It runs before the rest of Tick.
void PawnModel::LocalTick(game::PawnEntity& entity) {
    const game::PlayerInputState& input = entity.InputState();
    const game::PlayerInputState& previous = _previousInput;
    if (input.MoveLeft != previous.MoveLeft) FireFlag(PawnFlag::MoveLeft, input.MoveLeft);
    if (input.MoveRight != previous.MoveRight) FireFlag(PawnFlag::MoveRight, input.MoveRight);
    const bool jetpacking = input.MoveUp && entity.CanConsumeFuel;
    // Compared with the previous move-up input, not the previous value: an empty tank reports every tick.
    if (jetpacking != previous.MoveUp) FireFlag(PawnFlag::Jetpacking, jetpacking);
    if (input.FireCancel != previous.FireCancel) FireFlag(PawnFlag::FireCancel, input.FireCancel);
    // Sent on every tick without a sideways key, not just on the first one.
    if (!input.MoveLeft && !input.MoveRight) FireFlag(PawnFlag::Still, true);
    const bool grounded = entity.IsGrounded();
    if (grounded != _wasGrounded) FireFlag(PawnFlag::Grounded, grounded);
    // Ground velocity is sent from here because Tick sends velocity only in the air. Off the
    // ground, Jump is repeated on each tick in which the jetpack burns.
    if (grounded)
        Fire(_fields.Signals.ActorCurrentVelocity, _serverVelocity, true);
    else if (jetpacking)
        FireFlag(PawnFlag::Jump, true);
    // The switch is shown from the input, without waiting for a snapshot. Both weapons must exist,
    // as the chosen one's ID is read without a further test.
    if (input.IsSecondary != previous.IsSecondary && entity.PrimaryWeapon() && entity.SecondaryWeapon()) {
        const bool primary = !input.IsSecondary;
        const WeaponRecord weapon = primary ? entity.PrimaryWeapon() : entity.SecondaryWeapon();
        _previousEquippedWeaponID = weapon->ID;
        UpdateWeaponChanged(primary, weapon->ID);
        Raise({online::PawnEventKind::WeaponSwitched, primary, weapon->ID});
        _view.SetWeaponOffset(WeaponOffset());
    }
    // Holding means that Fire is down with no cancel, so pressing cancel ends the hold even while
    // the trigger stays down.
    const bool wasHolding = previous.Fire && !previous.FireCancel;
    const bool holding = input.Fire && !input.FireCancel;
    if (wasHolding != holding && entity.IsAlive() && !entity.IsGhosted)
        FireFlag(PawnFlag::WeaponHoldingFire, holding);
    _wasGrounded = grounded;
    // previous refers to this same field, so every comparison with it has to come before this
    // line; after it the old input is gone.
    _previousInput = input;

    const bool stunned = entity.IsStunned();
    if (stunned != _wasStunned) {
        FireFlag(PawnFlag::IsStunned, stunned);
        _wasStunned = stunned;
    }
    // The touched jumper is cleared once reported, so one touch gives one signal.
    if (entity.HasTouchedJumper() && entity.TouchedJumper != nullptr) {
        Fire(_fields.Signals.JumperHit, &_facade, entity.TouchedJumper->JumperID);
        entity.TouchedJumper = nullptr;
    }
    const double now = ScaledNow();
    // A dodge can last several ticks, so the time limit keeps its effect from restarting on each
    // of them. One shown at time 10 blocks the next until the scaled clock has passed 10 +
    // LocalDodgeInterval.
    if (entity.IsDodging() && now > _nextAllowedDodgeTime) {
        _nextAllowedDodgeTime = now + LocalDodgeInterval;
        const bool melee =
            entity.IsPerkActive() && PerkID() == static_cast<std::int32_t>(game::PerkType::Melee);
        _view.PlayDodge(melee, _serverVelocity);
        Raise({online::PawnEventKind::Dodged});
    }
    const bool teleporting = entity.IsTeleporting();
    if (teleporting != _wasTeleporting) {
        FireFlag(PawnFlag::IsTeleporting, teleporting);
        Raise({online::PawnEventKind::TeleportChanged, teleporting});
        // Checked at both the start and the end of a teleport. Clearing the portal after the enter
        // and exit signals means that one touch sends a single pair.
        if (entity.TouchedPortal != nullptr) {
            Fire(_fields.Signals.PortalEnter, entity.TouchedPortal->PortalID, true);
            Fire(_fields.Signals.PortalExit, entity.TouchedPortal->DestinationPortalID, true);
            entity.TouchedPortal = nullptr;
        }
        _wasTeleporting = teleporting;
    }
}

}  // namespace skyrend::presentation
