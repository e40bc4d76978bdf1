/*
 * Appends the team to the base anchor record as a 32-bit integer; reading must follow the same
 * order, base fields first.
 */
#include "game/arena/PlayerSpawnAnchor.h"

namespace skyrend::game {

void PlayerSpawnAnchor::Serialize(vireo::IDataWriter& writer) const {
    SceneAnchor::Serialize(writer);
    writer.WriteInt32(static_cast<std::int32_t>(Team));
}

void PlayerSpawnAnchor::Deserialize(vireo::DataReader& reader) {
    SceneAnchor::Deserialize(reader);
    Team = static_cast<GameTeam>(static_cast<std::uint8_t>(reader.ReadInt32()));
}

}  // namespace skyrend::game
