/*
 * Converts a placed entity's position and angle between floats and fixed-point integers. Position
 * uses the unbounded conversion, while the angle also passes fixed bounds, which must be the same
 * for encoding and decoding.
 */
#include "game/netstate/PropEntityNetState.h"

#include "netcode/io/FloatQuantisation.h"

namespace skyrend::game {

namespace {
constexpr float AngleMin = 0.0f;
constexpr float AngleMax = 360.0f;
}  // namespace

float PropEntityNetState::PosX() const noexcept {
    return vireo::MathUtils::DecodeFloat(_PosX, PositionPrecision);
}
void PropEntityNetState::SetPosX(float value) noexcept {
    _PosX = vireo::MathUtils::EncodeFloat(value, PositionPrecision);
}
float PropEntityNetState::PosY() const noexcept {
    return vireo::MathUtils::DecodeFloat(_PosY, PositionPrecision);
}
void PropEntityNetState::SetPosY(float value) noexcept {
    _PosY = vireo::MathUtils::EncodeFloat(value, PositionPrecision);
}
float PropEntityNetState::Angle() const {
    return vireo::MathUtils::DecodeFloat(_Angle, AngleMin, AngleMax, AnglePrecision);
}
// Not noexcept, since the encoder rejects out-of-range angles: -10 has to arrive as 350. A throw
// leaves _Angle unchanged.
void PropEntityNetState::SetAngle(float value) {
    _Angle = vireo::MathUtils::EncodeFloat(value, AngleMin, AngleMax, AnglePrecision);
}

}  // namespace skyrend::game
