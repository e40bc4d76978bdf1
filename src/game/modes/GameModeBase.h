#pragma once
// The base every game mode entity derives from: the mode entity T with network state U, running the round
// logic of GameModeLogic. Its start hook makes it the core's mode and initialises it; the server branch runs
// the state machine; the state carries the round state to clients.

#include "game/entities/LogicalEntity.h"
#include "game/modes/GameModeLogic.h"
#include "game/netstate/GameModeNetState.h"

namespace skyrend::game {

template <class T, class U = GameModeNetState>
class GameModeBase : public LogicalEntity<T, U>, public GameModeLogic {
    static_assert(std::is_base_of_v<GameModeNetState, U>, "mode states derive from GameModeNetState");

public:
    void Reset() override {
        ResetModeState();
        LogicalEntity<T, U>::Reset();
    }

protected:
    SkyrendGameCore* ModeCore() const override { return this->GameInstance(); }
    vireo::GameEngine* ModeEngine() const override { return this->Engine(); }

    void OnStart() override {
        LogicalEntity<T, U>::OnStart();
        StartMode();
    }

    void OnDestroy() override {
        LogicalEntity<T, U>::OnDestroy();
        StopMode();
    }

    void OnServerUpdate(float dt) override {
        LogicalEntity<T, U>::OnServerUpdate(dt);
        ServerTick(dt);
    }

    vireo::Pooled<U> GetEntityState(const vireo::IServerClient* client, bool isInitialState) override {
        vireo::Pooled<U> state = LogicalEntity<T, U>::GetEntityState(client, isInitialState);
        WriteState(*state);
        return state;
    }

    void SetEntityState(const U& state, double timestamp) override {
        LogicalEntity<T, U>::SetEntityState(state, timestamp);
        ApplyState(state);
    }
};

}  // namespace skyrend::game
