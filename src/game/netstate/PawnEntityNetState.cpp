/*
 * Converts a pawn's velocity, fuel and correction values between game floats and the integers the
 * record holds. Each getter decodes with the constant its setter encoded with, and Fields() visits
 * the raw integers, so both ends of a connection need equal precisions. What a getter returns is
 * therefore the stepped value, not necessarily the exact float that was set.
 */
#include "game/netstate/PawnEntityNetState.h"

#include "netcode/io/FloatQuantisation.h"

namespace skyrend::game {

namespace {

using P = PawnEntityNetState;

float Decode(std::int32_t value, float precision) {
    return vireo::MathUtils::DecodeFloat(value, precision);
}
std::int32_t Encode(float value, float precision) {
    return vireo::MathUtils::EncodeFloat(value, precision);
}

}  // namespace

float P::VelX() const noexcept {
    return Decode(_VelX, VelocityPrecision);
}
void P::SetVelX(float value) noexcept {
    _VelX = Encode(value, VelocityPrecision);
}
float P::VelY() const noexcept {
    return Decode(_VelY, VelocityPrecision);
}
void P::SetVelY(float value) noexcept {
    _VelY = Encode(value, VelocityPrecision);
}
float P::Fuel() const noexcept {
    return Decode(_Fuel, FuelPrecision);
}
void P::SetFuel(float value) noexcept {
    _Fuel = Encode(value, FuelPrecision);
}
float P::CorrectionPosX() const noexcept {
    return Decode(_CorrectionPosX, CorrectionPrecision);
}
// The four correction fields share CorrectionPrecision, so changing it alters the step and range
// of positions and velocities alike.
void P::SetCorrectionPosX(float value) noexcept {
    _CorrectionPosX = Encode(value, CorrectionPrecision);
}
float P::CorrectionPosY() const noexcept {
    return Decode(_CorrectionPosY, CorrectionPrecision);
}
void P::SetCorrectionPosY(float value) noexcept {
    _CorrectionPosY = Encode(value, CorrectionPrecision);
}
float P::CorrectionVelX() const noexcept {
    return Decode(_CorrectionVelX, CorrectionPrecision);
}
void P::SetCorrectionVelX(float value) noexcept {
    _CorrectionVelX = Encode(value, CorrectionPrecision);
}
float P::CorrectionVelY() const noexcept {
    return Decode(_CorrectionVelY, CorrectionPrecision);
}
void P::SetCorrectionVelY(float value) noexcept {
    _CorrectionVelY = Encode(value, CorrectionPrecision);
}

// Goes through the component setters so both axes get the same quantisation as when set singly:
// 12.5 is stored as 1250.
void P::SetVelocity(const Vector2D& value) noexcept {
    SetVelX(value.X);
    SetVelY(value.Y);
}
void P::SetCorrectionPosition(const Vector2D& value) noexcept {
    SetCorrectionPosX(value.X);
    SetCorrectionPosY(value.Y);
}
void P::SetCorrectionVelocity(const Vector2D& value) noexcept {
    SetCorrectionVelX(value.X);
    SetCorrectionVelY(value.Y);
}

}  // namespace skyrend::game
