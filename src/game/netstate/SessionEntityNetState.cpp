/*
 * Converts the replicated timestep between a float and its stored fixed-point integer, with the
 * same precision in both directions.
 */
#include "game/netstate/SessionEntityNetState.h"

#include "netcode/io/FloatQuantisation.h"

namespace skyrend::game {

float SessionEntityNetState::Timestep() const noexcept {
    return vireo::MathUtils::DecodeFloat(_Timestep, TimestepPrecision);
}
void SessionEntityNetState::SetTimestep(float value) noexcept {
    _Timestep = vireo::MathUtils::EncodeFloat(value, TimestepPrecision);
}

}  // namespace skyrend::game
