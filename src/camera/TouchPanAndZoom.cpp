/*
 * Turns the current touches into rig movement once per frame: one held finger pans, two pinch to
 * zoom. Both gestures use the same pixel-to-world scale, taken from the rig's present half-height.
 */
#include "camera/TouchPanAndZoom.h"

#include <algorithm>

#include "engine/Screen.h"
#include "engine/input/InputSystem.h"

namespace skyrend::presentation {

float TouchPanAndZoom::Update(float /*deltaTime*/) {
    _lastZoomAmount = 0.0f;
    if (!Enabled || _input == nullptr) return 0.0f;
    int held = 0;
    const engine::Touch* finger = nullptr;
    for (int i = 0; i < _input->TouchCount(); ++i) {
        const engine::Touch& touch = _input->GetTouch(i);
        // A lifted finger can still be reported in its last frame; skipping it keeps it from
        // counting towards a pinch.
        if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) continue;
        ++held;
        finger = &touch;
    }
    if (held == 0) return 0.0f;
    const int height = engine::Screen::Height();
    // Screen height is the divisor of the scale below.
    if (height <= 0) return 0.0f;
    // World units per screen pixel at the current zoom.
    const float scale = 2.0f * _rig.Size() / static_cast<float>(height);
    if (held == 1 && AllowPan && _panning && finger->phase == engine::TouchPhase::Moved) {
        // With a half-height of 5 on a 1000-pixel screen the scale is 0.01, so a 50-pixel drag
        // moves the view 0.5 units the opposite way.
        const engine::Vector2 at = _rig.LocalPosition() - finger->deltaPosition * scale;
        _rig.MoveInstantly(at);
        // Held at the boundary: a drag back moves the view at once.
        _rig.MoveInstantly(_rig.ViewCenter() - _rig.SummedInfluences());
    } else if (held == 2 && AllowZoom && _input->PinchDelta() != 0.0f) {
        // Keeps the clamp's limits in order even if MinSize exceeds MaxSize: 8 and 5 give 5 for
        // both, provided MinimumSize is no larger.
        const float lower = std::max(CameraRig::MinimumSize, std::min(MinSize, MaxSize));
        const float size =
            std::clamp(_rig.Size() - _input->PinchDelta() * scale, lower, std::max(lower, MaxSize));
        _lastZoomAmount = size - _rig.Size();
        if (_lastZoomAmount != 0.0f) _rig.Zoom(size, 0.0f, CameraEase::InOut);
    }
    return _lastZoomAmount;
}

}  // namespace skyrend::presentation
