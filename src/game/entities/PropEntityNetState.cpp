/*
 * Holds a prop's position and angle as quantized integers and moves them, with the visual ID, to
 * and from the network. Setters encode and getters decode, so a value read back may differ
 * slightly from the one set. The full and delta forms each write the base state first and then the
 * fields in a fixed order, which the matching reader must repeat.
 */
#include "game/entities/PropEntityNetState.h"

#include "netcode/io/MathUtils.h"

namespace skyrend::game {

namespace {
constexpr float AngleMin = 0.0f;
constexpr float AngleMax = 360.0f;
}  // namespace

float PropEntityNetState::PosX() const noexcept { return vireo::MathUtils::DecodeFloat(_PosX, PositionPrecision); }
void PropEntityNetState::SetPosX(float value) noexcept {
    _PosX = vireo::MathUtils::EncodeFloat(value, PositionPrecision);
}
float PropEntityNetState::PosY() const noexcept { return vireo::MathUtils::DecodeFloat(_PosY, PositionPrecision); }
void PropEntityNetState::SetPosY(float value) noexcept {
    _PosY = vireo::MathUtils::EncodeFloat(value, PositionPrecision);
}
float PropEntityNetState::Angle() const {
    return vireo::MathUtils::DecodeFloat(_Angle, AngleMin, AngleMax, AnglePrecision);
}
// The encoding covers 0 to 360 only, so the caller wraps the angle first, as
// PropEntity::WritePropState does.
void PropEntityNetState::SetAngle(float value) {
    _Angle = vireo::MathUtils::EncodeFloat(value, AngleMin, AngleMax, AnglePrecision);
}

void PropEntityNetState::Serialize(vireo::IDataWriter& writer) const {
    LogicalEntityNetState::Serialize(writer);
    writer.WriteVarUInt16(VisualID);
    writer.WriteVarInt32(_PosX);
    writer.WriteVarInt32(_PosY);
    writer.WriteVarInt32(_Angle);
}

void PropEntityNetState::Deserialize(vireo::DataReader& reader) {
    LogicalEntityNetState::Deserialize(reader);
    VisualID = reader.ReadVarUInt16();
    _PosX = reader.ReadVarInt32();
    _PosY = reader.ReadVarInt32();
    _Angle = reader.ReadVarInt32();
}

// Compares the encoded integers, so a movement too small to change them counts as no change.
void PropEntityNetState::WriteDelta(const PropEntityNetState& prev, vireo::IDataWriter& writer) const {
    LogicalEntityNetState::WriteDelta(prev, writer);
    writer.WriteUInt16Delta(prev.VisualID, VisualID, true);
    writer.WriteInt32Delta(prev._PosX, _PosX, true);
    writer.WriteInt32Delta(prev._PosY, _PosY, true);
    writer.WriteInt32Delta(prev._Angle, _Angle, true);
}

// Here prev must equal the state the writer compared against, or the fields decode to wrong
// values.
void PropEntityNetState::ReadDelta(const PropEntityNetState& prev, vireo::DataReader& reader) {
    LogicalEntityNetState::ReadDelta(prev, reader);
    VisualID = reader.ReadUInt16Delta(prev.VisualID, true);
    _PosX = reader.ReadInt32Delta(prev._PosX, true);
    _PosY = reader.ReadInt32Delta(prev._PosY, true);
    _Angle = reader.ReadInt32Delta(prev._Angle, true);
}

}  // namespace skyrend::game
