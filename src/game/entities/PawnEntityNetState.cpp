#include "game/entities/PawnEntityNetState.h"

#include <algorithm>

namespace skyrend::game {
namespace {

void WriteVector(vireo::IDataWriter& writer, const Vector2D& v, float precision) {
    writer.WriteSingle(v.X, precision);
    writer.WriteSingle(v.Y, precision);
}

Vector2D ReadVector(vireo::DataReader& reader, float precision) {
    const float x = reader.ReadSingle(precision);
    const float y = reader.ReadSingle(precision);
    return {x, y};
}

void WriteTimer(vireo::IDataWriter& writer, double seconds) {
    writer.WriteSingle(static_cast<float>(std::clamp(seconds, -PawnEntityNetState::TimerCap, PawnEntityNetState::TimerCap)),
                       PawnEntityNetState::TimerPrecision);
}

}  // namespace

void PawnEntityNetState::WritePawnBlock(vireo::IDataWriter& writer) const {
    writer.WriteBool(IsGhosted);
    writer.WriteVarInt32(Health);
    writer.WriteVarInt32(MaxHealth);
    writer.WriteBool(IsGibbed);
    writer.WriteVarInt32(Shield);
    writer.WriteVarInt32(SuperShield);
    writer.WriteSingle(ReflectorCharge, 0.01f);
    writer.WriteBool(IsJetpackDeath);
    writer.WriteBool(OnFire);
    writer.WriteDouble(PerkEndTime);
    writer.WriteBool(IsDoubleDamage);
    writer.WriteBool(IsPerkActive);
    writer.WriteBool(IsInvisible);
    writer.WriteBool(IsZombie);
    writer.WriteBool(IsEnteringSurvivalBase);
    writer.WriteSingle(Radius, RadiusPrecision);
    writer.WriteVarInt32(NumCarriedFuelCells);
    writer.WriteVarInt32(PrimaryWeaponID);
    writer.WriteVarInt32(SecondaryWeaponID);
    writer.WriteBool(MoveLeft);
    writer.WriteBool(MoveRight);
    writer.WriteBool(Jetpacking);
    writer.WriteBool(IsWeaponHoldingFire);
    writer.WriteByte(ShotSequence);
    writer.WriteBool(SelectedWeapon);
    writer.WriteBool(IsWeaponOverheated);
    writer.WriteBool(IsTeleporting);
    writer.WriteDouble(RespawnTime);
    writer.WriteVarInt32(PrimaryAmmo);
    writer.WriteVarInt32(SecondaryAmmo);
    writer.WriteUInt16(KillerID);
    writer.WriteVarInt32(KillerWeaponID);
    WriteVector(writer, Velocity, VelocityPrecision);
    writer.WriteSingle(Fuel, FuelPrecision);
    writer.WriteBool(WasGrounded);
    writer.WriteBool(WasSliding);
    writer.WriteBool(WasTouchingJumper);
    writer.WriteBool(IsCarryingBomb);
    WriteTimer(writer, TimeSinceLastDodge);
    WriteTimer(writer, TimeSinceLastPortal);
    WriteTimer(writer, TimeSinceLastStun);
    // The owner reconciles against unquantised values.
    if (IsOwner) {
        writer.WriteSingle(CorrectionPosition.X);
        writer.WriteSingle(CorrectionPosition.Y);
        writer.WriteSingle(CorrectionVelocity.X);
        writer.WriteSingle(CorrectionVelocity.Y);
    }
}

void PawnEntityNetState::ReadPawnBlock(vireo::DataReader& reader) {
    IsGhosted = reader.ReadBool();
    Health = reader.ReadVarInt32();
    MaxHealth = reader.ReadVarInt32();
    IsGibbed = reader.ReadBool();
    Shield = reader.ReadVarInt32();
    SuperShield = reader.ReadVarInt32();
    ReflectorCharge = reader.ReadSingle(0.01f);
    IsJetpackDeath = reader.ReadBool();
    OnFire = reader.ReadBool();
    PerkEndTime = reader.ReadDouble();
    IsDoubleDamage = reader.ReadBool();
    IsPerkActive = reader.ReadBool();
    IsInvisible = reader.ReadBool();
    IsZombie = reader.ReadBool();
    IsEnteringSurvivalBase = reader.ReadBool();
    Radius = reader.ReadSingle(RadiusPrecision);
    NumCarriedFuelCells = reader.ReadVarInt32();
    PrimaryWeaponID = reader.ReadVarInt32();
    SecondaryWeaponID = reader.ReadVarInt32();
    MoveLeft = reader.ReadBool();
    MoveRight = reader.ReadBool();
    Jetpacking = reader.ReadBool();
    IsWeaponHoldingFire = reader.ReadBool();
    ShotSequence = reader.ReadByte();
    SelectedWeapon = reader.ReadBool();
    IsWeaponOverheated = reader.ReadBool();
    IsTeleporting = reader.ReadBool();
    RespawnTime = reader.ReadDouble();
    PrimaryAmmo = reader.ReadVarInt32();
    SecondaryAmmo = reader.ReadVarInt32();
    KillerID = reader.ReadUInt16();
    KillerWeaponID = reader.ReadVarInt32();
    Velocity = ReadVector(reader, VelocityPrecision);
    Fuel = reader.ReadSingle(FuelPrecision);
    WasGrounded = reader.ReadBool();
    WasSliding = reader.ReadBool();
    WasTouchingJumper = reader.ReadBool();
    IsCarryingBomb = reader.ReadBool();
    TimeSinceLastDodge = reader.ReadSingle(TimerPrecision);
    TimeSinceLastPortal = reader.ReadSingle(TimerPrecision);
    TimeSinceLastStun = reader.ReadSingle(TimerPrecision);
    if (IsOwner) {
        CorrectionPosition.X = reader.ReadSingle();
        CorrectionPosition.Y = reader.ReadSingle();
        CorrectionVelocity.X = reader.ReadSingle();
        CorrectionVelocity.Y = reader.ReadSingle();
    }
}

void PawnEntityNetState::Serialize(vireo::IDataWriter& writer) const {
    PlayableEntityNetState::Serialize(writer);
    WritePawnBlock(writer);
}

void PawnEntityNetState::Deserialize(vireo::DataReader& reader) {
    PlayableEntityNetState::Deserialize(reader);
    ReadPawnBlock(reader);
}

void PawnEntityNetState::WriteDelta(const PawnEntityNetState& prev, vireo::IDataWriter& writer) const {
    PlayableEntityNetState::WriteDelta(prev, writer);
    WritePawnBlock(writer);
}

void PawnEntityNetState::ReadDelta(const PawnEntityNetState& prev, vireo::DataReader& reader) {
    PlayableEntityNetState::ReadDelta(prev, reader);
    ReadPawnBlock(reader);
}

}  // namespace skyrend::game
