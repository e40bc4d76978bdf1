#pragma once
// Ear-clipping triangulation of a simple polygon given in either winding. A completed result has
// three indices per triangle, each triangle wound clockwise. A polygon that is not simple stops
// when the try budget runs out and yields the triangles found so far, in the order found.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/Math.h"

namespace zarvo {

class Triangulator {
public:
    std::vector<int> Triangulate(std::span<const engine::Vector2> points) const;
};

}  // namespace zarvo
