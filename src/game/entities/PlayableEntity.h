#pragma once
// The base of entities a player steers with per-frame input (the pawn), carrying the match's input pipeline.
//
// Server: the frames of each client arrive in player-input messages and wait in a capped queue; the entity
// plays one per tick behind a jitter window whose depth follows the measured irregularity of the arrivals,
// plays a surplus at once, repeats the last frame for up to ServerInputExtrapolationTime when the queue runs
// dry, and keeps 128 timestamped states for lag-compensated rewinds. An owner without a client (a bot) is
// played from its own input each tick.
// Client: the local player's entity applies each frame at once, keeps the last 128 frames with the state
// each produced, sends the newest ones at ClientInputSendRate, and when the server's state for a frame
// differs from the prediction, takes the server's state and replays the later frames. Every other entity
// is shown ClientInterpolationBackTime behind network time between the two received states around it, and
// extrapolated for at most ClientInputExtrapolationTimeMax when states stop.
//
// T is the concrete entity, U its network state, TFrame its simulated state as a value, TMeta the record a
// frame carries to its replays. Every buffer is fixed at construction. Ticked on the thread of its core.

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "game/core/IMatchClient.h"
#include "game/core/SkyrendGameCore.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/entities/ActorEntity.h"
#include "game/entities/FixedHistory.h"
#include "game/entities/IPlayableEntity.h"
#include "game/entities/InputQueueDeviation.h"
#include "game/entities/PlayableEntityRecords.h"
#include "game/entities/PlayerInputMessage.h"
#include "game/netstate/PlayableEntityNetState.h"
#include "netcode/entities/IRewindableEntity.h"
#include "netcode/io/NetcodeError.h"
#include "netcode/io/SequenceNumber.h"
#include "netcode/server/IServerClient.h"

namespace skyrend::game {

template <class T, class U, class TFrame, class TMeta>
class PlayableEntity : public ActorEntity<T, U>, public IPlayableEntity, public vireo::IRewindableEntity {
    static_assert(std::is_base_of_v<PlayableEntityNetState, U>,
                  "playable states derive from PlayableEntityNetState");

public:
    vireo::GameEntity& PlayableGameEntity() override { return *this; }
    using StoredFrame = StoredInputFrame<TFrame, TMeta>;
    using HistoryState = StoredHistoryState<TFrame>;
    using InputQueueDeviationThreshold = skyrend::game::InputQueueDeviationThreshold;

    static constexpr float HighInputQueueDeviation = InputQueueDeviationMeter::HighInputQueueDeviation;
    static constexpr float LowInputQueueDeviation = InputQueueDeviationMeter::LowInputQueueDeviation;
    static constexpr std::size_t RewindBufferSize = 128;
    static constexpr std::size_t HistoryBufferSize = 64;
    static constexpr std::size_t InputBufferSize = 128;
    // Hard limits over the tunables: the server never queues more than InputQueueCapacity frames, and a
    // message of more than MaxFramesPerMessage frames is malformed (so a client cannot make either grow).
    static constexpr std::size_t InputQueueCapacity = 128;
    static constexpr std::size_t MaxFramesPerMessage = 32;

    std::int32_t ServerInputBufferMax = 8;
    std::int32_t ServerInputBufferMin = 0;
    std::int32_t ServerInputBufferWindow = 4;
    float ServerInputExtrapolationTime = 1.0f;
    std::int32_t ClientInputSendRingBufferSize = 8;
    std::int32_t ClientInputSendRate = 30;
    float ClientInterpolationBackTime = 0.1f;
    float ClientInputExtrapolationTimeMax = 1.0f;

    bool AutoSerializePositionAngle() const override { return false; }

    void Reset() override {
        ResetPipeline();
        _clientLastOwnerInputReceived = 0.0;
        _disableInputs = false;
        _disableRewinding = false;
        _canCollectPickups = false;
        _wasDisabled = false;
        ActorEntity<T, U>::Reset();
    }

