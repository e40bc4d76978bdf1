#pragma once
// The local player's badges and medal counts, as held in the player's data.

#include <cstdint>

#include "data/staticdata/RecordJson.h"

namespace skyrend::data {

struct UserBadgeData {
    std::int32_t ID = 0;
    bool IsOwned = false;

    static void Describe(zarvo::BuilderOf<UserBadgeData> auto& t) {
        t.Name("UserBadgeData").Field("id", &UserBadgeData::ID).Field("is_owned", &UserBadgeData::IsOwned);
    }
};

struct UserMedalData {
    std::int32_t ID = 0;
    std::int32_t Amount = 0;  // times earned

    static void Describe(zarvo::BuilderOf<UserMedalData> auto& t) {
        t.Name("UserMedalData").Field("id", &UserMedalData::ID).Field("amount", &UserMedalData::Amount);
    }
};

}  // namespace skyrend::data
