/*
 * Builds flat ribbons for lines and trails. Both renderers collect world points into a scratch
 * buffer kept per thread and pass them to WriteRibbon, which emits two vertices per point and two
 * triangles per segment. A line takes its points from its caller, while a trail gathers and ages
 * its own in Advance. Describe turns down fewer than two points, and the geometry code builds on
 * that.
 */
#include "engine/LineRenderer.h"

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace engine {

namespace {

// The world points of the ribbon being written and their places along it, shared by every line and trail
// this thread draws (each writes its ribbon at once): they grow to the longest ribbon and keep that capacity.
struct RibbonScratch {
    std::vector<Vector3> points;
    std::vector<float> along;
};

// Returns the buffers without emptying them, which is enough for reserving room; writers go
// through Scratch instead.
RibbonScratch& ThreadScratch() {
    thread_local RibbonScratch scratch;
    return scratch;
}

// Clearing keeps the capacity but drops the previous ribbon, so a ribbon must be written out
// before the same thread calls this again.
RibbonScratch& Scratch() {
    RibbonScratch& scratch = ThreadScratch();
    scratch.points.clear();
    scratch.along.clear();
    return scratch;
}

}  // namespace

void WriteRibbon(GeometryWriter& out, std::span<const Vector3> points, Color startColor, Color endColor,
                 float startWidth, float endWidth, std::span<const float> along) {
    const std::size_t n = points.size();
    if (n < 2) {
        return;
    }
    const std::uint32_t base = out.VertexCount();
    Vertex* v = out.AddVertices(static_cast<std::uint32_t>(n * 2));
    for (std::size_t i = 0; i < n; ++i) {
        // Place along the ribbon from 0 to 1. Without a matching `along` it follows the point's
        // index, not the distance: five points give 0, 0.25, 0.5, 0.75 and 1, however unevenly
        // they are spaced.
        const float t = along.size() == n ? along[i] : static_cast<float>(i) / static_cast<float>(n - 1);
        // Direction of travel at the point: the average of its two segments.
        const Vector3 prev = points[i == 0 ? 0 : i - 1];
        const Vector3 next = points[i + 1 < n ? i + 1 : n - 1];
        Vector2 dir = Vector2{next.x - prev.x, next.y - prev.y}.Normalized();
        // Happens when neighbours coincide in xy, for example on travel straight along z or a path
        // that doubles back on itself. Any fixed direction will do; without one the normal would
        // be zero and the ribbon would pinch to nothing here.
        if (dir == Vector2::Zero()) {
            dir = {1.0f, 0.0f};
        }
        const Vector2 normal{-dir.y, dir.x};
        // Half the width, as each side is offset separately: from 0.1 to 0 at t = 0.5 the width is
        // 0.05 and each side moves 0.025.
        const float half = (startWidth + (endWidth - startWidth) * t) * 0.5f;
        const std::uint32_t rgba = Color::Lerp(startColor, endColor, t).ToRgba8();
        const Vector3 p = points[i];
        v[i * 2] = {p.x + normal.x * half, p.y + normal.y * half, p.z, t, 1.0f, rgba};
        v[i * 2 + 1] = {p.x - normal.x * half, p.y - normal.y * half, p.z, t, 0.0f, rgba};
    }
    std::uint32_t* idx = out.AddIndices(static_cast<std::uint32_t>((n - 1) * 6));
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // Point i owns vertices a and a + 1, the next point a + 2 and a + 3. The two triangles
        // share the diagonal from a to a + 3. `base` is added because the writer may already hold
        // other vertices.
        const auto a = base + static_cast<std::uint32_t>(i * 2);
        idx[i * 6] = a;
        idx[i * 6 + 1] = a + 1;
        idx[i * 6 + 2] = a + 3;
        idx[i * 6 + 3] = a;
        idx[i * 6 + 4] = a + 3;
        idx[i * 6 + 5] = a + 2;
    }
}

void LineRenderer::SetPositionCount(int count) {
    // A negative count is treated as 0; cast directly to size_t it would become a huge size.
    _positions.resize(static_cast<std::size_t>(std::max(count, 0)));
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index >= 0 && index < GetPositionCount()) {
        _positions[static_cast<std::size_t>(index)] = position;
    }
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < GetPositionCount() ? _positions[static_cast<std::size_t>(index)] : Vector3{};
}

void LineRenderer::SetPositions(std::span<const Vector3> positions) {
    _positions.assign(positions.begin(), positions.end());
}