    // ---- IPlayableEntity ----
    void OnControlBegin(PlayerEntity&) override {}
    void OnControlEnd(PlayerEntity&) override {}
    bool DisableInputs() const override { return _disableInputs; }
    void SetDisableInputs(bool disable) override { _disableInputs = disable; }
    bool CanCollectPickups() const override { return _canCollectPickups; }
    void SetCanCollectPickups(bool canCollect) override { _canCollectPickups = canCollect; }

    // Client: applies one input of the local player at once, buffers it and sends the newest frames.
    void ProcessInput(const PlayerInputState& rawInput, float dt) override {
        SkyrendGameCore* core = this->GameInstance();
        if (DisableInputs() || (core != nullptr && core->IsReplayMode)) return;
        if (core == nullptr || core->Client() == nullptr) {
            LogError("Engine or client context is null??");
            return;
        }
        PlayerEntity* owner = this->Owner();
        if (owner == nullptr) {
            LogError("Character has no owner");
            return;
        }
        StoredFrame frame;
        frame.Input = ClientModifyInputFrame(rawInput);
        frame.FrameNumber = _sentInputSequence;
        frame.DT = dt;
        ProcessInputFrame(frame.Input, frame.Meta, dt, false);
        frame.State = GetFrame();
        if (!_inputBuffer.Empty()) frame.InputDelta = frame.Input.EncodeDelta(_inputBuffer.Newest().Input);
        _sentInputSequence.Increment();
        _inputBuffer.Append(frame);

        _inputSendTimer += dt;
        const float interval =
            ClientInputSendRate > 0 ? 1.0f / static_cast<float>(ClientInputSendRate) : 0.0f;
        if (_inputSendTimer < interval) return;
        _inputSendTimer = 0.0f;
        SendInputMessage(*core->Client(), owner->PlayerID);
    }

    // Server: the body of a player-input message after the player id. A malformed body is logged and
    // dropped whole: nothing of it is queued.
    void ServerHandleInput(vireo::DataReader& reader) override {
        std::array<InputFrame, MaxFramesPerMessage> frames;
        std::size_t count = 0;
        try {
            count = PlayerInputMessage::ReadBody(reader, frames);
        } catch (const vireo::NetcodeError& error) {
            if (zarvo::IZarvoLog* logger = this->Logger()) {
                logger->LogWarning("Dropped a malformed input message: {0}", std::string(error.what()));
            }
            return;
        }
        const vireo::SequenceNumber previous = _receivedInputSequence;
        for (std::size_t i = 0; i < count; ++i) {
            if (!vireo::SequenceNumber::IsNewer(frames[i].FrameNumber, _receivedInputSequence)) continue;
            _receivedInputSequence = frames[i].FrameNumber;
            StoredFrame queued;
            queued.Input = frames[i].Input;
            queued.FrameNumber = frames[i].FrameNumber;
            _inputQueue.Append(queued);
        }
        const auto limit = static_cast<std::size_t>(
            std::clamp<std::int32_t>(ServerInputBufferMax, 1, static_cast<std::int32_t>(InputQueueCapacity)));
        while (_inputQueue.Count() > limit) _inputQueue.RemoveOldest();

        const std::int32_t queued = InputQueueCount();
        const std::int32_t startLevel = _inputQueueDeviation.ExtraFrames() + ServerInputBufferMin;
        if (queued >= startLevel) _isProcessingInputQueue = true;
        const std::int32_t surplus = queued - startLevel - ServerInputBufferWindow;
        if (surplus > 0) _forceExtraInputProcessing = surplus;
        if (!_isProcessingInputQueue) {
            if (zarvo::IZarvoLog* logger = this->Logger()) {
                logger->Log(
                    "{0} ServerHandleInput Received: {1} Prev: {2} Highest: {3} Queue: {4} Deviation: {5}",
                    this->Now(), frames[count - 1].FrameNumber, previous.Value, _receivedInputSequence.Value,
                    queued, std::string(ToString(InputQueueDeviation())));
            }
        }
    }

