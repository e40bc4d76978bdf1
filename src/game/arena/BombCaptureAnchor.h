#pragma once
// A battle-ball capture point: a 1 x 1 box around its position.

#include "game/arena/SceneAnchor.h"
#include "game/arena/SpatialHashItemBase.h"

namespace skyrend::game {

class BombCaptureAnchor final : public SceneAnchor, public SpatialHashItemBase {
public:
    static constexpr std::string_view FullName = "SkyrendGame.Core.BombCaptureAnchor";

    std::string_view TypeName() const override { return FullName; }
    AABB2D Bounds() const override { return {Position, Vector2D(0.5f, 0.5f)}; }
};

}  // namespace skyrend::game
