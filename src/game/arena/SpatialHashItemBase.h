#pragma once
// The hash bookkeeping every spatial-hash item carries; the item supplies only its box.

#include <cstdint>
#include <vector>

#include "game/arena/ISpatialHashItem.h"

namespace skyrend::game {

class SpatialHashItemBase : public ISpatialHashItem {
public:
    std::vector<std::int32_t>& HashList() override { return _hashList; }

private:
    std::vector<std::int32_t> _hashList;
};

}  // namespace skyrend::game