    // ---- input bookkeeping ----
    // Server: the queue length; client: the length the server last reported.
    virtual std::int32_t InputQueueCount() const {
        return this->IsServer() ? static_cast<std::int32_t>(_inputQueue.Count())
                                : _lastServerInputQueueReported;
    }
    virtual std::uint16_t LastInputPlayed() const { return _serverLastPlayedInputSequence; }
    virtual std::uint16_t LastInputPlayedNonExtrapolated() const {
        return _serverLastPlayedNonExtrapolatedInputSequence;
    }
    bool LastInputIsExtrapolated() const noexcept { return _isServerExtrapolatingInput; }
    InputQueueDeviationThreshold InputQueueDeviation() const noexcept { return _inputQueueDeviation.Level(); }
    bool IsProcessingInputQueue() const noexcept { return _isProcessingInputQueue; }
    bool IsClientExtrapolatingInput() const noexcept { return _isClientExtrapolatingInput; }
    // Client: the number the next predicted frame gets.
    std::uint16_t SentInputSequence() const noexcept { return _sentInputSequence; }
    std::size_t BufferedInputCount() const noexcept { return _inputBuffer.Count(); }
    // Client: the newest received state of this predicted entity whose played frame was still buffered:
    // that frame's number, what this client predicted for it and what the server made of it.
    struct Reconciliation {
        std::uint16_t FrameNumber = 0;
        TFrame Predicted{};
        TFrame Authoritative{};
    };
    const std::optional<Reconciliation>& LastReconciliation() const noexcept { return _lastReconciliation; }

    bool DisableRewinding() const override { return _disableRewinding; }
    void SetDisableRewinding(bool disable) override { _disableRewinding = disable; }
    virtual float RewindInterpolationBackTime() const { return ClientInterpolationBackTime; }

    // How far in the past the owner sees other entities, in seconds.
    float GetClientEnemyRenderingDelay() {
        SkyrendGameCore* core = this->GameInstance();
        float rtt = 0.0f;
        float timestep = 0.0f;
        if (core != nullptr) {
            timestep = core->Timestep();
            if (this->IsServer()) {
                PlayerEntity* owner = this->Owner();
                if (owner != nullptr && owner->OwnerClient != nullptr) rtt = owner->OwnerClient->RTT();
            } else if (core->Client() != nullptr) {
                rtt = core->Client()->RTT();
            }
        }
        return rtt * 0.001f + timestep * static_cast<float>(InputQueueCount() + 1) +
               RewindInterpolationBackTime();
    }

    // Client: the meta of the newest buffered frame with that number (a zero meta and false when none).
    bool GetMeta(vireo::SequenceNumber frameNumber, TMeta& meta) const {
        const StoredFrame* frame = FindBufferedFrame(frameNumber);
        meta = frame != nullptr ? frame->Meta : TMeta{};
        return frame != nullptr;
    }
    void StoreMeta(vireo::SequenceNumber frameNumber, const TMeta& meta) {
        if (StoredFrame* frame = FindBufferedFrame(frameNumber)) frame->Meta = meta;
    }

    // ---- IRewindableEntity ----
    bool WasDisabled() const override { return _wasDisabled; }
    void SetWasDisabled(bool wasDisabled) override { _wasDisabled = wasDisabled; }

    // Puts the entity into its newest recorded state at or before `toTime`; false (state unchanged) when
    // none is that old. The present is held until Restore; a second rewind keeps the first present.
    bool Rewind(double toTime) override {
        if (DisableRewinding()) return true;
        if (!_restoreState) _restoreState = GetFrame();
        for (std::size_t i = _rewindBuffer.Count(); i-- > 0;) {
            if (_rewindBuffer[i].Timestamp <= toTime) {
                SetFrame(_rewindBuffer[i].State);
                return true;
            }
        }
        return false;
    }

