/*
 * Builds, writes and reads the report of one hit, whose layout depends on what was hit. Of fills
 * in what the damage itself provides, Write emits the fields in a fixed order, and the two readers
 * settle the form from the leading flags before ReadBody takes the rest. The fields are not
 * labelled in the stream, so a change to Write's order, widths, precisions or conditions must be
 * matched on the reading side.
 */
#include "game/core/PlayerDamageMessage.h"

#include <algorithm>

#include "game/entities/PlayerEntity.h"

namespace skyrend::game {

namespace {

using M = PlayerDamageMessage;

void WriteOptional(vireo::IDataWriter& writer, const std::optional<std::uint16_t>& value) {
    // The flag tells an absent id from an id of 0, and an absent one takes no further space.
    writer.WriteBool(value.has_value());
    if (value) writer.WriteUInt16(*value);
}

std::optional<std::uint16_t> ReadOptional(vireo::DataReader& reader) {
    if (!reader.ReadBool()) return std::nullopt;
    return reader.ReadUInt16();
}

// Everything after the pawn flag, for a message whose form is already known.
void ReadBody(vireo::DataReader& reader, M& message) {
    message.PlayerID = reader.ReadUInt16();
    if (message.Form != PlayerDamageForm::Pawn) message.EntityID = reader.ReadUInt32();
    message.InstigatorID = ReadOptional(reader);
    // The robot form has no weapon flag at all, so reading one here would shift every later field.
    if (message.Form != PlayerDamageForm::Robot) message.WeaponID = ReadOptional(reader);
    if (reader.ReadBool()) {
        M::ProjectileHit hit;
        hit.NetworkID = reader.ReadUInt32();
        hit.Offset.X = reader.ReadSingle(M::OffsetPrecision);
        hit.Offset.Y = reader.ReadSingle(M::OffsetPrecision);
        message.Projectile = hit;
    }
    // Entity forms end here; their push and input sequence keep the zero defaults.
    if (message.Form != PlayerDamageForm::Pawn) return;
    message.Push.X = reader.ReadSingle(M::PushPrecision);
    message.Push.Y = reader.ReadSingle(M::PushPrecision);
    message.InputSequence = reader.ReadUInt16();
}

}  // namespace

M M::Of(PlayerDamageForm form, const DamageMessage& damage) {
    M message;
    message.Form = form;
    // Clamping keeps large hits large: 70000 becomes 65535, where a bare cast would wrap it to
    // 4464. Negative damage becomes 0.
    message.Damage = static_cast<std::uint16_t>(std::clamp(damage.Damage, 0, 65535));
    if (damage.Instigator != nullptr) message.InstigatorID = damage.Instigator->PlayerID;
    if (form != PlayerDamageForm::Robot && damage.WeaponInfo) {
        message.WeaponID = static_cast<std::uint16_t>(damage.WeaponInfo->ID);
    }
    return message;
}

void M::Write(vireo::IDataWriter& writer) const {
    const bool pawn = Form == PlayerDamageForm::Pawn;
    writer.WriteVarUInt16(Damage);
    writer.WriteBool(pawn);
    // The second flag exists only after a false pawn flag: a robot is false, false and a survival
    // base false, true.
    if (!pawn) writer.WriteBool(Form == PlayerDamageForm::SurvivalBase);
    writer.WriteUInt16(PlayerID);
    if (!pawn) writer.WriteUInt32(EntityID);
    WriteOptional(writer, InstigatorID);
    if (Form != PlayerDamageForm::Robot) WriteOptional(writer, WeaponID);
    writer.WriteBool(Projectile.has_value());
    if (Projectile) {
        writer.WriteUInt32(Projectile->NetworkID);
        writer.WriteSingle(Projectile->Offset.X, OffsetPrecision);
        writer.WriteSingle(Projectile->Offset.Y, OffsetPrecision);
    }
    if (!pawn) return;
    writer.WriteSingle(Push.X, PushPrecision);
    writer.WriteSingle(Push.Y, PushPrecision);
    writer.WriteUInt16(InputSequence);
}

M M::Read(vireo::DataReader& reader) {
    M message;
    message.Damage = reader.ReadVarUInt16();
    if (reader.ReadBool()) {
        message.Form = PlayerDamageForm::Pawn;
    } else {
        message.Form = reader.ReadBool() ? PlayerDamageForm::SurvivalBase : PlayerDamageForm::Robot;
    }
    ReadBody(reader, message);
    return message;
}

std::optional<M> M::ReadPawnForm(vireo::DataReader& reader) {
    M message;
    message.Damage = reader.ReadVarUInt16();
    if (!reader.ReadBool()) return std::nullopt;
    // Form still has its default, Pawn, which is what ReadBody needs here.
    ReadBody(reader, message);
    return message;
}

}  // namespace skyrend::game
