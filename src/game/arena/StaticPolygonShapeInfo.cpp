/*
 * Builds one collider from all polygons of the set, and stores the set as the common fields, a
 * polygon count and the polygon bodies.
 */
#include "game/arena/StaticPolygonShapeInfo.h"

#include "game/arena/SceneRecordIO.h"
#include "game/arena/StaticPolygonCollision.h"

namespace skyrend::game {

AABB2D StaticPolygonShapeInfo::Bounds() const {
    if (Polygons.empty()) return AABB2D{};
    // Starting from an all-zero box instead would always pull the origin into the result.
    AABB2D box = Polygons[0].Bounds();
    for (std::size_t i = 1; i < Polygons.size(); ++i) box = box.Encompass(Polygons[i].Bounds());
    return box;
}

std::unique_ptr<IStaticCollider> StaticPolygonShapeInfo::CreateShape(zarvo::IZarvoLog& logger) const {
    // A query must share a layer with the set's mask and with the polygon's. With set mask 1 and
    // polygon mask 2, query mask 3 can hit but 2 cannot.
    auto collision =
        std::make_unique<StaticPolygonCollision>(logger, Bounds(), HashCells, HashCells, CollisionMask);
    for (const PolygonShapeInfo& polygon : Polygons) {
        collision->AddContour(polygon.Contour, polygon.Position, polygon.Angle, polygon.CollisionMask);
    }
    return collision;
}

void StaticPolygonShapeInfo::Serialize(vireo::IDataWriter& writer) const {
    ShapeInfo::Serialize(writer);
    scene_io::WriteCount(writer, Polygons.size(), "polygons");
    for (const PolygonShapeInfo& polygon : Polygons) polygon.Serialize(writer);
}

void StaticPolygonShapeInfo::Deserialize(vireo::DataReader& reader) {
    ShapeInfo::Deserialize(reader);
    const std::int32_t count = scene_io::ReadCount(reader, "Polygon", PolygonShapeInfo::MinBodyBits);
    Polygons.clear();
    Polygons.reserve(static_cast<std::size_t>(count));
    // If a body throws, the polygons read so far stay in the list.
    for (std::int32_t i = 0; i < count; ++i) Polygons.emplace_back().Deserialize(reader);
}

}  // namespace skyrend::game
