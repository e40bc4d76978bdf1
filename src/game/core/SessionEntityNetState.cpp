/*
 * Puts the session's replicated settings on the wire, either in full or as a delta against an
 * earlier state, and reads them back. After the base state come three flags and then the integers,
 * which the four methods walk through one shared table. The flags are listed by hand, so their
 * order must stay the same in both writers and both readers.
 */
#include "game/core/SessionEntityNetState.h"

#include <array>

#include "netcode/io/MathUtils.h"

namespace skyrend::game {

namespace {

// The integer fields in wire order.
using IntField = std::int32_t SessionEntityNetState::*;
// The order here is the wire order, so moving an entry breaks exchange with a peer that uses the
// old table. The size must match the entries: a larger one would leave null member pointers that
// the loops then use.
constexpr std::array<IntField, 13> IntFields{
    &SessionEntityNetState::Tickrate,         &SessionEntityNetState::_Timestep,
    &SessionEntityNetState::CustomGameHostUserID, &SessionEntityNetState::MinPlayers,
    &SessionEntityNetState::MaxPlayers,       &SessionEntityNetState::MaxSpectators,
    &SessionEntityNetState::MutatorID,        &SessionEntityNetState::ModeID,
    &SessionEntityNetState::MaxRounds,        &SessionEntityNetState::TimeLimitSeconds,
    &SessionEntityNetState::GoalLimit,        &SessionEntityNetState::GoalType,
    &SessionEntityNetState::MapID,
};

}  // namespace

float SessionEntityNetState::Timestep() const noexcept {
    // Has to use the same precision as SetTimestep, or the decoded step is off by the ratio of the
    // two.
    return vireo::MathUtils::DecodeFloat(_Timestep, TimestepPrecision);
}
void SessionEntityNetState::SetTimestep(float value) noexcept {
    _Timestep = vireo::MathUtils::EncodeFloat(value, TimestepPrecision);
}

void SessionEntityNetState::Serialize(vireo::IDataWriter& writer) const {
    LogicalEntityNetState::Serialize(writer);
    writer.WriteBool(IsCustom);
    writer.WriteBool(IsPrivate);
    writer.WriteBool(AllowSpectatorsPastSkirmish);
    for (IntField field : IntFields) writer.WriteVarInt32(this->*field);
}

void SessionEntityNetState::Deserialize(vireo::DataReader& reader) {
    LogicalEntityNetState::Deserialize(reader);
    IsCustom = reader.ReadBool();
    IsPrivate = reader.ReadBool();
    AllowSpectatorsPastSkirmish = reader.ReadBool();
    for (IntField field : IntFields) this->*field = reader.ReadVarInt32();
}

void SessionEntityNetState::WriteDelta(const SessionEntityNetState& prev, vireo::IDataWriter& writer) const {
    LogicalEntityNetState::WriteDelta(prev, writer);
    writer.WriteBool(IsCustom);
    writer.WriteBool(IsPrivate);
    writer.WriteBool(AllowSpectatorsPastSkirmish);
    // The flags above go out in full, while integers are written relative to prev. ReadDelta must
    // pass the same last argument.
    for (IntField field : IntFields) writer.WriteInt32Delta(prev.*field, this->*field, true);
}

void SessionEntityNetState::ReadDelta(const SessionEntityNetState& prev, vireo::DataReader& reader) {
    LogicalEntityNetState::ReadDelta(prev, reader);
    IsCustom = reader.ReadBool();
    IsPrivate = reader.ReadBool();
    AllowSpectatorsPastSkirmish = reader.ReadBool();
    // The result is right only if prev holds the same values that the writer compared against.
    for (IntField field : IntFields) this->*field = reader.ReadInt32Delta(prev.*field, true);
}

}  // namespace skyrend::game
