#include "game/netstate/PickupEntityNetState.h"

#include "netcode/io/MathUtils.h"

namespace skyrend::game {

namespace {

Vector2D Decode(std::int32_t x, std::int32_t y) {
    return {vireo::MathUtils::DecodeFloat(x, PickupEntityNetState::PrecisePrecision),
            vireo::MathUtils::DecodeFloat(y, PickupEntityNetState::PrecisePrecision)};
}

std::int32_t Encode(float value) { return vireo::MathUtils::EncodeFloat(value, PickupEntityNetState::PrecisePrecision); }

}  // namespace

Vector2D PickupEntityNetState::PrecisePosition() const noexcept { return Decode(_PrecisePosX, _PrecisePosY); }
void PickupEntityNetState::SetPrecisePosition(const Vector2D& value) noexcept {
    _PrecisePosX = Encode(value.X);
    _PrecisePosY = Encode(value.Y);
}
Vector2D PickupEntityNetState::Velocity() const noexcept { return Decode(_VelX, _VelY); }
void PickupEntityNetState::SetVelocity(const Vector2D& value) noexcept {
    _VelX = Encode(value.X);
    _VelY = Encode(value.Y);
}

void PickupEntityNetState::Serialize(vireo::IDataWriter& writer) const {
    PropEntityNetState::Serialize(writer);
    writer.WriteVarUInt32(LinkedEntityID);
    writer.WriteVarInt32(_PrecisePosX);
    writer.WriteVarInt32(_PrecisePosY);
    writer.WriteBool(IsDropped);
    writer.WriteBool(IsAwake);
    if (IsAwake) {
        writer.WriteVarInt32(_VelX);
        writer.WriteVarInt32(_VelY);
    }
}

void PickupEntityNetState::Deserialize(vireo::DataReader& reader) {
    PropEntityNetState::Deserialize(reader);
    LinkedEntityID = reader.ReadVarUInt32();
    _PrecisePosX = reader.ReadVarInt32();
    _PrecisePosY = reader.ReadVarInt32();
    IsDropped = reader.ReadBool();
    IsAwake = reader.ReadBool();
    if (IsAwake) {
        _VelX = reader.ReadVarInt32();
        _VelY = reader.ReadVarInt32();
    }
}

void PickupEntityNetState::WriteDelta(const PickupEntityNetState& prev, vireo::IDataWriter& writer) const {
    PropEntityNetState::WriteDelta(prev, writer);
    writer.WriteUInt32Delta(prev.LinkedEntityID, LinkedEntityID, true);
    writer.WriteInt32Delta(prev._PrecisePosX, _PrecisePosX, true);
    writer.WriteInt32Delta(prev._PrecisePosY, _PrecisePosY, true);
    writer.WriteBool(IsDropped);
    writer.WriteBool(IsAwake);
    if (!IsAwake) return;
    if (prev.IsAwake) {
        writer.WriteInt32Delta(prev._VelX, _VelX, true);
        writer.WriteInt32Delta(prev._VelY, _VelY, true);
    } else {
        writer.WriteVarInt32(_VelX);
        writer.WriteVarInt32(_VelY);
    }
}

void PickupEntityNetState::ReadDelta(const PickupEntityNetState& prev, vireo::DataReader& reader) {
    PropEntityNetState::ReadDelta(prev, reader);
    LinkedEntityID = reader.ReadUInt32Delta(prev.LinkedEntityID, true);
    _PrecisePosX = reader.ReadInt32Delta(prev._PrecisePosX, true);
    _PrecisePosY = reader.ReadInt32Delta(prev._PrecisePosY, true);
    IsDropped = reader.ReadBool();
    IsAwake = reader.ReadBool();
    if (!IsAwake) return;
    if (prev.IsAwake) {
        _VelX = reader.ReadInt32Delta(prev._VelX, true);
        _VelY = reader.ReadInt32Delta(prev._VelY, true);
    } else {
        _VelX = reader.ReadVarInt32();
        _VelY = reader.ReadVarInt32();
    }
}

}  // namespace skyrend::game