    void Restore() override {
        if (DisableRewinding()) return;
        if (!_restoreState) {
            LogError(
                "Failed to restore frame - no restore state was set! Did you mismatch calls to "
                "Rewind/Restore?");
            return;
        }
        SetFrame(*_restoreState);
        _restoreState.reset();
    }

    // ---- supplied by the concrete entity ----
    virtual TFrame GetFrame() const = 0;
    virtual void SetFrame(const TFrame& frame) = 0;
    virtual TFrame ReadFrame(const U& state) const = 0;
    virtual TFrame InterpolateFrame(const TFrame& from, const TFrame& to, float duration, float t) const = 0;
    // True when the authoritative state differs enough from the prediction to need a correction.
    virtual bool CompareDesync(const TFrame& predicted, const TFrame& authoritative) const = 0;
    // One simulation step; `replay` is true only while buffered frames are re-simulated on the client.
    virtual void ProcessInputFrame(const PlayerInputState& input, const TMeta& meta, float dt,
                                   bool replay) = 0;
    virtual void ProcessClientExtrapolatedInput(float dt) = 0;
    virtual void OnDesync(const TFrame& /*previous*/, const TFrame& /*corrected*/) {}
    // Before a replay re-simulates the frames after the acknowledged one: that frame's input, which the
    // first replayed step must see as the previous input.
    virtual void BeginReplay(const PlayerInputState& /*acknowledgedInput*/) {}
    // While the client's upload seems lost, moves and actions are sent as released; the perk, fire cancel and
    // aim pass.
    virtual PlayerInputState ClientModifyInputFrame(PlayerInputState input) const {
        const SkyrendGameCore* core = this->GameInstance();
        if (core != nullptr && core->ClientUploadDelayed) {
            input.MoveUp = input.MoveDown = input.MoveLeft = input.MoveRight = false;
            input.Fire = input.IsSecondary = input.Dodge = false;
        }
        return input;
    }
    virtual PlayerInputState ExtrapolateNextInput(PlayerInputState input) const { return input; }
    virtual void UpdatePositionWithContext() {}
    virtual bool SkipInterpolation() const { return false; }
    // True while the concrete entity blends a correction.
    virtual bool IsSimulatingCorrection() const { return false; }

protected:
    vireo::Pooled<T> CloneEntity() const override {
        vireo::Pooled<T> clone = ActorEntity<T, U>::CloneEntity();
        PlayableEntity& copy = *clone;
        copy.ServerInputBufferMax = ServerInputBufferMax;
        copy.ServerInputBufferMin = ServerInputBufferMin;
        copy.ServerInputBufferWindow = ServerInputBufferWindow;
        copy.ServerInputExtrapolationTime = ServerInputExtrapolationTime;
        copy.ClientInputSendRingBufferSize = ClientInputSendRingBufferSize;
        copy.ClientInputSendRate = ClientInputSendRate;
        copy.ClientInterpolationBackTime = ClientInterpolationBackTime;
        copy.ClientInputExtrapolationTimeMax = ClientInputExtrapolationTimeMax;
        return clone;
    }

    vireo::Pooled<U> GetEntityState(const vireo::IServerClient* client, bool isInitialState) override {
        vireo::Pooled<U> state = ActorEntity<T, U>::GetEntityState(client, isInitialState);
        state->LastProcessedInputSequence = _serverLastPlayedInputSequence;
        state->LastInputIsExtrapolated = _isServerExtrapolatingInput;
        state->InputQueueCount = static_cast<std::uint8_t>(std::clamp(InputQueueCount(), 0, 255));
        StoreFrame(GetFrame(), *state);
        return state;
    }

    void SetEntityState(const U& state, double timestamp) override { (void)ApplyState(state, timestamp); }

    void OnStart() override {
        ActorEntity<T, U>::OnStart();
        ResetPipeline();
        _disableInputs = false;
        if (SkyrendGameCore* core = this->GameInstance()) core->RegisterPawn(*this);
    }

