#pragma once
// One of the player's loadouts (part of the user data): a primary and a secondary weapon row id.

#include <cstdint>
#include <string>

#include "data/staticdata/RecordJson.h"

namespace skyrend::data {

struct LoadoutData {
    static constexpr std::int32_t Count = 3;  // versus loadouts
    static constexpr std::int32_t SurvivalLoadoutID = 4;
    static constexpr std::int32_t SurvivalLoadoutIndex = 3;  // in the player's loadout list
    static constexpr std::int32_t SurvivalLoadoutSelectionIndex = 0;

    std::int32_t ID = 0;
    std::string Name;
    std::int32_t PrimaryID = 0;
    std::int32_t SecondaryID = 0;

    static void Describe(zarvo::BuilderOf<LoadoutData> auto& t) {
        t.Name("LoadoutData")
            .Field("id", &LoadoutData::ID)
            .Field("name", &LoadoutData::Name)
            .Field("primary_id", &LoadoutData::PrimaryID)
            .Field("secondary_id", &LoadoutData::SecondaryID);
    }
};

}  // namespace skyrend::data
