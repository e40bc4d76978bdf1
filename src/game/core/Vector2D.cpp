/*
 * Implements the vector operations that need MathUtils, hashing or text formatting. Equality,
 * inequality and hashing have to stay in step, since std::hash goes through GetHashCode and hashed
 * containers compare with operator==.
 */
#include "game/core/Vector2D.h"

#include <bit>
#include <charconv>
#include <ostream>

#include "game/core/MathUtils.h"

namespace skyrend::game {

// These are constant-initialized, so other static initializers can use them in any order.
const Vector2D Vector2D::Zero{0.0f, 0.0f};
const Vector2D Vector2D::One{1.0f, 1.0f};
const Vector2D Vector2D::Up{0.0f, 1.0f};
const Vector2D Vector2D::Down{0.0f, -1.0f};
const Vector2D Vector2D::Right{1.0f, 0.0f};
const Vector2D Vector2D::Left{-1.0f, 0.0f};

namespace {

// +0 and -0 compare equal but differ in their sign bit, so both must hash to 0.
std::uint32_t FloatHash(float value) noexcept {
    return value == 0.0f ? 0u : std::bit_cast<std::uint32_t>(value);
}

void AppendFloat(std::string& out, float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating null, so the end pointer sets the length.
    out.append(buffer, result.ptr);
}

}  // namespace

float Vector2D::Magnitude() const noexcept {
    return MathUtils::Sqrt(X * X + Y * Y);
}

Vector2D Vector2D::Normalized() const noexcept {
    const float m = Magnitude();
    if (m == 0.0f) return Zero;
    return {X / m, Y / m};
}

Vector2D Vector2D::Rotate(const Vector2D& v, float angle) noexcept {
    const float r = angle * MathUtils::Deg2Rad;
    const float c = MathUtils::Cos(r);
    const float s = MathUtils::Sin(r);
    return {v.X * c - v.Y * s, v.Y * c + v.X * s};
}

// Mirrors v as v - 2(v·n)n, which needs a unit-length normal. With v (1, -1) and normal (0, 1), d
// is -1 and the result is (1, 1).
Vector2D Vector2D::Reflect(const Vector2D& v, const Vector2D& normal) noexcept {
    const float d = Dot(v, normal);
    const float nx = normal.X * d;
    const float ny = normal.Y * d;
    return {v.X - (nx + nx), v.Y - (ny + ny)};
}

bool Vector2D::Equals(const Vector2D& other) const noexcept {
    return MathUtils::Abs(X - other.X) < MathUtils::EPSILON &&
           MathUtils::Abs(Y - other.Y) < MathUtils::EPSILON;
}

bool operator!=(const Vector2D& a, const Vector2D& b) noexcept {
    // Not written as !Equals: comparisons with NaN are false, so both operators return false for
    // it.
    return MathUtils::Abs(a.X - b.X) > MathUtils::EPSILON || MathUtils::Abs(a.Y - b.Y) > MathUtils::EPSILON;
}

std::int32_t Vector2D::GetHashCode() const noexcept {
    // Unsigned arithmetic lets the product wrap; the factor makes swapped components hash
    // differently in general.
    return static_cast<std::int32_t>((FloatHash(X) * 397u) ^ FloatHash(Y));
}

std::string Vector2D::ToString() const {
    std::string text = "X: ";
    AppendFloat(text, X);
    text += " Y: ";
    AppendFloat(text, Y);
    return text;
}

std::ostream& operator<<(std::ostream& out, const Vector2D& v) {
    return out << v.ToString();
}

}  // namespace skyrend::game
