/*
 * Stores a portal after the base anchor fields. CollisionRadius and DestinationPortalAnchor are
 * not part of the record, so reading leaves them as they were.
 */
#include "game/arena/PortalAnchor.h"

#include "game/arena/SceneRecordIO.h"

namespace skyrend::game {

void PortalAnchor::Serialize(vireo::IDataWriter& writer) const {
    SceneAnchor::Serialize(writer);
    // The cast keeps the low byte: an id of 258 is read back as 2.
    writer.WriteByte(static_cast<std::uint8_t>(PortalID));
    writer.WriteByte(static_cast<std::uint8_t>(DestinationPortalID));
    scene_io::WriteVector(writer, Extents);
    writer.WriteSingle(Force);
    writer.WriteSingle(Angle);
}

void PortalAnchor::Deserialize(vireo::DataReader& reader) {
    SceneAnchor::Deserialize(reader);
    PortalID = reader.ReadByte();
    DestinationPortalID = reader.ReadByte();
    Extents = scene_io::ReadVector(reader);
    Force = reader.ReadSingle();
    Angle = reader.ReadSingle();
}

}  // namespace skyrend::game
