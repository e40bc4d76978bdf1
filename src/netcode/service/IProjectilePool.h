#pragma once
// The pooled projectile view objects, by weapon: loaded on demand, spawned for projectile entities.

#include <cstddef>

#include "netcode/entities/INetworkedEntity.h"
#include "netcode/service/IEntityFacade.h"

namespace vireo {

class IProjectilePool {
public:
    virtual ~IProjectilePool() = default;
    // Starts loading the weapon's projectile visual when its pool is not loaded yet.
    virtual void AddProjectileEntity(const INetworkedEntity& projectile) = 0;
    // A pooled view object once the weapon's pool is loaded; none otherwise.
    virtual IProjectileFacade* Spawn(const INetworkedEntity& projectile) = 0;
    // Releases every loaded visual and empties the pools.
    virtual void Clear() = 0;
    // The primary and secondary weapon of each of the player's loadouts.
    virtual void LoadPlayerProjectiles(const INetworkedEntity& player) = 0;
    virtual void LoadSpecialWeapons() = 0;
    // Makes ahead, as a match of `pilots` pilots starts, what its shots will take from the pools, so that
    // the frames of the match allocate nothing for them.
    virtual void ReserveForMatch(std::size_t pilots) = 0;
};

}  // namespace vireo
