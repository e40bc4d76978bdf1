/*
 * Writes and reads the survival base's networked state, whole or as a delta. Each read must take
 * the fields in the order its write put them, base-class fields first, or what follows is misread.
 */
#include "game/entities/SurvivalBaseEntityNetState.h"

namespace skyrend::game {

void SurvivalBaseEntityNetState::Serialize(vireo::IDataWriter& writer) const {
    PropEntityNetState::Serialize(writer);
    writer.WriteVarUInt16(Health);
    writer.WriteVarUInt16(MaxHealth);
    writer.WriteBool(EnemyEntering);
}

void SurvivalBaseEntityNetState::Deserialize(vireo::DataReader& reader) {
    PropEntityNetState::Deserialize(reader);
    Health = reader.ReadVarUInt16();
    MaxHealth = reader.ReadVarUInt16();
    EnemyEntering = reader.ReadBool();
}

// Health and MaxHealth are encoded against prev, so ReadDelta needs the same previous state to
// recover them. EnemyEntering goes out as a plain bool each time.
void SurvivalBaseEntityNetState::WriteDelta(const SurvivalBaseEntityNetState& prev,
                                            vireo::IDataWriter& writer) const {
    PropEntityNetState::WriteDelta(prev, writer);
    writer.WriteUInt16Delta(prev.Health, Health, true);
    writer.WriteUInt16Delta(prev.MaxHealth, MaxHealth, true);
    writer.WriteBool(EnemyEntering);
}

void SurvivalBaseEntityNetState::ReadDelta(const SurvivalBaseEntityNetState& prev,
                                           vireo::DataReader& reader) {
    PropEntityNetState::ReadDelta(prev, reader);
    Health = reader.ReadUInt16Delta(prev.Health, true);
    MaxHealth = reader.ReadUInt16Delta(prev.MaxHealth, true);
    EnemyEntering = reader.ReadBool();
}

}  // namespace skyrend::game
