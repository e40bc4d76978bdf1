#pragma once
// One sample of a player's controls; the default is no control held and angle 0 (degrees).
//
// Full form (25 bits): the nine flags, then the angle wrapped into [0, 360] in 16 bits at 0.01 degree,
// truncated. Delta form (at least 3 bits) against the previous frame: a movement-changed and an
// action-changed bit, the changed groups' flags, then the angle quantised at 0.01 as an Int32 delta,
// unwrapped. A receiver that decoded a truncated full frame keeps that offset in the frames decoded after it,
// since the sender differences against its own unquantised angles; the next full frame realigns both ends.

#include <cstdint>
#include <span>
#include <string>

#include "netcode/io/DataReader.h"
#include "netcode/io/IDataWriter.h"

namespace skyrend::game {

// The bits of one input's delta form as a byte writer writes them, the first in the highest of the Count low
// bits (a delta form takes at most 53).
struct EncodedInputDelta {
    std::uint64_t Bits = 0;
    std::int32_t Count = 0;
};

struct PlayerInputState {
    static constexpr float AnglePrecision = 0.01f;

    bool MoveUp = false;
    bool MoveDown = false;
    bool MoveLeft = false;
    bool MoveRight = false;
    bool Fire = false;
    bool FireCancel = false;
    bool IsSecondary = false;
    bool UsePerk = false;
    bool Dodge = false;
    float Angle = 0.0f;

    void Serialize(vireo::IDataWriter& writer) const;
    // Throws the codec's errors on a cut or out-of-range record; the record is then unspecified.
    void Deserialize(vireo::DataReader& reader);
    void SerializeDelta(PlayerInputState prev, vireo::IDataWriter& writer) const;
    void DeserializeDelta(PlayerInputState prev, vireo::DataReader& reader);
    // The inputs in turn: the first in full form, each later one as a delta against the one before it.
    static void SerializeChain(std::span<const PlayerInputState> inputs, vireo::IDataWriter& writer);
    // The same, with each later input's delta form taken from `deltas` (deltas[i] of inputs[i] against
    // inputs[i - 1], as EncodeDelta made it) on a byte writer. Any other writer encodes them anew: a
    // measurer sizes the angle's delta its own way.
    static void SerializeChain(std::span<const PlayerInputState> inputs,
                               std::span<const EncodedInputDelta> deltas, vireo::IDataWriter& writer);
    // This input's delta form against `prev`, for an input sent again in later messages.
    EncodedInputDelta EncodeDelta(const PlayerInputState& prev) const;

    std::string ToString() const;

    bool operator==(const PlayerInputState&) const = default;
};

}  // namespace skyrend::game
