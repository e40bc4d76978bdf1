/*
 * Holds mesh data and turns it into world-space draw geometry. Describe() decides whether there is
 * something to draw and gives its bounds; WriteGeometry() then transforms the vertices on the CPU
 * and appends them with their indices. Both find the mesh through the MeshFilter on the same
 * GameObject at each call, so swapping the filter's mesh needs no notification.
 */
#include "engine/Mesh.h"

#include "engine/GameObject.h"

namespace engine {

// The only setter that refreshes the bounds, since they depend on positions alone.
void Mesh::SetVertices(std::span<const Vector3> vertices) {
    Assign(_vertices, vertices);
    RecalculateBounds();
}

void Mesh::SetUVs(std::span<const Vector2> uvs) {
    Assign(_uvs, uvs);
}

void Mesh::SetColors(std::span<const Color> colors) {
    Assign(_colors, colors);
}

void Mesh::SetTriangles(std::span<const int> triangles) {
    Assign(_triangles, triangles);
}

void Mesh::Clear() {
    _vertices.clear();
    _uvs.clear();
    _colors.clear();
    _triangles.clear();
    _bounds = {};
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = {};
        return;
    }
    // Starts as a point at the first vertex, so a mesh far from the origin does not get a box
    // reaching back to it.
    _bounds = {_vertices.front(), {}};
    for (const Vector3& v : _vertices) {
        _bounds.Encapsulate(v);
    }
}

std::shared_ptr<Mesh> Mesh::Quad(float halfSize) {
    auto mesh = std::make_shared<Mesh>();
    const Vector3 vertices[] = {{-halfSize, -halfSize, 0},
                                {halfSize, -halfSize, 0},
                                {halfSize, halfSize, 0},
                                {-halfSize, halfSize, 0}};
    const Vector2 uvs[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Both triangles share the diagonal from corner 0 to corner 2.
    const int triangles[] = {0, 1, 2, 0, 2, 3};
    mesh->SetVertices(vertices);
    mesh->SetUVs(uvs);
    mesh->SetTriangles(triangles);
    return mesh;
}

const Mesh* MeshRenderer::FindMesh() const {
    const MeshFilter* filter = GetGameObject().GetComponent<MeshFilter>();
    return filter != nullptr ? filter->mesh.get() : nullptr;
}

Bounds MeshRenderer::GetBounds() const {
    const Mesh* mesh = FindMesh();
    if (mesh == nullptr) {
        // Without a mesh the bounds are a point at the object's position.
        return {GetTransform().GetPosition(), {}};
    }
    const Transform& t = GetTransform();
    const Matrix4x4 world = Matrix4x4::TRS(t.GetPosition(), t.GetRotation(), t.GetLossyScale());
    const Bounds local = mesh->GetBounds();
    const Vector3 lo = local.Min();
    const Vector3 hi = local.Max();
    Bounds b{world.MultiplyPoint3x4(lo), {}};
    // Each bit of corner picks hi or lo on one axis: 5 (binary 101) is hi.x, lo.y, hi.z. Corner 0
    // seeded the box. All eight are needed because after a rotation any of them may be the extreme
    // one.
    for (int corner = 1; corner < 8; ++corner) {
        b.Encapsulate(world.MultiplyPoint3x4(
            Vector3{(corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z}));
    }
    return b;
}

bool MeshRenderer::Describe(DrawItem& item) const {
    const Mesh* mesh = FindMesh();
    // On false the item is left untouched.
    if (mesh == nullptr || mesh->Vertices().empty() || mesh->Triangles().size() < 3) {
        return false;
    }
    item.kind = DrawKind::Mesh;
    item.bounds = GetBounds();
    return true;
}

// Needs a mesh to be present, which Describe() checks.
void MeshRenderer::WriteGeometry(GeometryWriter& out, const DrawItem&) const {
    const Mesh& mesh = *FindMesh();
    const Transform& t = GetTransform();
    const Matrix4x4 world = Matrix4x4::TRS(t.GetPosition(), t.GetRotation(), t.GetLossyScale());
    const auto& vertices = mesh.Vertices();
    const auto& uvs = mesh.UVs();
    const auto& colors = mesh.Colors();
    // Read before AddVertices(), as mesh indices count from 0 but the output may already hold
    // vertices: with base 100, triangle 0, 2, 3 becomes 100, 102, 103.
    const std::uint32_t base = out.VertexCount();
    const auto count = static_cast<std::uint32_t>(vertices.size());
    Vertex* v = out.AddVertices(count);
    const std::uint32_t white = Color::White().ToRgba8();
    for (std::uint32_t i = 0; i < count; ++i) {
        const Vector3 p = world.MultiplyPoint3x4(vertices[i]);
        // UV and colour arrays may be shorter than the vertices; the rest get (0, 0) and white.
        const Vector2 uv = i < uvs.size() ? uvs[i] : Vector2{};
        v[i] = {p.x, p.y, p.z, uv.x, uv.y, i < colors.size() ? colors[i].ToRgba8() : white};
    }
    const auto& triangles = mesh.Triangles();
    std::size_t valid = 0;
    // Counts the indices to reserve; one or two left over at the end are ignored.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        valid +=
            (triangles[i] >= 0 && triangles[i + 1] >= 0 && triangles[i + 2] >= 0 &&
             static_cast<std::uint32_t>(std::max({triangles[i], triangles[i + 1], triangles[i + 2]})) < count)
                ? 3
                : 0;
    }
    std::uint32_t* out_i = out.AddIndices(static_cast<std::uint32_t>(valid));
    std::size_t w = 0;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        // Must match the counting test above, or the writes would not fit the reserved space.
        // Negatives are tested one by one because the maximum hides them: -1, 1, 2 has maximum 2.
        if (triangles[i] >= 0 && triangles[i + 1] >= 0 && triangles[i + 2] >= 0 &&
            static_cast<std::uint32_t>(std::max({triangles[i], triangles[i + 1], triangles[i + 2]})) <
                count) {
            for (int k = 0; k < 3; ++k) {
                out_i[w++] = base + static_cast<std::uint32_t>(triangles[i + static_cast<std::size_t>(k)]);
            }
        }
    }
}

}  // namespace engine