    void OnDestroy() override {
        if (SkyrendGameCore* core = this->GameInstance()) core->UnregisterPawn(*this);
        ActorEntity<T, U>::OnDestroy();
    }

    void OnServerUpdate(float dt) override {
        ActorEntity<T, U>::OnServerUpdate(dt);
        PlayerEntity* owner = this->Owner();
        if (owner == nullptr) {
            if (zarvo::IZarvoLog* logger = this->Logger()) {
                logger->LogWarning("PlayableEntity has no assigned owner: {0}", this->NetworkID().Value);
            }
            return;
        }
        if (owner->OwnerClient == nullptr) {
            const TMeta meta{};
            ProcessInputFrame(owner->GetInput(), meta, dt, false);
        } else if (_isProcessingInputQueue) {
            PlayQueuedInput(*owner, dt);
        }
        HistoryState present;
        present.Set(GetFrame(), this->Now());
        _rewindBuffer.Append(present);
    }

    void OnClientUpdate(float dt) override { ClientUpdate(dt, OwnerIsLocalPlayer()); }

    // The client tick, told whether the owner is the local player: a subclass that needs the answer too
    // looks the owner up once for both.
    void ClientUpdate(float dt, bool ownerIsLocal) {
        ActorEntity<T, U>::OnClientUpdate(dt);
        if (IsPredictedLocally(ownerIsLocal) || SkipInterpolation()) return;
        const double renderTime = this->Now() - static_cast<double>(ClientInterpolationBackTime);
        if (const std::size_t later = FirstHistoryNotBefore(renderTime); later < _historyBuffer.Count()) {
            ShowInterpolated(_historyBuffer[later - 1], _historyBuffer[later], renderTime, dt);
            return;
        }
        _clientInputExtrapolatedTime += dt;
        if (_clientInputExtrapolatedTime > ClientInputExtrapolationTimeMax) {
            // Stays above the limit, so extrapolation restarts only after interpolation resumed.
            _isClientExtrapolatingInput = false;
            if (IsSimulatingCorrection()) ProcessClientExtrapolatedInput(dt);
            return;
        }
        if (!_isClientExtrapolatingInput) {
            _isClientExtrapolatingInput = true;
            _clientInputExtrapolatedTime = dt;
        }
        ProcessClientExtrapolatedInput(dt);
    }

    // Client: the local player's own entity outside replay mode, known from the state's owner flag or, before
    // the first state, from the core's local player.
    bool IsPredictedLocally() {
        SkyrendGameCore* core = this->GameInstance();
        if (core == nullptr || core->IsReplayMode) return false;
        return this->IsOwner() || OwnerIsLocalPlayer();
    }
    // Whether the owner is the core's local player.
    bool OwnerIsLocalPlayer() {
        SkyrendGameCore* core = this->GameInstance();
        PlayerEntity* local = core != nullptr ? core->LocalPlayer() : nullptr;
        return local != nullptr && this->Owner() == local;
    }
    // The same as IsPredictedLocally(), with whether the owner is the local player already known.
    bool IsPredictedLocally(bool ownerIsLocal) {
        const SkyrendGameCore* core = this->GameInstance();
        return core != nullptr && !core->IsReplayMode && (this->IsOwner() || ownerIsLocal);
    }

    virtual void StoreFrame(const TFrame& frame, U& state) const = 0;

    // SetEntityState's apply, answering IsPredictedLocally as it found it (for a subclass's apply after it).
    bool ApplyState(const U& state, double timestamp) {
        ActorEntity<T, U>::SetEntityState(state, timestamp);
        const TFrame frame = ReadFrame(state);
        if (!IsPredictedLocally()) {
            if (_historyBuffer.Empty() || SkipInterpolation()) SetFrame(frame);
            HistoryState received;
            received.Set(frame, timestamp);
            _historyInOrder =
                _historyInOrder && (_historyBuffer.Empty() || timestamp >= _historyBuffer.Newest().Timestamp);
            _historyBuffer.Append(received);
            return false;
        }
        Reconcile(state, frame);
        return true;
    }