Vector3 LineRenderer::WorldPoint(std::size_t index) const {
    return useWorldSpace ? _positions[index] : GetTransform().TransformPoint(_positions[index]);
}

Bounds LineRenderer::GetBounds() const {
    if (_positions.empty()) {
        return {GetTransform().GetPosition(), {}};
    }
    // Starts as an empty box on the first point, so the origin is not drawn into the bounds of a
    // line far from it.
    Bounds b{WorldPoint(0), {}};
    for (std::size_t i = 1; i < _positions.size(); ++i) {
        b.Encapsulate(WorldPoint(i));
    }
    // The ribbon is widened in xy only, so z needs no margin. Half the larger width covers each
    // point, since widths in between never exceed it.
    const float w = std::max(startWidth, endWidth) * 0.5f;
    b.extents = b.extents + Vector3{w, w, 0.0f};
    return b;
}

bool LineRenderer::Describe(DrawItem& item) const {
    if (_positions.size() < 2) {
        return false;
    }
    item.kind = DrawKind::Line;
    item.color = startColor;
    item.bounds = GetBounds();
    return true;
}

void LineRenderer::WriteGeometry(GeometryWriter& out, const DrawItem&) const {
    std::vector<Vector3>& points = Scratch().points;
    for (std::size_t i = 0; i < _positions.size(); ++i) {
        points.push_back(WorldPoint(i));
    }
    if (loop) {
        // The repeated first point adds the closing segment and counts towards the gradient: three
        // points run through 0, 1/3, 2/3 and 1. There has to be a first point, which the minimum
        // of two in Describe ensures.
        points.push_back(points.front());
    }
    WriteRibbon(out, points, startColor, endColor, startWidth, endWidth);
}

void TrailRenderer::Advance(float deltaTime) {
    for (Point& p : _points) {
        p.age += deltaTime;
    }
    // Ageing and removal come before the new point, so a fresh point starts at age 0 and is not
    // dropped in the step that adds it. With `time` at 0 one point at most remains, too few to
    // draw.
    std::erase_if(_points, [&](const Point& p) { return p.age >= time; });
    if (!emitting) {
        return;
    }
    const Vector3 position = GetTransform().GetPosition();
    // Moving the head does not reset its age. On an object at rest the head therefore expires too,
    // and a new one is added in that same step because the list is then empty.
    if (_points.empty() || Vector3::Distance(_points.back().position, position) >= minVertexDistance) {
        _points.push_back({position, 0.0f});
    } else {
        // The head follows the object between points.
        _points.back().position = position;
    }
}

Bounds TrailRenderer::GetBounds() const {
    if (_points.empty()) {
        return {GetTransform().GetPosition(), {}};
    }
    Bounds b{_points.front().position, {}};
    for (const Point& p : _points) {
        b.Encapsulate(p.position);
    }
    const float w = std::max(startWidth, endWidth) * 0.5f;
    b.extents = b.extents + Vector3{w, w, 0.0f};
    return b;
}

bool TrailRenderer::Describe(DrawItem& item) const {
    if (_points.size() < 2) {
        return false;
    }
    item.kind = DrawKind::Trail;
    item.color = startColor;
    item.bounds = GetBounds();
    return true;
}

TrailRenderer::TrailRenderer() {
    _points.reserve(ReservedPoints);
    // The scratch belongs to the constructing thread; a trail drawn on another thread gets its
    // room in WriteGeometry.
    RibbonScratch& scratch = ThreadScratch();
    scratch.points.reserve(ReservedPoints);
    scratch.along.reserve(ReservedPoints);
}

void TrailRenderer::WriteGeometry(GeometryWriter& out, const DrawItem&) const {
    // Newest point first: the trail starts (full width, start colour) at the object.
    RibbonScratch& scratch = Scratch();
    // Sized at once to what a trail holds, not grown point by point.
    scratch.points.reserve(std::max(_points.size(), ReservedPoints));
    scratch.along.reserve(std::max(_points.size(), ReservedPoints));
    for (auto it = _points.rbegin(); it != _points.rend(); ++it) {
        scratch.points.push_back(it->position);
        // Age as a share of the lifetime: 0.25 s of 0.5 s gives 0.5. The clamp covers a `time`
        // that was shortened after the last Advance, and a lifetime of 0 counts as fully aged to
        // avoid dividing by it.
        scratch.along.push_back(time > 0.0f ? std::clamp(it->age / time, 0.0f, 1.0f) : 1.0f);
    }
    WriteRibbon(out, scratch.points, startColor, endColor, startWidth, endWidth, scratch.along);
}

}  // namespace engine
