#pragma once
// The XP coin and the bounty token that fly from a victim to the local pilot: pooled scene objects with
// their renderers, a ribbon trail and the delay before they set off. The local pilot's pawn view takes
// them from XPCoinFactory or BountyIndicatorFactory, flies them (SeekerFlight), hides them on arrival and
// releases them. Taking one from its pool clears its trail and shows its renderers. Main thread only.

#include <vector>

#include "effects/SeekerFlight.h"
#include "engine/ObjectRef.h"
#include "engine/Prefab.h"
#include "engine/Renderer.h"
#include "foundation/di/Factories.h"

namespace skyrend::presentation {
class RibbonTrail;
}

namespace skyrend::effects {

class PlayerSeeker : public zarvo::MonoPoolable {
public:
    // ---- designer data ----
    std::vector<engine::ObjectRef<engine::Renderer>> _renderers;
    presentation::RibbonTrail* _trail = nullptr;
    float _delayBeforeSeeking = 0.0f;
    effects::PlayerSeekerType _playerSeekerType = effects::PlayerSeekerType::Invalid;

    float DelayBeforeSeeking() const { return _delayBeforeSeeking; }
    effects::PlayerSeekerType PlayerSeekerType() const { return _playerSeekerType; }

    void Create() override;
    // A missing renderer is logged and skipped.
    void SetRenderersEnabled(bool newEnabled);
};

// The pools the pawn view spawns from; distinct types so that each binds on its own.
class XPCoinFactory final : public zarvo::MonoFactory<PlayerSeeker> {
public:
    using MonoFactory::MonoFactory;
};

class BountyIndicatorFactory final : public zarvo::MonoFactory<PlayerSeeker> {
public:
    using MonoFactory::MonoFactory;
};

// Our own looks: a gold coin with a gold trail, and a red diamond token with a red trail.
const engine::Prefab& XPCoinTemplate();
const engine::Prefab& BountyIndicatorTemplate();

}  // namespace skyrend::effects
