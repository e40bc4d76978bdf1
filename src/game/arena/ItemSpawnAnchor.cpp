/*
 * Stores an item spawner as the base anchor's data followed by its own four values.
 */
#include "game/arena/ItemSpawnAnchor.h"

namespace skyrend::game {

void ItemSpawnAnchor::Serialize(vireo::IDataWriter& writer) const {
    SceneAnchor::Serialize(writer);
    writer.WriteInt32(ItemType);
    writer.WriteSingle(MinInitialSpawnTime);
    writer.WriteSingle(MaxInitialSpawnTime);
    writer.WriteSingle(RespawnTime);
}

// Reads in exactly the order Serialize writes; changing one side alone would put values in the
// wrong fields.
void ItemSpawnAnchor::Deserialize(vireo::DataReader& reader) {
    SceneAnchor::Deserialize(reader);
    ItemType = reader.ReadInt32();
    MinInitialSpawnTime = reader.ReadSingle();
    MaxInitialSpawnTime = reader.ReadSingle();
    RespawnTime = reader.ReadSingle();
}

}  // namespace skyrend::game
