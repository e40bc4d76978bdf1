#pragma once
// An item of a SpatialHash: its box and the cells it was inserted into.

#include <cstdint>
#include <vector>

#include "game/core/AABB2D.h"

namespace skyrend::game {

class ISpatialHashItem {
public:
    virtual ~ISpatialHashItem() = default;
    virtual AABB2D Bounds() const = 0;
    virtual std::vector<std::int32_t>& HashList() = 0;
};

}  // namespace skyrend::game
