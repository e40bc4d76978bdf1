#pragma once
// A set of closed polygons, each with its own position, angle and mask, built into one hashed edge set over
// the set's box (32 x 32 cells). The set's own position and angle are stored but not used.

#include <vector>

#include "game/arena/PolygonShapeInfo.h"
#include "game/arena/ShapeInfo.h"

namespace skyrend::game {

class StaticPolygonShapeInfo final : public ShapeInfo {
public:
    static constexpr std::string_view FullName = "SkyrendGame.Core.StaticPolygonShapeInfo";
    static constexpr std::int32_t HashCells = 32;

    std::string_view TypeName() const override { return FullName; }
    // The first polygon's box grown by every further one; all zero for an empty set.
    AABB2D Bounds() const override;
    std::unique_ptr<IStaticCollider> CreateShape(zarvo::IZarvoLog& logger) const override;
    void Serialize(vireo::IDataWriter& writer) const override;
    void Deserialize(vireo::DataReader& reader) override;

    std::vector<PolygonShapeInfo> Polygons;
};

}  // namespace skyrend::game
