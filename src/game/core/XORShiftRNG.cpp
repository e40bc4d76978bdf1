/*
 * Steps a xorshift state; seeding stores the multiplied value, whereas NextUInt multiplies only
 * its output.
 */
#include "game/core/XORShiftRNG.h"

namespace skyrend::game {

void XORShiftRNG::SetSeed(std::uint32_t seed) {
    // Zero is a fixed point of xorshift, so a zero seed is replaced.
    _state = Step(seed == 0 ? 0xFFFFFFFFu : seed) * Multiplier;
}

std::uint32_t XORShiftRNG::NextUInt() {
    _state = Step(_state);
    return _state * Multiplier;
}

}  // namespace skyrend::game
