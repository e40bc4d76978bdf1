/*
 * Codes one frame of player input as bits, either in full or as the difference from the input
 * before it, and chains a run of inputs as one full form followed by deltas. A delta can also be
 * recorded ahead of time: EncodeDelta runs the ordinary delta writer into a small bit recorder,
 * and SerializeChain later copies the recorded bits into a byte writer. The flag tables and the
 * angle precision are shared by writing and reading, which keeps the two in step.
 */
#include "game/entities/PlayerInputState.h"

#include <algorithm>
#include <array>

#include "game/core/MathUtils.h"
#include "netcode/io/ConcreteWriter.h"
#include "netcode/io/DataWriterBase.h"
#include "netcode/io/FloatQuantisation.h"
#include "netcode/io/NumberText.h"

namespace skyrend::game {

namespace {

constexpr float AngleMin = 0.0f;
constexpr float AngleMax = 360.0f;

using Flag = bool PlayerInputState::*;
// The order in these two tables is the order on the wire. Flags are grouped so that a delta spends
// one boolean on a group in which nothing changed.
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

template <std::size_t N, class W>
void WriteGroup(const PlayerInputState& s, const std::array<Flag, N>& group, W& writer) {
    for (Flag f : group) writer.WriteBool(s.*f);
}

template <std::size_t N>
void ReadGroup(PlayerInputState& s, const std::array<Flag, N>& group, vireo::DataReader& reader) {
    for (Flag f : group) s.*f = reader.ReadBool();
}

// A non-finite angle cannot be wrapped into the range; it is sent as 0.
float WireAngle(float angle) {
    const float wrapped = MathUtils::WrapAngle(angle);
    // NaN fails both comparisons and so ends up as 0 without a test of its own.
    return wrapped >= AngleMin && wrapped <= AngleMax ? wrapped : 0.0f;
}

// The forms on the writer's own class (see vireo::WithConcreteWriter).
template <class W>
void WriteFull(const PlayerInputState& s, W& writer) {
    WriteGroup(s, MovementFlags, writer);
    WriteGroup(s, ActionFlags, writer);
    writer.WriteSingle(WireAngle(s.Angle), AngleMin, AngleMax, PlayerInputState::AnglePrecision);
}

// A changed group is sent whole, as present values and not as toggles. If only Fire changed, the
// booleans are false, true, then the five action flags; the angle part follows in any case.
template <class W>
void WriteDelta(const PlayerInputState& s, const PlayerInputState& prev, W& writer) {
    const bool movement = GroupDiffers(s, prev, MovementFlags);
    const bool action = GroupDiffers(s, prev, ActionFlags);
    writer.WriteBool(movement);
    writer.WriteBool(action);
    if (movement) WriteGroup(s, MovementFlags, writer);
    if (action) WriteGroup(s, ActionFlags, writer);
    writer.WriteSingleDelta(prev.Angle, s.Angle, PlayerInputState::AnglePrecision, true);
}

}  // namespace

void PlayerInputState::Serialize(vireo::IDataWriter& writer) const {
    vireo::WithConcreteWriter(writer, [this](auto& w) { WriteFull(*this, w); });
}

void PlayerInputState::Deserialize(vireo::DataReader& reader) {
    ReadGroup(*this, MovementFlags, reader);
    ReadGroup(*this, ActionFlags, reader);
    Angle = reader.ReadSingle(AngleMin, AngleMax, AnglePrecision);
}

void PlayerInputState::SerializeDelta(PlayerInputState prev, vireo::IDataWriter& writer) const {
    vireo::WithConcreteWriter(writer, [&](auto& w) { WriteDelta(*this, prev, w); });
}

void PlayerInputState::SerializeChain(std::span<const PlayerInputState> inputs, vireo::IDataWriter& writer) {
    // An empty run writes nothing, not even a full form; the message body rules it out earlier.
    if (inputs.empty()) return;
    vireo::WithConcreteWriter(writer, [inputs](auto& w) {
        WriteFull(inputs[0], w);
        for (std::size_t i = 1; i < inputs.size(); ++i) WriteDelta(inputs[i], inputs[i - 1], w);
    });
}

void PlayerInputState::SerializeChain(std::span<const PlayerInputState> inputs,
                                      std::span<const EncodedInputDelta> deltas, vireo::IDataWriter& writer) {
    // Recorded bits are copied only into the byte writer, which the cast below relies on, and only
    // when deltas has an entry for each input. Otherwise the deltas are worked out afresh.
    if (writer.ConcreteClass() != vireo::IDataWriter::Concrete::Bytes || deltas.size() < inputs.size()) {
        SerializeChain(inputs, writer);
        return;
    }
    if (inputs.empty()) return;
    auto& bytes = static_cast<vireo::DataWriter&>(writer);
    // The two spans share their indexes, so deltas[0] exists but goes unused: the first input has
    // no predecessor here.
    WriteFull(inputs[0], bytes);
    for (std::size_t i = 1; i < inputs.size(); ++i) {
        const EncodedInputDelta& delta = deltas[i];
        // A recorded delta holds at least the two group booleans, so 0 cannot be the length of a
        // real one.
        if (delta.Count == 0) {  // none was made
            WriteDelta(inputs[i], inputs[i - 1], bytes);
            continue;
        }
        // WriteBits takes 32 bits at a time and the earliest bits sit highest. With a Count of 40,
        // the top 8 go first and then the low 32.
        if (delta.Count > 32) bytes.WriteBits(std::uint32_t(delta.Bits >> 32), delta.Count - 32);
        bytes.WriteBits(std::uint32_t(delta.Bits), std::min(delta.Count, 32));
    }
}

namespace {

// Keeps what a byte writer would write, up to 64 bits, as one number: the delta form of one input.
class BitRecorder final : public vireo::DataWriterBase<BitRecorder> {
public:
    // Must not be Bytes, since SerializeChain casts a writer of that kind to DataWriter.
    static constexpr Concrete ConcreteKind = Concrete::Other;

