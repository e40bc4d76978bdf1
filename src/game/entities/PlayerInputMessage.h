#pragma once
// The body of the player-input message after the player id: VarUInt16 count minus one, the UInt16 number of
// the oldest frame, its input in full form, then each later input as a delta against the one before it.
// Frames are consecutive and oldest first, so frame i carries number first + i (wrapping at 65536).

#include <cstddef>
#include <cstdint>
#include <span>

#include "game/entities/PlayerInputState.h"
#include "netcode/io/DataReader.h"
#include "netcode/io/IDataWriter.h"

namespace skyrend::game {

struct InputFrame {
    std::uint16_t FrameNumber = 0;
    PlayerInputState Input;
};

class PlayerInputMessage {
public:
    // Throws an argument error for no inputs or more than 65536.
    static void WriteBody(vireo::IDataWriter& writer, std::uint16_t firstFrameNumber,
                          std::span<const PlayerInputState> inputs);
    // The same body with the later inputs' delta forms made beforehand (see
    // PlayerInputState::SerializeChain).
    static void WriteBody(vireo::IDataWriter& writer, std::uint16_t firstFrameNumber,
                          std::span<const PlayerInputState> inputs,
                          std::span<const EncodedInputDelta> deltas);
    // Decodes every frame of the body into `frames` (older frames too: the delta chain needs them) and
    // returns how many. A body announcing more frames than `frames` holds is an error before anything is
    // decoded, as is a cut or out-of-range body.
    static std::size_t ReadBody(vireo::DataReader& reader, std::span<InputFrame> frames);
};

}  // namespace skyrend::game
