#pragma once
// A game-server region of the static data document; matchmaking resolves and pings its host name.

#include <cstdint>
#include <string>

#include "data/staticdata/RecordJson.h"

namespace skyrend::data {

struct Region {
    std::int32_t ID = 0;
    std::string Name;
    std::string HostName;

    static void Describe(zarvo::BuilderOf<Region> auto& t) {
        t.Name("Region")
            .Field("id", &Region::ID)
            .Field("name", &Region::Name)
            .Field("hostname", &Region::HostName);
    }
};

}  // namespace skyrend::data
