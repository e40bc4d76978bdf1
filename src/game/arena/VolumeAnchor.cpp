/*
 * Stores a volume as the SceneAnchor part followed by its own fields; Deserialize must read in
 * exactly the order Serialize writes, because no names or tags are put between the values.
 */
#include "game/arena/VolumeAnchor.h"

#include "game/arena/SceneRecordIO.h"

namespace skyrend::game {

void VolumeAnchor::Serialize(vireo::IDataWriter& writer) const {
    SceneAnchor::Serialize(writer);
    scene_io::WriteVector(writer, Extents);
    writer.WriteInt32(Damage);
    writer.WriteBool(CanGib);
    writer.WriteSingle(Force);
    writer.WriteSingle(Angle);
}

void VolumeAnchor::Deserialize(vireo::DataReader& reader) {
    SceneAnchor::Deserialize(reader);
    Extents = scene_io::ReadVector(reader);
    Damage = reader.ReadInt32();
    CanGib = reader.ReadBool();
    Force = reader.ReadSingle();
    Angle = reader.ReadSingle();
}

}  // namespace skyrend::game
