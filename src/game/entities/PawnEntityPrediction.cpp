// The pawn's frame operations for the input pipeline (playing, extrapolating, correcting, interpolating),
// its rewind and its network state.

#include <algorithm>
#include <cmath>

#include "game/core/IMatchClient.h"
#include "game/core/MathUtils.h"
#include "game/entities/PawnEntity.h"

namespace skyrend::game {
namespace {

// The value truncated toward zero; beyond the int32 range (never produced) it saturates, NaN gives 0.
std::int64_t Truncated(float value) {
    // NaN is caught first because std::clamp would pass it through, and casting NaN to an integer
    // is undefined.
    if (std::isnan(value)) return 0;
    // The clamp runs in double, since a float cannot hold 2147483647 exactly, and it comes before
    // the cast because converting an out-of-range value is undefined.
    return static_cast<std::int64_t>(std::clamp(static_cast<double>(value), -2147483648.0, 2147483647.0));
}
// The value wraps instead of saturating: 3.9 gives 3, 300 gives 44 and -1 gives 255.
std::uint8_t LowBits8(float value) {
    return static_cast<std::uint8_t>(Truncated(value) & 0xFF);
}
// Wraps like LowBits8, but at 65536: 70000 gives 4464.
std::uint16_t LowBits16(float value) {
    return static_cast<std::uint16_t>(Truncated(value) & 0xFFFF);
}

// Copies the simulated part of a frame for SetFrame and OnDesync. Dead, IsGhosted, LookAngle and
// TimeSinceLastFuelConsume are not copied; a caller that needs them must apply them itself, as
// SetFrame does for the last three. Without a Character the position is dropped and the rest still
// applies.
void CopyFrameToContext(const PawnEntityFrame& frame, PawnEntity::SimContext& context) {
    if (context.Character) context.Character->SetPosition(frame.Position);
    context.Fuel = frame.Fuel;
    context.Velocity = frame.Velocity;
    context.WasGrounded = frame.WasGrounded;
    context.WasSliding = frame.WasSliding;
    context.WasTouchingJumper = frame.WasTouchingJumper;
    context.IsCarryingBomb = frame.IsCarryingBomb;
    context.IsPerkActive = frame.IsPerkActive;
    context.TimeSinceLastDodge = frame.TimeSinceLastDodge;
    context.TimeSinceLastPortal = frame.TimeSinceLastPortal;
    context.TimeSinceLastStun = frame.TimeSinceLastStun;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Playing input frames

void PawnEntity::ProcessInputFrame(const PlayerInputState& input, const InputFrameMeta& meta, float dt,
                                   bool isReplay) {
    // The main context is stepped on every input frame, also during a correction. _prevInput must
    // still hold the previous frame's input here and in the secondary step below, so it is
    // replaced only after both.
    UpdateContext(_mainContext, input, _prevInput, dt, isReplay, meta);
    // The expiry test follows the step, so the frame in which the time runs out is still simulated
    // with the perk. A client does not clear the flag here.
    if (_mainContext.IsPerkActive && Now() >= _activePerkExpireTime && IsServer())
        _mainContext.IsPerkActive = false;
    if (IsAlive()) {
        // A replay repeats movement only. Running weapons, perks or pickups again would apply
        // their effects twice for the same input.
        if (!isReplay) UpdateWeapon(input, dt);
        if (IsServer() && !IsZombie && !isReplay) UsePerkAndPickUp(input);
    }
    // Becoming a ghost ends a running correction at once, and the pawn then follows the main
    // context alone.
    if (!_isCorrecting || IsGhosted) {
        _isCorrecting = false;
        UpdatePositionWithContext();
    } else {
        // The secondary context continues the old prediction with the same input, and the pawn is
        // placed between the two. With CorrectionTime 0.2 and dt 0.05 the blend goes 0.25, 0.5,
        // 0.75, 1, so the last frame lands on the main context. A CorrectionTime of zero finishes
        // in one frame.
        UpdateContext(_secondaryContext, input, _prevInput, dt, isReplay, meta);
        _correctionT += CorrectionTime > 0.0f ? dt / CorrectionTime : 1.0f;
        if (_correctionT >= 1.0f) {
            _correctionT = 1.0f;
            _isCorrecting = false;
        }
        PropEntity::SetPosition(Vector2D::Lerp(_secondaryContext.Character->Position(),
                                               _mainContext.Character->Position(), _correctionT));
    }
    // The difference is folded to the short way round: from 350 to 10 degrees d is -340, which is
    // stored as 20. One fold is enough while both angles lie within 0 to 360. ExtrapolateNextInput
    // reads the result.
    const float d = input.Angle - _prevInput.Angle;
    _lastAngleChange = d > 180.0f ? d - 360.0f : (d < -180.0f ? d + 360.0f : d);
    _prevInput = input;
    _updatedThisFrame = true;
    // The push is added after the step, so it first moves the pawn in the next frame. Both
    // contexts get it, otherwise a running correction would blend a pushed path with an unpushed
    // one. Only a push above the threshold lifts the pawn off the ground.
    if (_hasQueuedForceAdd) {
        const bool unground = _queuedForceAdd.SquareMagnitude() > ForceUngroundSquaremagnitude;
        for (SimContext* context : {&_mainContext, &_secondaryContext}) {
            if (unground) context->WasGrounded = false;
            context->Velocity = context->Velocity + _queuedForceAdd;
        }
        // Cleared so that the same push is not added again next frame.
        _queuedForceAdd = Vector2D::Zero;
        _hasQueuedForceAdd = false;
    }
}

// Moves the pawn for a frame without real input by assuming that the movement keys stay held.
// Fire, dodge and the other fields keep their defaults, so a guess never repeats an action.
// _prevInput is left alone, so the next real input is still compared with the last real one.
void PawnEntity::ProcessClientExtrapolatedInput(float dt) {
    PlayerInputState guess;
    guess.MoveUp = _prevInput.MoveUp;
    guess.MoveDown = _prevInput.MoveDown;
    guess.MoveLeft = _prevInput.MoveLeft;
    guess.MoveRight = _prevInput.MoveRight;
    guess.Angle = Angle();
    if (!_isCorrecting || IsGhosted) {
        _isCorrecting = false;
        UpdateContext(_mainContext, guess, _prevInput, dt, false, {});
        UpdatePositionWithContext();
        return;
    }
    // During a correction only the secondary context moves; the main one waits for real input.
    UpdateContext(_secondaryContext, guess, _prevInput, dt, false, {});
    PropEntity::SetPosition(Vector2D::Lerp(_secondaryContext.Character->Position(),
                                           _mainContext.Character->Position(), _correctionT));
    // The blend factor grows after the position is set, unlike in ProcessInputFrame. With a step
    // of 0.25, a call that starts at 0.75 still draws at 0.75 and then ends the correction; the
    // next call follows the main context.
    _correctionT += CorrectionTime > 0.0f ? dt / CorrectionTime : 1.0f;
    if (_correctionT >= 1.0f) {
        _correctionT = 1.0f;
        _isCorrecting = false;
    }
}

PlayerInputState PawnEntity::ClientModifyInputFrame(PlayerInputState input) const {
    input = PlayableEntity::ClientModifyInputFrame(input);
    if (IsGhosted) {
        // The base class has its turn first, so nothing it sets can move a ghost or make it fire.
        // The angle is kept, so a ghost can still look around.
        input.MoveUp = input.MoveDown = input.MoveLeft = input.MoveRight = false;
        input.Fire = input.IsSecondary = input.Dodge = false;
    }
    return input;
}

PlayerInputState PawnEntity::ExtrapolateNextInput(PlayerInputState input) const {
    // Assumes that the aim keeps turning as in the last frame: after a turn from 350 to 10 degrees
    // another 20 are added, giving 30.
    input.Angle += _lastAngleChange;
    return input;
}

void PawnEntity::UpdatePositionWithContext() {
    if (_mainContext.Character) PropEntity::SetPosition(_mainContext.Character->Position());
}

// ---------------------------------------------------------------------------------------------------------
// Frames

PawnEntityFrame PawnEntity::GetFrame() const {
    PawnEntityFrame frame;
    // The frame takes the main context's position, not the blended one the pawn is drawn at, so a
    // running correction does not leak into the stored frames.
    frame.Position = _mainContext.Character ? _mainContext.Character->Position() : PropEntity::Position();
    frame.Velocity = _mainContext.Velocity;
    // Written as a negation so that a NaN health also counts as dead.
    frame.Dead = !(_health > 0.0f);
    frame.Fuel = _mainContext.Fuel;
    frame.WasGrounded = _mainContext.WasGrounded;
    frame.WasSliding = _mainContext.WasSliding;
    frame.WasTouchingJumper = _mainContext.WasTouchingJumper;
    frame.IsCarryingBomb = _mainContext.IsCarryingBomb;
    frame.IsPerkActive = _mainContext.IsPerkActive;
    frame.IsGhosted = IsGhosted;
    frame.LookAngle = Angle();
    frame.TimeSinceLastDodge = _mainContext.TimeSinceLastDodge;
    frame.TimeSinceLastPortal = _mainContext.TimeSinceLastPortal;
    frame.TimeSinceLastStun = _mainContext.TimeSinceLastStun;
    frame.TimeSinceLastFuelConsume = _mainContext.TimeSinceLastFuelConsume;
    return frame;
}

// Moves the main context's Character but not the entity itself, which follows at the next
// UpdatePositionWithContext. Dead is ignored; health is not changed by a frame.
void PawnEntity::SetFrame(const PawnEntityFrame& frame) {
    CopyFrameToContext(frame, _mainContext);
    _mainContext.TimeSinceLastFuelConsume = frame.TimeSinceLastFuelConsume;
    IsGhosted = frame.IsGhosted;
    SetAngle(frame.LookAngle);
}

// Position and velocity are stored twice, once in the common fields and once in the correction
// pair; ReadFrame picks one of them. Dead is not stored, as ReadFrame derives it from Health.
void PawnEntity::StoreFrame(const PawnEntityFrame& frame, PawnEntityNetState& state) const {
    state.VisualID = static_cast<std::uint16_t>(VisualID);
    state.SetPosX(frame.Position.X);
    state.SetPosY(frame.Position.Y);
    const float wrapped = MathUtils::WrapAngle(frame.LookAngle);
    // The range test also catches NaN, for which both comparisons fail, and stores 0 instead.
    state.SetAngle(wrapped >= 0.0f && wrapped <= 360.0f ? wrapped : 0.0f);
    state.SetVelocity(frame.Velocity);
    state.SetFuel(frame.Fuel);
    state.WasGrounded = frame.WasGrounded;
    state.WasSliding = frame.WasSliding;
    state.WasTouchingJumper = frame.WasTouchingJumper;
    state.IsCarryingBomb = frame.IsCarryingBomb;
    state.IsPerkActive = frame.IsPerkActive;
    state.IsGhosted = frame.IsGhosted;
    state.TimeSinceLastDodge = frame.TimeSinceLastDodge;
    state.TimeSinceLastPortal = frame.TimeSinceLastPortal;
    state.TimeSinceLastStun = frame.TimeSinceLastStun;
    state.SetCorrectionPosition(frame.Position);
    state.SetCorrectionVelocity(frame.Velocity);
}

PawnEntityFrame PawnEntity::ReadFrame(const PawnEntityNetState& state) const {
    PawnEntityFrame frame;
    const SkyrendGameCore* core = Core();
    const bool replay = core != nullptr && core->IsReplayMode;
    // The owner reconciles against the correction pair. In replay mode even an owner's state is
    // read from the common fields.
    if (state.IsOwner && !replay) {
        frame.Position = state.CorrectionPosition();
        frame.Velocity = state.CorrectionVelocity();
    } else {
        frame.Position = Vector2D(state.PosX(), state.PosY());
        frame.Velocity = state.Velocity();
    }
    // Zero means dead without ambiguity, because GetEntityState rounds a living pawn's health up
    // to at least 1.
    frame.Dead = state.Health == 0;
    frame.WasGrounded = state.WasGrounded;
    frame.IsCarryingBomb = state.IsCarryingBomb;
    frame.IsPerkActive = state.IsPerkActive;
    frame.IsGhosted = state.IsGhosted;
    frame.LookAngle = state.Angle();
    frame.TimeSinceLastFuelConsume = 0.0;
    // Filling these from the main context makes them neutral: setting the frame leaves the current
    // values as they are.
    if (!state.IsOwner) {
        // The owner-only fields did not travel: the record holds whatever its pool left there.
        frame.Fuel = _mainContext.Fuel;
        frame.WasSliding = _mainContext.WasSliding;
        frame.WasTouchingJumper = _mainContext.WasTouchingJumper;
        frame.TimeSinceLastDodge = _mainContext.TimeSinceLastDodge;
        frame.TimeSinceLastPortal = _mainContext.TimeSinceLastPortal;
        frame.TimeSinceLastStun = _mainContext.TimeSinceLastStun;
        return frame;
    }
    frame.Fuel = state.Fuel();
    frame.WasSliding = state.WasSliding;
    frame.WasTouchingJumper = state.WasTouchingJumper;
    frame.TimeSinceLastDodge = state.TimeSinceLastDodge;
    frame.TimeSinceLastPortal = state.TimeSinceLastPortal;
    frame.TimeSinceLastStun = state.TimeSinceLastStun;
    return frame;
}

PawnEntityFrame PawnEntity::InterpolateFrame(const PawnEntityFrame& lhs, const PawnEntityFrame& rhs,
                                             float duration, float t) const {
    PawnEntityFrame frame = rhs;
    // The velocity is derived from the two positions: 3 units in 0.1 s give 30. A duration of zero
    // yields NaN or infinity, which the test below turns into zero.
    frame.Velocity = (rhs.Position - lhs.Position) / duration;
    if (Vector2D::IsNaN(frame.Velocity) || !std::isfinite(frame.Velocity.X) ||
        !std::isfinite(frame.Velocity.Y)) {
        frame.Velocity = Vector2D::Zero;
    }
    // A flip to exactly 0 or 180 degrees from the opposite half is taken at once instead of
    // sweeping through the angles between: 120 to 0 gives 0 for any t, and so does 300 to 180 give
    // 180. All other turns are interpolated.
    const bool turnsAround = (lhs.LookAngle > 90.0f && lhs.LookAngle < 270.0f && rhs.LookAngle == 0.0f) ||
                             ((lhs.LookAngle > 270.0f || lhs.LookAngle < 90.0f) && rhs.LookAngle == 180.0f);
    frame.LookAngle = turnsAround ? rhs.LookAngle : MathUtils::LerpAngle(lhs.LookAngle, rhs.LookAngle, t);
    frame.Position = Vector2D::Lerp(lhs.Position, rhs.Position, t);
    frame.TimeSinceLastDodge =
        MathUtils::Lerp(lhs.TimeSinceLastDodge, rhs.TimeSinceLastDodge, static_cast<double>(t));
    frame.TimeSinceLastPortal =
        MathUtils::Lerp(lhs.TimeSinceLastPortal, rhs.TimeSinceLastPortal, static_cast<double>(t));
    frame.TimeSinceLastStun =
        MathUtils::Lerp(lhs.TimeSinceLastStun, rhs.TimeSinceLastStun, static_cast<double>(t));
    // Fuel is not interpolated; the frame carries this fixed value whatever lhs and rhs hold. The
    // flags come unblended from rhs.
    frame.Fuel = 50.0f;
    frame.TimeSinceLastFuelConsume = 0.0;
    return frame;
}

bool PawnEntity::CompareDesync(const PawnEntityFrame& predicted, const PawnEntityFrame& server) const {
    // A running correction is left to finish, since a new desync would set its blend back to the
    // start. Dead pawns are not corrected.
    if (_isCorrecting || !(_health > 0.0f)) return false;
    // DesyncThreshold is compared with squared lengths, for position and velocity alike. Fuel and
    // the timers are not compared, so a drift in them alone starts no correction.
    if ((predicted.Position - server.Position).SquareMagnitude() >= DesyncThreshold) return true;
    if ((predicted.Velocity - server.Velocity).SquareMagnitude() >= DesyncThreshold) return true;
    return predicted.WasGrounded != server.WasGrounded || predicted.WasSliding != server.WasSliding ||
           predicted.WasTouchingJumper != server.WasTouchingJumper ||
           predicted.IsCarryingBomb != server.IsCarryingBomb || predicted.IsPerkActive != server.IsPerkActive;
}

// The main context jumps to the correct frame while the secondary takes the old prediction. With
// the blend at 0 the pawn is still drawn on its old path, so the jump is spread over
// CorrectionTime.
void PawnEntity::OnDesync(const PawnEntityFrame& previous, const PawnEntityFrame& correct) {
    CopyFrameToContext(correct, _mainContext);
    CopyFrameToContext(previous, _secondaryContext);
    _correctionT = 0.0f;
    _isCorrecting = true;
}

// ---------------------------------------------------------------------------------------------------------
// Client input buffer, sending and reconciliation

void PawnEntity::StorePush(std::uint16_t frameNumber, const Vector2D& push) {
    // Adds to the push already stored for that frame, so several pushes in one frame sum up. A
    // frame without stored meta ignores the push.
    InputFrameMeta meta;
    if (!GetMeta(frameNumber, meta)) return;
    meta.AddForce = meta.AddForce + push;
    StoreMeta(frameNumber, meta);
}

// ---------------------------------------------------------------------------------------------------------
// Rewind

bool PawnEntity::Rewind(double toTime) {
    if (_mainContext.Character) {
        // The hit circle grows with speed while the pawn is rewound: 1.5 times the radius at speed
        // 10, and the full 2 times from speed 20 on. Restore must follow to bring back the plain
        // radius.
        _mainContext.Character->SetRadius(_radius *
                                          std::min(2.0f, _mainContext.Velocity.Magnitude() * 0.05f + 1.0f));
    }
    return PlayableEntity::Rewind(toTime);
}

void PawnEntity::Restore() {
    if (_mainContext.Character) _mainContext.Character->SetRadius(_radius);
    PlayableEntity::Restore();
}

// ---------------------------------------------------------------------------------------------------------
// Network state

vireo::Pooled<PawnEntityNetState> PawnEntity::GetEntityState(const vireo::IServerClient* client,
                                                             bool isInitialState) {
    // The base state comes first; the IsOwner test at the end of this method relies on it.
    vireo::Pooled<PawnEntityNetState> state = PlayableEntity::GetEntityState(client, isInitialState);
    // Rounded up, so that a living pawn never shows 0; a dead one (health at or below 0) shows 0.
    state->Health = _health > 0.0f ? LowBits16(std::ceil(_health)) : 0;
    state->MaxHealth = static_cast<std::uint16_t>(MaxHealth);
    state->IsGibbed = _isGib;
    state->Shield = static_cast<std::uint8_t>(_shield);
    state->SuperShield = static_cast<std::uint8_t>(SuperShield);
    state->ReflectorCharge = LowBits8(_reflectorCharge);
    state->IsJetpackDeath = _isJetpackDeath;
    state->OnFire = IsIgnited;
    state->PerkEndTime = _activePerkExpireTime;
    state->IsDoubleDamage = _hasDoubleDamage;
    state->IsPerkActive = _mainContext.IsPerkActive;
    state->IsInvisible = IsInvisible;
    state->IsZombie = IsZombie;
    state->IsEnteringSurvivalBase = _isEnteringSurvivalBase;
    state->Radius = _radius;
    state->NumCarriedFuelCells = _fuelCellsCarried;
    state->PrimaryWeaponID = _primaryWeapon ? _primaryWeapon->ID : 0;
    state->SecondaryWeaponID = _secondaryWeapon ? _secondaryWeapon->ID : 0;
    state->MoveLeft = _prevInput.MoveLeft;
    state->MoveRight = _prevInput.MoveRight;
    // Up alone is not enough: without usable fuel the flag stays false. SetEntityState feeds it
    // back into MoveUp on remote pawns.
    state->Jetpacking = _prevInput.MoveUp && CanConsumeFuel;
    state->IsWeaponHoldingFire = _prevInput.Fire;
    state->ShotSequence = _shotID;
    state->SelectedWeapon = _isSecondarySelected;
    IWeaponContext* selected =
        _isSecondarySelected ? _secondaryWeaponContext.get() : _primaryWeaponContext.get();
    state->IsWeaponOverheated = selected != nullptr && selected->IsOverheated();
    state->IsTeleporting = IsTeleporting();
    state->IsStunned = IsStunned();
    state->IsDodging = IsDodging();
    state->IsDowned = IsDowned;
    state->DownedEndTime = _downedEndTime;
    state->RespawnTime = ScheduledRespawnTime;
    state->PrimaryAmmo = _primaryWeaponContext ? _primaryWeaponContext->AmmoRemaining() : 0;
    state->SecondaryAmmo = _secondaryWeaponContext ? _secondaryWeaponContext->AmmoRemaining() : 0;
    // An id of 0 stands for no killer, and likewise for no killer weapon; the receiver clears its
    // own values on 0.
    PlayerEntity* killer = _killer.Get();
    state->KillerID = killer != nullptr ? killer->PlayerID : 0;
    state->KillerWeaponID = _killerWeapon ? _killerWeapon->ID : 0;
    // Other clients draw a living pawn from its positions only.
    if (state->Health != 0 && !state->IsOwner) state->SetVelocity(Vector2D::Zero);
    return state;
}

void PawnEntity::SetEntityState(const PawnEntityNetState& state, double timestamp) {
    // Health, shields and the ghost flag are set before ApplyState, so that call already sees the
    // new values.
    IsGhosted = state.IsGhosted;
    _health = static_cast<float>(state.Health);
    MaxHealth = state.MaxHealth;
    _isGib = state.IsGibbed;
    _shield = state.Shield;
    SuperShield = state.SuperShield;
    _reflectorCharge = state.ReflectorCharge;
    _isJetpackDeath = state.IsJetpackDeath;

    const bool local = PlayableEntity::ApplyState(state, timestamp);
    SkyrendGameCore* core = Core();

    // The old flag is kept to detect a change. The perk is applied or disabled only when the flag
    // flips, not again with each state that repeats it.
    const bool perkWasRunning = _isPerkActive;
    IsIgnited = state.OnFire;
    _activePerkExpireTime = state.PerkEndTime;
    _hasDoubleDamage = state.IsDoubleDamage;
    _isPerkActive = state.IsPerkActive;
    IsInvisible = state.IsInvisible;
    IsZombie = state.IsZombie;
    // A tiny difference, such as one from rounding the radius in transit, does not trigger
    // SetRadius.
    if (std::fabs(state.Radius - _radius) > 0.001f) SetRadius(state.Radius);
    _fuelCellsCarried = state.NumCarriedFuelCells;
    if (perkWasRunning && !_isPerkActive) {
        DisableActivePerk();
    } else if (!perkWasRunning && _isPerkActive) {
        PlayerEntity* owner = Owner();
        if (owner != nullptr && owner->EquippedPerk)
            ApplyPerk(static_cast<PerkType>(owner->EquippedPerk->ID));
    }
    VisualID = state.VisualID;

    if (core != nullptr) {
        // Only a weapon that changed is looked up, with the owner for its upgrades.
        const auto changed = [](const WeaponRef& current, std::int32_t id) {
            // An empty slot counts as changed whatever the id, so it is looked up again with each
            // state until it holds a weapon.
            return !current || current->ID != id;
        };
        const auto refresh = [&](std::int32_t id, bool primary) {
            WeaponRef weapon = core->GameData().GetWeapon(id);
            PlayerEntity* owner = weapon ? Owner() : nullptr;
            if (owner != nullptr) weapon = weapon->ApplyUpgrades(owner->GetWeaponUpgradeLevel(id));
            if (primary) {
                SetPrimaryWeapon(weapon);
            } else {
                SetSecondaryWeapon(weapon);
            }
        };
        if (changed(_primaryWeapon, state.PrimaryWeaponID)) refresh(state.PrimaryWeaponID, true);
        if (changed(_secondaryWeapon, state.SecondaryWeaponID)) refresh(state.SecondaryWeaponID, false);
    }

    if (!local) {
        // A remote pawn has no input of its own here, so the state supplies it;
        // ProcessClientExtrapolatedInput continues from these movement keys.
        _prevInput.MoveLeft = state.MoveLeft;
        _prevInput.MoveRight = state.MoveRight;
        _prevInput.MoveUp = state.Jetpacking;
        _prevInput.Fire = state.IsWeaponHoldingFire;
        _shotID = state.ShotSequence;
        _isSecondarySelected = state.SelectedWeapon;
        // The selected slot must be updated first, since the overheated flag belongs to the weapon
        // the sender had selected.
        IWeaponContext* selected =
            _isSecondarySelected ? _secondaryWeaponContext.get() : _primaryWeaponContext.get();
        if (selected != nullptr) selected->SetOverheated(state.IsWeaponOverheated);
        _isTeleportingRemoteState = state.IsTeleporting;
        return;
    }
    ScheduledRespawnTime = state.RespawnTime;
    // RTT is scaled from milliseconds to seconds and gets half a second of margin: 80 ms give 0.58
    // s. Without a client the margin alone remains.
    const double roundTrip =
        (core != nullptr && core->Client() != nullptr ? core->Client()->RTT() : 0.0f) * 0.001 + 0.5;
    if (_primaryWeaponContext) _primaryWeaponContext->UpdateAmmo(state.PrimaryAmmo, timestamp - roundTrip);
    if (_secondaryWeaponContext)
        _secondaryWeaponContext->UpdateAmmo(state.SecondaryAmmo, timestamp - roundTrip);
    // The server's shot counter is adopted only when the local one has been unchanged for longer
    // than the round trip. With a last change at 100.0 and an RTT of 80 ms, states up to 100.58
    // are ignored, as they may predate that shot. The seed is renewed with the counter so that the
    // two stay in step.
    if (timestamp > _timeLastModifiedShootCount + roundTrip && state.ShotSequence != _shotID) {
        _shotID = state.ShotSequence;
        _rng.SetSeed(_shotID);
    }
    _killer = PlayerEntity::PlayerRef(
        core != nullptr && state.KillerID != 0 ? core->FindPlayerByID(state.KillerID) : nullptr);
    _killerWeapon = core != nullptr && state.KillerWeaponID != 0
                        ? core->GameData().GetWeapon(state.KillerWeaponID)
                        : nullptr;
}

}  // namespace skyrend::game
