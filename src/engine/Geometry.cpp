/*
 * Builds and applies 4x4 transforms and tests axis-aligned boxes. Matrices multiply column vectors
 * from the left and are stored column by column, so the translation sits in column 3, elements 12
 * to 14 of m. Both projections look along +z and map depth to -1 at the near plane and 1 at the
 * far plane. The box methods work on the Min and Max corners and count the faces as inside.
 */
#include "engine/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

// Writes the last column only and relies on a new matrix being the identity.
Matrix4x4 Matrix4x4::Translate(Vector3 t) {
    Matrix4x4 r;
    r.At(0, 3) = t.x;
    r.At(1, 3) = t.y;
    r.At(2, 3) = t.z;
    return r;
}

// Same as translation * rotation * scale without the two products: each column is a rotated unit
// axis times its scale. With no rotation, scale.x 2 and position.x 5, a point at x = 3 lands at 3
// * 2 + 5 = 11.
Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion q, Vector3 scale) {
    const Vector3 ax = q * Vector3{1, 0, 0} * scale.x;
    const Vector3 ay = q * Vector3{0, 1, 0} * scale.y;
    const Vector3 az = q * Vector3{0, 0, 1} * scale.z;
    Matrix4x4 r;
    r.m = {ax.x, ax.y, ax.z, 0, ay.x,       ay.y,       ay.z,       0,
           az.x, az.y, az.z, 0, position.x, position.y, position.z, 1};
    return r;
}

// Centred on the z axis, so half sizes suffice; they must not be 0, and the planes must differ,
// since all are divisors. With planes 1 and 3 the depth row is z - 2, giving -1 and 1.
Matrix4x4 Matrix4x4::Ortho(float halfWidth, float halfHeight, float nearPlane, float farPlane) {
    Matrix4x4 r;
    r.At(0, 0) = 1.0f / halfWidth;
    r.At(1, 1) = 1.0f / halfHeight;
    r.At(2, 2) = 2.0f / (farPlane - nearPlane);
    r.At(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return r;
}

// The angle is the full vertical one: 90 degrees gives f = 1, and aspect narrows x only. With
// planes 1 and 3 the depth row is 2z - 3; after the division by w = z, z = 1 gives -1 and z = 3
// gives 3 / 3 = 1.
Matrix4x4 Matrix4x4::Perspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane) {
    const float f = 1.0f / std::tan(fieldOfViewDegrees * 0.017453292519943295f * 0.5f);
    Matrix4x4 r;
    // Clears the identity's 1 at (3, 3) too, so that w is exactly z.
    r.m.fill(0.0f);
    r.At(0, 0) = f / aspect;
    r.At(1, 1) = f;
    r.At(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
    r.At(2, 3) = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
    r.At(3, 2) = 1.0f;
    return r;
}

// The right operand acts first: (A * B) * v equals A * (B * v).
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += At(row, k) * o.At(k, c);
            }
            r.At(row, c) = sum;
        }
    }
    return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z + At(0, 3) * v.w,
            At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z + At(1, 3) * v.w,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z + At(2, 3) * v.w,
            At(3, 0) * v.x + At(3, 1) * v.y + At(3, 2) * v.z + At(3, 3) * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const Vector4 r = *this * Vector4{p.x, p.y, p.z, 1.0f};
    // A projection gives w = 0 for a point in the camera's own plane; dividing by 1 instead keeps
    // the result finite.
    const float w = r.w != 0.0f ? r.w : 1.0f;
    return {r.x / w, r.y / w, r.z / w};
}

// Skips the division by w, so it suits matrices whose bottom row is 0, 0, 0, 1, such as those from
// TRS; a projection needs MultiplyPoint.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    const Vector4 r = *this * Vector4{p.x, p.y, p.z, 1.0f};
    return {r.x, r.y, r.z};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    // With w = 0 the translation column drops out, while rotation and scale still apply, so the
    // length may change.
    const Vector4 r = *this * Vector4{v.x, v.y, v.z, 0.0f};
    return {r.x, r.y, r.z};
}

Matrix4x4 Matrix4x4::Inverse() const {
    // Cofactor expansion (the classic 4x4 inverse); doubles keep round trips tight.
    double a[16];
    for (int i = 0; i < 16; ++i) {
        a[i] = m[static_cast<std::size_t>(i)];
    }
    // Holds the adjugate, the transposed cofactors, which becomes the inverse once divided by the
    // determinant. For a diagonal of 2, 4, 5, 1, inv[0] is 4 * 5 * 1 = 20 and det is 40, so the
    // first element becomes 0.5.
    double inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the first stored column, reusing four cofactors computed above.
    const double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 r;
    // A matrix that flattens space, such as a TRS with scale.x 0, has no inverse and yields all
    // zeros. The test is exact, so a nearly singular matrix still gets an inverse, with very large
    // elements.
    if (det == 0.0) {
        r.m.fill(0.0f);
        return r;
    }
    for (int i = 0; i < 16; ++i) {
        r.m[static_cast<std::size_t>(i)] = static_cast<float>(inv[i] / det);
    }
    return r;
}

// Only ever grows the box: x from 0 to 2 with a point at 5 becomes 0 to 5. To fit a set of points,
// start from a box at the first one, because the old corners stay included.
void Bounds::Encapsulate(Vector3 p) {
    const Vector3 lo = Min();
    const Vector3 hi = Max();
    *this = FromMinMax({std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)},
                       {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)});
}

// Two opposite corners are enough, as both boxes are aligned to the axes.
void Bounds::Encapsulate(const Bounds& other) {
    Encapsulate(other.Min());
    Encapsulate(other.Max());
}

bool Bounds::Contains(Vector3 p) const {
    const Vector3 lo = Min();
    const Vector3 hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// Boxes overlap only if their ranges overlap on all three axes; touching counts, so x ranges 0 to
// 1 and 1 to 2 meet.
bool Bounds::Intersects(const Bounds& o) const {
    const Vector3 a = Min();
    const Vector3 b = Max();
    const Vector3 c = o.Min();
    const Vector3 d = o.Max();
    return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
}

// The distance is counted in lengths of ray.direction, is 0 when the origin is inside the box, and
// is left untouched on a miss. For a box from 2 to 4 on every axis, origin (0, 3, 3) and direction
// (1, 0, 0), the x slab gives 2 to 4 and the other axes pass, so the distance is 2.
bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    // Slab test; an axis the ray runs parallel to must already contain the origin.
    float near = 0.0f;
    float far = std::numeric_limits<float>::max();
    const float origin[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float dir[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const Vector3 lo = Min();
    const Vector3 hi = Max();
    const float mins[3] = {lo.x, lo.y, lo.z};
    const float maxs[3] = {hi.x, hi.y, hi.z};
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(dir[i]) < 1e-8f) {
            if (origin[i] < mins[i] || origin[i] > maxs[i]) {
                return false;
            }
            continue;
        }
        float t0 = (mins[i] - origin[i]) / dir[i];
        float t1 = (maxs[i] - origin[i]) / dir[i];
        // A negative direction meets the max face first. With direction (-1, 0, 0) in that example
        // the pair is -2 and -4, swapped to -4 and -2; far then falls below near's starting 0, so
        // a box behind the origin is a miss.
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        near = std::max(near, t0);
        far = std::min(far, t1);
        if (near > far) {
            return false;
        }
    }
    distance = near;
    return true;
}

}  // namespace engine
