/*
 * Converts the two multipliers between floats and the integer steps that are stored and sent.
 */
#include "game/netstate/ItemDataEntityNetState.h"

#include "netcode/io/FloatQuantisation.h"

namespace skyrend::game {

float ItemDataEntityNetState::DamageMultiplier() const noexcept {
    return vireo::MathUtils::DecodeFloat(_DamageMultiplier, MultiplierPrecision);
}
void ItemDataEntityNetState::SetDamageMultiplier(float value) noexcept {
    // A value of 1.25 becomes 125 steps. Reading it back gives a multiple of the precision, not
    // necessarily the exact float that was set.
    _DamageMultiplier = vireo::MathUtils::EncodeFloat(value, MultiplierPrecision);
}
float ItemDataEntityNetState::FireRateMultiplier() const noexcept {
    return vireo::MathUtils::DecodeFloat(_FireRateMultiplier, MultiplierPrecision);
}
void ItemDataEntityNetState::SetFireRateMultiplier(float value) noexcept {
    _FireRateMultiplier = vireo::MathUtils::EncodeFloat(value, MultiplierPrecision);
}

}  // namespace skyrend::game
