/*
 * Stores a polygon's contour in the scene file and turns it into a collider. The common shape
 * fields come first, then the point count and the points, in both directions.
 */
#include "game/arena/PolygonShapeInfo.h"

#include "game/arena/ArenaErrors.h"
#include "game/arena/PolygonCollider.h"
#include "game/arena/SceneRecordIO.h"
#include "game/core/MathUtils.h"
#include "game/core/Matrix2x2.h"

namespace skyrend::game {

AABB2D PolygonShapeInfo::Bounds() const {
    if (Contour.empty()) return {Position, Vector2D::Zero};
    const Matrix2x2 r = Matrix2x2::Rotation(Angle);
    // Starting from the first point rather than zero keeps the world origin out of the box. The
    // transform matches the one in PolygonCollider, so box and edges agree.
    Vector2D min = r * Contour[0] + Position;
    Vector2D max = min;
    for (std::size_t i = 1; i < Contour.size(); ++i) {
        const Vector2D p = r * Contour[i] + Position;
        min = Vector2D(MathUtils::Min(min.X, p.X), MathUtils::Min(min.Y, p.Y));
        max = Vector2D(MathUtils::Max(max.X, p.X), MathUtils::Max(max.Y, p.Y));
    }
    return AABB2D::FromMinMax(min, max);
}

std::unique_ptr<IStaticCollider> PolygonShapeInfo::CreateShape(zarvo::IZarvoLog&) const {
    // The collider gets its own copy of the contour; later edits here do not reach it.
    return std::make_unique<PolygonCollider>(Contour, Position, Angle, CollisionMask);
}

void PolygonShapeInfo::Serialize(vireo::IDataWriter& writer) const {
    ShapeInfo::Serialize(writer);
    scene_io::WriteCount(writer, Contour.size(), "polygon points");
    for (const Vector2D& point : Contour) scene_io::WriteVector(writer, point);
}

void PolygonShapeInfo::Deserialize(vireo::DataReader& reader) {
    ShapeInfo::Deserialize(reader);
    // Each point takes 64 bits, which lets the count be checked against the remaining data before
    // memory is reserved for it.
    const std::int32_t count = scene_io::ReadCount(reader, "Polygon point", 64);
    // A polygon without points has no box, which would fail the arena's preparation much later.
    if (count == 0) throw SceneInfoError("Polygon shape has no contour points");
    Contour.clear();
    Contour.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) Contour.push_back(scene_io::ReadVector(reader));
}

}  // namespace skyrend::game
