#pragma once
// A closed polygon: `Contour` in local coordinates (the last point joins the first), turned by the shape's
// angle and moved by its position. A file polygon needs at least one point; reading rejects an empty one.

#include <vector>

#include "game/arena/ShapeInfo.h"

namespace skyrend::game {

class PolygonShapeInfo final : public ShapeInfo {
public:
    static constexpr std::string_view FullName = "SkyrendGame.Core.PolygonShapeInfo";
    // Bits of the smallest polygon body: common fields, point count and one point.
    static constexpr std::int64_t MinBodyBits = 4 * 32 + 32 + 64;

    std::string_view TypeName() const override { return FullName; }
    // The box of the transformed points; an empty contour gives a zero box at the position.
    AABB2D Bounds() const override;
    std::unique_ptr<IStaticCollider> CreateShape(zarvo::IZarvoLog& logger) const override;
    void Serialize(vireo::IDataWriter& writer) const override;
    // Throws SceneInfoError for a point count that is not positive or exceeds the data left.
    void Deserialize(vireo::DataReader& reader) override;

    std::vector<Vector2D> Contour;
};

}  // namespace skyrend::game
