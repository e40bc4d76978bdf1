/*
 * Writes and reads a sentry robot's record in full or as a delta against an earlier record,
 * handling the actor part first each time. The fields are listed by hand in four methods, so a new
 * one must be added to all four at the same place.
 */
#include "game/netstate/SentryRobotNetState.h"

namespace skyrend::game {

void SentryRobotNetState::Serialize(vireo::IDataWriter& writer) const {
    ActorEntityNetState::Serialize(writer);
    writer.WriteByte(ShotSequence);
    writer.WriteVarUInt16(Health);
    writer.WriteVarUInt16(MaxHealth);
    writer.WriteBool(Destroyed);
    writer.WriteBool(IsEnteringPortal);
}

// Must read in exactly the order and types Serialize writes; the stream is consumed in sequence,
// so one mismatch shifts every later field.
void SentryRobotNetState::Deserialize(vireo::DataReader& reader) {
    ActorEntityNetState::Deserialize(reader);
    ShotSequence = reader.ReadByte();
    Health = reader.ReadVarUInt16();
    MaxHealth = reader.ReadVarUInt16();
    Destroyed = reader.ReadBool();
    IsEnteringPortal = reader.ReadBool();
}

void SentryRobotNetState::WriteDelta(const SentryRobotNetState& prev, vireo::IDataWriter& writer) const {
    ActorEntityNetState::WriteDelta(prev, writer);
    writer.WriteByteDelta(prev.ShotSequence, ShotSequence);
    writer.WriteUInt16Delta(prev.Health, Health, true);
    writer.WriteUInt16Delta(prev.MaxHealth, MaxHealth, true);
    writer.WriteBool(Destroyed);
    writer.WriteBool(IsEnteringPortal);
}

// prev must hold the same values as the base given to WriteDelta, or the numeric fields come out
// wrong; the two flags are sent whole and do not depend on it.
void SentryRobotNetState::ReadDelta(const SentryRobotNetState& prev, vireo::DataReader& reader) {
    ActorEntityNetState::ReadDelta(prev, reader);
    ShotSequence = reader.ReadByteDelta(prev.ShotSequence);
    Health = reader.ReadUInt16Delta(prev.Health, true);
    MaxHealth = reader.ReadUInt16Delta(prev.MaxHealth, true);
    Destroyed = reader.ReadBool();
    IsEnteringPortal = reader.ReadBool();
}

}  // namespace skyrend::game
