/*
 * Carries the owner fields behind the prop state's own fields. Each reader mirrors its writer
 * field by field, so a change of order or encoding has to be made on both sides.
 */
#include "game/entities/ActorEntityNetState.h"

namespace skyrend::game {

void ActorEntityNetState::Serialize(vireo::IDataWriter& writer) const {
    PropEntityNetState::Serialize(writer);
    writer.WriteVarUInt16(OwnerID);
    writer.WriteBool(IsOwner);
}

void ActorEntityNetState::Deserialize(vireo::DataReader& reader) {
    PropEntityNetState::Deserialize(reader);
    OwnerID = reader.ReadVarUInt16();
    IsOwner = reader.ReadBool();
}

void ActorEntityNetState::WriteDelta(const ActorEntityNetState& prev, vireo::IDataWriter& writer) const {
    PropEntityNetState::WriteDelta(prev, writer);
    writer.WriteUInt16Delta(prev.OwnerID, OwnerID, true);
    writer.WriteBool(IsOwner);
}

void ActorEntityNetState::ReadDelta(const ActorEntityNetState& prev, vireo::DataReader& reader) {
    PropEntityNetState::ReadDelta(prev, reader);
    // Needs the same prev the writer compared against, or the owner id comes out wrong.
    OwnerID = reader.ReadUInt16Delta(prev.OwnerID, true);
    IsOwner = reader.ReadBool();
}

}  // namespace skyrend::game
