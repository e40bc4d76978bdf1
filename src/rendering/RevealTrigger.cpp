/*
 * Fades a mesh between an opaque and a transparent look according to where the player target is.
 * Update runs two clocks: one spaces out the IsRevealed tests, the other measures the current
 * fade, and a changed answer sets the fade clock back to zero. SetTransparencyNow swaps the shared
 * material without touching either clock.
 */
#include "rendering/RevealTrigger.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "foundation/di/IContainer.h"

namespace skyrend::presentation {

void RevealTrigger::PullInject(zarvo::IContainer& container) {
    Camera = container.Get<IGameplayCameraView>();
}

bool RevealTrigger::IsRevealed() const {
    // Asked at each test: the camera lives with the gameplay scene, which may go before the trigger.
    const std::optional<engine::Vector3> target = Camera ? Camera->PlayerTargetPosition() : std::nullopt;
    if (!target || ForceTransparency) {
        return true;
    }
    const engine::Vector3 p = *target;
    if (_triggerRadius > 0.0f) {
        return engine::Vector3::Distance(p, GetTransform().GetPosition()) < _triggerRadius;
    }
    // The rectangle is tested against the target's own x and y, with no offset by the trigger's
    // position.
    return _triggerRect.Contains({p.x, p.y});
}

void RevealTrigger::SetTransparencyNow(bool isTransparent) {
    if (_meshToHide != nullptr) {
        _meshToHide->SetSharedMaterial(isTransparent ? _transparentMaterial : _opaqueMaterial);
    }
}

void RevealTrigger::Update() {
    const float dt = engine::Time::DeltaTime();
    _timeSinceLastVisibilityCheck += dt;
    if (_timeSinceLastVisibilityCheck > VisibilityCheckTime) {
        _timeSinceLastVisibilityCheck = 0.0f;
        const bool revealed = IsRevealed();
        if (revealed != _wasVisible) {
            _wasVisible = revealed;
            _materialSwapTime = 0.0f;
        }
    }
    // Also catches a fade time of zero, which would otherwise be a divisor below.
    if (_materialSwapTime >= _materialSwapFadeTime || _meshToHide == nullptr || !_opaqueMaterial ||
        !_transparentMaterial) {
        return;
    }
    // The cap ends the blend on the target colour: with a fade time of 0.5 and steps of 0.2 the
    // factors are 0.4, 0.8 and 1, after which the check above returns.
    _materialSwapTime = std::min(_materialSwapTime + dt, _materialSwapFadeTime);
    const engine::Material& from = _wasVisible ? *_opaqueMaterial : *_transparentMaterial;
    const engine::Material& to = _wasVisible ? *_transparentMaterial : *_opaqueMaterial;
    // The mesh's own copy blends the main colours of the two looks.
    _meshToHide->GetMaterial().SetMainColor(engine::Color::Lerp(from.GetMainColor(), to.GetMainColor(),
                                                                _materialSwapTime / _materialSwapFadeTime));
}

}  // namespace skyrend::presentation
