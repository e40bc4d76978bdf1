/*
 * Simulates a pawn's body, from movement and collision to health, timed effects and pickups. A
 * simulation context holds the body, velocity, fuel and timers, and UpdateContext advances one
 * context by one input, calling the Apply steps in a fixed order. OnStart builds the contexts and
 * must run before any simulation; OnServerUpdate handles the timed rules and respawning, while
 * OnClientUpdate makes the shown position follow the body. The message handlers change the same
 * health, shield and timer fields that the server update later expires or regenerates.
 */
#include "game/entities/PawnEntity.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "game/arena/Arena.h"
#include "game/arena/CollisionUtils.h"
#include "game/arena/FixedCircleSweep.h"
#include "game/arena/JumperAnchor.h"
#include "game/arena/PlayerSpawnAnchor.h"
#include "game/arena/PortalAnchor.h"
#include "game/arena/VolumeAnchor.h"
#include "game/core/IInputController.h"
#include "game/core/IMatchClient.h"
#include "game/core/IMatchRoom.h"
#include "game/core/KillScoring.h"
#include "game/core/MathUtils.h"
#include "game/core/PlayerDeathInfo.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/entities/IProjectile.h"
#include "game/modes/IGameMode.h"

namespace skyrend::game {
namespace {

using M = SkyrendNetworkMessages;

// Static collision of a pawn whose core has no loaded arena: nothing to hit.
class NoCollision final : public ICollider {
public:
    bool SweepCircle(const Vector2D&, const Vector2D&, float, std::int32_t, RayHit2D&) override {
        return false;
    }
    bool Raycast(const Vector2D&, const Vector2D&, std::int32_t, RayHit2D&) override { return false; }
    bool ContainsPoint(const Vector2D&) override { return false; }
};

// One shared instance is enough because the collider has no state, and being static it outlives
// each body that keeps a reference to it.
NoCollision& EmptyCollision() {
    static NoCollision collision;
    return collision;
}

float WeaponWeight(const WeaponRef& weapon) {
    return weapon ? weapon->Weight : 0.0f;
}

// max(value - weight, 1): every speed or force the weight reduces.
float Weighted(float value, float weight) {
    // The floor of 1 keeps an overloaded pawn moving: a value of 10 with a weight of 12 gives 1,
    // not -2, which would reverse the force.
    return std::max(value - weight, 1.0f);
}

}  // namespace

// These lists are scratch space, cleared and refilled by each anchor query, so up to eight hits
// need no allocation during a step. Their contents mean nothing between queries.
PawnEntity::PawnEntity() {
    _tempJumpAnchors.reserve(8);
    _tempVolumeAnchors.reserve(8);
    _tempPortalAnchors.reserve(8);
}

void PawnEntity::LogError(const char* text) const {
    if (zarvo::IZarvoLog* logger = this->Logger()) logger->LogError("{0}", std::string(text));
}

// ---------------------------------------------------------------------------------------------------------
// Properties

Vector2D PawnEntity::Position() const {
    if (IsGhosted && _mainContext.Character) return _mainContext.Character->Position();
    return PropEntity::Position();
}

GameTeam PawnEntity::Team() {
    PlayerEntity* owner = Owner();
    return owner != nullptr ? owner->Team : GameTeam::None;
}

std::int32_t PawnEntity::Health() const noexcept {
    // Fractions are dropped, so a health of 0.6 reads as 0 here although CanTakeDamage, which
    // tests the unrounded value, still sees a living pawn.
    return static_cast<std::int32_t>(std::trunc(_health));
}

void PawnEntity::SetHealth(float health) {
    // Caps at MaxHealth but sets no lower bound; a negative value is stored as given.
    _health = std::min(static_cast<float>(MaxHealth), health);
}

float PawnEntity::HealthPercent() const {
    return MaxHealth != 0 ? _health / static_cast<float>(MaxHealth) : 0.0f;
}

const data::AvatarType* PawnEntity::PilotType() {
    PlayerEntity* owner = Owner();
    if (owner == nullptr) return nullptr;
    return owner->AvatarType().get();
}

std::int32_t PawnEntity::MaxShield() {
    const data::AvatarType* pilot = PilotType();
    return pilot != nullptr ? pilot->Shield : 0;
}

float PawnEntity::ShieldPercent() {
    const std::int32_t max = MaxShield();
    return max != 0 ? static_cast<float>(_shield) / static_cast<float>(max) : 0.0f;
}

float PawnEntity::FuelPercent() {
    const data::AvatarType* pilot = PilotType();
    if (pilot == nullptr || pilot->Fuel == 0) return 0.0f;
    return _mainContext.Fuel / static_cast<float>(pilot->Fuel);
}

float PawnEntity::DodgeRechargeTime() const {
    const SkyrendGameCore* core = Core();
    const float interval = core != nullptr && core->Session != nullptr ? core->Session->DodgeInterval : 0.0f;
    // The session's interval is stretched or shortened by the pawn's own scale, so an interval of
    // 4 with a scale of 0.5 recharges in 2. Without a session the result is 0 and a dodge is ready
    // at once.
    return interval * _dodgeIntervalScale;
}

bool PawnEntity::IsTeleporting() {
    // The server and the owning client simulate this pawn and can trust its portal timer. Other
    // clients rely on the stored remote flag instead.
    if (IsServer() || IsLocalPlayerPawn()) return _mainContext.TimeSinceLastPortal < TeleportStateTime;
    return _isTeleportingRemoteState;
}

bool PawnEntity::IsLocalPlayerPawn() {
    return !IsServer() && OwnerIsLocalPlayer();
}

// Refuses damage while the pawn is dead, teleporting or inside the spawn protection that is
// counted from ScheduledRespawnTime. With a respawn at 100 and a protection of 2, damage counts
// from 102 on. In PvE a pawn without a human owner gets no protection time.
bool PawnEntity::CanTakeDamage() const {
    const SkyrendGameCore* core = Core();
    if (core == nullptr || _health <= 0.0f) return false;
    // The helpers called below are not const, hence the cast; they must stay free of side effects
    // for this query to remain a pure one.
    auto* self = const_cast<PawnEntity*>(this);
    if (self->IsTeleporting()) return false;
    double invincibility = core->Session != nullptr ? core->Session->SpawnInvincibility : 0.0;
    if (core->GameMode() != nullptr && core->GameMode()->IsPvE()) {
        PlayerEntity* owner = self->Owner();
        if (owner == nullptr || !owner->IsHuman()) invincibility = 0.0;
    }
    return Now() >= ScheduledRespawnTime + invincibility;
}

ICollider& PawnEntity::StaticCollision() const {
    if (Arena* arena = CurrentArena()) return *arena;
    return EmptyCollision();
}

Arena* PawnEntity::CurrentArena() const {
    SkyrendGameCore* core = Core();
    return core != nullptr ? core->LoadedArena() : nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// Lifecycle

vireo::Pooled<PawnEntity> PawnEntity::CloneEntity() const {
    // Copies the tuning values one by one on top of what the base clones. A new tuning field has
    // to be added here, or clones keep their own default. Runtime state is left out because
    // OnStart sets it up.
    vireo::Pooled<PawnEntity> clone = PlayableEntity::CloneEntity();
    clone->GroundFriction = GroundFriction;
    clone->AirFriction = AirFriction;
    clone->SlopeSlideThreshold = SlopeSlideThreshold;
    clone->SlopeSlideFactorGround = SlopeSlideFactorGround;
    clone->SlopeSlideFactorCeiling = SlopeSlideFactorCeiling;
    clone->MaxStepDown = MaxStepDown;
    clone->CorrectionTime = CorrectionTime;
    clone->FlameDamageAmount = FlameDamageAmount;
    clone->FlameDamageInterval = FlameDamageInterval;
    clone->ShootVerticalOffset = ShootVerticalOffset;
    clone->ThrowVerticalOffset = ThrowVerticalOffset;
    clone->MaxHealth = MaxHealth;
    return clone;
}

// Brings a possibly reused pawn back to a known state: bodies first, then weapons and collider
// registration, then effects and flags. A field that must not carry over from an earlier use
// belongs in these resets.
void PawnEntity::OnStart() {
    PlayableEntity::OnStart();
    _slotManager.Clear();
    SkyrendGameCore* core = Core();
    const SessionEntity* session = core != nullptr ? core->Session : nullptr;
    const MutatorType mutator = session != nullptr ? session->MutatorType : MutatorType::None;

    // The pawn starts dead. As ScheduledRespawnTime is set to the present below, the server update
    // can respawn it as soon as the mode is in gameplay and respawning is not suppressed.
    _health = 0.0f;
    _shield = 0;
    SuperShield = 0;
    CanConsumeFuel = true;
    _prevInput = {};
    _isGib = _isJetpackDeath = IsGhosted = _isSecondarySelected = false;

    // A session radius of zero or less counts as unset, and the pawn keeps the radius it had.
    _radius = session != nullptr && session->PlayerRadius > 0.0f ? session->PlayerRadius : _radius;
    ICollider& collision = StaticCollision();
    _mainContext = SimContext{};
    // The body is bound to the collider passed here, which may be the empty one. When the arena
    // changes, UpdateStaticCollision has to rebind both bodies.
    _mainContext.Character.emplace(collision, _radius);
    _mainContext.Character->SetPosition(PropEntity::Position());
    _secondaryContext = SimContext{};
    _secondaryContext.Character.emplace(collision, _radius);
    _secondaryContext.Character->SetPosition(PropEntity::Position());

    if (core != nullptr && core->Factories().WeaponContextFactory) {
        _primaryWeaponContext = core->Factories().WeaponContextFactory(*this);
        _secondaryWeaponContext = core->Factories().WeaponContextFactory(*this);
    }
    SetBaseWeaponMultiplier(1.0f);

    BombWeapon = core != nullptr ? core->GameData().GetWeapon(BombWeaponID) : nullptr;
    if (!BombWeapon) LogError("Bomb weapon is null, id {0}", BombWeaponID);
    ConfigureBombTrigger();

    // Paired with UnregisterCollider in OnDestroy; the core would otherwise go on holding a
    // destroyed pawn.
    if (core != nullptr) core->RegisterCollider(*this);

    _ignitionHeat = 0.0f;
    _ignitionTimer = 0.0;
    ScheduledRespawnTime = Now();
    IsIgnited = false;
    _hasDoubleDamage = false;
    IsDowned = false;
    _downedEndTime = 0.0;
    // Under this mutator the pawn is invisible from the start, and the server update skips the
    // expiry check for it.
    IsInvisible = mutator == MutatorType::Camouflaged;
    _dodgeIntervalScale = _dodgeEffectDurationScale = 1.0f;
    _timeThrewBomb = -1.0;
    _arenaCeilingY = core != nullptr ? core->GameArena().Bounds().Max().Y : 0.0f;
    VisualID = 1;
    _shotID = 0;
    // The fixed seed makes the generator repeat the same sequence after every start, in step with
    // the shot number that also restarts at 0.
    _rng.SetSeed(0);
    MinHealth = 0;
    TouchedJumper = nullptr;
    TouchedPortal = nullptr;
    _fuelCellsCarried = 0;
    _reflectorCharge = 0.0f;
    CanHealthRecharge = true;
    SuppressRespawn = DisableSelfDamage = DisableAddForce = InfiniteJetpack = false;
    TotalAggro = 0.0f;

    // Perks are applied last so that none of the resets above can undo what they change.
    if (mutator == MutatorType::HighOctane) {
        ApplyPerk(PerkType::SuperSpeed);
        ApplyPerk(PerkType::TriggerHappy);
    }
}

// Unregisters the collider and, on the server, leaves behind what the pawn carried: the rest of a
// double damage effect and the bomb. This needs the core, so it has to run while the link to it
// still exists.
void PawnEntity::OnDestroy() {
    PlayableEntity::OnDestroy();
    if (SkyrendGameCore* core = Core()) {
        core->UnregisterCollider(*this);
        if (IsServer() && _hasDoubleDamage) {
            // The drop carries the time that is left, not a fresh duration: expiring at 130 and
            // destroyed at 118, it is worth 12 seconds.
            const double left = _doubleDamageExpireTime - Now();
            DropPickup("DoubleDamagePickup", _doubleDamageExpireTime, static_cast<float>(left), 0);
        }
        if (IsServer() && _mainContext.IsCarryingBomb && core->GameMode() != nullptr) {
            // Spreads the throw sideways: 0.5 drops the bomb straight up, 0.75 gives a horizontal
            // speed of 2.5, and the upward speed stays 8.
            const auto r = core->RNG().NextDouble();
            DropBombMessage drop{Owner(), Position(),
                                 Vector2D(static_cast<float>(r * 2.0 - 1.0) * 5.0f, 8.0f), false};
            if (auto* mode = dynamic_cast<ILogicalEntity*>(core->GameMode())) mode->SendMessage(drop);
        }
    }
}

void PawnEntity::PreUpdate(float dt) {
    PlayableEntity::PreUpdate(dt);
    // Cleared before each update because AddForce uses it to decide between applying a force
    // directly and queueing it.
    _updatedThisFrame = false;
}

void PawnEntity::DrawDebugOverlay() {
    PlayableEntity::DrawDebugOverlay();
}

void PawnEntity::SetOwner(PlayerEntity* owner) {
    PlayableEntity::SetOwner(owner);
    if (owner != nullptr) VisualID = owner->AvatarID();
}

void PawnEntity::SetRadius(float size) {
    _radius = size;
    if (_mainContext.Character) _mainContext.Character->SetRadius(size);
    if (_secondaryContext.Character) _secondaryContext.Character->SetRadius(size);
}

void PawnEntity::SetPosition(const Vector2D& position) {
    // Body and entity move together, or the next simulation step would start from the old place.
    // The secondary context is not moved here.
    if (_mainContext.Character) _mainContext.Character->SetPosition(position);
    PropEntity::SetPosition(position);
}

void PawnEntity::PlaceAt(const Vector2D& position, float angle) {
    SetPosition(position);
    SetAngle(angle);
}

void PawnEntity::StepDown() {
    if (!_mainContext.Character) return;
    // Presses the body down by at most RegroundStep and records whether it found ground, then
    // copies the resulting position to the entity.
    _mainContext.WasGrounded = _mainContext.Character->StepDown(CharacterController2D::RegroundStep);
    PropEntity::SetPosition(_mainContext.Character->Position());
}

void PawnEntity::UpdateStaticCollision() {
    ICollider& collision = StaticCollision();
    if (_mainContext.Character) _mainContext.Character->SetStaticCollision(collision);
    if (_secondaryContext.Character) _secondaryContext.Character->SetStaticCollision(collision);
}

void PawnEntity::SetFuel(float fuel) {
    const data::AvatarType* pilot = PilotType();
    // The tank size comes from the pilot, so without one the amount is stored uncapped.
    _mainContext.Fuel = pilot != nullptr ? std::min(fuel, static_cast<float>(pilot->Fuel)) : fuel;
}

// ---------------------------------------------------------------------------------------------------------
// Server and client updates

void PawnEntity::OnServerUpdate(float dt) {
    PlayableEntity::OnServerUpdate(dt);
    SkyrendGameCore* core = Core();
    if (core == nullptr) return;
    const double now = Now();
    IGameMode* mode = core->GameMode();
    const MutatorType mutator = core->Session != nullptr ? core->Session->MutatorType : MutatorType::None;

    if (IsAlive()) {
        IsGhosted = now - ScheduledRespawnTime < SpawnGhostTime;
        if (IsDowned && now >= _downedEndTime) {
            _downedEndTime = 0.0;
            IsDowned = false;
            // Outlasting the downed time brings the pawn back with a quarter of its health, for
            // example 25 of 100.
            _health = static_cast<float>(MaxHealth) * 0.25f;
        }
        UpdateIgnition(dt);
        UpdateKillHeight(dt);
        UpdateEnteringSurvivalBase();
        if (_hasDoubleDamage && now >= _doubleDamageExpireTime) _hasDoubleDamage = false;
        if (IsInvisible && mutator != MutatorType::Camouflaged && now >= _invisibleExpireTime)
            IsInvisible = false;
        if (_activePerk != PerkType::None && now >= _activePerkExpireTime) DisableActivePerk();
        if (_fuelCellsCarried > 0 && now >= _fuelCellNextAward) {
            // The next award counts from now rather than from the missed due time, so a late tick
            // pays once and does not catch up. Three cells pay three times the amount.
            _fuelCellNextAward = now + FuelCellHoldAwardInterval;
            if (PlayerEntity* owner = Owner()) {
                KillScoring::GiveAward(*core, *owner, nullptr, AwardActionType::CellHoldBonus,
                                       _fuelCellsCarried * FuelCellHoldXPAmount, 0);
            }
        }
        const bool modeAllows = mode == nullptr || mode->CanHealthRecharge();
        // Regeneration needs the pawn's own flag, the mode's consent and the end of the delay held
        // in _healthRegenTime.
        if (CanHealthRecharge && modeAllows && _health < static_cast<float>(MaxHealth) &&
            now >= _healthRegenTime && core->Session != nullptr) {
            const float rate = _activePerk == PerkType::SelfHeal ? SelfHealRegenMultiplier : 1.0f;
            // The session amount is a percentage of MaxHealth per second: with 200 health and an
            // amount of 5, a normal rate restores 10 per second. The minimum stops the last step
            // from overshooting.
            _health = std::min(static_cast<float>(MaxHealth),
                               _health + static_cast<float>(MaxHealth) / 100.0f * rate *
                                             core->Session->HealthRegenAmount * dt);
        }
        if (Arena* arena = CurrentArena()) {
            if (const KillHeightAnchor* killHeight = arena->GetKillHeightAnchor()) {
                if (Position().Y < killHeight->Position.Y) ReceiveFatalWorldDamage(KillHeightDamage);
            }
        }
        ExecuteMeleeHits();
        TotalAggro = 0.0f;
        return;
    }
    // All four conditions must hold, so a pawn whose time is up during a non-gameplay state waits
    // and respawns once gameplay runs.
    if (mode != nullptr && GameStateExtensions::IsGameplay(mode->State()) && !SuppressRespawn &&
        now >= ScheduledRespawnTime) {
        Respawn();
    }
}

void PawnEntity::OnClientUpdate(float dt) {
    // The owning player record feeds the local pawn its input each tick; predicting here as well would
    // play every tick's input twice.
    const bool local = IsLocalPlayerPawn();
    PlayableEntity::ClientUpdate(dt, local);
    SkyrendGameCore* core = Core();
    const bool replay = core != nullptr && core->IsReplayMode;
    // A remote pawn is shown where its body is unless a correction is in progress. In a replay the
    // body is followed in every case, even for the local pawn.
    if ((!local && !_isCorrecting) || replay) {
        if (_mainContext.Character) PropEntity::SetPosition(_mainContext.Character->Position());
    }
    if (!IsAlive()) ResetWeaponContexts();
}

void PawnEntity::ResetWeaponContexts() {
    if (_primaryWeaponContext) _primaryWeaponContext->Reset();
    if (_secondaryWeaponContext) _secondaryWeaponContext->Reset();
    _bombCharge.Reset();
}

// ---------------------------------------------------------------------------------------------------------
// Movement

float PawnEntity::GetTotalWeight(const SimContext& context) {
    float weight = BaseWeight + WeaponWeight(_primaryWeapon) + WeaponWeight(_secondaryWeapon);
    if (context.IsStunned()) weight += StunWeight;
    if (context.IsCarryingBomb) weight += BombWeight;
    if (context.IsPerkActive) {
        PlayerEntity* owner = Owner();
        if (owner != nullptr && owner->EquippedPerk &&
            owner->EquippedPerk->ID == static_cast<std::int32_t>(PerkType::SuperSpeed)) {
            weight += SuperspeedWeight;
        }
    }
    return weight;
}

float PawnEntity::GetForceScale() {
    SkyrendGameCore* core = Core();
    const float scale = core != nullptr && core->Session != nullptr ? core->Session->PlayerForceScale : 1.0f;
    return IsPlayerSubmerged() ? scale * SubmergedForceScaleMultiplier : scale;
}

bool PawnEntity::IsPlayerSubmerged() {
    SkyrendGameCore* core = Core();
    if (core == nullptr || core->GameMode() == nullptr || core->Session == nullptr) return false;
    if (core->Session->MutatorType != MutatorType::Submerged) return false;
    // Tests the lowest point of the body: with a radius of 0.5 and the centre at 10.4, it is
    // submerged once the surface is above 9.9.
    return Position().Y - _radius < core->GameMode()->SubmergedHeight();
}

float PawnEntity::Gravity() const {
    const SkyrendGameCore* core = Core();
    if (core == nullptr || core->Session == nullptr) return 0.0f;
    const float g = core->Session->Gravity;
    return core->Session->MutatorType == MutatorType::HighGravity ? g * HighGravityMultiplier : g;
}

AABB2D PawnEntity::QueryBox(const SimContext& context) const {
    return AABB2D(context.Character->Position(), Vector2D(_radius, _radius));
}

// Returns the part of this step that lies after the dodge effect, which is the time gravity and
// volumes may act. With a duration of 0.3, 0.25 elapsed and a step of 0.1, half the step, 0.05,
// remains; earlier in the dodge the result is 0.
float PawnEntity::DodgeEffectTime(const SimContext& context, float dt) const {
    const double duration = DodgeEffectDuration();
    if (context.TimeSinceLastDodge < duration) {
        return std::max(0.0f, dt - static_cast<float>(duration - context.TimeSinceLastDodge));
    }
    return dt;
}

// Advances one context by one input. Velocity is settled first, then the body moves once, and the
// contacts found by that move drive momentum, sliding and friction. The WasGrounded and WasSliding
// seen by the input and gravity steps therefore come from the previous step.
void PawnEntity::UpdateContext(SimContext& context, const PlayerInputState& input,
                               const PlayerInputState& previousInput, float dt, bool isReplay,
                               const InputFrameMeta& meta) {
    if (!context.Character) return;
    // The timers advance before the early return; otherwise a teleporting pawn would stay frozen.
    // This one stops growing once it reaches 1, so the teleport and cooldown times together must
    // stay below 1 for portals to open again.
    if (context.TimeSinceLastPortal < 1.0) context.TimeSinceLastPortal += dt;
    if (context.TimeSinceLastStun < StunDuration) context.TimeSinceLastStun += dt;
    if (_health <= 0.0f || IsGhosted || context.TimeSinceLastPortal < TeleportStateTime) return;

    ApplyInput(context, input, previousInput, dt);
    ApplyJumpers(context);
    ApplyVolumes(context, dt);
    ApplyGravity(context, dt);
    // Portals come after gravity because they replace the velocity outright, and before the move
    // so that the body leaves from the exit in this same step.
    ApplyPortals(context);

    CharacterController2D& character = *context.Character;
    const float xBefore = character.Position().X;
    // A NaN would spread into the position and stay there, so the velocity is zeroed and the move
    // is skipped for this step.
    if (std::isnan(context.Velocity.X) || std::isnan(context.Velocity.Y)) {
        LogError("Invalid Velocity before Move: {0}", context.Velocity.ToString());
        context.Velocity = Vector2D::Zero;
    } else {
        character.Move(context.Velocity * dt, !context.WasSliding, context.WasGrounded);
    }
    context.WasGrounded = character.HitGround();

    // In the air momentum mirrors velocity. On the ground it fades by five times its size per
    // second, so a step of 0.02 removes a tenth, and a small rest snaps to zero. A jump soon after
    // landing can thus still use the speed of the fall.
    if (context.WasGrounded) {
        context.Momentum = context.Momentum - context.Momentum * 5.0f * dt;
        if (context.Momentum.SquareMagnitude() < 1.0f) context.Momentum = Vector2D::Zero;
    } else {
        context.Momentum = context.Velocity;
    }
    if (context.WasGrounded) {
        context.GroundNormal = character.GroundNormal();
        // Only the main context updates the pawn's own ground normal; simulating another context
        // must not overwrite it.
        if (&context == &_mainContext) _groundNormal = context.GroundNormal;
    }
    if (!context.WasGrounded || context.WasSliding) {
        // A wall can cut the move short, so the speed is lowered to what was really covered: 0.05
        // units in 0.02 seconds turn a speed of 10 into 2.5. The division needs a dt above zero.
        const float achieved = (character.Position().X - xBefore) / dt;
        if (std::fabs(achieved) < std::fabs(context.Velocity.X)) context.Velocity.X = achieved;
    }
    if (!context.WasGrounded && character.HitCeiling() && context.Velocity.Y > 25.0f)
        context.Velocity.Y = 25.0f;

    context.WasSliding = ApplySliding(context, input, dt);
    if (!context.WasSliding) ApplyFriction(context, input, dt);
    MeleeSweep(context);

    // In a replay the recorded push is added after the move, so it first shifts the body in the
    // following step. Leaving the ground keeps the next gravity step from treating the pawn as
    // standing.
    if (isReplay && meta.AddForce.SquareMagnitude() > MathUtils::EPSILON) {
        context.Velocity = context.Velocity + meta.AddForce;
        context.WasGrounded = false;
    }
}

// Turns one input into velocity changes on the context: running, jumping, jetpack, dodge and aim.
// It moves nothing itself; UpdateContext does that later with the summed velocity.
void PawnEntity::ApplyInput(SimContext& context, const PlayerInputState& input,
                            const PlayerInputState& previousInput, float dt) {
    SkyrendGameCore* core = Core();
    const SessionEntity* session = core != nullptr ? core->Session : nullptr;
    PlayerEntity* owner = Owner();
    const data::AvatarType* pilot = owner != nullptr ? owner->AvatarType().get() : nullptr;
    if (core == nullptr || session == nullptr || owner == nullptr || pilot == nullptr) {
        LogError("{0}{1}",
                 std::string("ApplyInput error! GameInstance null? ") + (core == nullptr ? "True" : "False") +
                     " Session null? " + (session == nullptr ? "True" : "False") + " ",
                 std::string("Context null? False Owner null? ") + (owner == nullptr ? "True" : "False") +
                     " Owner.AvatarType null? " + (pilot == nullptr ? "True" : "False"));
        return;
    }

    const float weight = GetTotalWeight(context);
    const float forceScale = GetForceScale();
    const bool grounded = context.WasGrounded;
    const bool superSpeed = context.IsPerkActive && owner->EquippedPerk &&
                            owner->EquippedPerk->ID == static_cast<std::int32_t>(PerkType::SuperSpeed);
    float speed = pilot->Speed * (grounded ? GroundSpeedMultiplier : FlySpeedMultiplier);
    if (IsZombie) speed *= ZombieSpeedMultiplier;
    // Weight is subtracted before the force scale multiplies: a jet limit of 20 with a weight of 5
    // and a scale of 0.5 ends at 7.5. The jetpack's thrust is scaled but not reduced by weight.
    speed = Weighted(speed, weight);
    float run =
        grounded ? session->RunForce : session->FlyForce * (superSpeed ? SuperSpeedFlyForceMultiplier : 1.0f);
    float jetMax = Weighted(session->JetMaxSpeed, weight);
    float jump = Weighted(session->JumpForce, weight);
    float dodge = Weighted(session->DodgeForce, weight);
    float thrustForce = session->JetForce;
    if (forceScale != 1.0f) {
        thrustForce *= forceScale;
        dodge *= forceScale;
        run *= forceScale;
        jetMax *= forceScale;
        speed *= forceScale;
        jump *= forceScale;
    }
    const float gravity = Gravity();

    // Opposite keys do not cancel out: left wins over right, and up over down.
    const float x = input.MoveLeft ? -1.0f : (input.MoveRight ? 1.0f : 0.0f);
    const float y = input.MoveUp ? 1.0f : (input.MoveDown ? -1.0f : 0.0f);

    if (x != 0.0f) {
        const Vector2D u(x, 0.0f);
        // Fills up to the target speed and never brakes. With a target of 8 and room for 1 per
        // step, 7.5 gains 0.5, while a pawn already at 12 gains nothing and keeps its extra speed
        // for friction to handle.
        const float add = MathUtils::Clamp(speed - Vector2D::Dot(context.Velocity, u), 0.0f, run * dt);
        context.Velocity = context.Velocity + u * add;
    }

    const float tank = static_cast<float>(pilot->Fuel);
    if (input.MoveUp && !IsZombie) {
        if (context.WasGrounded || context.WasSliding) {
            // Part of the jump is turned sideways: with a force of 12, a redirect of 0.25 and a
            // direction held, 3 goes sideways and 9 upwards. Any falling speed is replaced, not
            // added to.
            context.Velocity.X += jump * x * JumpHorizontalRedirect;
            context.Velocity.Y = jump * (1.0f - std::fabs(x) * JumpHorizontalRedirect);
            context.WasGrounded = false;
            // The momentum kept from the landing is reflected off the ground and limited to the
            // running speed before a share of it joins the jump.
            Vector2D m = Vector2D::Reflect(context.Momentum, context.GroundNormal);
            if (m.Magnitude() > speed) m = m.Normalized() * speed;
            context.Velocity = context.Velocity + m * MomentumInfluence;
        }
        if (context.Fuel > 0.0f) {
            float burn = session->FuelUseAmount * dt;
            // The room left below the jet limit bounds the thrust: at 9.8 with a limit of 10 at
            // most 0.2 is added. A pawn rising faster than the limit gets nothing but still burns
            // fuel.
            const float room = std::max(jetMax - context.Velocity.Y, 0.0f);
            // Gravity is included because ApplyGravity takes it off again later in the same step.
            float thrust = gravity + thrustForce;
            if (context.Velocity.Y < 0.0f) thrust *= JetpackFallingMultiplier;
            if (!previousInput.MoveUp && !context.WasGrounded) {
                float boost = JetpackStartMultiplier;
                const float r = context.Character->Radius();
                const Vector2D centre = context.Character->Position();
                RayHit2D hit;
                if (StaticCollision().Raycast(centre, centre + Vector2D(0.0f, -4.0f * r),
                                              CollisionUtils::MaskAll, hit)) {
                    // Igniting close to the ground boosts less. With a radius of 0.5 the ray is 2
                    // long: ground at a distance of 1 gives a factor of 1, at 1.5 a factor of 3,
                    // and at 2 a factor of 5. The fuel burned is multiplied alike.
                    boost = std::max(0.0f, hit.Distance - 2.0f * r) * 4.0f / (2.0f * r) + 1.0f;
                }
                thrust *= boost;
                burn *= boost;
            }
            context.Velocity.Y += std::min(room, thrust * dt);
            context.WasGrounded = false;
            ConsumeFuel(context, burn);
        } else {
            CanConsumeFuel = false;
        }
    } else {
        // Letting go of the key is what allows fuel use again after the tank ran dry, provided
        // there is fuel by then.
        CanConsumeFuel = context.Fuel > 0.0f;
        // Refilling waits for the delay and for any stun to end. The amount is a percentage of the
        // tank per second: a tank of 200 at 20 percent gains 2 in 0.05 seconds. The first refill
        // also lifts the tank to the StartFuelAtRegen share, and the last line caps it.
        if (!context.IsStunned() && context.TimeSinceLastFuelConsume >= session->FuelRegenDelay) {
            context.Fuel += tank / 100.0f * session->FuelRegenAmount * dt;
            context.Fuel = std::max(context.Fuel, tank * StartFuelAtRegen);
        } else if (context.TimeSinceLastFuelConsume < session->FuelRegenDelay) {
            context.TimeSinceLastFuelConsume += dt;
        }
        context.Fuel = std::min(context.Fuel, tank);
    }

    const float rechargeTime = DodgeRechargeTime();
    if (input.Dodge && _health > 0.0f && context.TimeSinceLastDodge >= rechargeTime) {
        Vector2D d(x, y);
        // Without a held direction the dodge goes to the side the pawn aims at, as a zero vector
        // has no direction to normalise.
        if (std::fabs(d.X) < MathUtils::EPSILON && std::fabs(d.Y) < MathUtils::EPSILON) {
            const float angle = Angle();
            d.X = angle > FacingDownAngle && angle <= FacingUpAngle ? -1.0f : 1.0f;
        }
        // Measures how far the dodge agrees with the current motion. Dodging along it gives 1 and
        // doubles the vertical speed before damping, while dodging against it gives -1 and wipes
        // the vertical speed out.
        const float k = Vector2D::Dot(d, context.Velocity.Normalized());
        context.Velocity.Y = context.Velocity.Y * (k + 1.0f) * DodgeVerticalVelocityDampener;
        if (context.WasGrounded && d.Y <= 0.0f) d.Y = DodgeGroundHop;
        float force = dodge;
        if ((_activePerk == PerkType::Melee || IsZombie) && _meleeWeapon)
            force += forceScale * _meleeWeapon->Force;
        // The faster the pawn already moves, the weaker the dodge: at a speed of 20 half of the
        // force is applied, at 40 none. The magnitude is taken after the vertical damping above.
        context.Velocity =
            context.Velocity + d.Normalized() * force * (1.0f - 0.025f * context.Velocity.Magnitude());
        context.WasGrounded = false;
        context.TimeSinceLastDodge = 0.0;
        // Emptying both lists lets the new dodge strike targets that an earlier one had already
        // hit.
        _meleeQueuedHitList.clear();
        _meleeExecutedHitList.clear();
    } else if (context.TimeSinceLastDodge < rechargeTime) {
        context.TimeSinceLastDodge += dt;
    }
    SetAngle(input.Angle);
}

void PawnEntity::ConsumeFuel(SimContext& context, float amount) {
    SkyrendGameCore* core = Core();
    PlayerEntity* owner = Owner();
    if (core == nullptr || core->Session == nullptr || owner == nullptr || InfiniteJetpack ||
        core->Session->MutatorType == MutatorType::Fueled) {
        return;
    }
    // Non-human pilots burn half the fuel and start with half of the delay served, so with a delay
    // of 2 they refill after 1 second.
    if (!owner->IsHuman()) {
        amount *= 0.5f;
        context.TimeSinceLastFuelConsume = core->Session->FuelRegenDelay * 0.5;
    } else {
        context.TimeSinceLastFuelConsume = 0.0;
    }
    context.Fuel = std::max(0.0f, context.Fuel - amount);
}

void PawnEntity::ApplyJumpers(SimContext& context) {
    Arena* arena = CurrentArena();
    JumperAnchor* touched = nullptr;
    if (arena != nullptr) {
        _tempJumpAnchors.clear();
        arena->QueryJumpers(_tempJumpAnchors, QueryBox(context));
        const Vector2D centre = context.Character->Position();
        for (JumperAnchor* pad : _tempJumpAnchors) {
            // The query returns pads near the body's box; the pad counts once the body's centre is
            // within 1 unit of it, and the first match is used.
            if ((pad->Position - centre).SquareMagnitude() < 1.0f) {
                touched = pad;
                break;
            }
        }
    }
    // Launches on the step that enters the pad, not on each step spent on it. The flag is kept per
    // context, so every context detects its own entry.
    if (touched != nullptr && !context.WasTouchingJumper) {
        const Vector2D dir = Vector2D::Rotate(Vector2D(0.0f, 1.0f), touched->Angle);
        // Tops up the speed along the pad's direction instead of adding the full force: a pad of
        // 20 gives a pawn already moving at 12 that way another 8, and one moving faster nothing.
        const float need = touched->Force * GetForceScale() - Vector2D::Dot(context.Velocity, dir);
        if (need > 0.0f) {
            context.Velocity = context.Velocity + dir * need;
            context.WasGrounded = false;
        }
        if (IsServer()) {
            if (SkyrendGameCore* core = Core();
                core != nullptr && core->Room() != nullptr && Owner() != nullptr) {
                auto writer = core->Room()->BeginMessage(MessageId(M::MsgJumperHit));
                writer->WriteUInt16(Owner()->PlayerID);
                writer->WriteUInt16(static_cast<std::uint16_t>(touched->JumperID));
                core->Room()->EndMessage(std::move(writer), vireo::QoSChannel::Unreliable);
            }
        } else {
            TouchedJumper = touched;
        }
    }
    context.WasTouchingJumper = touched != nullptr;
}

void PawnEntity::ApplyVolumes(SimContext& context, float dt) {
    // Summed anew each step from the volumes touched. GetFlyingRange reads the sum afterwards to
    // predict a climb.
    context.VolumeVelocity = Vector2D::Zero;
    Arena* arena = CurrentArena();
    if (arena == nullptr) return;
    _tempVolumeAnchors.clear();
    arena->QueryVolumes(_tempVolumeAnchors, QueryBox(context));
    const float forceScale = GetForceScale();
    SkyrendGameCore* core = Core();
    const float gravity = core != nullptr && core->Session != nullptr ? core->Session->Gravity : 0.0f;
    for (VolumeAnchor* volume : _tempVolumeAnchors) {
        // The query used the whole body's box, but a volume acts only once the body's centre is
        // inside it.
        if (!volume->Bounds().Contains(context.Character->Position())) continue;
        if (volume->Force != 0.0f) {
            const float effective = DodgeEffectTime(context, dt);
            const Vector2D push =
                Vector2D::Rotate(Vector2D(0.0f, 1.0f), volume->Angle) * volume->Force * forceScale;
            context.VolumeVelocity = context.VolumeVelocity + push;
            context.Velocity = context.Velocity + push * effective;
            if (context.WasGrounded && push.Y > gravity) context.WasGrounded = false;
        }
        if (IsServer() && volume->Damage > 0) {
            const std::int32_t damage = MathUtils::TruncateToInt32(static_cast<float>(volume->Damage) * dt);
            ReceiveMessage(DamageMessage(damage, 0.0f, 0.0f, volume->CanGib, nullptr, nullptr, nullptr, {}));
        }
    }
}

void PawnEntity::ApplyGravity(SimContext& context, float dt) {
    // A standing pawn keeps a small downward speed rather than building one up, which would
    // otherwise be released on stepping off an edge.
    if (context.WasGrounded && !context.WasSliding && context.Velocity.Y < 0.0f) {
        context.Velocity.Y = -1.0f;
        return;
    }
    float g = Gravity();
    // Falling speed is negative, so a positive multiplier weakens gravity as the fall speeds up.
    // With a gravity of 30 and a factor of 1.5, falling at 10 leaves 15, and at 20 nothing, which
    // acts as a terminal speed.
    if (context.Velocity.Y < 0.0f) g += context.Velocity.Y * GravityFallMultiplier;
    const float effective = DodgeEffectTime(context, dt);
    if (g > 0.0f) context.Velocity.Y -= g * effective * (context.WasSliding ? 0.5f : 1.0f);
}

void PawnEntity::ApplyPortals(SimContext& context) {
    Arena* arena = CurrentArena();
    if (arena == nullptr) return;
    const double sinceLastPortal = context.TimeSinceLastPortal;
    _tempPortalAnchors.clear();
    const AABB2D box = QueryBox(context);
    arena->QueryPortals(_tempPortalAnchors, box);
    for (PortalAnchor* portal : _tempPortalAnchors) {
        if (!portal->Bounds().Intersects(box)) continue;
        // A touched portal that is cooling down or has no destination ends the search, so no other
        // portal overlapping the body is tried in this step.
        if (sinceLastPortal <= TeleportStateTime + TeleportCooldownTime ||
            portal->DestinationPortalAnchor == nullptr) {
            return;
        }
        const PortalAnchor& destination = *portal->DestinationPortalAnchor;
        const Vector2D dir = Vector2D::Rotate(Vector2D(0.0f, 1.0f), destination.Angle);
        // Places the body slightly in front of the exit and aims its whole velocity along the
        // exit's direction; the entry speed is lost. Restarting the timer freezes the pawn for the
        // teleport time and blocks an immediate return.
        context.Character->SetPosition(destination.Position + dir * 0.75f);
        context.Velocity = dir * destination.Force * GetForceScale();
        context.TimeSinceLastPortal = 0.0;
        if (IsServer()) {
            if (SkyrendGameCore* core = Core(); core != nullptr && core->Room() != nullptr) {
                auto writer = core->Room()->BeginMessage(MessageId(M::MsgPortalHit));
                writer->WriteUInt16(static_cast<std::uint16_t>(portal->PortalID));
                writer->WriteUInt16(static_cast<std::uint16_t>(destination.PortalID));
                writer->WriteBool(true);
                writer->WriteUInt16(Owner() != nullptr ? Owner()->PlayerID : 0);
                core->Room()->EndMessage(std::move(writer), vireo::QoSChannel::Unreliable);
            }
        } else {
            TouchedPortal = portal;
        }
        return;
    }
}

bool PawnEntity::ApplySliding(SimContext& context, const PlayerInputState& input, float dt) {
    CharacterController2D& character = *context.Character;
    if (context.WasGrounded) {
        // The angle is measured from the vertical, so a normal with a Y of 0.5 means 60 degrees. A
        // pawn that already slides uses a lower limit: with a threshold of 40 it begins at 40 and
        // stops below 26, which prevents flickering between both states.
        float threshold = SlopeSlideThreshold * MathUtils::Deg2Rad;
        if (context.WasSliding) threshold *= 0.65f;
        if (std::acos(std::fabs(context.GroundNormal.Y)) >= threshold) {
            context.Velocity.X += context.GroundNormal.X * dt * SlopeSlideFactorGround;
            character.Move(character.Velocity(), false, false);
            context.Velocity.Y = std::max(context.Velocity.Y, -1.0f);
            return true;
        }
        return false;
    }
    if (character.HitCeiling()) {
        const Vector2D n = character.SurfaceNormal();
        if (context.TimeSinceLastDodge < DodgeEffectDuration()) {
            // The cube makes a glancing hit bounce far less than a direct one: an alignment of 0.5
            // leaves a factor of 0.125. This applies only while the dodge effect lasts.
            const float c = Vector2D::Dot(context.Velocity.Normalized(), n);
            context.Velocity = context.Velocity + Vector2D::Reflect(context.Velocity, n) *
                                                      std::fabs(c * c * c) * (1.0f + CeilingBounceMultiplier);
        }
        const data::AvatarType* pilot = PilotType();
        const float speed = pilot != nullptr ? pilot->Speed : 0.0f;
        if (std::fabs(context.Velocity.X) < speed * FlySpeedMultiplier) {
            context.Velocity.X +=
                character.Velocity().X * SlopeSlideFactorCeiling * CeilingSlideBoost * std::fabs(n.X);
        }
        if (!input.MoveUp) context.Velocity.Y = character.Velocity().Y / dt;
        character.Move(character.Velocity(), false, false);
    }
    return false;
}

// Brakes speed above a soft limit, more strongly the closer it is to a hard limit. Speeds below
// the soft limit are left alone, which is what lets ApplyInput hold a running pawn at its target.
void PawnEntity::ApplyFriction(SimContext& context, const PlayerInputState& input, float dt) {
    SkyrendGameCore* core = Core();
    const SessionEntity* session = core != nullptr ? core->Session : nullptr;
    const data::AvatarType* pilot = PilotType();
    if (session == nullptr || pilot == nullptr) return;
    const bool grounded = context.WasGrounded;
    float friction = grounded ? GroundFriction : AirFriction;
    const double duration = DodgeEffectDuration();
    float verticalMultiplier = session->FlyMaxMultiplier;
    if (context.TimeSinceLastDodge < duration) {
        // During a dodge friction starts at zero and climbs steeply: halfway the factor is 0.625,
        // and at the end it nears 10 before normal friction returns.
        const float share = static_cast<float>(context.TimeSinceLastDodge / duration);
        friction *= share * share * share * share * 10.0f;
        verticalMultiplier = session->RunMaxMultiplier;
    }
    const float weight = GetTotalWeight(context);

    // Without a sideways key both limits stay 0, so the full friction applies until the pawn
    // stands still.
    float soft = 0.0f;
    float hard = 0.0f;
    if ((input.MoveLeft || input.MoveRight) && _health > 0.0f) {
        const float base = grounded ? pilot->Speed * GroundSpeedMultiplier * session->RunMaxMultiplier
                                    : pilot->Speed * FlySpeedMultiplier * session->FlyMaxMultiplier;
        soft = Weighted(base, weight);
        hard = Weighted(base * HorizontalSpeedLimitMultiplier, weight);
    }
    float& vx = context.Velocity.X;
    if (std::fabs(vx) > soft) {
        const float sigma = vx > 0.0f ? 1.0f : -1.0f;
        // With limits of 8 and 12, a speed of 10 gets half of the friction and one beyond 12 gets
        // more than all of it. Equal limits would divide by zero, hence the fixed 1.
        const float q = soft == hard ? 1.0f : (std::fabs(vx) - soft) / (hard - soft);
        vx -= q * friction * sigma * dt;
        const float newSign = vx > 0.0f ? 1.0f : (vx < 0.0f ? -1.0f : 0.0f);
        // Friction that would pass the limit or flip the direction stops exactly at the limit, so
        // a long step cannot push the pawn backwards.
        if (std::fabs(vx) < soft || newSign != sigma) vx = soft * sigma;
    }

    const float softV = Weighted(verticalMultiplier * session->JetMaxSpeed, weight);
    const float hardV =
        Weighted(verticalMultiplier * session->JetMaxSpeed * VerticalSpeedLimitMultiplier, weight);
    float& vy = context.Velocity.Y;
    if (std::fabs(vy) > softV) {
        const float q = softV == hardV ? 1.0f : (std::fabs(vy) - softV) / (hardV - softV);
        vy -= q * friction * (vy > 0.0f ? 1.0f : -1.0f) * dt;
        if (std::fabs(vy) < softV) vy = softV * (vy > 0.0f ? 1.0f : (vy < 0.0f ? -1.0f : 0.0f));
    }
    // Close below the arena's ceiling an upward speed is damped further, in proportion to itself.
    if (vy > 0.0f && context.Character->Position().Y > _arenaCeilingY - MapCeilingY)
        vy += vy * -CeilingDampener * dt;
}

void PawnEntity::AddForce(const Vector2D& force) {
    if (DisableAddForce) return;
    // After this frame's update the force goes straight into the main context; before it, it is
    // queued and summed with others. In the direct case a weak push leaves a standing pawn
    // grounded.
    if (_updatedThisFrame) {
        if (force.SquareMagnitude() > ForceUngroundSquaremagnitude) _mainContext.WasGrounded = false;
        _mainContext.Velocity = _mainContext.Velocity + force;
        return;
    }
    _queuedForceAdd = _queuedForceAdd + force;
    _hasQueuedForceAdd = true;
}

// Estimates how far the pawn drifts if input stops, adding up fixed prediction steps. With a step
// of 0.1, a speed of 3 and a loss of 1 per step, it covers 0.3, 0.2 and 0.1, in all 0.6. The sign
// gives the direction, and a rising pawn is followed up to its highest point.
Vector2D PawnEntity::GetDecelerationDistance() {
    const float friction = (_mainContext.WasGrounded ? GroundFriction : AirFriction) * PredictionSimDt;
    float vx = _mainContext.Velocity.X;
    float horizontal = 0.0f;
    // A friction of zero never brakes: the distance is unbounded, reported as the speed over one second.
    if (friction <= 0.0f) {
        horizontal = vx;
    } else {
        while (vx > 0.0f) {
            horizontal += vx * PredictionSimDt;
            vx = std::max(vx - friction, 0.0f);
        }
        while (vx < 0.0f) {
            horizontal += vx * PredictionSimDt;
            vx = std::min(vx + friction, 0.0f);
        }
    }
    float vertical = 0.0f;
    if (!_mainContext.WasGrounded) {
        const float g = Gravity();
        float vy = _mainContext.Velocity.Y;
        if (vy > 0.0f && g > 0.0f) {
            while (vy > 0.0f) {
                vertical += vy * PredictionSimDt;
                vy = std::max(vy - g * PredictionSimDt, 0.0f);
            }
        } else if (vy > 0.0f) {
            vertical = vy;
        } else if (vy < 0.0f) {
            vertical = vy - g * PredictionSimDt;
        }
    }
    return {horizontal, vertical};
}

// Predicts how much higher the pawn could climb with the jetpack held, by stepping a copy of its
// height, vertical speed and fuel. The context itself is not changed. The result can pass 50 by
// the length of one step, since the limit is checked after moving.
float PawnEntity::GetFlyingRange() {
    SkyrendGameCore* core = Core();
    const SessionEntity* session = core != nullptr ? core->Session : nullptr;
    if (session == nullptr || !_mainContext.Character) return 0.0f;
    float fuel = _mainContext.Fuel;
    const float weight = GetTotalWeight(_mainContext);
    const float forceScale = GetForceScale();
    const float g = Gravity();
    const float y0 = _mainContext.Character->Position().Y;
    float y = y0;
    float v = _mainContext.Velocity.Y;
    if (v <= 0.0f && fuel <= 0.0f) return 0.0f;
    const float scale = forceScale != 1.0f ? forceScale : 1.0f;
    const float thrust = session->JetForce * scale + g;
    const float jetMax = Weighted(session->JetMaxSpeed, weight) * scale;
    // A grounded pawn is assumed to jump first, which replaces its current vertical speed.
    if (_mainContext.WasGrounded) v = Weighted(session->JumpForce, weight) * scale;
    float gravityFactor = _mainContext.WasSliding ? 0.5f : 1.0f;
    const float burn = session->FuelUseAmount * PredictionSimDt * BotFuelUsageMultiplier;
    // Bounded: without fuel use or gravity the loop could otherwise climb forever below the 50 unit cap.
    constexpr int MaxSteps = 10000;
    for (int step = 0; step < MaxSteps; ++step) {
        if (fuel > 0.0f) {
            v += std::min(std::max(jetMax - v, 0.0f), (v < 0.0f ? 2.0f * thrust : thrust) * PredictionSimDt);
            fuel -= burn;
        }
        float gv = g;
        if (v < 0.0f) gv += v * GravityFallMultiplier;
        if (gv > 0.0f) v -= gravityFactor * gv * PredictionSimDt;
        // The halved gravity of a sliding pawn applies to the first step only, as it has left the
        // slope after that.
        gravityFactor = 1.0f;
        if (_mainContext.VolumeVelocity != Vector2D::Zero) {
            v += _mainContext.VolumeVelocity.Y * PredictionSimDt;
        }
        y += v * PredictionSimDt;
        if (!(y - y0 < 50.0f && (v > 0.0f || fuel > 0.0f))) break;
        // If no fuel is being used up, the fuel test above would stay true, so a climb that has
        // stalled ends here.
        if (burn <= 0.0f && v <= 0.0f) break;
    }
    return y - y0;
}

// ---------------------------------------------------------------------------------------------------------
// Collision queries

bool PawnEntity::ContainsPoint(const Vector2D& point) {
    if (!_mainContext.Character) return false;
    const float r = _mainContext.Character->Radius();
    return (point - _mainContext.Character->Position()).SquareMagnitude() <= r * r;
}

// A cheap test of the body's centre against a widened box, to rule out a pawn before an exact
// sweep. It has to err towards true, which is why a pawn without a body also answers true and the
// radius is slightly enlarged: 0.5 becomes 0.5015.
bool PawnEntity::MayReach(const Vector2D& low, const Vector2D& high) {
    if (!_mainContext.Character) return true;
    const CharacterController2D& body = *_mainContext.Character;
    const Vector2D centre = body.Position();
    // The body's radius with room for the sweeps' rounding.
    const float reach = body.Radius() * 1.001f + 0.001f;
    return centre.X >= low.X - reach && centre.X <= high.X + reach && centre.Y >= low.Y - reach &&
           centre.Y <= high.Y + reach;
}

// Touching circles count as intersecting. Unlike SweepCircle, this does not exclude a ghosted
// pawn.
bool PawnEntity::IntersectCircle(const Vector2D& point, float radius) const {
    const float r = _mainContext.Character ? _mainContext.Character->Radius() : _radius;
    return (Position() - point).SquareMagnitude() <= (r + radius) * (r + radius);
}

bool PawnEntity::SweepCircle(const Vector2D& sweepStart, const Vector2D& sweepEnd, float radius, std::int32_t,
                             RayHit2D& hit) {
    hit = RayHit2D{};
    // Sweeps and raycasts pass through a ghosted pawn, which is the state it has just after a
    // respawn.
    if (IsGhosted || !_mainContext.Character) return false;
    const CharacterController2D& body = *_mainContext.Character;
    if (SweepAgainstFixedCircle(sweepStart, sweepEnd, radius, body.Position(), body.Radius(), false, *this,
                                hit)) {
        return true;
    }
    hit = RayHit2D{};  // unlike the fixed colliders, a pawn leaves no hit behind on a miss
    return false;
}

bool PawnEntity::Raycast(const Vector2D& rayStart, const Vector2D& rayEnd, std::int32_t mask, RayHit2D& hit) {
    if (!SweepCircle(rayStart, rayEnd, 0.0f, mask, hit)) return false;
    const Vector2D path = rayEnd - rayStart;
    const float length = path.Magnitude();
    // A raycast is a sweep with no radius, and its point is rebuilt from the distance: 3 along a
    // ray of 12 lies a quarter of the way. A ray without length uses its start and avoids dividing
    // by zero.
    hit.Point = rayStart + path * (length > 0.0f ? hit.Distance / length : 0.0f);
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Pickup and objective messages

void PawnEntity::ReceiveMessage(const FillHealthMessage& message) {
    if (_health < static_cast<float>(MaxHealth)) {
        _health = std::min(static_cast<float>(MaxHealth), _health + static_cast<float>(message.Amount));
    }
}

void PawnEntity::ReceiveMessage(const FillShieldsMessage& message) {
    const std::int32_t max = MaxShield();
    if (_shield >= max) return;
    _shield = std::min(max, _shield + message.Amount);
    // The super shield is granted when a fill brings the shield to its maximum while the perk is
    // active; a shield that was full before returned above.
    if (_shield >= max && _activePerk == PerkType::SuperShield) SuperShield = max;
}

void PawnEntity::ReceiveMessage(const FillPerkChargeMessage& message) {
    if (PlayerEntity* owner = Owner()) owner->AddPerkCharge(message.Amount);
}

void PawnEntity::ReceiveMessage(const DoubleDamageMessage& message) {
    // A second pickup neither extends nor restarts a running effect. The server update clears the
    // flag once the time has passed.
    if (_hasDoubleDamage) return;
    _hasDoubleDamage = true;
    _doubleDamageExpireTime = Now() + message.Duration;
}

void PawnEntity::ReceiveMessage(const InvisibilityMessage& message) {
    // A pawn that is already invisible, including one made so by the mutator, ignores the message
    // and keeps its expiry time.
    if (IsInvisible) return;
    IsInvisible = true;
    _invisibleExpireTime = Now() + message.Duration;
}

void PawnEntity::ReceiveMessage(const UpgradeMessage& message) {
    if (message.ItemType != UpgradeItemType::MaxHealth) return;
    // The maximum is raised by a tenth and truncated, so 125 becomes 137, and repeated upgrades
    // build on each other. Health is then filled completely.
    MaxHealth = MathUtils::TruncateToInt32(static_cast<float>(MaxHealth) * 1.1f);
    _health = static_cast<float>(MaxHealth);
}

void PawnEntity::ReceiveMessage(const GrabBombMessage&) {
    // Set even without a core, since the flag alone adds the bomb's weight. The mode is told only
    // if it is itself an entity that takes messages.
    _mainContext.IsCarryingBomb = true;
    SkyrendGameCore* core = Core();
    if (core == nullptr) return;
    if (auto* mode = dynamic_cast<ILogicalEntity*>(core->GameMode())) {
        mode->SendMessage(PlayerGrabbedBombMessage{Owner(), Position()});
    }
}

void PawnEntity::ReceiveMessage(const GrabFuelCellMessage&) {
    ++_fuelCellsCarried;
    PlayerEntity* owner = Owner();
    if (owner != nullptr) owner->AddGrab();
    // The award timer starts only if none is set, so grabbing another cell does not postpone an
    // award that is already due.
    if (_fuelCellNextAward <= 0.0) _fuelCellNextAward = Now() + FuelCellHoldAwardInterval;
    SkyrendGameCore* core = Core();
    if (core == nullptr) return;
    if (auto* mode = dynamic_cast<ILogicalEntity*>(core->GameMode())) {
        mode->SendMessage(PlayerGrabbedFuelCellMsg{owner != nullptr ? owner->Team : GameTeam::None});
    }
}

}  // namespace skyrend::game
