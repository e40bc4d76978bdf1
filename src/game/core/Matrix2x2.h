#pragma once
// A row-major 2 x 2 matrix: M * (x, y) = (M00 x + M01 y, M10 x + M11 y).

#include "game/core/MathUtils.h"
#include "game/core/Vector2D.h"

namespace skyrend::game {

struct Matrix2x2 {
    float M00 = 0.0f;
    float M01 = 0.0f;
    float M10 = 0.0f;
    float M11 = 0.0f;

    // Counter-clockwise rotation by `angle` degrees.
    static Matrix2x2 Rotation(float angle) noexcept {
        const float r = angle * MathUtils::Deg2Rad;
        const float c = MathUtils::Cos(r);
        const float s = MathUtils::Sin(r);
        return {c, -s, s, c};
    }

    friend Vector2D operator*(const Matrix2x2& m, const Vector2D& v) noexcept {
        return {m.M00 * v.X + m.M01 * v.Y, m.M10 * v.X + m.M11 * v.Y};
    }
};

}  // namespace skyrend::game