    // What the server reports to the owner: the last frame it played and whether it made that frame up.
    vireo::SequenceNumber _serverLastPlayedInputSequence;
    bool _isServerExtrapolatingInput = false;

private:
    void ResetPipeline() {
        _isProcessingInputQueue = true;
        _inputQueue.Clear();
        // One before 0, so that frame 0 counts as newer.
        _receivedInputSequence = 65535;
        _serverLastPlayedInput = StoredFrame{};
        _serverLastPlayedInputSequence = 0;
        _hasPlayedInput = false;
        _serverLastPlayedNonExtrapolatedInputSequence = 0;
        _isServerExtrapolatingInput = false;
        _serverInputExtrapolatedTime = 0.0f;
        _forceExtraInputProcessing = 0;
        _inputQueueDeviation.Reset();
        _rewindBuffer.Clear();
        _restoreState.reset();
        _sentInputSequence = 0;
        _inputSendTimer = 0.0f;
        _inputBuffer.Clear();
        _historyBuffer.Clear();
        _historyInOrder = true;
        _isClientExtrapolatingInput = false;
        _clientInputExtrapolatedTime = 0.0f;
        _lastServerInputQueueReported = 0;
        _lastReconciliation.reset();
    }

    void LogError(const char* text) const {
        if (zarvo::IZarvoLog* logger = this->Logger()) logger->LogError("{0}", std::string(text));
    }

    const StoredFrame* FindBufferedFrame(vireo::SequenceNumber frameNumber) const {
        for (std::size_t i = _inputBuffer.Count(); i-- > 0;) {
            if (_inputBuffer[i].FrameNumber == frameNumber) return &_inputBuffer[i];
        }
        return nullptr;
    }
    StoredFrame* FindBufferedFrame(vireo::SequenceNumber frameNumber) {
        return const_cast<StoredFrame*>(std::as_const(*this).FindBufferedFrame(frameNumber));
    }

    // The newest buffered frames, oldest first, as one message. Only the newest run of consecutive numbers
    // goes out: the body numbers its frames from the first, so a frame behind a jump of the counter (after
    // the server played past this client's numbers) would travel under a wrong number.
    void SendInputMessage(IMatchClient& client, std::uint16_t playerID) {
        const auto wanted = static_cast<std::size_t>(std::clamp<std::int32_t>(
            ClientInputSendRingBufferSize, 1, static_cast<std::int32_t>(MaxFramesPerMessage)));
        const std::size_t held = _inputBuffer.Count();
        std::size_t count = 1;
        while (count < wanted && count < held) {
            const StoredFrame& older = _inputBuffer[held - count - 1];
            const StoredFrame& newer = _inputBuffer[held - count];
            if (static_cast<std::uint16_t>(older.FrameNumber.Value + 1) != newer.FrameNumber.Value) break;
            ++count;
        }
        std::array<PlayerInputState, MaxFramesPerMessage> inputs;
        std::array<EncodedInputDelta, MaxFramesPerMessage> deltas;
        for (std::size_t i = 0; i < count; ++i) {
            inputs[i] = _inputBuffer[held - count + i].Input;
            deltas[i] = _inputBuffer[held - count + i].InputDelta;
        }
        vireo::Pooled<vireo::DataWriter> writer =
            client.BeginMessage(MessageId(SkyrendNetworkMessages::MsgPlayerInput));
        writer->WriteUInt16(playerID);
        PlayerInputMessage::WriteBody(*writer, _inputBuffer[held - count].FrameNumber,
                                      std::span<const PlayerInputState>(inputs.data(), count),
                                      std::span<const EncodedInputDelta>(deltas.data(), count));
        client.EndMessage(std::move(writer), vireo::QoSChannel::Unreliable);
    }

