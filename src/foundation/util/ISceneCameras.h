#pragma once
// What the UI utilities read of the scene's cameras: the UI camera's orthographic size (half the
// view's height in world units), its aspect (width / height) and its viewport mapping.

#include "engine/Math.h"

namespace zarvo {

class ICamera {
public:
    virtual ~ICamera() = default;
    virtual float OrthographicSize() const = 0;
    virtual float Aspect() const = 0;
    // (0, 0) at the bottom left of the view, (1, 1) at the top right.
    virtual engine::Vector3 WorldToViewportPoint(engine::Vector3 worldPosition) const = 0;
};

class ISceneCameras {
public:
    virtual ~ISceneCameras() = default;
    // The scene's orthographic UI camera, or nullptr when the scene has none.
    virtual const ICamera* UICamera() const = 0;
};

}  // namespace zarvo
