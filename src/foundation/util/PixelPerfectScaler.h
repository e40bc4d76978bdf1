#pragma once
// The pixel-perfect scale of a UI element: the scale at which the element's height covers a whole
// number of its source pixels per screen unit, brought into [minScale, maxScale] by doubling or
// halving. Only the computation lives here; applying it to a UI element needs the rendering layer.

#include <optional>
#include <span>

#include "engine/Math.h"

namespace zarvo {

class PixelPerfectScaler {
public:
    struct Settings {
        int pixelHeight = 0;
        float minScale = 0.0f;
        float maxScale = 0.0f;
    };

    // worldCorners: the element's four world corners; canvasScale: the outermost canvas's local
    // scale x when it renders through an orthographic camera, else 1. The new local scale, or none
    // when the doubling or halving could not end (zero height or scale, a maximum not above 0,
    // non-finite values), in which case the element keeps its scale.
    static std::optional<engine::Vector3> ScaleToPixelPerfect(
        std::span<const engine::Vector3, 4> worldCorners, float canvasScale, engine::Vector3 localScale,
        const Settings& settings);
};

}  // namespace zarvo
