/*
 * Adds a jet trail's own JSON keys to those of BaseData, so ReadRecord can fill a row that the
 * data service then shares as read-only.
 */
#pragma once
// A cosmetic jet trail row.

#include <cstdint>
#include <string>

#include "data/staticdata/BaseData.h"

namespace skyrend::data {

struct JetTrailData : BaseData {
    std::int32_t JetID = 0;
    std::string Name;
    std::int32_t RarityID = 0;
    // Both flags stay false unless the document sets them.
    bool InPacks = false;
    bool IsVisible = false;

    static void Describe(zarvo::BuilderOf<JetTrailData> auto& t) {
        t.Name("JetTrailData")
            .template Base<BaseData>()
            .Field("jet_id", &JetTrailData::JetID)
            .Field("name", &JetTrailData::Name)
            .Field("rarity_id", &JetTrailData::RarityID)
            .Field("in_packs", &JetTrailData::InPacks)
            .Field("is_visible", &JetTrailData::IsVisible);
    }
};

}  // namespace skyrend::data
