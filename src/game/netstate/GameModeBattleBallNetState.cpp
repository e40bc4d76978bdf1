/*
 * Sends and restores the battle-ball round record, appending the respawn time to the mode state's
 * bits in both forms.
 */
#include "game/netstate/GameModeBattleBallNetState.h"

namespace skyrend::game {

void GameModeBattleBallNetState::Serialize(vireo::IDataWriter& writer) const {
    GameModeNetState::Serialize(writer);
    writer.WriteDouble(BombRespawnTime);
}

void GameModeBattleBallNetState::Deserialize(vireo::DataReader& reader) {
    GameModeNetState::Deserialize(reader);
    BombRespawnTime = reader.ReadDouble();
}

void GameModeBattleBallNetState::WriteDelta(const GameModeBattleBallNetState& prev,
                                            vireo::IDataWriter& writer) const {
    GameModeNetState::WriteDelta(prev, writer);
    writer.WriteDoubleDelta(prev.BombRespawnTime, BombRespawnTime);
}

void GameModeBattleBallNetState::ReadDelta(const GameModeBattleBallNetState& prev, vireo::DataReader& reader) {
    GameModeNetState::ReadDelta(prev, reader);
    // A clear lead bit takes the time from prev, so the reader needs a base holding the same value
    // the writer compared against.
    BombRespawnTime = reader.ReadDoubleDelta(prev.BombRespawnTime);
}

}  // namespace skyrend::game
