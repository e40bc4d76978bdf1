/*
 * Carries the bomb's record in a full form and in a delta against a base record. The pickup part
 * goes first in all four methods, and a reader that took the fields in another order would misread
 * everything after it.
 */
#include "game/netstate/BombEntityNetState.h"

namespace skyrend::game {

void BombEntityNetState::Serialize(vireo::IDataWriter& writer) const {
    PickupEntityNetState::Serialize(writer);
    writer.WriteBits(Team, TeamBits);
    writer.WriteDouble(SelfDestructTime);
}

void BombEntityNetState::Deserialize(vireo::DataReader& reader) {
    PickupEntityNetState::Deserialize(reader);
    Team = reader.ReadBits(TeamBits);
    SelfDestructTime = reader.ReadDouble();
}

void BombEntityNetState::WriteDelta(const BombEntityNetState& prev, vireo::IDataWriter& writer) const {
    PickupEntityNetState::WriteDelta(prev, writer);
    writer.WriteUInt32Delta(prev.Team, Team, true);
    // An unchanged time costs one clear bit; a changed one is sent whole after a set bit.
    writer.WriteDoubleDelta(prev.SelfDestructTime, SelfDestructTime);
}

void BombEntityNetState::ReadDelta(const BombEntityNetState& prev, vireo::DataReader& reader) {
    PickupEntityNetState::ReadDelta(prev, reader);
    Team = reader.ReadUInt32Delta(prev.Team, true);
    SelfDestructTime = reader.ReadDoubleDelta(prev.SelfDestructTime);
}

}  // namespace skyrend::game
