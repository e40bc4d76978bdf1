#pragma once
// A gameplay camera whose player target stands where the test puts it (none: no target), without a map
// or a zoom.

#include <optional>

#include "rendering/GameplayCameraView.h"

namespace skyrend::presentation::test {

class TargetCamera final : public IGameplayCameraView {
public:
    std::optional<engine::Vector3> At;

    std::optional<engine::Vector3> PlayerTargetPosition() const override { return At; }
    std::optional<engine::Vector2> MapBoundsCenter() const override { return std::nullopt; }
    std::optional<float> ParallaxZoomRatio(float) const override { return std::nullopt; }
};

}  // namespace skyrend::presentation::test
