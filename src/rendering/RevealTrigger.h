#pragma once
// A foreground mesh that hides what lies behind it: while the gameplay camera's player target (read
// through the injected IGameplayCameraView) is inside the trigger's radius (or, with no positive radius,
// its rectangle) the mesh fades to its transparent material, and back to its opaque one when the target
// leaves. Without a camera or a player target it stays revealed.

#include <memory>

#include "engine/Geometry.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "rendering/GameplayCameraView.h"

namespace skyrend::presentation {

class RevealTrigger final : public zarvo::ZarvoBehaviour, public zarvo::IPullInject {
public:
    // Injected: the run's gameplay camera slot.
    std::shared_ptr<const IGameplayCameraView> Camera;
    float VisibilityCheckTime = 0.25f;
    engine::Rect _triggerRect;
    float _triggerRadius = 0.0f;
    engine::Renderer* _meshToHide = nullptr;
    std::shared_ptr<engine::Material> _opaqueMaterial;
    std::shared_ptr<engine::Material> _transparentMaterial;
    float _materialSwapFadeTime = 0.5f;

    bool ForceTransparency = false;

    // The transparent (true) or opaque material on the mesh at once, without a fade.
    void SetTransparencyNow(bool isTransparent);
    bool WasVisible() const { return _wasVisible; }

    void PullInject(zarvo::IContainer& container) override;

protected:
    void Update() override;

private:
    bool IsRevealed() const;

    float _timeSinceLastVisibilityCheck = 0.0f;
    bool _wasVisible = false;
    float _materialSwapTime = 0.0f;
};

}  // namespace skyrend::presentation
