#pragma once
// The pilot body of a match: a circle that runs, jumps, flies on a fuelled jetpack, dodges, uses jump pads,
// force volumes and portals, carries two weapons, takes damage through shields and health, burns, is
// stunned, dies and respawns. One class serves both roles: on the server it plays its owner's input frames
// and is the authority over damage and death; on the owning client it predicts the same movement from the
// local input and corrects itself against the server's state; other clients show it from that state.
//
// The movement step (UpdateContext) is deterministic: it reads only the simulation context it is given, the
// input frames, the session settings, the owner's pilot type and the arena, so a server and a client that
// play the same inputs arrive at bit-identical positions. A second context lets a correction be blended.
//
// Ticked on the thread of its core; not thread-safe.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "game/ai/ITargetable.h"
#include "game/arena/CharacterController2D.h"
#include "game/arena/ICollider.h"
#include "game/core/DamageMessage.h"
#include "game/core/XORShiftRNG.h"
#include "game/entities/ChargeTriggerBehavior.h"
#include "game/entities/EntityMessages.h"
#include "game/entities/ICircleTestable.h"
#include "game/entities/IDamageable.h"
#include "game/entities/IMoveableEntity.h"
#include "game/entities/IPawn.h"
#include "game/entities/IWeaponContext.h"
#include "game/entities/PawnEntityFrame.h"
#include "game/entities/PerkType.h"
#include "game/entities/PlayableEntity.h"
#include "game/netstate/PawnEntityNetState.h"
#include "netcode/entities/IRewindableEntity.h"

