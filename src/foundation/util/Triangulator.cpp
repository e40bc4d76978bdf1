/*
 * Cuts a polygon into triangles by removing one corner at a time from a list of point indices. The
 * list is first put in counter-clockwise order, which the corner test relies on. Each accepted
 * corner adds three indices and shortens the list until two remain.
 */
#include "foundation/util/Triangulator.h"

#include <algorithm>
#include <limits>

#include "foundation/util/TriangleGeometry.h"

namespace zarvo {

namespace {

float SignedArea(std::span<const engine::Vector2> points) {
    const std::size_t n = points.size();
    float area = 0.0f;
    for (std::size_t p = n - 1, q = 0; q < n; p = q++) {
        area += points[p].x * points[q].y - points[q].x * points[p].y;
    }
    return area * 0.5f;
}

// Here u, v and w are positions in the shrinking vertices list, not point indices.
bool Snip(std::span<const engine::Vector2> points, int u, int v, int w, int nv,
          const std::vector<int>& vertices) {
    const engine::Vector2 a = points[static_cast<std::size_t>(vertices[static_cast<std::size_t>(u)])];
    const engine::Vector2 b = points[static_cast<std::size_t>(vertices[static_cast<std::size_t>(v)])];
    const engine::Vector2 c = points[static_cast<std::size_t>(vertices[static_cast<std::size_t>(w)])];
    // A reflex or flat corner is no ear.
    if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < std::numeric_limits<float>::denorm_min()) {
        return false;
    }
    for (int p = 0; p < nv; ++p) {
        if (p == u || p == v || p == w) {
            continue;
        }
        // Only strictly inside points block the cut; one on an edge does not.
        if (Geometry::IsPointInTriangle(
                a, b, c, points[static_cast<std::size_t>(vertices[static_cast<std::size_t>(p)])])) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::vector<int> Triangulator::Triangulate(std::span<const engine::Vector2> points) const {
    std::vector<int> indices;
    const int n = static_cast<int>(points.size());
    if (n < 3) {
        return indices;
    }

    std::vector<int> vertices(static_cast<std::size_t>(n));
    const bool counterClockwise = SignedArea(points) > 0.0f;
    for (int i = 0; i < n; ++i) {
        vertices[static_cast<std::size_t>(i)] = counterClockwise ? i : n - 1 - i;
    }

    int nv = n;
    // Each try costs one, and a successful cut refills the budget for the smaller list.
    int budget = 2 * nv;
    for (int v = nv - 1; nv > 2;) {
        if (budget-- <= 0) {
            return indices;  // not a simple polygon
        }
        int u = v;
        if (u >= nv) u = 0;
        v = u + 1;
        if (v >= nv) v = 0;
        int w = v + 1;
        if (w >= nv) w = 0;

        if (Snip(points, u, v, w, nv, vertices)) {
            indices.push_back(vertices[static_cast<std::size_t>(u)]);
            indices.push_back(vertices[static_cast<std::size_t>(v)]);
            indices.push_back(vertices[static_cast<std::size_t>(w)]);
            // Position v now holds the former w, so the next try starts from there, wrapping to 0
            // past the end.
            vertices.erase(vertices.begin() + v);
            --nv;
            budget = 2 * nv;
        }
    }

    // Also flips each triple to clockwise: a counter-clockwise square collects 3,0,1,1,2,3 and
    // returns 3,2,1,1,0,3.
    std::reverse(indices.begin(), indices.end());
    return indices;
}

}  // namespace zarvo
