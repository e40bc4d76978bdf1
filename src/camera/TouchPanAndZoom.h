#pragma once
// Touch panning and pinch zoom of the free spectator's view: while enabled, one held finger's motion
// drags the world with it (while panning is on), and two fingers pinching apart zoom in, together zoom
// out, the view's half-height kept within the limits. The rig keeps the view inside its boundaries.
// Reads the input system's touches once a frame; main thread only.

#include "camera/CameraRig.h"

namespace engine {
class InputSystem;
}

namespace skyrend::presentation {

class TouchPanAndZoom final {
public:
    // Either may be absent: then nothing moves.
    TouchPanAndZoom(CameraRig& rig, const engine::InputSystem* input) : _rig(rig), _input(input) {}

    bool Enabled = false;
    bool AllowPan = true;
    bool AllowZoom = true;
    // Half-heights in world units the pinch stays within.
    float MinSize = CameraRig::MinimumSize;
    float MaxSize = 1000.0f;

    void TogglePanning(bool on) { _panning = on; }
    bool Panning() const { return _panning; }
    // Forgets this frame's gesture.
    void RefreshState() { _lastZoomAmount = 0.0f; }
    // One frame: pans and zooms the rig by the touches; returns the half-height change.
    float Update(float deltaTime);
    // The half-height change of the latest update; 0 when no pinch moved the view.
    float LastZoomAmount() const { return _lastZoomAmount; }

private:
    CameraRig& _rig;
    const engine::InputSystem* _input;
    bool _panning = true;
    float _lastZoomAmount = 0.0f;
};

}  // namespace skyrend::presentation