namespace skyrend::game {

class Arena;
class IPickup;
class JumperAnchor;
class PortalAnchor;
class VolumeAnchor;

class PawnEntity final
    : public PlayableEntity<PawnEntity, PawnEntityNetState, PawnEntityFrame, InputFrameMeta>,
      public IPawn,
      public IDamageable,
      public ITargetable,
      public IMoveableEntity,
      public ICollider,
      public ICircleTestable,
      public IMessageHandler<DamageMessage>,
      public IMessageHandler<FillShieldsMessage>,
      public IMessageHandler<FillHealthMessage>,
      public IMessageHandler<UpgradeMessage>,
      public IMessageHandler<FillPerkChargeMessage>,
      public IMessageHandler<DoubleDamageMessage>,
      public IMessageHandler<InvisibilityMessage>,
      public IMessageHandler<GrabBombMessage>,
      public IMessageHandler<GrabFuelCellMessage> {
public:
    vireo::GameEntity* MovingEntity() override { return this; }
    vireo::GameEntity* ColliderEntity() override { return this; }
    // The state one movement step reads and writes.
    struct SimContext {
        std::optional<CharacterController2D> Character;
        float Fuel = 0.0f;
        Vector2D Velocity;
        Vector2D VolumeVelocity;
        Vector2D Momentum;
        Vector2D GroundNormal;
        bool WasGrounded = false;
        bool WasSliding = false;
        bool WasTouchingJumper = false;
        bool IsCarryingBomb = false;
        bool IsPerkActive = false;
        double TimeSinceLastDodge = 10.0;
        double TimeSinceLastPortal = 10.0;
        double TimeSinceLastStun = 10.0;
        double TimeSinceLastFuelConsume = 10.0;

        bool IsStunned() const noexcept {
            return TimeSinceLastStun >= 0.0 && TimeSinceLastStun < StunDuration;
        }
    };

    // ---- constants ----
    static constexpr std::int32_t MeleeWeaponID = 1000;
    static constexpr std::int32_t JetpackDeathWeaponId = 1001;
    static constexpr std::int32_t ReflectorWeaponID = 1002;
    static constexpr std::int32_t BombWeaponID = 1012;
    static constexpr std::int32_t ZombieWeaponID = 1697;
    static constexpr float DesyncThreshold = 1e-4f;
    static constexpr float ForceUngroundSquaremagnitude = 100.0f;
    static constexpr float CeilingSlideBoost = 5.0f;
    static constexpr float CeilingBounceMultiplier = 0.3f;
    static constexpr float JumpHorizontalRedirect = 0.4f;
    static constexpr float MomentumInfluence = 0.25f;
    static constexpr float CeilingDampener = 5.0f;
    static constexpr float HorizontalSpeedLimitMultiplier = 1.5f;
    static constexpr float VerticalSpeedLimitMultiplier = 1.5f;
    static constexpr float GravityFallMultiplier = 0.5f;
    static constexpr float HighGravityMultiplier = 1.5f;
    static constexpr double StunStartTime = 0.2;
    static constexpr double StunDuration = 2.0;
    static constexpr float StunWeight = 1.0f;
    static constexpr float BombWeight = 0.5f;
    static constexpr float SuperspeedWeight = -1.5f;
    static constexpr float ExoMeleeDodgeIntervalScale = 0.66f;
    static constexpr float ExoMeleeDodgeEffectScale = 2.0f;
    static constexpr float DodgeEffectBaseDuration = 0.2f;
    static constexpr float DodgeStateTime = 0.2f;
    static constexpr float SuperSpeedFlyForceMultiplier = 1.5f;
    static constexpr float GibHealthThreshold = -50.0f;
    static constexpr double SpawnGhostTime = 1.5;
    static constexpr double TeleportStateTime = 0.5;
    static constexpr double TeleportCooldownTime = 0.5;
    static constexpr float JetpackDeathChance = 0.2f;
    static constexpr float JetpackDeathMinSqrDistance = 36.0f;
    static constexpr float JetpackDeathVelocityInheritance = 0.25f;
    static constexpr double SelfHealRegenDelay = 1.0;
    static constexpr float SelfHealRegenMultiplier = 1.5f;
    static constexpr double IgnitionTime = 2.0;
    static constexpr float PickupDropVelocityInheritance = 0.5f;
    static constexpr float PickupDropExplosionForceX = 5.0f;
    static constexpr float PickupDropExplosionForceY = 8.0f;
    static constexpr float PickupDropExplosionForceYRand = 4.0f;
    static constexpr float MapCeilingY = 4.0f;
    static constexpr std::int32_t PityShieldDeathThreshold = 3;
    static constexpr float ReflectorFullCharge = 50.0f;
    // The share of a hit the reflector lets through, in percent. Whole numbers keep the truncation exact:
    // 1 - 0.33 in single precision is 0.66999996, which took a point off every multiple of 100.
    static constexpr std::int64_t ReflectorPassedPercent = 67;
    static constexpr float SelfHitDamageMultiplier = 0.75f;
    static constexpr float SelfHitForceMultiplier = 2.0f;
    static constexpr float TriggerHappyRechargeMultiplier = 0.6f;
    static constexpr float FacingRightAngle = 0.0f;
    static constexpr float FacingDownAngle = 90.0f;
    static constexpr float FacingLeftAngle = 180.0f;
    static constexpr float FacingUpAngle = 270.0f;
    static constexpr float PredictionSimDt = 0.033f;
    static constexpr float JetpackFallingMultiplier = 2.0f;
    static constexpr float JetpackStartMultiplier = 5.0f;
    static constexpr double FuelCellHoldAwardInterval = 20.0;
    static constexpr std::int32_t FuelCellHoldXPAmount = 25;
    static constexpr float BotFuelUsageMultiplier = 0.75f;
    static constexpr float StartFuelAtRegen = 0.25f;
    static constexpr double BombPickupDelay = 1.0;
    static constexpr double PickupDropDuration = 10.0;
    static constexpr float SubmergedForceScaleMultiplier = 0.5f;
    static constexpr std::int32_t SubmergedDamagePerInterval = 2;
    static constexpr float ZombieKnockbackMultiplier = 1.5f;
    static constexpr float ZombieSpeedMultiplier = 1.2f;
    static constexpr float GroundSpeedMultiplier = 1.1f;
    static constexpr float FlySpeedMultiplier = 0.8f;
    static constexpr float DodgeVerticalVelocityDampener = 0.2f;
    static constexpr float DodgeGroundHop = 0.2f;
    static constexpr double EnterSurvivalBaseDuration = 3.0;
    static constexpr std::int32_t SurvivalBaseEntryDamage = 1;
    static constexpr std::int32_t EnteredSurvivalBaseSelfDamage = 9999;
    static constexpr float MicroMutatorRadius = 0.8f;
    static constexpr std::int32_t KillHeightDamage = 9999;

    // ---- designer tunables (copied by CloneEntity) ----
    float GroundFriction = 30.0f;
    float AirFriction = 10.0f;
    float SlopeSlideThreshold = 50.0f;
    float SlopeSlideFactorGround = 40.0f;
    float SlopeSlideFactorCeiling = 1.0f;
    float MaxStepDown = 0.25f;
    float CorrectionTime = 0.2f;
    std::int32_t FlameDamageAmount = 5;
    float FlameDamageInterval = 0.25f;
    float ShootVerticalOffset = 0.2f;
    float ThrowVerticalOffset = 0.4f;

    // ---- public state ----
    double TimeDied = 0.0;
    const JumperAnchor* TouchedJumper = nullptr;
    const PortalAnchor* TouchedPortal = nullptr;
    WeaponRef BombWeapon;
    static constexpr std::int32_t DefaultMaxHealth = 100;
    std::int32_t MaxHealth = DefaultMaxHealth;
    std::int32_t SuperShield = 0;
    bool IsIgnited = false;
    bool IsGhosted = false;
    bool IsInvisible = false;
    bool IsZombie = false;
    float TotalAggro = 0.0f;
    bool ForceJetpackDeath = false;
    std::int32_t MinHealth = 0;
    bool CanHealthRecharge = true;
    bool SuppressRespawn = false;
    bool DisableSelfDamage = false;
    bool DisableAddForce = false;
    bool InfiniteJetpack = false;
    double ScheduledRespawnTime = 0.0;
    float BaseWeight = 0.0f;
    bool IsDowned = false;
    bool CanConsumeFuel = true;
    // Raised after damage reached health.
    std::function<void(const DamageMessage&)> OnTookDamage;

    PawnEntity();

    // ---- properties ----
    bool IsAlive() const override { return _health > 0.0f; }
    // ---- ITargetable (attackers are counted from each start) ----
    float GetTotalAggro() const override { return TotalAggro; }
    void SetTotalAggro(float aggro) override { TotalAggro = aggro; }
    TargetSlotManager* SlotManager() override { return &_slotManager; }
    bool IsEnabled() const override { return _health > 0.0f || IsGhosted; }
    Vector2D Position() const override;
    Vector2D Velocity() const override { return _mainContext.Velocity; }
    void SetVelocity(const Vector2D& velocity) { _mainContext.Velocity = velocity; }
    float Radius() const noexcept { return _radius; }
    GameTeam Team();
    std::int32_t Health() const noexcept;
    void SetHealth(float health);
    float RawHealth() const noexcept { return _health; }
    float HealthPercent() const override;
    vireo::GameEntity* DamageableEntity() override { return this; }
    bool IsFullHealth() const noexcept { return _health >= static_cast<float>(MaxHealth); }
    std::int32_t Shield() const noexcept { return _shield; }
    std::int32_t MaxShield();
    float ShieldPercent();
    bool IsFullShields() { return _shield >= MaxShield(); }
    float FuelPercent();
    bool IsGrounded() const noexcept { return _mainContext.WasGrounded; }
    bool HasTouchedJumper() const noexcept { return _mainContext.WasTouchingJumper; }
    bool IsCarryingBomb() const noexcept { return _mainContext.IsCarryingBomb; }
    void SetIsCarryingBomb(bool carrying) noexcept { _mainContext.IsCarryingBomb = carrying; }
    bool IsStunned() const noexcept { return _mainContext.IsStunned(); }
    bool IsDodging() const noexcept { return _mainContext.TimeSinceLastDodge < DodgeStateTime; }
    float DodgeRechargeTime() const;
    float DodgeEffectDuration() const noexcept { return _dodgeEffectDurationScale * DodgeEffectBaseDuration; }
    bool CanDodge() const { return !IsStunned() && _mainContext.TimeSinceLastDodge > DodgeRechargeTime(); }
    bool IsTeleporting();
    bool CanTakeDamage() const override;
    PerkType ActivePerk() const noexcept { return _activePerk; }
    bool IsPerkActive() const noexcept { return _isPerkActive; }
    bool DoubleDamageEnabled() const noexcept { return _hasDoubleDamage; }
    bool CanPickUpBomb() const { return Now() > _timeThrewBomb + BombPickupDelay; }
    // No perk running and the owner's perk charge not full.
    bool CanChargePerk();
    bool IsEnteringSurvivalBase() const noexcept { return _isEnteringSurvivalBase; }
    std::int32_t FuelCells() const noexcept { return _fuelCellsCarried; }
    float ReflectorCharge() const noexcept { return _reflectorCharge; }
    bool IsGib() const noexcept { return _isGib; }
    bool IsJetpackDeath() const noexcept { return _isJetpackDeath; }
    PlayerEntity* Killer() const { return _killer.Get(); }
    WeaponRef KillerWeapon() const { return _killerWeapon; }
    const PlayerInputState& InputState() const noexcept { return _prevInput; }
    float LastAngleChange() const noexcept { return _lastAngleChange; }
    const SimContext& MainContext() const noexcept { return _mainContext; }
    const SimContext& SecondaryContext() const noexcept { return _secondaryContext; }
    bool IsCorrecting() const noexcept { return _isCorrecting; }
    std::uint8_t ShotID() const noexcept { return _shotID; }
    double HealthRegenTime() const noexcept { return _healthRegenTime; }
    float IgnitionHeat() const noexcept { return _ignitionHeat; }

    // ---- IPawn ----
    void SetMaxHealth(std::int32_t maxHealth) override { MaxHealth = maxHealth; }
    void SetCanHealthRecharge(bool canRecharge) override { CanHealthRecharge = canRecharge; }
    void SetDisableSelfDamage(bool disable) override { DisableSelfDamage = disable; }
    void SetSuppressRespawn(bool suppress) override { SuppressRespawn = suppress; }
    void SetScheduledRespawnTime(double networkTime) override { ScheduledRespawnTime = networkTime; }
    void PlaceAt(const Vector2D& position, float angle) override;
    void StepDown() override;
    void RefreshStaticCollision() override { UpdateStaticCollision(); }
    void SetLoadout(const LoadoutInfo& loadout) override;
    WeaponRef PrimaryWeapon() const override { return _primaryWeapon; }
    WeaponRef SecondaryWeapon() const override { return _secondaryWeapon; }
    void SetPrimaryWeapon(WeaponRef weapon) override;
    void SetSecondaryWeapon(WeaponRef weapon) override;
    WeaponRef EquippedWeapon() const override {
        return _isSecondarySelected ? _secondaryWeapon : _primaryWeapon;
    }
    bool IsBurning() const override { return IsIgnited; }
    void DropFuelCells() override;

    // ---- lifecycle and set-up ----
    void SetOwner(PlayerEntity* owner) override;
    void SetRadius(float size);
    void SetPosition(const Vector2D& position) override;
    void UpdateStaticCollision();
    void SetFuel(float fuel);
    void SetBaseWeaponMultiplier(float multiplier);

    // ---- movement (deterministic) ----
    void UpdateContext(SimContext& context, const PlayerInputState& input,
                       const PlayerInputState& previousInput, float dt, bool isReplay,
                       const InputFrameMeta& meta);
    void AddForce(const Vector2D& force) override;
    float GetTotalWeight(const SimContext& context);
    float GetForceScale();
    bool IsPlayerSubmerged();
    void ConsumeFuel(SimContext& context, float amount);
    // Bot planning estimates; both end within a bounded number of steps.
    Vector2D GetDecelerationDistance();
    float GetFlyingRange();

    // ---- weapons and perks ----
    Vector2D GetShootPos(const data::Weapon* weapon, float& angle);
    Vector2D GetShootOffset(const data::Weapon* weapon, float angle, const Vector2D& offset);
    float GetWeaponOffset(const data::Weapon* weapon);
    std::uint8_t GetNextShotID();
    void FireProjectile(bool isServer, const WeaponRef& weapon, const WeaponQueuedProjectile& shot);
    void ThrowBomb(float angle, float charge);
    // Hidden from `enemy` by a cloak ring of this pawn's side.
    bool IsCloakedFrom(PawnEntity& enemy);
    IWeaponContext* PrimaryWeaponContext() const noexcept { return _primaryWeaponContext.get(); }
    IWeaponContext* SecondaryWeaponContext() const noexcept { return _secondaryWeaponContext.get(); }
    const ChargeTriggerBehavior& BombTrigger() const noexcept { return _bombCharge; }
    // Re-arms the secondary weapon and the bomb trigger.
    void ResetSecondaryWeaponCharge();
    // The weapon spread generator, reseeded with every shot id (GetNextShotID).
    IRandom& SpreadRandom() noexcept { return _rng; }
    void ApplyPerk(PerkType perkType);
    void DisableActivePerk();

    // ---- damage ----
    void ReceiveMessage(const DamageMessage& message) override;
    void ApplyHeat(float heat, const WeaponRef& weapon, PlayerEntity* instigator);
    void Ignite(const WeaponRef& weapon, PlayerEntity* instigator);
    void ApplyStun(float stunFactor);
    void Respawn();
    // Survival mode only: leaves the base entry unless `keepEntering`.
    void ClearEnteringPortal(bool keepEntering);
    // Server: a pickup of the template `name` thrown out of the pawn, marked dropped.
    void DropPickup(const char* name, double despawnTime, float duration, std::int32_t visualID);

    // ---- pickup and objective messages ----
    void ReceiveMessage(const FillShieldsMessage& message) override;
    void ReceiveMessage(const FillHealthMessage& message) override;
    void ReceiveMessage(const UpgradeMessage& message) override;
    void ReceiveMessage(const FillPerkChargeMessage& message) override;
    void ReceiveMessage(const DoubleDamageMessage& message) override;
    void ReceiveMessage(const InvisibilityMessage& message) override;
    void ReceiveMessage(const GrabBombMessage& message) override;
    void ReceiveMessage(const GrabFuelCellMessage& message) override;

    // ---- collision queries of the core ----
    bool ContainsPoint(const Vector2D& point) override;
    bool MayReach(const Vector2D& low, const Vector2D& high) override;
    bool IntersectCircle(const Vector2D& point, float radius) const override;
    bool SweepCircle(const Vector2D& sweepStart, const Vector2D& sweepEnd, float radius, std::int32_t mask,
                     RayHit2D& hit) override;
    bool Raycast(const Vector2D& rayStart, const Vector2D& rayEnd, std::int32_t mask, RayHit2D& hit) override;

    // ---- prediction and input (the frame operations of the input pipeline) ----
    void ProcessInputFrame(const PlayerInputState& input, const InputFrameMeta& meta, float dt,
                           bool isReplay) override;
    void ProcessClientExtrapolatedInput(float dt) override;
    // Also sends no moves or fire while ghosted.
    PlayerInputState ClientModifyInputFrame(PlayerInputState input) const override;
    PlayerInputState ExtrapolateNextInput(PlayerInputState input) const override;
    bool CompareDesync(const PawnEntityFrame& predicted, const PawnEntityFrame& server) const override;
    void OnDesync(const PawnEntityFrame& previous, const PawnEntityFrame& correct) override;
    void BeginReplay(const PlayerInputState& acknowledgedInput) override { _prevInput = acknowledgedInput; }
    bool IsSimulatingCorrection() const override { return _isCorrecting; }
    // Client: adds a server push to the buffered frame it was applied at, so that replays apply it too.
    void StorePush(std::uint16_t frameNumber, const Vector2D& push);
    void UpdatePositionWithContext() override;
    PawnEntityFrame GetFrame() const override;
    void SetFrame(const PawnEntityFrame& frame) override;
    PawnEntityFrame ReadFrame(const PawnEntityNetState& state) const override;
    PawnEntityFrame InterpolateFrame(const PawnEntityFrame& lhs, const PawnEntityFrame& rhs, float duration,
                                     float t) const override;

    // ---- rewind: the collision radius widens with the speed while rewound ----
    bool Rewind(double toTime) override;
    void Restore() override;

    void PreUpdate(float dt) override;
    void DrawDebugOverlay() override;

protected:
    vireo::Pooled<PawnEntity> CloneEntity() const override;
    vireo::Pooled<PawnEntityNetState> GetEntityState(const vireo::IServerClient* client,
                                                     bool isInitialState) override;
    void SetEntityState(const PawnEntityNetState& state, double timestamp) override;
    void StoreFrame(const PawnEntityFrame& frame, PawnEntityNetState& state) const override;
    void OnStart() override;
    void OnDestroy() override;
    void OnServerUpdate(float dt) override;
    void OnClientUpdate(float dt) override;

private:
    // Movement steps.
    void ApplyInput(SimContext& context, const PlayerInputState& input, const PlayerInputState& previousInput,
                    float dt);
    void ApplyJumpers(SimContext& context);
    void ApplyVolumes(SimContext& context, float dt);
    void ApplyGravity(SimContext& context, float dt);
    void ApplyPortals(SimContext& context);
    bool ApplySliding(SimContext& context, const PlayerInputState& input, float dt);
    void ApplyFriction(SimContext& context, const PlayerInputState& input, float dt);
    float DodgeEffectTime(const SimContext& context, float dt) const;
    float Gravity() const;
    AABB2D QueryBox(const SimContext& context) const;
    void MeleeSweep(SimContext& context);
    void ExecuteMeleeHits();

    // Server update steps.
    void UpdateIgnition(float dt);
    void UpdateKillHeight(float dt);
    // A bot's pawn of the attacking side inside the survival base: after EnterSurvivalBaseDuration there it
    // takes one health off the base and dies.
    void UpdateEnteringSurvivalBase();
    // Damage without instigator that must land even where self-damage is off (every wave bot): falling
    // under the kill height, entering the survival base. A pawn spared would live on out of play.
    void ReceiveFatalWorldDamage(std::int32_t damage);
    void UpdateWeapon(const PlayerInputState& input, float dt);
    void UsePerkAndPickUp(const PlayerInputState& input);
    // The down input: takes the first pickup of the core that lists this pawn as hovering and accepts it.
    void PickUpHovered();
    void Die(const DamageMessage& message);
    void SendDamageMessage(const DamageMessage& message);
    void ResetWeaponContexts();
    // The bomb throw's trigger takes the bomb weapon's charge times (zero without the weapon).
    void ConfigureBombTrigger();
    void SpawnJetpackDeath();

    SkyrendGameCore* Core() const { return GameInstance(); }
    const data::AvatarType* PilotType();
    ICollider& StaticCollision() const;
    Arena* CurrentArena() const;
    void LogError(const char* text) const;
    template <class... Args>
    void LogError(const char* format, const Args&... args) const;
    bool IsLocalPlayerPawn();

    bool _updatedThisFrame = false;
    SimContext _mainContext;
    SimContext _secondaryContext;
    bool _isCorrecting = false;
    float _correctionT = 0.0f;
    PlayerInputState _prevInput;
    float _currentAimAngle = 0.0f;
    std::unique_ptr<IWeaponContext> _primaryWeaponContext;
    std::unique_ptr<IWeaponContext> _secondaryWeaponContext;
    DummyAmmoSource _bombAmmo;
    ChargeTriggerBehavior _bombCharge{_bombAmmo};
    WeaponRef _primaryWeapon;
    WeaponRef _secondaryWeapon;
    bool _isSecondarySelected = false;
    float _health = 0.0f;
    bool _isGib = false;
    std::int32_t _shield = 0;
    double _healthRegenTime = 0.0;
    float _ignitionHeat = 0.0f;
    double _ignitionTimer = 0.0;
    float _flameDamageTimer = 0.0f;
    float _submergedHeightTimer = 0.0f;
    PlayerEntity::PlayerRef _ignitionInstigator;
    PlayerEntity::PlayerRef _killer;
    WeaponRef _killerWeapon;
    WeaponRef _ignitionWeapon;
    bool _hasDoubleDamage = false;
    bool _isPerkActive = false;
    double _doubleDamageExpireTime = 0.0;
    PerkType _activePerk = PerkType::None;
    double _activePerkExpireTime = 0.0;
    double _fuelCellNextAward = 0.0;
    double _downedEndTime = 0.0;
    double _invisibleExpireTime = 0.0;
    std::uint8_t _shotID = 0;
    float _arenaCeilingY = 0.0f;
    Vector2D _groundNormal;
    std::vector<JumperAnchor*> _tempJumpAnchors;
    std::vector<VolumeAnchor*> _tempVolumeAnchors;
    std::vector<PortalAnchor*> _tempPortalAnchors;
    XORShiftRNG _rng{100};
    bool _hasQueuedForceAdd = false;
    Vector2D _queuedForceAdd;
    double _timeLastModifiedShootCount = 0.0;
    bool _isJetpackDeath = false;
    double _timeThrewBomb = -1.0;
    std::int32_t _fuelCellsCarried = 0;
    float _baseReloadMultiplier = 1.0f;
    WeaponRef _meleeWeapon;
    float _radius = 1.0f;
    std::vector<std::int32_t> _meleeQueuedHitList;
    std::vector<std::int32_t> _meleeExecutedHitList;
    float _dodgeIntervalScale = 1.0f;
    float _dodgeEffectDurationScale = 1.0f;
    float _lastAngleChange = 0.0f;
    bool _isTeleportingRemoteState = false;
    float _reflectorCharge = 0.0f;
    bool _isEnteringSurvivalBase = false;
    double _scheduledEnterSurvivalBase = 0.0;
    std::vector<IPickup*> _pickupsHovered;
    TargetSlotManager _slotManager;
};

template <class... Args>
void PawnEntity::LogError(const char* format, const Args&... args) const {
    if (zarvo::IZarvoLog* logger = this->Logger()) logger->LogError(format, args...);
}

}  // namespace skyrend::game
