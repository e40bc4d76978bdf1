/*
 * Tests a point by its barycentric weights, so either winding works.
 */
#include "foundation/util/TriangleGeometry.h"

namespace zarvo {

bool Geometry::IsPointInTriangle(engine::Vector2 p1, engine::Vector2 p2, engine::Vector2 p3,
                                 engine::Vector2 p) {
    // Twice the signed area; when zero, the divisions give infinity or NaN and the range checks
    // fail.
    const float d = (p2.y - p3.y) * (p1.x - p3.x) + (p3.x - p2.x) * (p1.y - p3.y);
    const float a = ((p2.y - p3.y) * (p.x - p3.x) + (p3.x - p2.x) * (p.y - p3.y)) / d;
    const float b = ((p3.y - p1.y) * (p.x - p3.x) + (p1.x - p3.x) * (p.y - p3.y)) / d;
    const float c = 1.0f - a - b;
    return a > 0.0f && a < 1.0f && b > 0.0f && b < 1.0f && c > 0.0f && c < 1.0f;
}

}  // namespace zarvo
