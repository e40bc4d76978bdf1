#pragma once
// Packs and pack cycles; Size (0, 1, 2) indexes the game configuration's pack settings.

#include <cstdint>

#include "data/staticdata/BaseData.h"

namespace skyrend::data {

struct Pack : BaseData {
    std::int32_t Size = 0;

    static void Describe(zarvo::BuilderOf<Pack> auto& t) {
        t.Name("Pack").template Base<BaseData>().Field("size", &Pack::Size);
    }
};

struct PackCycle : BaseData {
    std::int32_t Size = 0;

    static void Describe(zarvo::BuilderOf<PackCycle> auto& t) {
        t.Name("PackCycle").template Base<BaseData>().Field("size", &PackCycle::Size);
    }
};

}  // namespace skyrend::data
