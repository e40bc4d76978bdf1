/*
 * Holds both multipliers as encoded integers and moves the item values through full and delta
 * streams. Floats are converted in the accessors, while the four stream methods handle the stored
 * integers directly, so sending adds no further rounding. Each writer and its reader go through
 * the base state first and then the same field order.
 */
#include "game/entities/ItemDataEntityNetState.h"

#include "netcode/io/MathUtils.h"

namespace skyrend::game {

float ItemDataEntityNetState::DamageMultiplier() const noexcept {
    return vireo::MathUtils::DecodeFloat(_DamageMultiplier, MultiplierPrecision);
}
// Encoding and decoding must share MultiplierPrecision, or the value read back is scaled
// differently.
void ItemDataEntityNetState::SetDamageMultiplier(float value) noexcept {
    _DamageMultiplier = vireo::MathUtils::EncodeFloat(value, MultiplierPrecision);
}
float ItemDataEntityNetState::FireRateMultiplier() const noexcept {
    return vireo::MathUtils::DecodeFloat(_FireRateMultiplier, MultiplierPrecision);
}
void ItemDataEntityNetState::SetFireRateMultiplier(float value) noexcept {
    _FireRateMultiplier = vireo::MathUtils::EncodeFloat(value, MultiplierPrecision);
}

// The stream carries no field names, so a change of order or type here has to be mirrored in
// Deserialize.
void ItemDataEntityNetState::Serialize(vireo::IDataWriter& writer) const {
    LogicalEntityNetState::Serialize(writer);
    writer.WriteVarInt32(ItemType);
    writer.WriteVarInt32(MaxHealthIncrease);
    writer.WriteVarInt32(_DamageMultiplier);
    writer.WriteVarInt32(_FireRateMultiplier);
}

void ItemDataEntityNetState::Deserialize(vireo::DataReader& reader) {
    LogicalEntityNetState::Deserialize(reader);
    ItemType = reader.ReadVarInt32();
    MaxHealthIncrease = reader.ReadVarInt32();
    _DamageMultiplier = reader.ReadVarInt32();
    _FireRateMultiplier = reader.ReadVarInt32();
}

void ItemDataEntityNetState::WriteDelta(const ItemDataEntityNetState& prev, vireo::IDataWriter& writer) const {
    LogicalEntityNetState::WriteDelta(prev, writer);
    writer.WriteInt32Delta(prev.ItemType, ItemType, true);
    writer.WriteInt32Delta(prev.MaxHealthIncrease, MaxHealthIncrease, true);
    writer.WriteInt32Delta(prev._DamageMultiplier, _DamageMultiplier, true);
    writer.WriteInt32Delta(prev._FireRateMultiplier, _FireRateMultiplier, true);
}

// The prev passed here must equal the one WriteDelta was given, because unchanged and changed
// fields alike are rebuilt from it.
void ItemDataEntityNetState::ReadDelta(const ItemDataEntityNetState& prev, vireo::DataReader& reader) {
    LogicalEntityNetState::ReadDelta(prev, reader);
    ItemType = reader.ReadInt32Delta(prev.ItemType, true);
    MaxHealthIncrease = reader.ReadInt32Delta(prev.MaxHealthIncrease, true);
    _DamageMultiplier = reader.ReadInt32Delta(prev._DamageMultiplier, true);
    _FireRateMultiplier = reader.ReadInt32Delta(prev._FireRateMultiplier, true);
}

}  // namespace skyrend::game
