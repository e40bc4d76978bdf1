#pragma once
// An item of a SpatialHash: its box, the cells it was inserted into, and a flag the hash sets while a query
// runs so that each item is reported once.

#include <cstdint>
#include <vector>

#include "game/core/AABB2D.h"

namespace skyrend::game {

class ISpatialHashItem {
public:
    virtual ~ISpatialHashItem() = default;
    virtual AABB2D Bounds() const = 0;
    virtual std::vector<std::int32_t>& HashList() = 0;
    virtual bool Processed() const = 0;
    virtual void SetProcessed(bool processed) = 0;
};

}  // namespace skyrend::game
