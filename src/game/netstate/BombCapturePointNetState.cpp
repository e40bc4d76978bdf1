/*
 * Writes and reads a capture point's record, whole or against a base record. No field is tagged,
 * so each reader must take the values in its writer's order and with the same widths.
 */
#include "game/netstate/BombCapturePointNetState.h"

namespace skyrend::game {

void BombCapturePointNetState::Serialize(vireo::IDataWriter& writer) const {
    PropEntityNetState::Serialize(writer);
    // Bits above the fourth are dropped here: a Team of 18 would arrive as 2.
    writer.WriteBits(Team, TeamBits);
    writer.WriteBool(HasBomb);
}

void BombCapturePointNetState::Deserialize(vireo::DataReader& reader) {
    PropEntityNetState::Deserialize(reader);
    Team = reader.ReadBits(TeamBits);
    HasBomb = reader.ReadBool();
}

void BombCapturePointNetState::WriteDelta(const BombCapturePointNetState& prev,
                                          vireo::IDataWriter& writer) const {
    PropEntityNetState::WriteDelta(prev, writer);
    writer.WriteUInt32Delta(prev.Team, Team, true);
    writer.WriteBool(HasBomb);
}

void BombCapturePointNetState::ReadDelta(const BombCapturePointNetState& prev, vireo::DataReader& reader) {
    PropEntityNetState::ReadDelta(prev, reader);
    Team = reader.ReadUInt32Delta(prev.Team, true);
    HasBomb = reader.ReadBool();
}

}  // namespace skyrend::game
