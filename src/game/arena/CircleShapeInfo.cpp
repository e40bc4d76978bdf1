/*
 * Builds the collider for a circle shape and stores its radius after the base shape's data.
 */
#include "game/arena/CircleShapeInfo.h"

#include "game/arena/CircleCollider.h"

namespace skyrend::game {

// The collider holds its own copies, so later edits to this shape do not reach it.
std::unique_ptr<IStaticCollider> CircleShapeInfo::CreateShape(zarvo::IZarvoLog&) const {
    return std::make_unique<CircleCollider>(Position, Radius, CollisionMask);
}

void CircleShapeInfo::Serialize(vireo::IDataWriter& writer) const {
    ShapeInfo::Serialize(writer);
    writer.WriteSingle(Radius);
}

void CircleShapeInfo::Deserialize(vireo::DataReader& reader) {
    ShapeInfo::Deserialize(reader);
    Radius = reader.ReadSingle();
}

}  // namespace skyrend::game
