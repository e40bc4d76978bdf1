#include "foundation/util/PixelPerfectScaler.h"

#include <algorithm>
#include <cmath>

namespace zarvo {

namespace {

bool IsPositiveFinite(float value) {
    return std::isfinite(value) && value > 0.0f;
}

}  // namespace

std::optional<engine::Vector3> PixelPerfectScaler::ScaleToPixelPerfect(
    std::span<const engine::Vector3, 4> worldCorners, float canvasScale, engine::Vector3 localScale,
    const Settings& settings) {
    float lowest = worldCorners[0].y / canvasScale;
    float highest = lowest;
    for (const engine::Vector3& corner : worldCorners) {
        lowest = std::min(lowest, corner.y / canvasScale);
        highest = std::max(highest, corner.y / canvasScale);
    }
    const float perPixel = (highest - lowest) / static_cast<float>(settings.pixelHeight);
    float fx = localScale.x / perPixel;
    float fy = localScale.y / perPixel;

    // The doubling and halving loops below would never end on these.
    if (!IsPositiveFinite(fx) || !std::isfinite(fy) || !std::isfinite(settings.minScale) ||
        !IsPositiveFinite(settings.maxScale)) {
        return std::nullopt;
    }
    while (settings.minScale > fx) {
        fx *= 2.0f;
        fy *= 2.0f;
    }
    while (settings.maxScale < fx) {
        fx *= 0.5f;
        fy *= 0.5f;
    }
    return engine::Vector3{fx, fy, 1.0f};
}

}  // namespace zarvo
