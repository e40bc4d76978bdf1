#pragma once
// A 2D vector of the simulation plane (y up, world units), single precision. Equality is exact equality
// within EPSILON (the smallest subnormal), so +0 equals -0 and a vector holding NaN is neither equal nor
// unequal to anything, itself included.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

namespace skyrend::game {

struct Vector2D {
    float X = 0.0f;
    float Y = 0.0f;

    constexpr Vector2D() = default;
    constexpr Vector2D(float x, float y) : X(x), Y(y) {}

    static const Vector2D Zero;
    static const Vector2D One;
    static const Vector2D Up;
    static const Vector2D Down;
    static const Vector2D Right;
    static const Vector2D Left;

    float Magnitude() const noexcept;
    float SquareMagnitude() const noexcept { return X * X + Y * Y; }
    // Zero when the magnitude is exactly 0 (also when the squared length underflows).
    Vector2D Normalized() const noexcept;

    static float Dot(const Vector2D& a, const Vector2D& b) noexcept { return a.X * b.X + a.Y * b.Y; }
    // -1 when b lies clockwise of a, otherwise +1 (parallel vectors included).
    static std::int32_t CrossProductZDirection(const Vector2D& a, const Vector2D& b) noexcept {
        return a.X * b.Y - a.Y * b.X < 0.0f ? -1 : 1;
    }
    static Vector2D Lerp(const Vector2D& a, const Vector2D& b, float t) noexcept {
        return {a.X + (b.X - a.X) * t, a.Y + (b.Y - a.Y) * t};
    }
    // Counter-clockwise by `angle` degrees.
    static Vector2D Rotate(const Vector2D& v, float angle) noexcept;
    static Vector2D Reflect(const Vector2D& v, const Vector2D& normal) noexcept;
    static bool IsNaN(const Vector2D& v) noexcept { return v.X != v.X || v.Y != v.Y; }

    bool Equals(const Vector2D& other) const noexcept;
    std::int32_t GetHashCode() const noexcept;
    // "X: <x> Y: <y>" with the shortest round-trip form of each number.
    std::string ToString() const;

    friend Vector2D operator+(const Vector2D& a, const Vector2D& b) noexcept {
        return {a.X + b.X, a.Y + b.Y};
    }
    friend Vector2D operator-(const Vector2D& a, const Vector2D& b) noexcept {
        return {a.X - b.X, a.Y - b.Y};
    }
    friend Vector2D operator*(const Vector2D& v, float s) noexcept { return {v.X * s, v.Y * s}; }
    friend Vector2D operator*(const Vector2D& a, const Vector2D& b) noexcept {
        return {a.X * b.X, a.Y * b.Y};
    }
    friend Vector2D operator/(const Vector2D& v, float s) noexcept { return {v.X / s, v.Y / s}; }
    friend Vector2D operator/(const Vector2D& a, const Vector2D& b) noexcept {
        return {a.X / b.X, a.Y / b.Y};
    }
    friend bool operator==(const Vector2D& a, const Vector2D& b) noexcept { return a.Equals(b); }
    friend bool operator!=(const Vector2D& a, const Vector2D& b) noexcept;
};

// The text form, so test failures and logs show the components.
std::ostream& operator<<(std::ostream& out, const Vector2D& v);

}  // namespace skyrend::game

template <>
struct std::hash<skyrend::game::Vector2D> {
    std::size_t operator()(const skyrend::game::Vector2D& v) const noexcept {
        return static_cast<std::uint32_t>(v.GetHashCode());
    }
};
