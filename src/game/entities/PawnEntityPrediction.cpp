// The pawn's input frames, prediction, reconciliation, rewind and network state.

#include <algorithm>
#include <cmath>

#include "game/core/IMatchClient.h"
#include "game/core/MathUtils.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/entities/PawnEntity.h"

namespace skyrend::game {
namespace {

using M = SkyrendNetworkMessages;

constexpr std::size_t RemoteHistorySize = 64;

void WriteInput(vireo::IDataWriter& writer, const PlayerInputState& input) {
    for (const bool bit : {input.MoveUp, input.MoveDown, input.MoveLeft, input.MoveRight, input.Fire, input.FireCancel,
                           input.IsSecondary, input.UsePerk, input.Dodge}) {
        writer.WriteBool(bit);
    }
    writer.WriteSingle(input.Angle);
}

PlayerInputState ReadInput(vireo::DataReader& reader) {
    PlayerInputState input;
    for (bool* bit : {&input.MoveUp, &input.MoveDown, &input.MoveLeft, &input.MoveRight, &input.Fire, &input.FireCancel,
                      &input.IsSecondary, &input.UsePerk, &input.Dodge}) {
        *bit = reader.ReadBool();
    }
    input.Angle = reader.ReadSingle();
    return input;
}

// Sequence a is newer than b on the 16-bit wrap-around.
bool IsNewer(std::uint16_t a, std::uint16_t b) { return static_cast<std::int16_t>(a - b) > 0; }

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

void PawnEntity::ProcessInputFrame(const PlayerInputState& input, const InputFrameMeta& meta, float dt, bool isReplay) {
    UpdateContext(_mainContext, input, _prevInput, dt, isReplay, meta);
    if (_mainContext.IsPerkActive && Now() >= _activePerkExpireTime && IsServer()) _mainContext.IsPerkActive = false;
    if (IsAlive()) {
        if (!isReplay) UpdateWeapon(input, dt);
        if (IsServer() && !IsZombie && !isReplay) UsePerkAndPickUp(input);
    }
    if (!_isCorrecting || IsGhosted) {
        _isCorrecting = false;
        UpdatePositionWithContext();
    } else {
        UpdateContext(_secondaryContext, input, _prevInput, dt, isReplay, meta);
        _correctionT += CorrectionTime > 0.0f ? dt / CorrectionTime : 1.0f;
        if (_correctionT >= 1.0f) {
            _correctionT = 1.0f;
            _isCorrecting = false;
        }
        PropEntity::SetPosition(Vector2D::Lerp(_secondaryContext.Character->Position(),
                                               _mainContext.Character->Position(), _correctionT));
    }
    const float d = input.Angle - _prevInput.Angle;
    _lastAngleChange = d > 180.0f ? d - 360.0f : (d < -180.0f ? d + 360.0f : d);
    _prevInput = input;
    _updatedThisFrame = true;
    if (_hasQueuedForceAdd) {
        const bool unground = _queuedForceAdd.SquareMagnitude() > ForceUngroundSquaremagnitude;
        for (SimContext* context : {&_mainContext, &_secondaryContext}) {
            if (unground) context->WasGrounded = false;
            context->Velocity = context->Velocity + _queuedForceAdd;
        }
        _queuedForceAdd = Vector2D::Zero;
        _hasQueuedForceAdd = false;
    }
}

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
    UpdateContext(_secondaryContext, guess, _prevInput, dt, false, {});
    PropEntity::SetPosition(
        Vector2D::Lerp(_secondaryContext.Character->Position(), _mainContext.Character->Position(), _correctionT));
    _correctionT += CorrectionTime > 0.0f ? dt / CorrectionTime : 1.0f;
    if (_correctionT >= 1.0f) {
        _correctionT = 1.0f;
        _isCorrecting = false;
    }
}

PlayerInputState PawnEntity::ClientModifyInputFrame(PlayerInputState input) const {
    if (IsGhosted) {
        input.MoveUp = input.MoveDown = input.MoveLeft = input.MoveRight = false;
        input.Fire = input.IsSecondary = input.Dodge = false;
    }
    return input;
}

PlayerInputState PawnEntity::ExtrapolateNextInput(PlayerInputState input) const {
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
    frame.Position = _mainContext.Character ? _mainContext.Character->Position() : PropEntity::Position();
    frame.Velocity = _mainContext.Velocity;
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

void PawnEntity::SetFrame(const PawnEntityFrame& frame) {
    CopyFrameToContext(frame, _mainContext);
    _mainContext.TimeSinceLastFuelConsume = frame.TimeSinceLastFuelConsume;
    IsGhosted = frame.IsGhosted;
    SetAngle(frame.LookAngle);
}

void PawnEntity::StoreFrame(const PawnEntityFrame& frame, PawnEntityNetState& state) const {
    state.VisualID = static_cast<std::uint16_t>(VisualID);
    state.SetPosX(frame.Position.X);
    state.SetPosY(frame.Position.Y);
    const float wrapped = MathUtils::WrapAngle(frame.LookAngle);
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
    if (state.IsOwner && !replay) {
        frame.Position = state.CorrectionPosition();
        frame.Velocity = state.CorrectionVelocity();
    } else {
        frame.Position = Vector2D(state.PosX(), state.PosY());
        frame.Velocity = state.Velocity();
    }
    frame.Dead = state.Health == 0;
    frame.Fuel = state.Fuel();
    frame.WasGrounded = state.WasGrounded;
    frame.WasSliding = state.WasSliding;
    frame.WasTouchingJumper = state.WasTouchingJumper;
    frame.IsCarryingBomb = state.IsCarryingBomb;
    frame.IsPerkActive = state.IsPerkActive;
    frame.IsGhosted = state.IsGhosted;
    frame.LookAngle = state.Angle();
    frame.TimeSinceLastDodge = state.TimeSinceLastDodge;
    frame.TimeSinceLastPortal = state.TimeSinceLastPortal;
    frame.TimeSinceLastStun = state.TimeSinceLastStun;
    frame.TimeSinceLastFuelConsume = 0.0;
    return frame;
}

PawnEntityFrame PawnEntity::InterpolateFrame(const PawnEntityFrame& lhs, const PawnEntityFrame& rhs, float duration,
                                             float t) const {
    PawnEntityFrame frame = rhs;
    frame.Velocity = (rhs.Position - lhs.Position) / duration;
    if (Vector2D::IsNaN(frame.Velocity) || !std::isfinite(frame.Velocity.X) || !std::isfinite(frame.Velocity.Y)) {
        frame.Velocity = Vector2D::Zero;
    }
    const bool turnsAround = (lhs.LookAngle > 90.0f && lhs.LookAngle < 270.0f && rhs.LookAngle == 0.0f) ||
                             ((lhs.LookAngle > 270.0f || lhs.LookAngle < 90.0f) && rhs.LookAngle == 180.0f);
    frame.LookAngle = turnsAround ? rhs.LookAngle : MathUtils::LerpAngle(lhs.LookAngle, rhs.LookAngle, t);
    frame.Position = Vector2D::Lerp(lhs.Position, rhs.Position, t);
    frame.TimeSinceLastDodge = MathUtils::Lerp(lhs.TimeSinceLastDodge, rhs.TimeSinceLastDodge, static_cast<double>(t));
    frame.TimeSinceLastPortal = MathUtils::Lerp(lhs.TimeSinceLastPortal, rhs.TimeSinceLastPortal, static_cast<double>(t));
    frame.TimeSinceLastStun = MathUtils::Lerp(lhs.TimeSinceLastStun, rhs.TimeSinceLastStun, static_cast<double>(t));
    frame.Fuel = 50.0f;
    frame.TimeSinceLastFuelConsume = 0.0;
    return frame;
}

bool PawnEntity::CompareDesync(const PawnEntityFrame& predicted, const PawnEntityFrame& server) const {
    if (_isCorrecting || !(_health > 0.0f)) return false;
    if ((predicted.Position - server.Position).SquareMagnitude() >= DesyncThreshold) return true;
    if ((predicted.Velocity - server.Velocity).SquareMagnitude() >= DesyncThreshold) return true;
    return predicted.WasGrounded != server.WasGrounded || predicted.WasSliding != server.WasSliding ||
           predicted.WasTouchingJumper != server.WasTouchingJumper ||
           predicted.IsCarryingBomb != server.IsCarryingBomb || predicted.IsPerkActive != server.IsPerkActive;
}

void PawnEntity::OnDesync(const PawnEntityFrame& previous, const PawnEntityFrame& correct) {
    CopyFrameToContext(correct, _mainContext);
    CopyFrameToContext(previous, _secondaryContext);
    _correctionT = 0.0f;
    _isCorrecting = true;
}

// ---------------------------------------------------------------------------------------------------------
// Client input buffer, sending and reconciliation

bool PawnEntity::GetMeta(std::uint16_t sequence, InputFrameMeta& meta) const {
    const BufferedInput& entry = _inputBuffer[sequence % InputBufferSize];
    if (!entry.Used || entry.Sequence != sequence) return false;
    meta = entry.Meta;
    return true;
}

void PawnEntity::StoreMeta(std::uint16_t sequence, const InputFrameMeta& meta) {
    BufferedInput& entry = _inputBuffer[sequence % InputBufferSize];
    if (entry.Used && entry.Sequence == sequence) entry.Meta = meta;
}

void PawnEntity::StorePush(std::uint16_t frameNumber, const Vector2D& push) {
    InputFrameMeta meta;
    if (!GetMeta(frameNumber, meta)) return;
    meta.AddForce = meta.AddForce + push;
    StoreMeta(frameNumber, meta);
}

void PawnEntity::ProcessInput(const PlayerInputState& rawInput, float dt) {
    const PlayerInputState input = ClientModifyInputFrame(rawInput);
    ++_clientSequence;
    BufferedInput& entry = _inputBuffer[_clientSequence % InputBufferSize];
    entry = BufferedInput{_clientSequence, true, input, {}, dt, {}};
    ProcessInputFrame(input, entry.Meta, dt, false);
    entry.Predicted = GetFrame();
    if (PlayerEntity* owner = Owner()) owner->TouchInputIdle();
    SendRecentInputs();
}

void PawnEntity::WriteInputFrames(vireo::IDataWriter& writer,
                                  const std::vector<std::pair<std::uint16_t, PlayerInputState>>& frames) {
    const std::size_t count = std::min(frames.size(), MaxFramesPerMessage);
    writer.WriteByte(static_cast<std::uint8_t>(count));
    for (std::size_t i = frames.size() - count; i < frames.size(); ++i) {
        writer.WriteUInt16(frames[i].first);
        WriteInput(writer, frames[i].second);
    }
}

void PawnEntity::SendRecentInputs() {
    SkyrendGameCore* core = Core();
    PlayerEntity* owner = Owner();
    if (core == nullptr || core->Client() == nullptr || owner == nullptr) return;
    std::vector<std::pair<std::uint16_t, PlayerInputState>> frames;
    const auto count = static_cast<std::uint16_t>(std::clamp(ClientInputSendRingBufferSize, 1, 32));
    for (std::uint16_t back = count; back-- > 0;) {
        const auto sequence = static_cast<std::uint16_t>(_clientSequence - back);
        const BufferedInput& entry = _inputBuffer[sequence % InputBufferSize];
        if (entry.Used && entry.Sequence == sequence) frames.emplace_back(sequence, entry.Input);
    }
    auto writer = core->Client()->BeginMessage(MessageId(M::MsgPlayerInput));
    writer->WriteUInt16(owner->PlayerID);
    WriteInputFrames(*writer, frames);
    core->Client()->EndMessage(std::move(writer), vireo::QoSChannel::Unreliable);
}

void PawnEntity::ServerHandleInput(vireo::DataReader& reader) {
    if (DisableInputs()) return;
    try {
        const std::uint8_t count = reader.ReadByte();
        if (count > MaxFramesPerMessage) return;
        for (std::uint8_t i = 0; i < count; ++i) {
            const std::uint16_t sequence = reader.ReadUInt16();
            const PlayerInputState input = ReadInput(reader);
            if (!std::isfinite(input.Angle)) return;
            // Each message repeats recent frames; only frames newer than the last one queued count.
            if (_lastQueuedSequence && !IsNewer(sequence, *_lastQueuedSequence)) continue;
            _lastQueuedSequence = sequence;
            _inputQueue.push_back({sequence, input});
            while (_inputQueue.size() > MaxQueuedInputs) _inputQueue.pop_front();
        }
    } catch (const vireo::NetcodeError&) {
        if (zarvo::IZarvoLog* logger = this->Logger()) logger->LogWarning("Dropped a malformed input message");
    }
}

void PawnEntity::ReconcileLocalState(const PawnEntityNetState& state) {
    const std::uint16_t played = state.LastProcessedInputSequence;
    const BufferedInput& entry = _inputBuffer[played % InputBufferSize];
    if (!entry.Used || entry.Sequence != played) return;
    const PawnEntityFrame server = ReadFrame(state);
    if (!CompareDesync(entry.Predicted, server)) return;
    const PawnEntityFrame previous = GetFrame();
    SetFrame(server);
    // Replays every later buffered frame as the server will play it, with the pushes it reported.
    for (auto sequence = static_cast<std::uint16_t>(played + 1); IsNewer(sequence, played) && !IsNewer(sequence, _clientSequence);
         ++sequence) {
        BufferedInput& later = _inputBuffer[sequence % InputBufferSize];
        if (!later.Used || later.Sequence != sequence) break;
        ProcessInputFrame(later.Input, later.Meta, later.Dt, true);
        later.Predicted = GetFrame();
    }
    OnDesync(previous, GetFrame());
}

void PawnEntity::AddRemoteHistory(const PawnEntityFrame& frame, double timestamp) {
    _remoteHistory.push_back({timestamp, frame});
    while (_remoteHistory.size() > RemoteHistorySize) _remoteHistory.pop_front();
}

void PawnEntity::InterpolateRemote() {
    if (_remoteHistory.empty()) return;
    const double renderTime = Now() - ClientInterpolationBackTime;
    const TimedFrame* lhs = &_remoteHistory.front();
    const TimedFrame* rhs = lhs;
    for (const TimedFrame& sample : _remoteHistory) {
        if (sample.Time <= renderTime) lhs = &sample;
        if (sample.Time >= renderTime) {
            rhs = &sample;
            break;
        }
        rhs = &sample;
    }
    const double span = rhs->Time - lhs->Time;
    const float t = span > 0.0 ? static_cast<float>(std::clamp((renderTime - lhs->Time) / span, 0.0, 1.0)) : 1.0f;
    const PawnEntityFrame shown =
        span > 0.0 ? InterpolateFrame(lhs->Frame, rhs->Frame, static_cast<float>(span), t) : rhs->Frame;
    SetFrame(shown);
}

// ---------------------------------------------------------------------------------------------------------
// Rewind

bool PawnEntity::Rewind(double toTime) {
    if (_mainContext.Character) {
        _mainContext.Character->SetRadius(_radius * std::min(2.0f, _mainContext.Velocity.Magnitude() * 0.05f + 1.0f));
    }
    const TimedFrame* found = nullptr;
    for (const TimedFrame& sample : _rewindHistory) {
        if (sample.Time <= toTime) found = &sample;
    }
    if (found == nullptr) return false;
    _rewoundFrom = GetFrame();
    SetFrame(found->Frame);
    return true;
}

void PawnEntity::Restore() {
    if (_mainContext.Character) _mainContext.Character->SetRadius(_radius);
    if (_rewoundFrom) SetFrame(*_rewoundFrom);
    _rewoundFrom.reset();
}

// ---------------------------------------------------------------------------------------------------------
// Network state

vireo::Pooled<PawnEntityNetState> PawnEntity::GetEntityState(const vireo::IServerClient* client, bool isInitialState) {
    vireo::Pooled<PawnEntityNetState> state = PlayableEntity::GetEntityState(client, isInitialState);
    state->Health = Health() > 0 ? Health() : 0;
    state->MaxHealth = MaxHealth;
    state->IsGibbed = _isGib;
    state->Shield = _shield;
    state->SuperShield = SuperShield;
    state->ReflectorCharge = _reflectorCharge;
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
    state->Jetpacking = _prevInput.MoveUp && CanConsumeFuel;
    state->IsWeaponHoldingFire = _prevInput.Fire;
    state->ShotSequence = _shotID;
    state->SelectedWeapon = _isSecondarySelected;
    IWeaponContext* selected = _isSecondarySelected ? _secondaryWeaponContext.get() : _primaryWeaponContext.get();
    state->IsWeaponOverheated = selected != nullptr && selected->IsOverheated();
    state->IsTeleporting = IsTeleporting();
    state->RespawnTime = ScheduledRespawnTime;
    state->PrimaryAmmo = _primaryWeaponContext ? _primaryWeaponContext->AmmoRemaining() : 0;
    state->SecondaryAmmo = _secondaryWeaponContext ? _secondaryWeaponContext->AmmoRemaining() : 0;
    PlayerEntity* killer = _killer.Get();
    state->KillerID = killer != nullptr ? killer->PlayerID : 0;
    state->KillerWeaponID = _killerWeapon ? _killerWeapon->ID : 0;
    return state;
}

void PawnEntity::SetEntityState(const PawnEntityNetState& state, double timestamp) {
    IsGhosted = state.IsGhosted;
    _health = static_cast<float>(state.Health);
    MaxHealth = state.MaxHealth;
    _isGib = state.IsGibbed;
    _shield = state.Shield;
    SuperShield = state.SuperShield;
    _reflectorCharge = state.ReflectorCharge;
    _isJetpackDeath = state.IsJetpackDeath;

    PlayableEntity::SetEntityState(state, timestamp);
    SkyrendGameCore* core = Core();
    const bool replay = core != nullptr && core->IsReplayMode;
    const bool local = state.IsOwner && !replay;
    if (local) {
        ReconcileLocalState(state);
    } else {
        AddRemoteHistory(ReadFrame(state), timestamp);
    }

    const bool perkWasRunning = _isPerkActive;
    IsIgnited = state.OnFire;
    _activePerkExpireTime = state.PerkEndTime;
    _hasDoubleDamage = state.IsDoubleDamage;
    _isPerkActive = state.IsPerkActive;
    IsInvisible = state.IsInvisible;
    IsZombie = state.IsZombie;
    if (std::fabs(state.Radius - _radius) > 0.001f) SetRadius(state.Radius);
    _fuelCellsCarried = state.NumCarriedFuelCells;
    if (perkWasRunning && !_isPerkActive) {
        DisableActivePerk();
    } else if (!perkWasRunning && _isPerkActive) {
        PlayerEntity* owner = Owner();
        if (owner != nullptr && owner->EquippedPerk) ApplyPerk(static_cast<PerkType>(owner->EquippedPerk->ID));
    }
    VisualID = state.VisualID;

    if (core != nullptr) {
        PlayerEntity* owner = Owner();
        const auto refresh = [&](const WeaponRef& current, std::int32_t id, bool primary) {
            if (current && current->ID == id) return;
            WeaponRef weapon = core->GameData().GetWeapon(id);
            if (weapon && owner != nullptr) weapon = weapon->ApplyUpgrades(owner->GetWeaponUpgradeLevel(id));
            if (primary) {
                SetPrimaryWeapon(weapon);
            } else {
                SetSecondaryWeapon(weapon);
            }
        };
        refresh(_primaryWeapon, state.PrimaryWeaponID, true);
        refresh(_secondaryWeapon, state.SecondaryWeaponID, false);
    }

    if (!local) {
        _prevInput.MoveLeft = state.MoveLeft;
        _prevInput.MoveRight = state.MoveRight;
        _prevInput.MoveUp = state.Jetpacking;
        _prevInput.Fire = state.IsWeaponHoldingFire;
        _shotID = state.ShotSequence;
        _isSecondarySelected = state.SelectedWeapon;
        IWeaponContext* selected = _isSecondarySelected ? _secondaryWeaponContext.get() : _primaryWeaponContext.get();
        if (selected != nullptr) selected->SetOverheated(state.IsWeaponOverheated);
        _isTeleportingRemoteState = state.IsTeleporting;
        return;
    }
    ScheduledRespawnTime = state.RespawnTime;
    const double roundTrip =
        (core != nullptr && core->Client() != nullptr ? core->Client()->RTT() : 0.0f) * 0.001 + 0.5;
    if (_primaryWeaponContext) _primaryWeaponContext->UpdateAmmo(state.PrimaryAmmo, timestamp - roundTrip);
    if (_secondaryWeaponContext) _secondaryWeaponContext->UpdateAmmo(state.SecondaryAmmo, timestamp - roundTrip);
    if (timestamp > _timeLastModifiedShootCount + roundTrip && state.ShotSequence != _shotID) {
        _shotID = state.ShotSequence;
        _rng.SetSeed(_shotID);
    }
    _killer = PlayerEntity::PlayerRef(core != nullptr && state.KillerID != 0 ? core->FindPlayerByID(state.KillerID)
                                                                              : nullptr);
    _killerWeapon = core != nullptr && state.KillerWeaponID != 0 ? core->GameData().GetWeapon(state.KillerWeaponID)
                                                                 : nullptr;
}

}  // namespace skyrend::game
