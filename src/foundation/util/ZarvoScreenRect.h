#pragma once
// The UI camera's view in UI world units, centred on 0: x in -w..w and y in -h..h with h the
// camera's orthographic size and w = aspect × h. Measured once, at construction; later camera
// changes are not followed. Without a camera set or UI camera the rectangle is empty (all zero).

#include <memory>

#include "engine/Math.h"
#include "foundation/util/ISceneCameras.h"
#include "foundation/util/Reflection.h"

namespace zarvo {

class ZarvoScreenRect {
public:
    explicit ZarvoScreenRect(std::shared_ptr<ISceneCameras> sceneCameras);

    float xMin() const { return _xMin; }
    float yMin() const { return _yMin; }
    float xMax() const { return _xMax; }
    float yMax() const { return _yMax; }

    // The camera's viewport point of the world position, mapped onto the rectangle.
    engine::Vector2 GetScreenPosition(engine::Vector3 worldPosition, const ICamera& camera) const;
    bool IsOffScreen(engine::Vector2 screenPosition) const;
    // Per axis: how far beyond max - padding (positive) or below min + padding (negative), else 0.
    engine::Vector2 GetScreenOverflow(engine::Vector2 screenPosition, float padding) const;

public:
    static void Describe(TypeBuilder<ZarvoScreenRect>& t) {
        t.Name("ZarvoScreenRect").Constructor<std::shared_ptr<ISceneCameras>>();
    }

private:
    std::shared_ptr<ISceneCameras> _sceneCameras;
    float _xMin = 0.0f;
    float _yMin = 0.0f;
    float _xMax = 0.0f;
    float _yMax = 0.0f;
    float _currentWidth = 0.0f;
    float _currentHeight = 0.0f;
    float _sizeDeltaX = 0.0f;
    float _sizeDeltaY = 0.0f;
};

}  // namespace zarvo
