/*
 * Converts a pickup's position and velocity between vectors and fixed-point integers. Both use one
 * precision in both directions, so changing it alters the step and range of all four stored
 * fields.
 */
#include "game/netstate/PickupEntityNetState.h"

#include "netcode/io/FloatQuantisation.h"

namespace skyrend::game {

namespace {

Vector2D Decode(std::int32_t x, std::int32_t y) {
    return {vireo::MathUtils::DecodeFloat(x, PickupEntityNetState::PrecisePrecision),
            vireo::MathUtils::DecodeFloat(y, PickupEntityNetState::PrecisePrecision)};
}

std::int32_t Encode(float value) {
    return vireo::MathUtils::EncodeFloat(value, PickupEntityNetState::PrecisePrecision);
}

}  // namespace

Vector2D PickupEntityNetState::PrecisePosition() const noexcept {
    return Decode(_PrecisePosX, _PrecisePosY);
}
void PickupEntityNetState::SetPrecisePosition(const Vector2D& value) noexcept {
    _PrecisePosX = Encode(value.X);
    _PrecisePosY = Encode(value.Y);
}
Vector2D PickupEntityNetState::Velocity() const noexcept {
    return Decode(_VelX, _VelY);
}
// Leaves IsAwake alone; a caller must set that too, because Fields() passes the velocity on only
// under that flag.
void PickupEntityNetState::SetVelocity(const Vector2D& value) noexcept {
    _VelX = Encode(value.X);
    _VelY = Encode(value.Y);
}

}  // namespace skyrend::game
