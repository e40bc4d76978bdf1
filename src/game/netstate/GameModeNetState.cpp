/*
 * Converts the submerged height between a float and whole steps of 0.01: 1.5 is stored as 150, and
 * finer detail is lost.
 */
#include "game/netstate/GameModeNetState.h"

#include "netcode/io/FloatQuantisation.h"

namespace skyrend::game {

float GameModeNetState::SubmergedHeight() const noexcept {
    return vireo::MathUtils::DecodeFloat(_SubmergedHeight, SubmergedHeightPrecision);
}
void GameModeNetState::SetSubmergedHeight(float value) noexcept {
    _SubmergedHeight = vireo::MathUtils::EncodeFloat(value, SubmergedHeightPrecision);
}

}  // namespace skyrend::game
