#pragma once
// Rendering geometry: 4-vectors, 4x4 matrices (column-major, column vectors), rectangles, axis-
// aligned boxes and rays. Clip space follows OpenGL (depth -1..1); view space looks along +z.

#include <array>

#include "engine/Math.h"

namespace engine {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
    constexpr bool operator==(const Vector4&) const = default;
};

struct Matrix4x4 {
    // m[column * 4 + row]
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static constexpr Matrix4x4 Identity() { return {}; }
    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    // Half sizes; view z in [near, far] maps to clip depth -1..1.
    static Matrix4x4 Ortho(float halfWidth, float halfHeight, float nearPlane, float farPlane);
    static Matrix4x4 Perspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane);

    constexpr float& At(int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }
    constexpr float At(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(Vector4 v) const;
    // With the perspective divide.
    Vector3 MultiplyPoint(Vector3 p) const;
    // Affine only (no divide).
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    // The zero matrix for a singular one.
    Matrix4x4 Inverse() const;
    bool operator==(const Matrix4x4&) const = default;
};

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < XMax() && p.y >= y && p.y < YMax(); }
    constexpr bool operator==(const Rect&) const = default;
};

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size

    static Bounds FromMinMax(Vector3 min, Vector3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2.0f; }
    void Encapsulate(Vector3 point);
    void Encapsulate(const Bounds& other);
    bool Contains(Vector3 point) const;
    bool Intersects(const Bounds& other) const;
    // Distance along the ray to the first point inside, when it meets the box (0 from inside).
    bool IntersectRay(const Ray& ray, float& distance) const;
    bool operator==(const Bounds&) const = default;
};

}  // namespace engine
