/*
 * Writes and reads a pawn's network state, either in full or as a delta against an earlier state.
 * Two visitor templates fix the field order, and four small functors supply the action for each
 * field: full write, full read, delta write and delta read. The public methods call the base class
 * first, then run the main block, and add the owner block only when IsOwner is set. Velocity, fuel
 * and corrections are held as encoded integers, which go on the wire as they are, while accessors
 * convert them to and from float.
 */
#include "game/entities/PawnEntityNetState.h"

#include "netcode/io/MathUtils.h"

namespace skyrend::game {

namespace {

using P = PawnEntityNetState;

// The fields in wire order, visited by member pointer so that the four forms cannot drift apart.
template <class V>
void VisitMainBlock(V&& v) {
    // The stream carries no field names or tags from here, so position alone identifies a value.
    // Adding, removing or moving a line changes the format for both ends at once.
    v(&P::Health);
    v(&P::MaxHealth);
    v(&P::IsGibbed);
    v(&P::Shield);
    v(&P::SuperShield);
    v(&P::ReflectorCharge);
    v(&P::PrimaryWeaponID);
    v(&P::SecondaryWeaponID);
    v(&P::SelectedWeapon);
    v(&P::IsWeaponHoldingFire);
    v(&P::IsWeaponOverheated);
    v(&P::ShotSequence);
    // The order inside this list is wire order too. The explicit member pointer type is needed
    // because a braced list of member addresses gives auto nothing to deduce from.
    for (bool P::*flag : {&P::OnFire, &P::IsStunned, &P::IsCarryingBomb, &P::MoveLeft, &P::MoveRight, &P::Jetpacking,
                          &P::WasGrounded, &P::IsDodging, &P::IsGhosted, &P::IsInvisible, &P::IsDoubleDamage,
                          &P::IsJetpackDeath, &P::IsPerkActive, &P::IsTeleporting, &P::IsZombie,
                          &P::IsEnteringSurvivalBase, &P::IsDowned}) {
        v(flag);
    }
    v(&P::DownedEndTime);
    v(&P::_VelX);
    v(&P::_VelY);
    v(&P::NumCarriedFuelCells);
    v(&P::Radius);
}

// Kept apart from the main block so that it can be left out entirely for a state that is not the
// owner's.
template <class V>
void VisitOwnerBlock(V&& v) {
    v(&P::RespawnTime);
    v(&P::PerkEndTime);
    v(&P::PrimaryAmmo);
    v(&P::SecondaryAmmo);
    // These are the raw encoded integers, not the float accessors, so sending them adds no further
    // rounding.
    for (std::int32_t P::*fixed :
         {&P::_Fuel, &P::_CorrectionPosX, &P::_CorrectionPosY, &P::_CorrectionVelX, &P::_CorrectionVelY}) {
        v(fixed);
    }
    v(&P::WasSliding);
    v(&P::WasTouchingJumper);
    v(&P::TimeSinceLastDodge);
    v(&P::TimeSinceLastPortal);
    v(&P::TimeSinceLastStun);
    v(&P::KillerID);
    v(&P::KillerWeaponID);
}

// The field's declared type picks the overload and with it the wire encoding. Pointers to members
// of different types do not convert to each other, so a field of a new type fails to compile until
// each functor handles it.
struct FullWriter {
    const P& s;
    vireo::IDataWriter& w;
    void operator()(std::uint16_t P::*f) const { w.WriteVarUInt16(s.*f); }
    void operator()(std::uint8_t P::*f) const { w.WriteByte(s.*f); }
    void operator()(bool P::*f) const { w.WriteBool(s.*f); }
    void operator()(std::int32_t P::*f) const { w.WriteVarInt32(s.*f); }
    void operator()(double P::*f) const { w.WriteDouble(s.*f); }
    void operator()(float P::*f) const { w.WriteSingle(s.*f); }
};

// Must mirror FullWriter overload by overload. The operators can be const and still fill the
// state, because s is a reference.
struct FullReader {
    P& s;
    vireo::DataReader& r;
    void operator()(std::uint16_t P::*f) const { s.*f = r.ReadVarUInt16(); }
    void operator()(std::uint8_t P::*f) const { s.*f = r.ReadByte(); }
    void operator()(bool P::*f) const { s.*f = r.ReadBool(); }
    void operator()(std::int32_t P::*f) const { s.*f = r.ReadVarInt32(); }
    void operator()(double P::*f) const { s.*f = r.ReadDouble(); }
    void operator()(float P::*f) const { s.*f = r.ReadSingle(); }
};

// Bools are written outright, with no use of prev. The float overload applies RadiusDeltaPrecision
// to whichever float field is visited, so another float with a different range would share that
// step.
struct DeltaWriter {
    const P& s;
    const P& prev;
    vireo::IDataWriter& w;
    void operator()(std::uint16_t P::*f) const { w.WriteUInt16Delta(prev.*f, s.*f, true); }
    void operator()(std::uint8_t P::*f) const { w.WriteByteDelta(prev.*f, s.*f); }
    void operator()(bool P::*f) const { w.WriteBool(s.*f); }
    void operator()(std::int32_t P::*f) const { w.WriteInt32Delta(prev.*f, s.*f, true); }
    void operator()(double P::*f) const { w.WriteDoubleDelta(prev.*f, s.*f); }
    void operator()(float P::*f) const { w.WriteSingleDelta(prev.*f, s.*f, P::RadiusDeltaPrecision, true); }
};

// prev must hold the same values the writer used as its base, or the decoded fields come out wrong
// without any error here.
struct DeltaReader {
    P& s;
    const P& prev;
    vireo::DataReader& r;
    void operator()(std::uint16_t P::*f) const { s.*f = r.ReadUInt16Delta(prev.*f, true); }
    void operator()(std::uint8_t P::*f) const { s.*f = r.ReadByteDelta(prev.*f); }
    void operator()(bool P::*f) const { s.*f = r.ReadBool(); }
    void operator()(std::int32_t P::*f) const { s.*f = r.ReadInt32Delta(prev.*f, true); }
    void operator()(double P::*f) const { s.*f = r.ReadDoubleDelta(prev.*f); }
    // An unchanged raw float keeps the base's exact value, which may have arrived unquantised in full.
    void operator()(float P::*f) const {
        // This bool is the change flag. With false, nothing more is read for the field.
        if (!r.ReadBool()) {
            s.*f = prev.*f;
            return;
        }
        // The difference is between encoded integers, so the base has to be encoded with the same
        // precision first. The flag was already consumed above, hence false here where the integer
        // overloads pass true. The result is a quantised value.
        const std::int32_t base = vireo::MathUtils::EncodeFloat(prev.*f, P::RadiusDeltaPrecision);
        s.*f = vireo::MathUtils::DecodeFloat(r.ReadInt32Delta(base, false), P::RadiusDeltaPrecision);
    }
};

float Decode(std::int32_t value, float precision) { return vireo::MathUtils::DecodeFloat(value, precision); }
std::int32_t Encode(float value, float precision) { return vireo::MathUtils::EncodeFloat(value, precision); }

}  // namespace

// Reading back a value just set can give a slightly different float, since only the encoded
// integer is stored.
float P::VelX() const noexcept { return Decode(_VelX, VelocityPrecision); }
void P::SetVelX(float value) noexcept { _VelX = Encode(value, VelocityPrecision); }
float P::VelY() const noexcept { return Decode(_VelY, VelocityPrecision); }
void P::SetVelY(float value) noexcept { _VelY = Encode(value, VelocityPrecision); }
float P::Fuel() const noexcept { return Decode(_Fuel, FuelPrecision); }
void P::SetFuel(float value) noexcept { _Fuel = Encode(value, FuelPrecision); }
float P::CorrectionPosX() const noexcept { return Decode(_CorrectionPosX, CorrectionPrecision); }
void P::SetCorrectionPosX(float value) noexcept { _CorrectionPosX = Encode(value, CorrectionPrecision); }
float P::CorrectionPosY() const noexcept { return Decode(_CorrectionPosY, CorrectionPrecision); }
void P::SetCorrectionPosY(float value) noexcept { _CorrectionPosY = Encode(value, CorrectionPrecision); }
// Correction velocity and _VelX are scaled by separate constants, so copy between them through the
// floats, not the raw integers.
float P::CorrectionVelX() const noexcept { return Decode(_CorrectionVelX, CorrectionPrecision); }
void P::SetCorrectionVelX(float value) noexcept { _CorrectionVelX = Encode(value, CorrectionPrecision); }
float P::CorrectionVelY() const noexcept { return Decode(_CorrectionVelY, CorrectionPrecision); }
void P::SetCorrectionVelY(float value) noexcept { _CorrectionVelY = Encode(value, CorrectionPrecision); }

void P::SetVelocity(const Vector2D& value) noexcept {
    SetVelX(value.X);
    SetVelY(value.Y);
}
void P::SetCorrectionPosition(const Vector2D& value) noexcept {
    SetCorrectionPosX(value.X);
    SetCorrectionPosY(value.Y);
}
void P::SetCorrectionVelocity(const Vector2D& value) noexcept {
    SetCorrectionVelX(value.X);
    SetCorrectionVelY(value.Y);
}

// Does not test IsOwner itself; the callers decide whether the block belongs in the stream.
void P::WriteOwnerBlock(vireo::IDataWriter& writer) const { VisitOwnerBlock(FullWriter{*this, writer}); }
void P::ReadOwnerBlock(vireo::DataReader& reader) { VisitOwnerBlock(FullReader{*this, reader}); }

void P::Serialize(vireo::IDataWriter& writer) const {
    PlayableEntityNetState::Serialize(writer);
    VisitMainBlock(FullWriter{*this, writer});
    if (IsOwner) WriteOwnerBlock(writer);
}

// IsOwner is not among the fields visited here, so it must have its final value by the time the
// main block has been read. When it is false, the owner fields keep whatever they held before.
void P::Deserialize(vireo::DataReader& reader) {
    PlayableEntityNetState::Deserialize(reader);
    VisitMainBlock(FullReader{*this, reader});
    if (IsOwner) ReadOwnerBlock(reader);
}

// Whether the owner block is absent, a delta or full follows from the two IsOwner values, and no
// marker for that choice is written here.
void P::WriteDelta(const PawnEntityNetState& prev, vireo::IDataWriter& writer) const {
    PlayableEntityNetState::WriteDelta(prev, writer);
    VisitMainBlock(DeltaWriter{*this, prev, writer});
    if (!IsOwner) return;
    if (prev.IsOwner) {
        VisitOwnerBlock(DeltaWriter{*this, prev, writer});
    } else {
        // A base that was not the owner's has no dependable owner fields to compare with. For
        // example, going from IsOwner false to true sends the block in full once, and later deltas
        // against an owner state use differences.
        WriteOwnerBlock(writer);
    }
}

// Repeats the branches of WriteDelta exactly. If prev.IsOwner differed from the writer's base,
// full values would be read as deltas or the reverse, and everything after them would be
// misaligned.
void P::ReadDelta(const PawnEntityNetState& prev, vireo::DataReader& reader) {
    PlayableEntityNetState::ReadDelta(prev, reader);
    VisitMainBlock(DeltaReader{*this, prev, reader});
    if (!IsOwner) return;
    if (prev.IsOwner) {
        VisitOwnerBlock(DeltaReader{*this, prev, reader});
    } else {
        ReadOwnerBlock(reader);
    }
}

}  // namespace skyrend::game