    void Reconcile(const U& state, const TFrame& received) {
        _isServerExtrapolatingInput = state.LastInputIsExtrapolated;
        _lastServerInputQueueReported = state.InputQueueCount;
        if (state.LastProcessedInputSequence != _serverLastPlayedInputSequence.Value) {
            _serverLastPlayedInputSequence = state.LastProcessedInputSequence;
            if (!state.LastInputIsExtrapolated) {
                _serverLastPlayedNonExtrapolatedInputSequence = state.LastProcessedInputSequence;
                _clientLastOwnerInputReceived = this->Now();
            }
        }
        if (_inputBuffer.Empty()) {
            SetFrame(received);
            return;
        }
        if (vireo::SequenceNumber::IsNewer(_serverLastPlayedInputSequence, _sentInputSequence)) {
            _sentInputSequence = _serverLastPlayedInputSequence;
        }
        for (std::size_t i = _inputBuffer.Count(); i-- > 0;) {
            if (_inputBuffer[i].FrameNumber != _serverLastPlayedInputSequence) continue;
            _lastReconciliation =
                Reconciliation{_inputBuffer[i].FrameNumber.Value, _inputBuffer[i].State, received};
            if (CompareDesync(_inputBuffer[i].State, received)) Replay(i, received);
            break;
        }
        UpdateUploadDelay();
    }

    // Takes the server's state for buffered frame `from` and re-simulates every later frame with its own
    // step.
    void Replay(std::size_t from, const TFrame& received) {
        const TFrame previous = GetFrame();
        SetFrame(received);
        _inputBuffer[from].State = received;
        BeginReplay(_inputBuffer[from].Input);
        for (std::size_t i = from + 1; i < _inputBuffer.Count(); ++i) {
            StoredFrame& later = _inputBuffer[i];
            ProcessInputFrame(later.Input, later.Meta, later.DT, true);
            later.State = GetFrame();
        }
        OnDesync(previous, _inputBuffer.Newest().State);
    }

    void UpdateUploadDelay() {
        SkyrendGameCore* core = this->GameInstance();
        if (core == nullptr) return;
        const double now = this->Now();
        if (core->TimeScale > 0.0f) {
            core->ClientUploadDelayed =
                _clientLastOwnerInputReceived < now - static_cast<double>(ServerInputExtrapolationTime);
        } else {
            _clientLastOwnerInputReceived = now;
        }
    }

    void PlayQueuedInput(PlayerEntity& owner, float dt) {
        _inputQueueDeviation.Update(InputQueueCount());
        if (!_inputQueue.Empty()) {
            if (_isServerExtrapolatingInput) {
                _isServerExtrapolatingInput = false;
                _serverInputExtrapolatedTime = 0.0f;
            }
        } else {
            _serverInputExtrapolatedTime += dt;
            if (_serverInputExtrapolatedTime > ServerInputExtrapolationTime) {
                _serverInputExtrapolatedTime = 0.0f;
                _isProcessingInputQueue = false;
                _isServerExtrapolatingInput = false;
                return;
            }
            if (!_isServerExtrapolatingInput) {
                _isServerExtrapolatingInput = true;
                _serverInputExtrapolatedTime = dt;
            }
        }
        ProcessNextInputInQueue(owner, dt);
        while (_forceExtraInputProcessing >= 1) {
            --_forceExtraInputProcessing;
            ProcessNextInputInQueue(owner, dt);
        }
    }

