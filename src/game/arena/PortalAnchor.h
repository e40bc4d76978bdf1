#pragma once
// A portal: a box of `Extents` around its position that sends pawns to the portal whose PortalID equals
// `DestinationPortalID` (0: none), leaving with `Force` along `Angle`. The file keeps only the low byte of
// both ids. `DestinationPortalAnchor` is resolved when the arena is prepared and points into the same arena.

#include <cstdint>

#include "game/arena/SceneAnchor.h"
#include "game/arena/SpatialHashItemBase.h"

namespace skyrend::game {

class PortalAnchor final : public SceneAnchor, public SpatialHashItemBase {
public:
    static constexpr std::string_view FullName = "SkyrendGame.Core.PortalAnchor";

    std::string_view TypeName() const override { return FullName; }
    void Serialize(vireo::IDataWriter& writer) const override;
    void Deserialize(vireo::DataReader& reader) override;
    AABB2D Bounds() const override { return {Position, Extents}; }

    float CollisionRadius = 0.0f;
    std::int32_t PortalID = 0;
    std::int32_t DestinationPortalID = 0;
    Vector2D Extents{1.0f, 1.0f};
    float Force = 10.0f;
    float Angle = 0.0f;
    PortalAnchor* DestinationPortalAnchor = nullptr;
};

}  // namespace skyrend::game
