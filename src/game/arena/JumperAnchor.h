#pragma once
// A jump pad: pushes pawns with `Force` along `Angle` (degrees from straight up). Occupies a 2 x 2 box. The
// file keeps only the low byte of `JumperID`; `CollisionRadius` is not stored.

#include <cstdint>

#include "game/arena/SceneAnchor.h"
#include "game/arena/SpatialHashItemBase.h"

namespace skyrend::game {

class JumperAnchor final : public SceneAnchor, public SpatialHashItemBase {
public:
    static constexpr std::string_view FullName = "SkyrendGame.Core.JumperAnchor";

    std::string_view TypeName() const override { return FullName; }
    void Serialize(vireo::IDataWriter& writer) const override;
    void Deserialize(vireo::DataReader& reader) override;
    AABB2D Bounds() const override { return {Position, Vector2D(1.0f, 1.0f)}; }

    float CollisionRadius = 0.0f;
    std::int32_t JumperID = 0;
    float Force = 10.0f;
    float Angle = 0.0f;
};

}  // namespace skyrend::game
