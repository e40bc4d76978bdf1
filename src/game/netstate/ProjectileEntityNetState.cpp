/*
 * Converts a projectile's start velocity and spin twist between floats and stored integers, each
 * getter and setter pair sharing one precision.
 */
#include "game/netstate/ProjectileEntityNetState.h"

#include "netcode/io/FloatQuantisation.h"

namespace skyrend::game {

namespace MathUtils = vireo::MathUtils;

float ProjectileEntityNetState::VelX() const noexcept {
    return MathUtils::DecodeFloat(_VelX, VelocityPrecision);
}
// The step is finer than a pawn's, so raw values are not interchangeable: 1250 means 1.25 here but
// 12.5 in a pawn's velocity.
void ProjectileEntityNetState::SetVelX(float value) noexcept {
    _VelX = MathUtils::EncodeFloat(value, VelocityPrecision);
}
float ProjectileEntityNetState::VelY() const noexcept {
    return MathUtils::DecodeFloat(_VelY, VelocityPrecision);
}
void ProjectileEntityNetState::SetVelY(float value) noexcept {
    _VelY = MathUtils::EncodeFloat(value, VelocityPrecision);
}
float ProjectileEntityNetState::SpinTwist() const noexcept {
    return MathUtils::DecodeFloat(_SpinTwist, SpinTwistPrecision);
}
void ProjectileEntityNetState::SetSpinTwist(float value) noexcept {
    _SpinTwist = MathUtils::EncodeFloat(value, SpinTwistPrecision);
}

}  // namespace skyrend::game
