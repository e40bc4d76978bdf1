/*
 * Carries the network form of a playable entity's input bookkeeping, which is sent only in the
 * owner's copy of the state. Full and delta forms both run the base class first and then branch on
 * IsOwner, so that flag must already hold the same value on both ends.
 */
#include "game/entities/PlayableEntityNetState.h"

namespace skyrend::game {

void PlayableEntityNetState::WriteOwnerBlock(vireo::IDataWriter& writer) const {
    writer.WriteVarUInt16(LastProcessedInputSequence);
    writer.WriteBool(LastInputIsExtrapolated);
    writer.WriteByte(InputQueueCount);
}

// Field order and widths must match WriteOwnerBlock exactly, since the stream carries no field
// tags here.
void PlayableEntityNetState::ReadOwnerBlock(vireo::DataReader& reader) {
    LastProcessedInputSequence = reader.ReadVarUInt16();
    LastInputIsExtrapolated = reader.ReadBool();
    InputQueueCount = reader.ReadByte();
}

void PlayableEntityNetState::Serialize(vireo::IDataWriter& writer) const {
    ActorEntityNetState::Serialize(writer);
    if (IsOwner) WriteOwnerBlock(writer);
}

void PlayableEntityNetState::Deserialize(vireo::DataReader& reader) {
    ActorEntityNetState::Deserialize(reader);
    if (IsOwner) ReadOwnerBlock(reader);
}

void PlayableEntityNetState::WriteDelta(const PlayableEntityNetState& prev, vireo::IDataWriter& writer) const {
    ActorEntityNetState::WriteDelta(prev, writer);
    if (!IsOwner) return;
    // A previous state without ownership has no usable owner values to diff against, so the whole
    // block goes out.
    if (!prev.IsOwner) {
        WriteOwnerBlock(writer);
        return;
    }
    writer.WriteUInt16Delta(prev.LastProcessedInputSequence, LastProcessedInputSequence, true);
    writer.WriteBool(LastInputIsExtrapolated);
    writer.WriteByteDelta(prev.InputQueueCount, InputQueueCount);
}

void PlayableEntityNetState::ReadDelta(const PlayableEntityNetState& prev, vireo::DataReader& reader) {
    ActorEntityNetState::ReadDelta(prev, reader);
    if (!IsOwner) return;
    // Takes the same branch as WriteDelta, which requires both ends to use the same previous
    // state.
    if (!prev.IsOwner) {
        ReadOwnerBlock(reader);
        return;
    }
    LastProcessedInputSequence = reader.ReadUInt16Delta(prev.LastProcessedInputSequence, true);
    LastInputIsExtrapolated = reader.ReadBool();
    InputQueueCount = reader.ReadByteDelta(prev.InputQueueCount);
}

}  // namespace skyrend::game
