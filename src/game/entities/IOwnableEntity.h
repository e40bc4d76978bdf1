#pragma once
// An entity that belongs to a player (by player id) and is cleared with its owner's belongings.

namespace vireo {
class IServerClient;
}

namespace skyrend::game {

class PlayerEntity;

class IOwnableEntity {
public:
    virtual ~IOwnableEntity() = default;

    // The owning player, or none (no owner, not attached to a core, or the player left).
    virtual PlayerEntity* Owner() = 0;
    virtual void SetOwner(PlayerEntity* owner) = 0;
    // There is an owner and `client` is its client (none: the server itself drives the owner, as for bots).
    virtual bool IsOwnedBy(const vireo::IServerClient* client) = 0;
};

}  // namespace skyrend::game
