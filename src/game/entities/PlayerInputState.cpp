#include "game/entities/PlayerInputState.h"

#include <array>

#include "game/core/MathUtils.h"
#include "netcode/io/FloatQuantisation.h"
#include "netcode/io/NumberText.h"

namespace skyrend::game {

namespace {

constexpr float AngleMin = 0.0f;
constexpr float AngleMax = 360.0f;

using Flag = bool PlayerInputState::*;
constexpr std::array<Flag, 4> MovementFlags{&PlayerInputState::MoveUp, &PlayerInputState::MoveDown,
                                            &PlayerInputState::MoveLeft, &PlayerInputState::MoveRight};
constexpr std::array<Flag, 5> ActionFlags{&PlayerInputState::Fire, &PlayerInputState::FireCancel,
                                          &PlayerInputState::IsSecondary, &PlayerInputState::UsePerk,
                                          &PlayerInputState::Dodge};

template <std::size_t N>
bool GroupDiffers(const PlayerInputState& a, const PlayerInputState& b, const std::array<Flag, N>& group) {
    for (Flag f : group) {
        if (a.*f != b.*f) return true;
    }
    return false;
}

template <std::size_t N>
void WriteGroup(const PlayerInputState& s, const std::array<Flag, N>& group, vireo::IDataWriter& writer) {
    for (Flag f : group) writer.WriteBool(s.*f);
}

template <std::size_t N>
void ReadGroup(PlayerInputState& s, const std::array<Flag, N>& group, vireo::DataReader& reader) {
    for (Flag f : group) s.*f = reader.ReadBool();
}

// A non-finite angle cannot be wrapped into the range; it is sent as 0.
float WireAngle(float angle) {
    const float wrapped = MathUtils::WrapAngle(angle);
    return wrapped >= AngleMin && wrapped <= AngleMax ? wrapped : 0.0f;
}

}  // namespace

void PlayerInputState::Serialize(vireo::IDataWriter& writer) const {
    WriteGroup(*this, MovementFlags, writer);
    WriteGroup(*this, ActionFlags, writer);
    writer.WriteSingle(WireAngle(Angle), AngleMin, AngleMax, AnglePrecision);
}

void PlayerInputState::Deserialize(vireo::DataReader& reader) {
    ReadGroup(*this, MovementFlags, reader);
    ReadGroup(*this, ActionFlags, reader);
    Angle = reader.ReadSingle(AngleMin, AngleMax, AnglePrecision);
}

void PlayerInputState::SerializeDelta(PlayerInputState prev, vireo::IDataWriter& writer) const {
    const bool movement = GroupDiffers(*this, prev, MovementFlags);
    const bool action = GroupDiffers(*this, prev, ActionFlags);
    writer.WriteBool(movement);
    writer.WriteBool(action);
    if (movement) WriteGroup(*this, MovementFlags, writer);
    if (action) WriteGroup(*this, ActionFlags, writer);
    writer.WriteSingleDelta(prev.Angle, Angle, AnglePrecision, true);
}

void PlayerInputState::DeserializeDelta(PlayerInputState prev, vireo::DataReader& reader) {
    const bool movement = reader.ReadBool();
    const bool action = reader.ReadBool();
    PlayerInputState next = prev;
    if (movement) ReadGroup(next, MovementFlags, reader);
    if (action) ReadGroup(next, ActionFlags, reader);
    if (reader.ReadBool()) {
        const std::int32_t base = vireo::MathUtils::EncodeFloat(prev.Angle, AnglePrecision);
        next.Angle = vireo::MathUtils::DecodeFloat(reader.ReadInt32Delta(base, false), AnglePrecision);
    }
    *this = next;
}

std::string PlayerInputState::ToString() const {
    static constexpr std::array<const char*, 9> Names{
        "Up ", "Down ", "Left ", "Right ", "Fire ", "FireCancel ", "IsSecondary ", "UsePerk ", "Dodge "};
    const std::array<bool, 9> flags{MoveUp,     MoveDown,    MoveLeft, MoveRight, Fire,
                                    FireCancel, IsSecondary, UsePerk,  Dodge};
    std::string text;
    for (std::size_t i = 0; i < flags.size(); ++i) {
        if (flags[i]) text += Names[i];
    }
    return text + "Angle " + vireo::NumberText::General(Angle);
}

}  // namespace skyrend::game
