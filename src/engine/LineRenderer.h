#pragma once
// Lines through exactly positionCount points (fewer than two draw nothing) and trails of the
// positions an object passed through in the last `time` seconds. Both are ribbons facing the
// camera's axis, their width and colour running from start to end.

#include <cstddef>
#include <vector>

#include "engine/Renderer.h"

namespace engine {

class LineRenderer final : public Renderer {
public:
    int GetPositionCount() const { return static_cast<int>(_positions.size()); }
    // Keeps existing points; new ones are at the origin.
    void SetPositionCount(int count);
    // Ignored for an index outside 0..positionCount-1.
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    // Sets the count to positions.size().
    void SetPositions(std::span<const Vector3> positions);

    Color startColor = Color::White();
    Color endColor = Color::White();
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    // Otherwise the positions are local to the Transform.
    bool useWorldSpace = true;
    bool loop = false;

    Bounds GetBounds() const override;

protected:
    bool Describe(DrawItem& item) const override;
    void WriteGeometry(GeometryWriter& out, const DrawItem& item) const override;
    std::string_view DefaultShaderName() const override { return "Sprites/Default"; }

private:
    Vector3 WorldPoint(std::size_t index) const;
    std::vector<Vector3> _positions;
};

class TrailRenderer final : public Renderer {
public:
    // Room for this many points is made with the trail (and in the ribbon scratch of the thread that makes
    // it), so a pooled trail allocates nothing when it is used.
    static constexpr std::size_t ReservedPoints = 256;

    TrailRenderer();

    // Seconds a point lives.
    float time = 0.5f;
    Color startColor = Color::White();
    Color endColor = Color{1.0f, 1.0f, 1.0f, 0.0f};
    float startWidth = 0.1f;
    float endWidth = 0.0f;
    // A new point is added once the object moved this far from the newest one.
    float minVertexDistance = 0.1f;
    // While false no points are added; existing ones still age out.
    bool emitting = true;

    // Keeps the points' storage.
    void Clear() { _points.clear(); }
    int GetPositionCount() const { return static_cast<int>(_points.size()); }
    Bounds GetBounds() const override;

protected:
    bool Describe(DrawItem& item) const override;
    void WriteGeometry(GeometryWriter& out, const DrawItem& item) const override;
    void Advance(float deltaTime) override;
    std::string_view DefaultShaderName() const override { return "Sprites/Default"; }

private:
    struct Point {
        Vector3 position;
        float age;
    };
    std::vector<Point> _points;  // oldest first
};

// Ribbon vertices for a polyline (shared by lines, trails and the debug drawer): two per point,
// offset across the direction of travel in the xy plane.
void WriteRibbon(GeometryWriter& out, std::span<const Vector3> points, Color startColor, Color endColor,
                 float startWidth, float endWidth, std::span<const float> along = {});

}  // namespace engine