    // Plays the oldest queued frame, or while extrapolating the last one again under the next number. A frame
    // not newer than the last played one (an extrapolated frame stood in for it) uses up the play unplayed;
    // the first frame is always played, so that frame 0 is not taken for one already played.
    void ProcessNextInputInQueue(PlayerEntity& owner, float dt) {
        StoredFrame frame;
        if (_isServerExtrapolatingInput) {
            frame = _serverLastPlayedInput;
            frame.FrameNumber.Increment();
            frame.Input = ExtrapolateNextInput(frame.Input);
        } else {
            if (_inputQueue.Empty()) return;
            frame = _inputQueue.Oldest();
            _inputQueue.RemoveOldest();
        }
        if (_hasPlayedInput &&
            !vireo::SequenceNumber::IsNewer(frame.FrameNumber, _serverLastPlayedInputSequence)) {
            return;
        }
        _hasPlayedInput = true;
        _serverLastPlayedInput = frame;
        _serverLastPlayedInputSequence = frame.FrameNumber;
        ProcessInputFrame(frame.Input, frame.Meta, dt, false);
        const PlayerInputState& in = frame.Input;
        if (in.Dodge || in.MoveUp || in.MoveDown || in.MoveLeft || in.MoveRight || in.Fire ||
            in.IsSecondary || in.UsePerk) {
            owner.TouchInputIdle();
        }
    }

    // The first entry from the second on that is not older than `renderTime` (Count() when there is none):
    // the later of the two states shown around it. While every entry came in time order (as snapshots do)
    // the entries before it are exactly the older ones, and the render time trails the newest state by a
    // few, so a scan from the newest finds it after reading those few; otherwise the entries are scanned
    // from the oldest.
    std::size_t FirstHistoryNotBefore(double renderTime) const {
        const std::size_t count = _historyBuffer.Count();
        if (count < 2) return count;
        const auto older = [&](std::size_t index) { return _historyBuffer[index].Timestamp < renderTime; };
        std::size_t later = 1;
        if (!_historyInOrder) {
            while (later < count && older(later)) ++later;
            return later;
        }
        later = count;
        while (later > 1 && !older(later - 1)) --later;
        return later;
    }

    void ShowInterpolated(const HistoryState& from, const HistoryState& to, double renderTime, float dt) {
        const double duration = to.Timestamp - from.Timestamp;
        float t = duration != 0.0 ? static_cast<float>((renderTime - from.Timestamp) / duration) : 0.0f;
        if (t != t) t = 0.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        const TFrame result = InterpolateFrame(from.State, to.State, static_cast<float>(duration), t);
        if (_clientInputExtrapolatedTime > 0.0f) {
            _clientInputExtrapolatedTime = 0.0f;
            _isClientExtrapolatingInput = false;
            OnDesync(GetFrame(), result);
        }
        SetFrame(result);
        if (_isClientExtrapolatingInput || IsSimulatingCorrection()) ProcessClientExtrapolatedInput(dt);
    }

    // Server.
    FixedHistory<StoredFrame, InputQueueCapacity> _inputQueue;
    vireo::SequenceNumber _receivedInputSequence{65535};
    StoredFrame _serverLastPlayedInput;
    bool _hasPlayedInput = false;
    bool _isProcessingInputQueue = true;
    float _serverInputExtrapolatedTime = 0.0f;
    InputQueueDeviationMeter _inputQueueDeviation;
    std::int32_t _forceExtraInputProcessing = 0;
    FixedHistory<HistoryState, RewindBufferSize> _rewindBuffer;
    std::optional<TFrame> _restoreState;
    // Client.
    FixedHistory<StoredFrame, InputBufferSize> _inputBuffer;
    FixedHistory<HistoryState, HistoryBufferSize> _historyBuffer;
    // Every entry of _historyBuffer since it was last cleared came no older than the one before it (a time
    // that is not a number breaks the order).
    bool _historyInOrder = true;
    vireo::SequenceNumber _sentInputSequence;
    float _inputSendTimer = 0.0f;
    vireo::SequenceNumber _serverLastPlayedNonExtrapolatedInputSequence;
    bool _isClientExtrapolatingInput = false;
    float _clientInputExtrapolatedTime = 0.0f;
    double _clientLastOwnerInputReceived = 0.0;
    std::int32_t _lastServerInputQueueReported = 0;
    std::optional<Reconciliation> _lastReconciliation;
    // Both.
    bool _disableInputs = false;
    bool _disableRewinding = false;
    bool _canCollectPickups = false;
    bool _wasDisabled = false;
};

}  // namespace skyrend::game
