#include "presentation/pawns/PawnFacade.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "foundation/util/MathUtility.h"
#include "foundation/util/PlayerText.h"
#include "game/arena/JumperAnchor.h"
#include "game/arena/PortalAnchor.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/ProjectileEntity.h"
#include "game/entities/WeaponContext.h"
#include "game/modes/IGameMode.h"
#include "input/InputDevice.h"
#include "presentation/projectiles/ProjectilePool.h"

namespace skyrend::presentation {

double EnginePresentationClock::ScaledTime() const {
    return engine::Time::ScaledTime();
}

double EnginePresentationClock::UnscaledTime() const {
    return engine::Time::UnscaledTime();
}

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

void PawnFacade::PullInject(zarvo::IContainer& container) {
    Visuals = container.Get<IPawnVisuals>();
    VireoService = container.Get<vireo::IVireoService>();
    DataService = container.Get<data::IDataService>();
    ClientService = container.Get<online::ISkyrendClientService>();
    PlayerCache = container.Get<data::PlayerCache>();
    CustomColor = container.Get<zarvo::CustomColors>();
    Clock = container.Get<IPresentationClock>();
    JetTrails = container.Get<IPawnJetTrails>();
    ProjectilePool = container.Get<presentation::ProjectilePool>();
    if (auto input = container.Get<input::InputStateContainer>())
        LocalInput = std::shared_ptr<const game::PlayerInputState>(input, &input->State);
    Aim = container.Get<input::AimState>();
    Signals.PullInject(container);
}

// ---- lifecycle ----

void PawnFacade::Initialize() {
    RegisterListeners(true);
    _interpolator = Interpolator<PawnFrameData>(ClientService ? ClientService->Timestep() : 0.0f,
                                                [this] { return static_cast<float>(UnscaledNow()); });
}

void PawnFacade::RegisterListeners(bool add) {
    if (add == _listening) return;
    _listening = add;
    const auto listen = [add](auto& signal, auto listener) {
        if (!signal) return;
        if (add)
            signal->Register(listener);
        else
            signal->UnRegister(listener);
    };
    listen(Signals.PawnStuckChanged,
           vireo::PawnStuckChangedSignal::ListenerType(this, &PawnFacade::OnPawnStuckChanged));
    listen(Signals.ChatMessageReceived,
           ChatMessageReceivedSignal::ListenerType(this, &PawnFacade::OnChatMessageReceived));
    listen(Signals.ChatWindowToggled,
           ChatWindowToggledSignal::ListenerType(this, &PawnFacade::OnChatWindowToggled));
    listen(Signals.PawnKilled, PawnKilledSignal::ListenerType(this, &PawnFacade::OnPawnKilled));
    listen(Signals.PredictedProjectileSpawned,
           PredictedProjectileSpawnedSignal::ListenerType(this, &PawnFacade::OnPredictedProjectileSpawned));
    listen(Signals.WeaponChargeChanged,
           WeaponChargeChangedSignal::ListenerType(this, &PawnFacade::OnWeaponChargeChanged));
    listen(Signals.PostGameTick, PostGameTickSignal::ListenerType(this, &PawnFacade::OnPostGameTick));
}

void PawnFacade::Dispose() {
    RegisterListeners(false);
    if (vireo::GameEntity* entity = _entityReference.Get();
        entity != nullptr && _entity != nullptr && VireoService)
        VireoService->UnregisterFacade(*entity);
    ReleaseView();
    // No view took the kept trail: its record goes back with it, not only its object with the facade's.
    ViewLoader.GiveBackKeptJetTrail();
    _entity = nullptr;
    _entityReference = {};
    HasSpawned = false;
    _cachedSpawnStateGhosted = false;
    _cachedSpawnStateInitial = false;
}

void PawnFacade::OnDestroy() {
    ViewLoader.Close();
    Dispose();
    ZarvoBehaviour::OnDestroy();
}

void PawnFacade::ReleaseView() {
    // Before the view goes: its body may still hang on the projectile.
    _jetpackDeath.LetGo();
    ViewLoader.Release();
}

// ---- small reads ----

void PawnFacade::FireFlag(PawnFlag flag, bool on) const {
    Fire(Signals.PawnFlagChanged, flag, on);
}

game::PlayerEntity* PawnFacade::Owner() const {
    return _entity != nullptr ? _entity->Owner() : nullptr;
}

game::SkyrendGameCore* PawnFacade::Core() const {
    return ClientService ? ClientService->GameInstance() : nullptr;
}

game::GameTeam PawnFacade::LocalTeam() const {
    const game::SkyrendGameCore* core = Core();
    const game::PlayerEntity* local = core != nullptr ? core->LocalPlayer() : nullptr;
    return local != nullptr ? local->Team : game::GameTeam::None;
}

bool PawnFacade::IsReplay() const {
    const game::SkyrendGameCore* core = Core();
    return core != nullptr && core->IsReplayMode;
}

bool PawnFacade::EntityIsOwned() const {
    return _entity != nullptr && _entity->IsOwner();
}

std::int32_t PawnFacade::PerkChargeTier() const {
    const game::SkyrendGameCore* core = Core();
    const game::IGameMode* mode = core != nullptr ? core->GameMode() : nullptr;
    return mode != nullptr ? mode->PerkChargeTierRequirement() : DefaultPerkChargeTier;
}

std::int32_t PawnFacade::PerkID() const {
    const game::PlayerEntity* owner = Owner();
    return owner != nullptr && owner->EquippedPerk ? owner->EquippedPerk->ID : 0;
}

double PawnFacade::UnscaledNow() const {
    return Clock ? Clock->UnscaledTime() : engine::Time::UnscaledTime();
}

double PawnFacade::ScaledNow() const {
    return Clock ? Clock->ScaledTime() : engine::Time::ScaledTime();
}

// ---- queries ----

std::string PawnFacade::OwnerName() const {
    const game::PlayerEntity* owner = Owner();
    return owner != nullptr ? zarvo::PlayerText::Name(owner->PlayerName) : std::string();
}

std::uint16_t PawnFacade::PlayerID() const {
    const game::PlayerEntity* owner = Owner();
    return owner != nullptr ? owner->PlayerID : 0;
}

game::GameTeam PawnFacade::Team() const {
    const game::PlayerEntity* owner = Owner();
    return owner != nullptr ? owner->Team : game::GameTeam::None;
}

bool PawnFacade::IsOwner() const {
    return EntityIsOwned();
}
bool PawnFacade::IsAlive() const {
    return _entity != nullptr && _entity->IsAlive();
}
bool PawnFacade::IsGhosted() const {
    return _entity != nullptr && _entity->IsGhosted;
}
bool PawnFacade::IsZombie() const {
    return _entity != nullptr && _entity->IsZombie;
}
bool PawnFacade::IsCarryingBomb() const {
    return _entity != nullptr && _entity->IsCarryingBomb();
}
bool PawnFacade::IsFiring() const {
    return _entity != nullptr && _entity->InputState().Fire && !_entity->InputState().FireCancel;
}
bool PawnFacade::IsFireCancelling() const {
    return _entity != nullptr && _entity->InputState().FireCancel;
}
bool PawnFacade::CanDodge() const {
    return _entity != nullptr && _entity->CanDodge();
}
WeaponRecord PawnFacade::CurrentWeapon() const {
    return _entity != nullptr ? _entity->EquippedWeapon() : nullptr;
}
WeaponRecord PawnFacade::PrimaryWeapon() const {
    return _entity != nullptr ? _entity->PrimaryWeapon() : nullptr;
}
WeaponRecord PawnFacade::SecondaryWeapon() const {
    return _entity != nullptr ? _entity->SecondaryWeapon() : nullptr;
}
WeaponRecord PawnFacade::BombWeapon() const {
    return _entity != nullptr ? _entity->BombWeapon : nullptr;
}
game::PerkRef PawnFacade::Perk() const {
    const game::PlayerEntity* owner = Owner();
    return owner != nullptr ? owner->EquippedPerk : nullptr;
}
std::int32_t PawnFacade::PerkCharge() const {
    const game::PlayerEntity* owner = Owner();
    return owner != nullptr ? owner->PerkCharge : 0;
}
float PawnFacade::DodgeRechargeTime() const {
    return _entity != nullptr ? _entity->DodgeRechargeTime() : 0.0f;
}
game::IWeaponContext* PawnFacade::CurrentWeaponContext() const {
    if (_entity == nullptr) return nullptr;
    return _entity->EquippedWeapon() == _entity->PrimaryWeapon() ? _entity->PrimaryWeaponContext()
                                                                 : _entity->SecondaryWeaponContext();
}
game::IWeaponContext* PawnFacade::PrimaryWeaponContext() const {
    return _entity != nullptr ? _entity->PrimaryWeaponContext() : nullptr;
}
game::IWeaponContext* PawnFacade::SecondaryWeaponContext() const {
    return _entity != nullptr ? _entity->SecondaryWeaponContext() : nullptr;
}
bool PawnFacade::HasOneShotWeapon() const {
    const auto* context = dynamic_cast<const game::WeaponContext*>(CurrentWeaponContext());
    return context != nullptr && context->IsOneShot();
}
namespace {

float MultiplierOf(const game::IWeaponContext* context, float (game::IWeaponContext::*multiplier)() const) {
    return context != nullptr ? (context->*multiplier)() : 1.0f;
}

}  // namespace

float PawnFacade::PrimaryWeaponMultiplier() const {
    return MultiplierOf(PrimaryWeaponContext(), &game::IWeaponContext::Multiplier);
}
float PawnFacade::SecondaryWeaponMultiplier() const {
    return MultiplierOf(SecondaryWeaponContext(), &game::IWeaponContext::Multiplier);
}
float PawnFacade::PrimaryWeaponRegenMultiplier() const {
    return MultiplierOf(PrimaryWeaponContext(), &game::IWeaponContext::RegenMultiplier);
}
float PawnFacade::SecondaryWeaponRegenMultiplier() const {
    return MultiplierOf(SecondaryWeaponContext(), &game::IWeaponContext::RegenMultiplier);
}
engine::Renderer* PawnFacade::PlayerRenderer() const {
    return View() != nullptr ? View()->MainRenderer() : nullptr;
}
engine::Transform* PawnFacade::BombTransform() const {
    return View() != nullptr ? View()->BombTransform() : nullptr;
}
engine::Renderer* PawnFacade::BombRenderer() const {
    return View() != nullptr ? View()->BombRenderer() : nullptr;
}
float PawnFacade::WeaponOffset() const {
    return _entity != nullptr ? _entity->GetWeaponOffset(_entity->EquippedWeapon().get()) : 0.0f;
}
float PawnFacade::Fuel() const {
    return _entity != nullptr ? _entity->FuelPercent() : 0.0f;
}
float PawnFacade::DistanceFromGround() const {
    return View() != nullptr ? View()->DistanceFromGround() : 0.0f;
}

bool PawnFacade::CompareTeam(const PawnFacade* other) const {
    const game::PlayerEntity* owner = Owner();
    if (other == nullptr || _entity == nullptr || owner == nullptr) {
        LogError("Unable to compare team as Other Null: {0} Entity Null: {1} Entities Owner Null: {2}",
                 other == nullptr, _entity == nullptr, owner == nullptr);
        return false;
    }
    return owner->CompareTeam(other->Team());
}

void PawnFacade::SetTeamColor(game::GameTeam team, game::GameTeam localTeam) {
    if (View() != nullptr) View()->SetTeamColor(team, localTeam);
}
void PawnFacade::HidePlayerUI() {
    if (View() != nullptr) View()->HidePlayerUI();
}
void PawnFacade::ShowPlayerUI() {
    if (View() != nullptr) View()->ShowPlayerUI();
}

// ---- entity facade ----

bool PawnFacade::SupportsEntityType(std::type_index entityType) const {
    return entityType == typeid(game::PawnEntity);
}

void PawnFacade::SetEntity(vireo::INetworkedEntity& entity) {
    _entity = dynamic_cast<game::PawnEntity*>(&entity);
    _entityReference = vireo::GameEntityReference<vireo::GameEntity>(_entity);
}

void PawnFacade::OnEntitySpawned() {
    if (_entity == nullptr) return;
    RefreshSize(_entity->Radius());
    ViewLoader.Load(_entity->VisualID);
}

void PawnFacade::OnEntityDespawned() {
    _entity = nullptr;
    _entityReference = {};
    Despawn({}, false, false, false, false);
    ReleaseView();
    engine::Object::Destroy(GetGameObject());
}

void PawnFacade::OnSnapshotReceived() {
    if (_entity == nullptr) {
        LogError("_entity is null");
        return;
    }
    const WeaponRecord equipped = _entity->EquippedWeapon();
    const std::int32_t equippedID = equipped ? equipped->ID : 0;
    if (equippedID != _previousEquippedWeaponID) {
        _previousEquippedWeaponID = equippedID;
        const bool primary = equipped == _entity->PrimaryWeapon();
        UpdateWeaponChanged(primary, equippedID);
        Raise({online::PawnEventKind::WeaponSwitched, primary, equippedID});
    }
    game::PlayerEntity* owner = Owner();
    if (owner == nullptr) return;
    if (owner->PerkCharge != _previousPerkChargeAmount) {
        Fire(Signals.PawnPerkChargeChanged, static_cast<std::int32_t>(PlayerID()), owner->PerkCharge,
             PerkChargeTier());
        _previousPerkChargeAmount = owner->PerkCharge;
    }
    if (owner->KillStreak != _previousKillStreak) {
        Fire(Signals.PawnKillStreakChanged, static_cast<std::int32_t>(PlayerID()), owner->KillStreak);
        _previousKillStreak = owner->KillStreak;
    }
    if (_entity->FuelCells() != _previousFuelCells) {
        _previousFuelCells = _entity->FuelCells();
        Fire(Signals.PawnFuelCellsChanged, _previousFuelCells);
    }
    if (!_isDead) return;
    if (_isJetpackDeath) StartJetpackDeath();
    if (EntityIsOwned())
        Fire(Signals.LocalPlayerKilled,
             LocalPlayerKilledInfo{owner, _entity->Killer(), _entity->KillerWeapon()});
    _isDead = false;
    _isJetpackDeath = false;
    _isGibbed = false;
    _cachedVelocity = {};
}

// ---- jetpack death ----

void PawnFacade::StartJetpackDeath() {
    ProjectileFacade* projectile = _jetpackDeath.FindProjectile(ProjectilePool.get(), PlayerID());
    Despawn(_cachedVelocity, _isGibbed, true, false, false);
    _jetpackDeath.Start(projectile, {_position.x, _position.y});
}

void PawnFacade::OnJetpackDeathExplode(ProjectileFacade* const& projectile) {
    _jetpackDeath.OnExplode(projectile);
}

// ---- presentation operations ----

void PawnFacade::Spawn(bool isGhosted, bool isInitialSpawn) {
    // A projectile put away without exploding leaves the last life's body tied to it.
    _jetpackDeath.LetGo();
    _cachedSpawnStateGhosted = isGhosted;
    _cachedSpawnStateInitial = isInitialSpawn;
    Fire(Signals.ActorSpawned, isGhosted, EntityIsOwned(), isInitialSpawn);
    Raise({online::PawnEventKind::GhostChanged, isGhosted});
    Raise({online::PawnEventKind::Respawned});
    if (View() != nullptr) {
        View()->DisableSecondary();
        View()->SetWeaponOffset(WeaponOffset());
    }
    Raise({online::PawnEventKind::AmmoChanged, false, 0, 1.0f});
    Fire(Signals.PawnAmmoChanged, false, 1.0f);
    if (!isGhosted)
        Fire(Signals.PawnPerkChargeChanged, static_cast<std::int32_t>(PlayerID()), _previousPerkChargeAmount,
             PerkChargeTier());
    if (_entity != nullptr && _entity->IsInvisible) FireFlag(PawnFlag::IsInvisible, true);
}

void PawnFacade::Despawn(game::Vector2D velocity, bool isGibbed, bool isJetpackDeath, bool isTeleported,
                         bool isInitialLoad) {
    Fire(Signals.ActorDied, ActorDeathInfo{velocity, isGibbed, isJetpackDeath, isTeleported, isInitialLoad});
    Raise({online::PawnEventKind::Died});
    if (IEmojiChatBubble* bubble = EmojiBubbleOn(GetGameObject())) bubble->SetEmoji(std::nullopt);
}

void PawnFacade::LoadSkin(std::int32_t avatarID) {
    // Before the view goes: its body may still hang on the projectile.
    _jetpackDeath.LetGo();
    ViewLoader.Reload(avatarID);
}

void PawnFacade::ChangeWeaponSkin() {
    ViewLoader.ChangeWeaponSkin(CurrentWeapon(), DataService ? DataService->Weapons() : nullptr);
}

void PawnFacade::FireShot(bool isPrimary) {
    if (View() != nullptr) {
        View()->CancelChargeEffects();
        if (IsAlive() && !IsGhosted()) View()->ShowMuzzleFlash(EntityIsOwned(), isPrimary);
    }
    Fire(Signals.PawnShotFired, static_cast<online::IClientPawn*>(this));
}

void PawnFacade::RefreshSize(float size) {
    Transform().SetLocalScale({size, size, size});
}

void PawnFacade::UpdateWeaponChanged(bool primary, std::int32_t weaponID) {
    WeaponRecord record = DataService ? DataService->GetWeapon(weaponID) : nullptr;
    WeaponVisualRecord visual = Visuals ? Visuals->GetWeaponVisualData(weaponID) : nullptr;
    if (!primary && _entity != nullptr && _entity->IsCarryingBomb()) record = _entity->BombWeapon;
    Fire(Signals.PawnWeaponChanged, primary, record, visual);
}

void PawnFacade::ReportAmmo(bool primary, float fraction) {
    Raise({online::PawnEventKind::AmmoChanged, primary, 0, fraction});
    Fire(Signals.PawnAmmoChanged, primary, fraction);
}

void PawnFacade::OnAssetLoaded(IPawnView* view, bool) {
    if (view == nullptr || _entity == nullptr) {
        LogError("Unable to take the pawn view from its bundle. VisualID: {0}",
                 _entity != nullptr ? static_cast<std::int32_t>(_entity->VisualID) : -9999);
        if (view != nullptr) ViewLoader.GiveBack(*view);
        return;
    }
    ViewLoader.Take(*view);
    view->AttachTo(Transform());
    const game::GameTeam localTeam = LocalTeam();
    game::PlayerEntity* owner = Owner();
    if (EntityIsOwned()) {
        view->InitializeLocalPlayerUI();
        const WeaponRecord primary = _entity->PrimaryWeapon(), secondary = _entity->SecondaryWeapon();
        if (Signals.LoadoutConfirmed) {
            Fire(Signals.LoadoutConfirmed, primary ? primary->ID : 0, true);
            Fire(Signals.LoadoutConfirmed, secondary ? secondary->ID : 0, false);
        } else {
            LogError("LoadoutConfirmedSignal is null.");
        }
    } else {
        if (owner != nullptr) {
            view->InitializePawnView(_entity->VisualID, zarvo::PlayerText::Name(owner->PlayerName),
                                     owner->Team, localTeam, &Transform(), owner->PlayerID);
        } else {
            LogError("_entity.Owner was null");
            view->InitializePawnView(_entity->VisualID, std::string(), game::GameTeam::None, localTeam,
                                     &Transform(), 0);
        }
        if (!Signals.PawnFlagChanged) LogError("PawnFlagChangedSignal is null.");
        if (_entity->IsInvisible) {
            _isInvisible = true;
            FireFlag(PawnFlag::IsInvisible, true);
        }
        if (_entity->DoubleDamageEnabled()) FireFlag(PawnFlag::IsDoubleDamage, true);
        if (_entity->IsIgnited) FireFlag(PawnFlag::OnFire, true);
        if (_entity->Shield() > 0 && _entity->MaxShield() > 0)
            Fire(Signals.PawnShieldChanged,
                 static_cast<float>(_entity->Shield()) / static_cast<float>(_entity->MaxShield()));
        if (_entity->IsStunned()) FireFlag(PawnFlag::IsStunned, true);
        if (_entity->IsPerkActive()) {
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
            if (!Signals.PawnKillStreakChanged) LogError("PawnKillStreakChangedSignal is null");
            Fire(Signals.PawnKillStreakChanged, static_cast<std::int32_t>(owner->PlayerID),
                 owner->KillStreak);
            _previousKillStreak = owner->KillStreak;
        }
    }
    view->InitializePlayerData(_entity->VisualID, PlayerID());
    view->SetHealth(_entity->Health(), _entity->MaxHealth);
    view->SetTeamColor(owner != nullptr ? owner->Team : game::GameTeam::None, localTeam);
    // A trail kept over a skin reload goes on the new view; otherwise the owner's own is loaded.
    if (!ViewLoader.HandKeptJetTrail(*view)) {
        if (owner != nullptr)
            view->AssignJetTrail(owner->JetpackID);
        else
            LogError("Couldn't assign jet trail, entity owner is null");
    }

    const WeaponRecord equipped = _entity->EquippedWeapon();
    const bool equippedIsPrimary = equipped == _entity->PrimaryWeapon();
    ViewLoader.WatchWeaponLoaded(equippedIsPrimary, [this] { OnWeaponViewLoaded(); });
    UpdateWeaponChanged(equippedIsPrimary, equipped ? equipped->ID : 0);

    if (!Signals.PawnFlagChanged) LogError("PawnFlagChangedSignal was null.");
    FireFlag(PawnFlag::Grounded, _wasGrounded);
    _lookAngle = zarvo::MathUtility::ConvertVireoToYUpAngle(_entity->Angle());
    if (!Signals.ActorAngleChanged) LogError("ActorAngleChangedSignal was null.");
    Fire(Signals.ActorAngleChanged, _lookAngle);
    if (!Signals.ActorInclineChanged) LogError("ActorInclineChangedSignal was null.");
    Fire(Signals.ActorInclineChanged, 0.0f);

    if (HasSpawned) Spawn(_cachedSpawnStateGhosted, _cachedSpawnStateInitial);
    if (!_entity->IsAlive()) Despawn({}, false, false, false, true);
}

void PawnFacade::OnWeaponViewLoaded() {
    Fire(Signals.PawnAssetsLoaded);
    if (View() != nullptr) View()->SetWeaponOwner(_entity);
    ViewLoader.StopWatchingWeapon();
}

// ---- listeners ----

void PawnFacade::OnPawnStuckChanged(vireo::IEntityFacade* const&, const std::int32_t& playerID,
                                    const bool& stuck) {
    if (View() != nullptr && Owner() != nullptr && playerID == PlayerID()) View()->SetStuckAlert(stuck);
}

void PawnFacade::OnWeaponChargeChanged(const bool&, const float& charge) {
    _weaponCharge = charge;
}

void PawnFacade::OnChatMessageReceived(game::PlayerEntity* const& player, const std::string&,
                                       const std::string& message, const std::int32_t& userID) {
    if (View() == nullptr || player == nullptr || player != Owner()) return;
    const bool own = EntityIsOwned() || (PlayerCache && userID != 0 && userID == PlayerCache->UserID());
    const engine::Color colour =
        CustomColor ? (own ? CustomColor->Yellow() : CustomColor->White())
                    : (own ? engine::Color{1.0f, 0.92f, 0.016f, 1.0f} : engine::Color::White());
    View()->SetChatMessage(zarvo::PlayerText::Chat(message), colour);
}

void PawnFacade::OnChatWindowToggled(game::PlayerEntity* const& player, const bool& enabled) {
    if (View() == nullptr || _entity == nullptr || player == nullptr || player != Owner()) return;
    View()->ToggleTypingEffect(enabled);
}

void PawnFacade::OnPawnKilled(game::PlayerEntity* const& victim, game::PlayerEntity* const& instigator,
                              const online::KillInfo& killInfo) {
    if (View() == nullptr || _entity == nullptr) return;
    game::PlayerEntity* owner = Owner();
    if (victim != nullptr && victim == owner) {
        View()->SetKilledInfo(killInfo);
        if (instigator != nullptr && instigator->IsOwner()) View()->PlayKillConfirmed();
    }
    // Experience flies from another player's pawn that this pawn's (local) owner killed.
    if (!IsOwner() || instigator == nullptr || instigator != owner || victim == nullptr ||
        victim == instigator)
        return;
    if (const auto* victimPawn = dynamic_cast<const game::PawnEntity*>(victim->ControlledPawn()))
        View()->PlayXPEffect(victimPawn->Position());
}

void PawnFacade::OnPredictedProjectileSpawned(game::ProjectileEntity* const& projectile) {
    if (projectile == nullptr || !EntityIsOwned() || _hasShotThisFrame) return;
    if (!projectile->FiredByCharacter() || projectile->IsFragment()) return;
    const WeaponRecord weapon = projectile->WeaponInfo();
    const bool primary = !weapon || !weapon->WeaponType || weapon->WeaponType->IsPrimary;
    FireShot(primary);
    _hasShotThisFrame = true;
}

// ---- frames ----

void PawnFacade::OnPostGameTick(const float&) {
    if (_entity == nullptr) return;
    AppendFrame({_entity->Position(), _entity->Angle()});
}

void PawnFacade::AppendFrame(const PawnFrameData& frame) {
    _interpolator.AppendFrame(frame);
}

PawnFrameData PawnFacade::Interpolate() const {
    return _interpolator.Interpolate();
}

void PawnFacade::PlaceAt(game::Vector2D position) {
    _position = {position.X, position.Y, _position.z};
    Transform().SetPosition(_position);
}

void PawnFacade::LateTick() {
    _jetpackDeath.Follow();
    // The local aim is drawn here, after every frame's update, so the input's angle of this frame is the
    // one drawn whichever of the two ticked first.
    if (DrawsLocalAim()) {
        _lookAngle = *Aim->LookAngle;
        Fire(Signals.ActorAngleChanged, _lookAngle);
    }
    PawnFrameData frame = Interpolate();
    if (DrawsLocalAim()) frame.Angle = zarvo::MathUtility::ConvertVireoToYUpAngle(_lookAngle);
    if (_entity != nullptr && View() != nullptr) {
        PlaceAt(_entity->IsGhosted ? _entity->Position() : frame.Pos);
        _serverVelocity = _entity->Velocity();
        if (EntityIsOwned()) UpdateLaserSight(frame);
    }
    _hasShotThisFrame = false;
}

void PawnFacade::UpdateLaserSight(const PawnFrameData& frame) {
    game::PawnEntity& entity = *_entity;
    const game::SkyrendGameCore* core = Core();
    const game::IGameMode* mode = core != nullptr ? core->GameMode() : nullptr;
    const bool playing = mode == nullptr || mode->State() != game::GameState::GameOver;
    const game::PlayerInputState& input = entity.InputState();
    const bool able = entity.IsAlive() && !entity.IsGhosted && !entity.IsTeleporting() && playing;
    const bool aiming = able && IsAiming() && !input.FireCancel;
    const bool firing = able && input.Fire && !input.FireCancel;
    WeaponRecord weapon = entity.EquippedWeapon();
    _vectorCache = {frame.Pos.X, frame.Pos.Y + entity.GetWeaponOffset(weapon.get())};
    if (!weapon || View() == nullptr) return;
    game::IWeaponContext* context =
        weapon == entity.PrimaryWeapon() ? entity.PrimaryWeaponContext() : entity.SecondaryWeaponContext();
    float fraction = context != nullptr && weapon->Ammo > 0
                         ? static_cast<float>(context->AmmoRemaining()) / static_cast<float>(weapon->Ammo)
                         : 0.0f;
    const bool isPrimary = weapon->WeaponType && weapon->WeaponType->IsPrimary;
    if (!isPrimary && entity.IsCarryingBomb() && DataService) {
        weapon = DataService->GetWeapon(game::PawnEntity::BombWeaponID);
        fraction = 1.0f;
        if (!weapon) return;
    }
    View()->UpdateTrajectory(weapon, _vectorCache, aiming, firing, _weaponCharge, fraction,
                             entity.Velocity().Magnitude(), frame.Angle);
}

void PawnFacade::Tick() {
    if (_entity == nullptr) return;
    game::PawnEntity& entity = *_entity;
    if (entity.IsOwner()) LocalTick(entity);
    const game::SkyrendGameCore* core = Core();
    if (!entity.IsAlive() || core == nullptr) return;
    if (!DrawsLocalAim()) {  // else the late tick draws the input's aim
        float angle = 0.0f;
        if (entity.IsOwner() && !IsReplay() && LocalInput) {
            angle = LocalInput->Angle;
        } else {
            const float a = entity.Angle();
            constexpr float epsilon = std::numeric_limits<float>::denorm_min();
            angle = std::fabs(a - 180.0f) <= epsilon || std::fabs(a) <= epsilon ? a : Interpolate().Angle;
        }
        _lookAngle = zarvo::MathUtility::ConvertVireoToYUpAngle(angle);
        Fire(Signals.ActorAngleChanged, _lookAngle);
    }
    if (!entity.IsGrounded()) {
        Fire(Signals.ActorCurrentVelocity, _serverVelocity, EntityIsOwned());
    } else if (View() != nullptr) {
        const game::Vector2D normal = View()->GroundInclineCollisionNormal();
        Fire(Signals.ActorInclineChanged,
             zarvo::MathUtility::ToDegrees(std::atan2(normal.Y, normal.X)) - 180.0f);
    }
}

bool PawnFacade::DrawsLocalAim() const {
    return Aim && Aim->LookAngle && _entity != nullptr && _entity->IsOwner() && _entity->IsAlive() &&
           Core() != nullptr && !IsReplay();
}

void PawnFacade::LocalTick(game::PawnEntity& entity) {
    const game::PlayerInputState& input = entity.InputState();
    const game::PlayerInputState& previous = _previousInput;
    if (input.MoveLeft != previous.MoveLeft) FireFlag(PawnFlag::MoveLeft, input.MoveLeft);
    if (input.MoveRight != previous.MoveRight) FireFlag(PawnFlag::MoveRight, input.MoveRight);
    const bool jetpacking = input.MoveUp && entity.CanConsumeFuel;
    // Compared with the previous move-up input, not the previous value: an empty tank reports every tick.
    if (jetpacking != previous.MoveUp) FireFlag(PawnFlag::Jetpacking, jetpacking);
    if (input.FireCancel != previous.FireCancel) FireFlag(PawnFlag::FireCancel, input.FireCancel);
    if (!input.MoveLeft && !input.MoveRight) FireFlag(PawnFlag::Still, true);
    const bool grounded = entity.IsGrounded();
    if (grounded != _wasGrounded) FireFlag(PawnFlag::Grounded, grounded);
    if (grounded)
        Fire(Signals.ActorCurrentVelocity, _serverVelocity, true);
    else if (jetpacking)
        FireFlag(PawnFlag::Jump, true);
    if (input.IsSecondary != previous.IsSecondary && entity.PrimaryWeapon() && entity.SecondaryWeapon()) {
        const bool primary = !input.IsSecondary;
        const WeaponRecord weapon = primary ? entity.PrimaryWeapon() : entity.SecondaryWeapon();
        _previousEquippedWeaponID = weapon->ID;
        UpdateWeaponChanged(primary, weapon->ID);
        Raise({online::PawnEventKind::WeaponSwitched, primary, weapon->ID});
        if (View() != nullptr) View()->SetWeaponOffset(WeaponOffset());
    }
    const bool wasHolding = previous.Fire && !previous.FireCancel;
    const bool holding = input.Fire && !input.FireCancel;
    if (wasHolding != holding && entity.IsAlive() && !entity.IsGhosted)
        FireFlag(PawnFlag::WeaponHoldingFire, holding);
    _wasGrounded = grounded;
    _previousInput = input;

    const bool stunned = entity.IsStunned();
    if (stunned != _wasStunned) {
        FireFlag(PawnFlag::IsStunned, stunned);
        _wasStunned = stunned;
    }
    if (entity.HasTouchedJumper() && entity.TouchedJumper != nullptr) {
        Fire(Signals.JumperHit, static_cast<vireo::IEntityFacade*>(this), entity.TouchedJumper->JumperID);
        entity.TouchedJumper = nullptr;
    }
    const double now = ScaledNow();
    if (entity.IsDodging() && now > _nextAllowedDodgeTime) {
        _nextAllowedDodgeTime = now + LocalDodgeInterval;
        const bool melee =
            entity.IsPerkActive() && PerkID() == static_cast<std::int32_t>(game::PerkType::Melee);
        if (View() != nullptr) View()->PlayDodgeEffect(melee, _serverVelocity);
        Raise({online::PawnEventKind::Dodged});
    }
    const bool teleporting = entity.IsTeleporting();
    if (teleporting != _wasTeleporting) {
        FireFlag(PawnFlag::IsTeleporting, teleporting);
        Raise({online::PawnEventKind::TeleportChanged, teleporting});
        if (entity.TouchedPortal != nullptr) {
            Fire(Signals.PortalEnter, entity.TouchedPortal->PortalID, true);
            Fire(Signals.PortalExit, entity.TouchedPortal->DestinationPortalID, true);
            entity.TouchedPortal = nullptr;
        }
        _wasTeleporting = teleporting;
    }
}

}  // namespace skyrend::presentation
