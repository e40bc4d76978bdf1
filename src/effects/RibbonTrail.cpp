/*
 * Builds a fading ribbon mesh behind a moving object. LateUpdate drives it: AddPoint records a
 * position once the object has moved far enough, Age drifts and expires the points, and Draw turns
 * the live ones into a strip. The points sit in a ring addressed through Slot, from
 * _startSegmentIndex (the oldest) over _segmentCount entries, so those two fields must agree with
 * the live flags. EnsureMesh has to run before Initialise, and nothing is drawn until Start has
 * made the ring.
 */
#include "effects/RibbonTrail.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/Time.h"

namespace skyrend::presentation {

using engine::Color;
using engine::Vector3;

namespace {

// The strip's index pattern is the same for every length, so one array serves every prefix.
constexpr std::array<int, BaseRibbon::TriangleMax> StripIndices() {
    std::array<int, BaseRibbon::TriangleMax> indices{};
    // Each step joins one pair of vertices to the next with two triangles. For i = 1 they are 0,
    // 3, 2 and 0, 1, 3.
    for (int i = 1; i * 6 <= BaseRibbon::TriangleMax; ++i) {
        const int v = 2 * i;
        const int at = 6 * (i - 1);
        indices[at] = v - 2;
        indices[at + 1] = v + 1;
        indices[at + 2] = v;
        indices[at + 3] = v - 2;
        indices[at + 4] = v - 1;
        indices[at + 5] = v + 1;
    }
    return indices;
}

}  // namespace

void RibbonTrail::Start() {
    EnsureMesh();
    Initialise();
}

// Disabling kept the ring's points live; starting afresh clears them, or ageing would count them off again.
void RibbonTrail::OnEnable() {
    // An empty ring means Start has not run yet, and Start does the first setup itself.
    if (_points.empty()) return;
    EnsureMesh();
    Initialise();
}

void RibbonTrail::OnDisable() {
    ResetData();
}

void RibbonTrail::Clear() {
    // Before the mesh exists there is nothing to clear, and Start begins from an empty ring
    // anyway.
    if (_trailMesh) Initialise();
}

void RibbonTrail::EnsureMesh() {
    if (_trailMesh) return;
    _trailMesh = std::make_shared<engine::Mesh>();
    _trailMesh->name = "RibbonTrail";
    _triangles = StripIndices();
    // A filter assigned by the designer is used as it is, and no renderer is added in that case.
    if (trailFilter == nullptr) {
        engine::GameObject& object = GetGameObject();
        trailFilter = object.GetComponent<engine::MeshFilter>();
        if (trailFilter == nullptr) trailFilter = &object.AddComponent<engine::MeshFilter>();
        if (object.GetComponent<engine::MeshRenderer>() == nullptr)
            object.AddComponent<engine::MeshRenderer>();
    }
}

// The ring is sized on the first call only, so a later change of maxSegments does not resize it.
// At least one slot is made because Slot and Age divide by the ring's size.
void RibbonTrail::Initialise() {
    if (_points.empty()) {
        _points.assign(static_cast<std::size_t>(std::max(maxSegments, 1)), PlotPoint{});
    } else {
        std::fill(_points.begin(), _points.end(), PlotPoint{});
    }
    ResetData();
}

void RibbonTrail::ResetData() {
    // Measuring from the present position keeps a jump made before the reset from counting as
    // distance travelled.
    _lastPos = GetTransform().GetPosition();
    _windDirection = 0.0f;
    if (_trailMesh) _trailMesh->Clear();
    if (trailFilter != nullptr && _trailMesh) trailFilter->mesh = _trailMesh;
    _startSegmentIndex = 0;
    _segmentCount = 0;
    _currentUValue = 0.0f;
    // Blend gained per second, so that a point reaches 1 at the end of its life: a lifespan of 1.5
    // gives about 0.67. It is worked out only here, so a new lifespan changes the fade after the
    // next reset.
    _blendIncrement = lifespan > 0.0f ? 1.0f / lifespan : 0.0f;
}

void RibbonTrail::LateUpdate() {
    if (_points.empty()) return;
    const Vector3 position = GetTransform().GetPosition();
    // At most one point is added per frame, however far the object moved.
    if (Vector3::Distance(position, _lastPos) > segementSpan) {
        AddPoint(position);
        _lastPos = position;
    }
    // Draw only subtracts the object's position from the vertices, so a rotated object would turn
    // the whole ribbon with it.
    GetTransform().SetRotation(engine::Quaternion::Identity());
    Age();
    Draw();
}

void RibbonTrail::AddPoint(Vector3 position) {
    // A full ring drops the new point instead of overwriting the oldest.
    if (_segmentCount >= maxSegments || _segmentCount >= static_cast<int>(_points.size())) return;
    PlotPoint& point = _points[static_cast<std::size_t>(Slot(_segmentCount))];
    point.position = position;
    point.lifeStart = engine::Time::ScaledTime();
    // The angle is counted from the y axis: 0 gives (0, 1), and a positive angle leans towards
    // negative x.
    point.windDirection = {-std::sin(_windDirection), std::cos(_windDirection)};
    point.blend = 0.0f;
    point.uValue = _currentUValue;
    point.live = true;
    _windDirection += std::uniform_real_distribution<float>(-windDrift, windDrift)(_rand);
    _currentUValue += uScale;
    ++_segmentCount;
}

void RibbonTrail::Age() {
    const float now = engine::Time::ScaledTime();
    const float drift = engine::Time::DeltaTime() * driftSpeeed;
    const int ring = static_cast<int>(_points.size());
    for (PlotPoint& point : _points) {
        if (!point.live) continue;
        // All points share one lifespan and were added in order, so the oldest expire first. The
        // loop runs in slot order, but moving the start on by one per expired point still lands on
        // the oldest survivor.
        if (now > point.lifeStart + lifespan) {
            point.live = false;
            _startSegmentIndex = (_startSegmentIndex + 1) % ring;
            --_segmentCount;
            continue;
        }
        point.position.x += point.windDirection.x * drift;
        point.position.y += point.windDirection.y * drift;
        point.blend += _blendIncrement * engine::Time::DeltaTime();
    }
}

void RibbonTrail::Draw() {
    if (_segmentCount < 2 || !_trailMesh) return;
    const int indexCount = (_segmentCount - 1) * 6;
    if (indexCount > TriangleMax) {
        engine::Console::LogWarning("Buffer Storage doesn't contain segment count " +
                                    std::to_string(indexCount));
        return;
    }
    const Vector3 origin = GetTransform().GetPosition();
    const int ring = static_cast<int>(_points.size());
    int drawn = 0;
    for (int k = 0; k < _segmentCount; ++k) {
        const int slot = Slot(k);
        const PlotPoint& point = _points[static_cast<std::size_t>(slot)];
        if (!point.live) continue;
        // The neighbours wrap round the ring; adding ring before subtracting 1 keeps the index
        // from going negative at slot 0.
        const Vector3 next = _points[static_cast<std::size_t>((slot + 1) % ring)].position;
        const Vector3 previous = _points[static_cast<std::size_t>((slot + ring - 1) % ring)].position;
        // The end points use their single neighbour inside the strip, because the slot beyond
        // holds no point of it. Inner points use the line between both neighbours, which smooths
        // the bends.
        const Vector3 direction = k == 0                   ? next - point.position
                                  : k == _segmentCount - 1 ? point.position - previous
                                                           : next - previous;
        // The cross product with z gives the perpendicular in the xy plane: direction (1, 0, 0)
        // gives side (0, -1, 0). Coinciding points give a zero side rather than a division by
        // zero.
        Vector3 side = Vector3::Cross(direction, {0.0f, 0.0f, 1.0f});
        const float length = side.Magnitude();
        side = length > 0.0f ? side / length : Vector3::Zero();
        // The widths are applied to each side of the centre line, so a value of 0.25 makes a
        // ribbon 0.5 across.
        const float halfWidth = startWidth + (endWidth - startWidth) * std::clamp(point.blend, 0.0f, 1.0f);
        const auto v = static_cast<std::size_t>(2 * drawn);
        _verts[v] = point.position + side * halfWidth - origin;
        _verts[v + 1] = point.position - side * halfWidth - origin;
        _uvs[v] = {point.uValue, 0.0f};
        _uvs[v + 1] = {point.uValue, 1.0f};
        // Both ends of the strip get alpha 0, the oldest point as well as the newest.
        const bool edge = dimLeadingEdge && (drawn == 0 || drawn == _segmentCount - 1);
        const Color colour = edge ? Color{teamColor.r, teamColor.g, teamColor.b, 0.0f}
                                  : Color{1.0f, 1.0f, 1.0f, 1.0f - point.blend} * teamColor;
        _colors[v] = colour;
        _colors[v + 1] = colour;
        ++drawn;
    }
    // Two vertices in no triangle keep the bounds at least ±100 around the object, so it is never culled.
    const auto n = static_cast<std::size_t>(2 * drawn);
    _verts[n] = {-100.0f, -100.0f, -100.0f};
    _verts[n + 1] = {100.0f, 100.0f, 100.0f};
    _uvs[n] = _uvs[n + 1] = {};
    _colors[n] = _colors[n + 1] = Color{0.0f, 0.0f, 0.0f, 0.0f};
    _trailMesh->Clear();
    _trailMesh->SetVertices(std::span(_verts).first(n + 2));
    // Three drawn points need 12 indices, which reach vertices 0 to 5; the two bounds vertices, 6
    // and 7, stay out of the triangles.
    _trailMesh->SetTriangles(std::span(_triangles).first(static_cast<std::size_t>((drawn - 1) * 6)));
    _trailMesh->SetUVs(std::span(_uvs).first(n + 2));
    _trailMesh->SetColors(std::span(_colors).first(n + 2));
    _trailMesh->RecalculateBounds();
}

}  // namespace skyrend::presentation
