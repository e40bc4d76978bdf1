#pragma once
// A map row: the arena asset (its arena file is named after it) and its weight in the map vote.
// Playground maps made on the device have negative ids.

#include <cstdint>
#include <string>

#include "data/staticdata/BaseData.h"

namespace skyrend::data {

struct Map : BaseData {
    std::string Name;
    std::string Asset;
    std::int32_t Weight = 0;
    std::string Size;
    bool IsVisible = false;
    // The content hash of the map's arena file (32 hexadecimal digits), which a downloaded file must match.
    std::string Hash;

    static void Describe(zarvo::BuilderOf<Map> auto& t) {
        t.Name("Map")
            .template Base<BaseData>()
            .Field("name", &Map::Name)
            .Field("asset", &Map::Asset)
            .Field("weight", &Map::Weight)
            .Field("size", &Map::Size)
            .Field("is_visible", &Map::IsVisible)
            .Field("hash", &Map::Hash);
    }
};

}  // namespace skyrend::data
