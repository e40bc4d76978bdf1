/*
 * Moves a ring's record to and from the wire, the actor part ahead of the ring's own flag in each
 * method.
 */
#include "game/netstate/CloakRingNetState.h"

namespace skyrend::game {

void CloakRingNetState::Serialize(vireo::IDataWriter& writer) const {
    ActorEntityNetState::Serialize(writer);
    writer.WriteBool(Destroyed);
}

void CloakRingNetState::Deserialize(vireo::DataReader& reader) {
    ActorEntityNetState::Deserialize(reader);
    Destroyed = reader.ReadBool();
}

void CloakRingNetState::WriteDelta(const CloakRingNetState& prev, vireo::IDataWriter& writer) const {
    ActorEntityNetState::WriteDelta(prev, writer);
    // The flag ignores prev: a change bit would cost as much as the value itself.
    writer.WriteBool(Destroyed);
}

void CloakRingNetState::ReadDelta(const CloakRingNetState& prev, vireo::DataReader& reader) {
    ActorEntityNetState::ReadDelta(prev, reader);
    Destroyed = reader.ReadBool();
}

}  // namespace skyrend::game
