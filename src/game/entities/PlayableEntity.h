#pragma once
// The base of input-driven entities with client prediction (the pawn): the actor, its input tunables (which
// a template sets and every clone copies), its registration with the core, and the input bookkeeping it
// adds to the owner's state. The subclass supplies its movement frame (TFrame), which travels in the same
// state; TMeta is the per-input-frame record of its prediction.

#include <cstdint>

#include "game/core/SkyrendGameCore.h"
#include "game/entities/ActorEntity.h"
#include "game/entities/IPlayableEntity.h"
#include "game/entities/PlayableEntityNetState.h"

namespace skyrend::game {

template <class T, class U, class TFrame, class TMeta>
class PlayableEntity : public ActorEntity<T, U>, public IPlayableEntity {
    static_assert(std::is_base_of_v<PlayableEntityNetState, U>, "playable states derive from PlayableEntityNetState");

public:
    static constexpr float HighInputQueueDeviation = 1.5f;
    static constexpr float LowInputQueueDeviation = 0.75f;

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
        _lastInputPlayed = 0;
        _lastInputIsExtrapolated = false;
        _disableInputs = false;
        _canCollectPickups = false;
        ActorEntity<T, U>::Reset();
    }

    void OnControlBegin(PlayerEntity&) override {}
    void OnControlEnd(PlayerEntity&) override {}
    bool DisableInputs() const override { return _disableInputs; }
    void SetDisableInputs(bool disable) override { _disableInputs = disable; }
    bool CanCollectPickups() const override { return _canCollectPickups; }
    void SetCanCollectPickups(bool canCollect) override { _canCollectPickups = canCollect; }

    // Server input bookkeeping reported to the owner.
    std::uint16_t LastInputPlayed() const noexcept { return _lastInputPlayed; }
    bool LastInputIsExtrapolated() const noexcept { return _lastInputIsExtrapolated; }
    virtual std::int32_t InputQueueCount() const { return 0; }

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
        state->LastProcessedInputSequence = _lastInputPlayed;
        state->LastInputIsExtrapolated = _lastInputIsExtrapolated;
        state->InputQueueCount = static_cast<std::uint8_t>(InputQueueCount());
        StoreFrame(GetFrame(), *state);
        return state;
    }

    void OnStart() override {
        ActorEntity<T, U>::OnStart();
        if (SkyrendGameCore* core = this->GameInstance()) core->RegisterPawn(*this);
    }

    void OnDestroy() override {
        if (SkyrendGameCore* core = this->GameInstance()) core->UnregisterPawn(*this);
        ActorEntity<T, U>::OnDestroy();
    }

    virtual TFrame GetFrame() const = 0;
    virtual void StoreFrame(const TFrame& frame, U& state) const = 0;

    std::uint16_t _lastInputPlayed = 0;
    bool _lastInputIsExtrapolated = false;

private:
    bool _disableInputs = false;
    bool _canCollectPickups = false;
};

}  // namespace skyrend::game
