#pragma once
// Flat ribbons of quads rebuilt in code whenever they change: BaseRibbon owns the reusable vertex,
// texture-coordinate, colour and index storage; BezierRibbon lays a strip of constant topology along a
// cubic Bezier curve with a width profile, alpha by distance or by curve, a scrolling u, a tint and a
// timed alpha fade. Nothing is allocated per draw.

#include <array>
#include <memory>

#include "engine/Color.h"
#include "engine/Math.h"
#include "engine/Mesh.h"
#include "engine/animation/AnimationCurve.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace skyrend::presentation {

class BaseRibbon : public zarvo::ZarvoBehaviour {
public:
    static constexpr int VertexMax = 100;
    static constexpr int TriangleMax = 270;

protected:
    std::array<engine::Vector3, VertexMax> _verts{};
    std::array<engine::Vector2, VertexMax> _uvs{};
    std::array<engine::Color, VertexMax> _colors{};
    std::array<int, TriangleMax> _triangles{};
};

// B(t) = (1-t)^3 p1 + 3t(1-t)^2 p2 + 3t^2(1-t) p3 + t^3 p4.
engine::Vector3 CubicBezier(engine::Vector3 p1, engine::Vector3 p2, engine::Vector3 p3, engine::Vector3 p4,
                            float t);

class BezierRibbon : public BaseRibbon {
public:
    // A ribbon of n segments has 2(n + 1) vertices and 6n indices: the storage holds 2..45 segments.
    static constexpr int MinSegments = 2;
    static constexpr int MaxSegments = 45;

    struct point {
        engine::Vector3 position;
        engine::Vector2 uv;
    };

    engine::Vector3 pnt1{}, pnt2{}, pnt3{}, pnt4{};
    int segments = 20;
    float width = 1.0f;
    // Texture u per segment.
    float uScale = 1.0f;
    // Half-width factor over 0..1 of the ribbon (no keys: no width).
    engine::AnimationCurve profile = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
    bool _useCurveAlpha = false;
    engine::AnimationCurve _alphaCurve;

    // Counts outside 2..45 are clamped: longer ribbons would overrun the preallocated storage.
    void Init(int segmentCount);
    void SetTintColor(engine::Color colour) { _tintColor = colour; }
    // Opaque up to rangeMin from pos1, fading linearly to 0 at rangeMax (without the alpha curve).
    void Draw(engine::Vector3 pos1, engine::Vector3 pos2, engine::Vector3 pos3, engine::Vector3 pos4,
              float rangeMin, float rangeMax, float alpha, float uOffset, float masterAlpha);
    void Clear();
    // Scales the mesh's alpha from startValue to endValue over fadeDuration seconds of game time, then
    // hides the ribbon.
    void FadeAlpha(float fadeDuration, float startValue, float endValue);

    bool Fading() const { return _fade; }
    bool Visible() const;
    int Segments() const { return segments; }
    const engine::Mesh* GetMesh() const { return _newMesh.get(); }
    const point& Point(int index) const { return _points[static_cast<std::size_t>(index)]; }

protected:
    void Awake() override;
    void Update() override;

private:
    void EnsureParts();

    engine::MeshFilter* _filter = nullptr;
    engine::MeshRenderer* _renderer = nullptr;
    float _segmentMultiplier = 1.0f / 20.0f;
    std::shared_ptr<engine::Mesh> _newMesh;
    std::array<point, MaxSegments + 1> _points{};
    int _vertexCount = 0;
    float _fadeStart = 0.0f;
    float _fadeBlendMultiplier = 0.0f;
    bool _fade = false;
    std::array<engine::Color, VertexMax> _fadeColorsStart{};
    float _fadeStartAlpha = 1.0f;
    float _fadeEndAlpha = 1.0f;
    engine::Color _tintColor = engine::Color::White();
};

}  // namespace skyrend::presentation
