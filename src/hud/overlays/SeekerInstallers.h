#pragma once
// The gameplay scene's pools of seekers that the local pilot's pawn view flies from a victim to its pawn:
// XP coins for a kill, the bounty token for a bounty kill. Each binds its factory as one instance made from
// its template and filled when the scene's container is built; the dust puffs' pool binds the same way.

#include "effects/DustParticle.h"
#include "effects/PlayerSeeker.h"
#include "foundation/di/Installers.h"

namespace skyrend::hud {

class XPCoinInstaller final : public zarvo::MonoInstaller {
public:
    static constexpr int PoolSize = 4;
    // Designer template; none: our own coin.
    const engine::Prefab* _xpCoinTemplate = nullptr;

    void InstallBindings(zarvo::IContainer& container) override;
};

class BountyIndicatorInstaller final : public zarvo::MonoInstaller {
public:
    static constexpr int PoolSize = 1;
    // Designer template; none: our own token.
    const engine::Prefab* _bountyIndicatorTemplate = nullptr;

    void InstallBindings(zarvo::IContainer& container) override;
};

// The dust puffs' pool.
class DustParticleInstaller final : public zarvo::MonoInstaller {
public:
    static constexpr int PoolSize = 6;
    // Designer template; none: our own puff.
    const engine::Prefab* _dustTemplate = nullptr;

    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::hud
