#include "game/netstate/ProjectileEntityNetState.h"

#include "netcode/io/MathUtils.h"

namespace skyrend::game {

namespace MathUtils = vireo::MathUtils;

namespace {

// A flag-guarded group: absent while its flag is clear, delta-coded when the base's flag was set too, in
// full form when it was not. Reading decides the same way from the flag just read.
template <class Delta, class Full>
void CodeGroup(bool flag, bool baseFlag, Delta delta, Full full) {
    if (!flag) return;
    if (baseFlag) {
        delta();
    } else {
        full();
    }
}

}  // namespace

float ProjectileEntityNetState::VelX() const noexcept { return MathUtils::DecodeFloat(_VelX, VelocityPrecision); }
void ProjectileEntityNetState::SetVelX(float value) noexcept { _VelX = MathUtils::EncodeFloat(value, VelocityPrecision); }
float ProjectileEntityNetState::VelY() const noexcept { return MathUtils::DecodeFloat(_VelY, VelocityPrecision); }
void ProjectileEntityNetState::SetVelY(float value) noexcept { _VelY = MathUtils::EncodeFloat(value, VelocityPrecision); }
float ProjectileEntityNetState::SpinTwist() const noexcept {
    return MathUtils::DecodeFloat(_SpinTwist, SpinTwistPrecision);
}
void ProjectileEntityNetState::SetSpinTwist(float value) noexcept {
    _SpinTwist = MathUtils::EncodeFloat(value, SpinTwistPrecision);
}

void ProjectileEntityNetState::Serialize(vireo::IDataWriter& writer) const {
    PropEntityNetState::Serialize(writer);
    writer.WriteVarInt32(_VelX);
    writer.WriteVarInt32(_VelY);
    writer.WriteBool(IsWallStuck);
    writer.WriteDouble(FireTime);
    writer.WriteVarUInt16(WeaponID);
    writer.WriteVarInt32(_SpinTwist);
    writer.WriteBool(WasFiredByCharacter);
    writer.WriteBool(IsFragment);
    writer.WriteBool(HasInstigator);
    writer.WriteBool(IsOwner);
    writer.WriteBool(IsStuck);
    writer.WriteBool(IsHoming);
    if (HasInstigator) writer.WriteVarUInt16(InstigatorID);
    if (IsOwner) writer.WriteByte(ShotSequence);
    if (IsStuck) writer.WriteVarUInt32(StuckToID);
    if (IsHoming) writer.WriteVarUInt32(HomingTargetID);
}

void ProjectileEntityNetState::Deserialize(vireo::DataReader& reader) {
    PropEntityNetState::Deserialize(reader);
    _VelX = reader.ReadVarInt32();
    _VelY = reader.ReadVarInt32();
    IsWallStuck = reader.ReadBool();
    FireTime = reader.ReadDouble();
    WeaponID = reader.ReadVarUInt16();
    _SpinTwist = reader.ReadVarInt32();
    WasFiredByCharacter = reader.ReadBool();
    IsFragment = reader.ReadBool();
    HasInstigator = reader.ReadBool();
    IsOwner = reader.ReadBool();
    IsStuck = reader.ReadBool();
    IsHoming = reader.ReadBool();
    if (HasInstigator) InstigatorID = reader.ReadVarUInt16();
    if (IsOwner) ShotSequence = reader.ReadByte();
    if (IsStuck) StuckToID = reader.ReadVarUInt32();
    if (IsHoming) HomingTargetID = reader.ReadVarUInt32();
}

void ProjectileEntityNetState::WriteDelta(const ProjectileEntityNetState& prev, vireo::IDataWriter& writer) const {
    PropEntityNetState::WriteDelta(prev, writer);
    writer.WriteInt32Delta(prev._VelX, _VelX, true);
    writer.WriteInt32Delta(prev._VelY, _VelY, true);
    writer.WriteBool(IsWallStuck);
    writer.WriteDoubleDelta(prev.FireTime, FireTime);
    writer.WriteUInt16Delta(prev.WeaponID, WeaponID, true);
    writer.WriteInt32Delta(prev._SpinTwist, _SpinTwist, true);
    writer.WriteBool(WasFiredByCharacter);
    writer.WriteBool(IsFragment);
    writer.WriteBool(HasInstigator);
    writer.WriteBool(IsOwner);
    writer.WriteBool(IsStuck);
    writer.WriteBool(IsHoming);
    CodeGroup(HasInstigator, prev.HasInstigator, [&] { writer.WriteUInt16Delta(prev.InstigatorID, InstigatorID, true); },
               [&] { writer.WriteVarUInt16(InstigatorID); });
    CodeGroup(IsOwner, prev.IsOwner, [&] { writer.WriteByteDelta(prev.ShotSequence, ShotSequence); },
               [&] { writer.WriteByte(ShotSequence); });
    CodeGroup(IsStuck, prev.IsStuck, [&] { writer.WriteUInt32Delta(prev.StuckToID, StuckToID, true); },
               [&] { writer.WriteVarUInt32(StuckToID); });
    CodeGroup(IsHoming, prev.IsHoming, [&] { writer.WriteUInt32Delta(prev.HomingTargetID, HomingTargetID, true); },
               [&] { writer.WriteVarUInt32(HomingTargetID); });
}

void ProjectileEntityNetState::ReadDelta(const ProjectileEntityNetState& prev, vireo::DataReader& reader) {
    PropEntityNetState::ReadDelta(prev, reader);
    _VelX = reader.ReadInt32Delta(prev._VelX, true);
    _VelY = reader.ReadInt32Delta(prev._VelY, true);
    IsWallStuck = reader.ReadBool();
    FireTime = reader.ReadDoubleDelta(prev.FireTime);
    WeaponID = reader.ReadUInt16Delta(prev.WeaponID, true);
    _SpinTwist = reader.ReadInt32Delta(prev._SpinTwist, true);
    WasFiredByCharacter = reader.ReadBool();
    IsFragment = reader.ReadBool();
    HasInstigator = reader.ReadBool();
    IsOwner = reader.ReadBool();
    IsStuck = reader.ReadBool();
    IsHoming = reader.ReadBool();
    CodeGroup(HasInstigator, prev.HasInstigator, [&] { InstigatorID = reader.ReadUInt16Delta(prev.InstigatorID, true); },
               [&] { InstigatorID = reader.ReadVarUInt16(); });
    CodeGroup(IsOwner, prev.IsOwner, [&] { ShotSequence = reader.ReadByteDelta(prev.ShotSequence); },
               [&] { ShotSequence = reader.ReadByte(); });
    CodeGroup(IsStuck, prev.IsStuck, [&] { StuckToID = reader.ReadUInt32Delta(prev.StuckToID, true); },
               [&] { StuckToID = reader.ReadVarUInt32(); });
    CodeGroup(IsHoming, prev.IsHoming, [&] { HomingTargetID = reader.ReadUInt32Delta(prev.HomingTargetID, true); },
               [&] { HomingTargetID = reader.ReadVarUInt32(); });
}

}  // namespace skyrend::game
