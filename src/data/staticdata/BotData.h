#pragma once
// A bot identity: the name and user id a server room gives a bot player. Served as a list, not keyed.

#include <cstdint>
#include <string>

#include "data/staticdata/RecordJson.h"

namespace skyrend::data {

struct BotData {
    std::int32_t UserID = 0;
    std::string Name;

    static void Describe(zarvo::BuilderOf<BotData> auto& t) {
        t.Name("BotData").Field("user_id", &BotData::UserID).Field("name", &BotData::Name);
    }
};

}  // namespace skyrend::data
