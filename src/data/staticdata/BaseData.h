#pragma once
// Bases of every static table row: the id the data service keys rows by, and the localisation keys of a
// row's name and description.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/staticdata/RecordJson.h"

namespace skyrend::data {

struct BaseData {
    std::int32_t ID = 0;

    static void Describe(zarvo::BuilderOf<BaseData> auto& t) {
        t.Name("BaseData").Field("id", &BaseData::ID);
    }
};

struct BaseAssetData : BaseData {
    std::string Name;
    std::string Description;

    static void Describe(zarvo::BuilderOf<BaseAssetData> auto& t) {
        t.Name("BaseAssetData")
            .template Base<BaseData>()
            .Field("name", &BaseAssetData::Name)
            .Field("description", &BaseAssetData::Description);
    }
};

// A table of the static data document: absent when the document has no such key, and a null entry where
// the document holds null.
template <class T>
using RowList = std::optional<std::vector<std::shared_ptr<T>>>;

}  // namespace skyrend::data
