/*
 * Writes and reads the survival round record: the mode state's bits, then three integers and a
 * double. The full form stands alone, while the delta form can be read only with the base it was
 * written against.
 */
#include "game/netstate/GameModeSurvivalNetState.h"

namespace skyrend::game {

void GameModeSurvivalNetState::Serialize(vireo::IDataWriter& writer) const {
    GameModeNetState::Serialize(writer);
    writer.WriteVarInt32(Wave);
    writer.WriteVarInt32(EnemiesLeft);
    writer.WriteVarInt32(Variants);
    writer.WriteDouble(SurvivedTime);
}

void GameModeSurvivalNetState::Deserialize(vireo::DataReader& reader) {
    GameModeNetState::Deserialize(reader);
    Wave = reader.ReadVarInt32();
    EnemiesLeft = reader.ReadVarInt32();
    Variants = reader.ReadVarInt32();
    SurvivedTime = reader.ReadDouble();
}

void GameModeSurvivalNetState::WriteDelta(const GameModeSurvivalNetState& prev, vireo::IDataWriter& writer) const {
    GameModeNetState::WriteDelta(prev, writer);
    // The true argument says the value is expected to stay the same, which puts one bit ahead of
    // the change. Both ends must pass the same flag, or the reader would take that bit for data.
    writer.WriteInt32Delta(prev.Wave, Wave, true);
    writer.WriteInt32Delta(prev.EnemiesLeft, EnemiesLeft, true);
    writer.WriteInt32Delta(prev.Variants, Variants, true);
    writer.WriteDoubleDelta(prev.SurvivedTime, SurvivedTime);
}

void GameModeSurvivalNetState::ReadDelta(const GameModeSurvivalNetState& prev, vireo::DataReader& reader) {
    GameModeNetState::ReadDelta(prev, reader);
    Wave = reader.ReadInt32Delta(prev.Wave, true);
    EnemiesLeft = reader.ReadInt32Delta(prev.EnemiesLeft, true);
    Variants = reader.ReadInt32Delta(prev.Variants, true);
    SurvivedTime = reader.ReadDoubleDelta(prev.SurvivedTime);
}

}  // namespace skyrend::game
