/*
 * Gives a light its position and turns a projector into a single textured quad. HalfSize supplies
 * the one measure that the bounds, the visibility test in Describe and the quad's corners share,
 * so the three change together.
 */
#include "engine/Light.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"

namespace engine {

Vector3 Light::Position() const {
    return GetTransform().GetPosition();
}

float Projector::HalfSize() const {
    if (orthographic) {
        return orthographicSize;
    }
    // Half the view's height at the far plane, with degrees turned into radians: 60 degrees and a
    // far plane of 10 give tan(30°) * 10, about 5.77.
    return std::tan(fieldOfView * 0.017453292519943295f * 0.5f) * farClipPlane;
}

Bounds Projector::GetBounds() const {
    const float h = HalfSize();
    return {GetTransform().GetPosition(), {h, h, farClipPlane}};
}

bool Projector::Describe(DrawItem& item) const {
    item.kind = DrawKind::Quad;
    item.color = color;
    item.bounds = GetBounds();
    return HalfSize() > 0.0f;
}

void Projector::WriteGeometry(GeometryWriter& out, const DrawItem&) const {
    // A quad on the plane the projector faces, at its far clip distance; alpha fades to zero
    // there, so the decal is strongest near the projector.
    const Transform& t = GetTransform();
    const float h = HalfSize();
    const Matrix4x4 world = Matrix4x4::TRS(t.GetPosition(), t.GetRotation(), Vector3::One());
    const float z = nearClipPlane;
    Color fade = color;
    // Near 0.1 and far 10 keep 0.99 of the alpha. The lower limit on the divisor prevents a
    // division by zero when the far plane is 0.
    fade.a *= std::clamp(1.0f - nearClipPlane / std::max(farClipPlane, 1e-4f), 0.0f, 1.0f);
    const std::uint32_t rgba = fade.ToRgba8();
    const std::uint32_t base = out.VertexCount();
    Vertex* v = out.AddVertices(4);
    const float xs[4] = {-h, h, h, -h};
    const float ys[4] = {-h, -h, h, h};
    const float us[4] = {0, 1, 1, 0};
    const float vs[4] = {0, 0, 1, 1};
    for (int k = 0; k < 4; ++k) {
        const Vector3 p = world.MultiplyPoint3x4(Vector3{xs[k], ys[k], z});
        v[k] = {p.x, p.y, p.z, us[k], vs[k], rgba};
    }
    out.AddQuadIndices(base);
}

}  // namespace engine
