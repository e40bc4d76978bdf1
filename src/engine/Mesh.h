#pragma once
// Meshes built in code: positions, texture coordinates, colours and triangles. Setting arrays of
// the size already held reuses the storage, so a mesh rewritten each frame does not allocate.
// A MeshFilter holds the mesh a MeshRenderer draws (placed by its Transform).

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/Component.h"
#include "engine/Renderer.h"

namespace engine {

class Mesh {
public:
    std::string name;
    void SetVertices(std::span<const Vector3> vertices);
    void SetUVs(std::span<const Vector2> uvs);
    void SetColors(std::span<const Color> colors);
    // Indices into the vertices, three per triangle; out-of-range triangles are not drawn.
    void SetTriangles(std::span<const int> triangles);
    void Clear();
    // Whole-buffer access for rewriting in place; call RecalculateBounds after.
    std::vector<Vector3>& Vertices() { return _vertices; }
    const std::vector<Vector3>& Vertices() const { return _vertices; }
    const std::vector<Vector2>& UVs() const { return _uvs; }
    const std::vector<Color>& Colors() const { return _colors; }
    const std::vector<int>& Triangles() const { return _triangles; }
    void RecalculateBounds();
    const Bounds& GetBounds() const { return _bounds; }

    // A quad from -halfSize to halfSize with UVs 0..1 (halfSize 1: the -1..1 clip-space quad).
    static std::shared_ptr<Mesh> Quad(float halfSize = 0.5f);

private:
    template <class T>
    static void Assign(std::vector<T>& to, std::span<const T> from) {
        to.resize(from.size());
        std::copy(from.begin(), from.end(), to.begin());
    }
    std::vector<Vector3> _vertices;
    std::vector<Vector2> _uvs;
    std::vector<Color> _colors;
    std::vector<int> _triangles;
    Bounds _bounds;
};

class MeshFilter final : public Component {
public:
    std::shared_ptr<Mesh> mesh;
};

class MeshRenderer final : public Renderer {
public:
    Bounds GetBounds() const override;

protected:
    bool Describe(DrawItem& item) const override;
    void WriteGeometry(GeometryWriter& out, const DrawItem& item) const override;
    std::string_view DefaultShaderName() const override { return "Unlit/Color"; }

private:
    const Mesh* FindMesh() const;
};

}  // namespace engine
