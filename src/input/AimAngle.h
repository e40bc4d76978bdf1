#pragma once

#include "engine/Math.h"
#include "foundation/util/MathUtility.h"

namespace skyrend::input {

// The device angle of a direction: degrees clockwise from straight up (up 0, right 90, down 180,
// left 270); a zero vector gives 90.
inline float DeviceAngle(engine::Vector2 direction) {
    return zarvo::MathUtility::GetAngle(engine::Vector2{0.0f, 1.0f}, direction.Normalized());
}

}  // namespace skyrend::input
