/*
 * Writes and reads the fields shared by the anchor records; derived classes call these first, so
 * the order here affects their layout too.
 */
#include "game/arena/SceneAnchor.h"

#include "game/arena/SceneRecordIO.h"

namespace skyrend::game {

void SceneAnchor::Serialize(vireo::IDataWriter& writer) const {
    writer.WriteString(Tag);
    writer.WriteString(Name);
    scene_io::WriteVector(writer, Position);
}

void SceneAnchor::Deserialize(vireo::DataReader& reader) {
    Tag = reader.ReadString();
    Name = reader.ReadString();
    Position = scene_io::ReadVector(reader);
}

}  // namespace skyrend::game
