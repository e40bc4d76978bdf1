#pragma once
// Base of every simulated entity of a match: the engine entity T with network state U (derived from
// LogicalEntityNetState), linked to its core. Every update is split by the engine's role into a server
// branch (authority) and a client branch (prediction and presentation); subclasses override the On... hooks
// instead of testing the role. The start hook runs when the core links the entity (InitEntity), the destroy
// hook when the entity is destroyed; a server entity should be despawned before it is destroyed.

#include "game/entities/ILogicalEntity.h"
#include "game/netstate/LogicalEntityNetState.h"
#include "netcode/entities/GameEngine.h"
#include "netcode/entities/GameEntityOf.h"

namespace skyrend::game {

template <class T, class U>
class LogicalEntity : public vireo::GameEntityOf<T, U>, public ILogicalEntity {
    static_assert(std::is_base_of_v<LogicalEntityNetState, U>,
                  "entity states derive from LogicalEntityNetState");

public:
    SkyrendGameCore* GameInstance() const final { return _gameInstance; }
    void SetGameInstance(SkyrendGameCore* core) noexcept { _gameInstance = core; }

    // The typed state a later (not the initial) snapshot for `client` carries, and applying a state as a
    // received snapshot does: for code that hands one entity's state to another directly.
    vireo::Pooled<U> BuildEntityState(const vireo::IServerClient* client) {
        return this->GetEntityState(client, false);
    }
    void ApplyEntityState(const U& state, double timestamp) { this->SetEntityState(state, timestamp); }

    void InitEntity(SkyrendGameCore& core) override {
        _gameInstance = &core;
        OnStart();
    }

    // Back to the pool: no core and no network id (an entity of a torn-down match was never despawned, and a
    // stale id would make its next incarnation look spawned).
    void Reset() override {
        _gameInstance = nullptr;
        this->SetNetworkID(vireo::NetworkEntityID::Empty());
        vireo::GameEntityOf<T, U>::Reset();
    }

    bool IsRelevantTo(const vireo::IServerClient* client) const override {
        return !this->IsDestroyed() && vireo::GameEntityOf<T, U>::IsRelevantTo(client);
    }

    void PreUpdate(float dt) override {
        vireo::GameEntityOf<T, U>::PreUpdate(dt);
        if (IsServer()) {
            OnPreServerUpdate(dt);
        } else {
            OnPreClientUpdate(dt);
        }
    }

    void Update(float dt) override {
        vireo::GameEntityOf<T, U>::Update(dt);
        if (IsServer()) {
            OnServerUpdate(dt);
        } else {
            OnClientUpdate(dt);
        }
    }

    void Dispose() override {
        if (IsServer() && !this->NetworkID().IsEmpty()) {
            if (zarvo::IZarvoLog* logger = this->Logger()) {
                logger->LogWarning(
                    "Tried to destroy entity before despawning it. This is a bad idea and should be fixed.");
            }
        }
        this->SetNetworkID(vireo::NetworkEntityID::Empty());
        OnDestroy();
        vireo::GameEntityOf<T, U>::Dispose();
    }

protected:
    bool IsServer() const { return this->Context() == vireo::GameContext::Server; }
    // Network time of the engine, 0 while not attached.
    double Now() const { return this->Engine() != nullptr ? this->Engine()->NetworkTime : 0.0; }

    virtual void OnStart() {}
    virtual void OnDestroy() {}
    virtual void OnPreServerUpdate(float) {}
    virtual void OnPreClientUpdate(float) {}
    virtual void OnServerUpdate(float) {}
    virtual void OnClientUpdate(float) {}

private:
    SkyrendGameCore* _gameInstance = nullptr;
};

}  // namespace skyrend::game
