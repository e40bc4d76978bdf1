/*
 * Stores a jump pad after the base anchor's data, reading fields back in the order written.
 */
#include "game/arena/JumperAnchor.h"

namespace skyrend::game {

void JumperAnchor::Serialize(vireo::IDataWriter& writer) const {
    SceneAnchor::Serialize(writer);
    // An ID of 300 is stored as 44, so only 0 to 255 survive.
    writer.WriteByte(static_cast<std::uint8_t>(JumperID));
    writer.WriteSingle(Force);
    writer.WriteSingle(Angle);
}

void JumperAnchor::Deserialize(vireo::DataReader& reader) {
    SceneAnchor::Deserialize(reader);
    JumperID = reader.ReadByte();
    Force = reader.ReadSingle();
    Angle = reader.ReadSingle();
}

}  // namespace skyrend::game
