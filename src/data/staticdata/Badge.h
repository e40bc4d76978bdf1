/*
 * Declares two kinds of table row whose Describe functions tie document keys to members, with the
 * id coming from BaseData.
 */
#pragma once
// A profile badge and the badge categories.

#include <cstdint>
#include <string>

#include "data/staticdata/BaseData.h"

namespace skyrend::data {

struct Badge : BaseData {
    std::int32_t CategoryID = 0;
    std::string Name;
    std::string Asset;
    std::int32_t RarityID = 0;
    std::int32_t LevelID = 0;
    // A true/false here, whereas Avatar holds its is_mystery as a number.
    bool IsMystery = false;
    bool IsVisible = false;

    // A new member stays unknown to the builder until it gets its own Field entry with its
    // document key.
    static void Describe(zarvo::BuilderOf<Badge> auto& t) {
        t.Name("Badge")
            .template Base<BaseData>()
            .Field("category_id", &Badge::CategoryID)
            .Field("name", &Badge::Name)
            .Field("asset", &Badge::Asset)
            .Field("rarity_id", &Badge::RarityID)
            .Field("level_id", &Badge::LevelID)
            .Field("is_mystery", &Badge::IsMystery)
            .Field("is_visible", &Badge::IsVisible);
    }
};

struct BadgeCategory : BaseData {
    std::string Name;

    static void Describe(zarvo::BuilderOf<BadgeCategory> auto& t) {
        t.Name("BadgeCategory").template Base<BaseData>().Field("name", &BadgeCategory::Name);
    }
};

}  // namespace skyrend::data
