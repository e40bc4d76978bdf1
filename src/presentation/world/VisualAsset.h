#pragma once
// Two small pieces shared by the actor views: the base component of a pilot or robot view (its one
// designer-set renderer) and the player effects asset, whose template the pilot view instantiates next to
// its model.

#include "engine/ObjectRef.h"
#include "engine/Renderer.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace engine {
class Prefab;
}

namespace skyrend::presentation {

class VisualAsset : public zarvo::ZarvoBehaviour {
public:
    // ---- designer reference ----
    engine::ObjectRef<engine::Renderer> _renderer;

    engine::Renderer* Renderer() const { return _renderer.Get(); }
};

// The player effects container's template; loaded from the resources at PlayerVfxResource.
class LRPlayerVFX {
public:
    static constexpr const char* PlayerVfxResource = "Data/VFX/LrPlayerVFX";

    // ---- designer reference ----
    const engine::Prefab* _playerVfx = nullptr;

    const engine::Prefab* PlayerVfx() const { return _playerVfx; }
};

}  // namespace skyrend::presentation