    std::int32_t BitsWritten() const override { return _count; }
    std::int32_t BytesWritten() const override { return _count / 8; }
    std::int32_t Position() const override { return _count / 8; }
    void Flush() override {}
    void Reset() override {
        _bits = 0;
        _count = 0;
    }

    EncodedInputDelta Recorded() const noexcept { return {_bits, _count}; }

private:
    friend class vireo::DataWriterBase<BitRecorder>;

    void Emit(std::uint32_t value, std::int32_t bits) {
        // Tested before anything is stored, so a field that does not fit leaves the recorded bits
        // as they were. Exactly 64 bits are still accepted.
        if (_count + bits > 64) vireo::ThrowError(vireo::ErrorKind::InvalidOperation, "more than 64 bits");
        // Shifting a 32-bit one by 32 is undefined, so the full width skips the mask. For other
        // widths the mask keeps stray high bits from spoiling fields already stored.
        const std::uint64_t masked = bits == 32 ? value : value & ((1u << bits) - 1u);
        // Earlier fields move up to make room: 101 followed by the two-bit field 01 gives 10101
        // and a count of 5.
        _bits = (_bits << bits) | masked;
        _count += bits;
    }
    // Byte runs and strings cannot be kept as a bit field, so they throw instead of being dropped
    // silently.
    [[noreturn]] static void Unused() {
        vireo::ThrowError(vireo::ErrorKind::InvalidOperation, "not a bit field");
    }
    void EmitBytes(std::span<const std::uint8_t>) { Unused(); }
    void EmitString(std::string_view, std::size_t) { Unused(); }
    [[noreturn]] static void ThrowValueOutOfRange(float, float, float) { Unused(); }

    std::uint64_t _bits = 0;
    std::int32_t _count = 0;
};

}  // namespace

// The result is valid only for this input after this same prev; if either changes, it must be made
// again.
EncodedInputDelta PlayerInputState::EncodeDelta(const PlayerInputState& prev) const {
    BitRecorder recorder;
    WriteDelta(*this, prev, recorder);
    return recorder.Recorded();
}

void PlayerInputState::DeserializeDelta(PlayerInputState prev, vireo::DataReader& reader) {
    const bool movement = reader.ReadBool();
    const bool action = reader.ReadBool();
    // Changes gather in a copy, so a read that throws leaves the object untouched. Groups not sent
    // keep the values of prev.
    PlayerInputState next = prev;
    if (movement) ReadGroup(next, MovementFlags, reader);
    if (action) ReadGroup(next, ActionFlags, reader);
    if (reader.ReadBool()) {
        // The difference is between encoded integers, not floats, so prev must be encoded with the
        // writer's precision. When the flag is false, the angle of prev is kept as it is.
        const std::int32_t base = vireo::MathUtils::EncodeFloat(prev.Angle, AnglePrecision);
        next.Angle = vireo::MathUtils::DecodeFloat(reader.ReadInt32Delta(base, false), AnglePrecision);
    }
    *this = next;
}

std::string PlayerInputState::ToString() const {
    static constexpr std::array<const char*, 9> Names{
        "Up ", "Down ", "Left ", "Right ", "Fire ", "FireCancel ", "IsSecondary ", "UsePerk ", "Dodge "};
    // Must list the flags in the order of Names, as the two are matched by index.
    const std::array<bool, 9> flags{MoveUp,     MoveDown,    MoveLeft, MoveRight, Fire,
                                    FireCancel, IsSecondary, UsePerk,  Dodge};
    std::string text;
    for (std::size_t i = 0; i < flags.size(); ++i) {
        if (flags[i]) text += Names[i];
    }
    return text + "Angle " + vireo::NumberText::General(Angle);
}

}  // namespace skyrend::game
