/*
 * Stores the fields common to all shapes as position, angle and mask; the stream carries no field
 * names, so both methods must keep this order.
 */
#include "game/arena/ShapeInfo.h"

#include "game/arena/SceneRecordIO.h"

namespace skyrend::game {

void ShapeInfo::Serialize(vireo::IDataWriter& writer) const {
    scene_io::WriteVector(writer, Position);
    writer.WriteSingle(Angle);
    writer.WriteInt32(CollisionMask);
}

void ShapeInfo::Deserialize(vireo::DataReader& reader) {
    Position = scene_io::ReadVector(reader);
    Angle = reader.ReadSingle();
    CollisionMask = reader.ReadInt32();
}

}  // namespace skyrend::game
