#pragma once
// A prop that belongs to a player. It keeps the owner's player id (0 = no owner; player ids start at 1),
// resolves it to the player record on demand (so an owner whose record was replaced under the same id is
// found again), and replicates the id and, per receiving client, whether that client owns it.

#include <cstdint>

#include "game/core/SkyrendGameCore.h"
#include "game/entities/IOwnableEntity.h"
#include "game/entities/PlayerEntity.h"
#include "game/entities/PropEntity.h"
#include "game/netstate/ActorEntityNetState.h"
#include "netcode/entities/GameEntityReference.h"

namespace skyrend::game {

template <class T, class U>
class ActorEntity : public PropEntity<T, U>, public IOwnableEntity {
    static_assert(std::is_base_of_v<ActorEntityNetState, U>, "actor states derive from ActorEntityNetState");

public:
    PlayerEntity* Owner() override {
        SkyrendGameCore* core = this->GameInstance();
        if (core == nullptr || _ownerID == NoOwner) return nullptr;
        PlayerEntity* cached = _cachedOwner.Get();
        if (cached != nullptr && cached->PlayerID == _ownerID) return cached;
        PlayerEntity* found = core->FindPlayerByID(_ownerID);
        _cachedOwner = vireo::GameEntityReference<PlayerEntity>(found);
        return found;
    }

    void SetOwner(PlayerEntity* owner) override {
        _ownerID = owner != nullptr ? owner->PlayerID : NoOwner;
        _cachedOwner = vireo::GameEntityReference<PlayerEntity>(owner);
    }

    std::uint16_t OwnerID() const noexcept { return _ownerID; }

    bool IsOwnedBy(const vireo::IServerClient* client) override {
        PlayerEntity* owner = Owner();
        return owner != nullptr && owner->OwnerClient == client;
    }

    // Server: the owner exists and no client drives it (the server does, as for bots). Client: the state
    // said this client owns it.
    bool IsOwner() {
        if (this->Context() == vireo::GameContext::Server) {
            PlayerEntity* owner = Owner();
            return owner != nullptr && owner->OwnerClient == nullptr;
        }
        return _isOwner;
    }

    bool HasAuthority() const { return this->Context() == vireo::GameContext::Server; }

    // A pooled actor forgets its owner: until its next SetOwner or state it belongs to nobody.
    void Reset() override {
        _cachedOwner = {};
        _ownerID = NoOwner;
        _isOwner = false;
        PropEntity<T, U>::Reset();
    }

protected:
    static constexpr std::uint16_t NoOwner = 0;

    vireo::Pooled<U> GetEntityState(const vireo::IServerClient* client, bool isInitialState) override {
        vireo::Pooled<U> state = PropEntity<T, U>::GetEntityState(client, isInitialState);
        state->OwnerID = _ownerID;
        state->IsOwner = IsOwnedBy(client);
        return state;
    }

    void SetEntityState(const U& state, double timestamp) override {
        PropEntity<T, U>::SetEntityState(state, timestamp);
        _isOwner = state.IsOwner;
        _ownerID = state.OwnerID;
    }

private:
    std::uint16_t _ownerID = NoOwner;
    bool _isOwner = false;
    vireo::GameEntityReference<PlayerEntity> _cachedOwner;
};

}  // namespace skyrend::game
