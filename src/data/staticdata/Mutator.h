#pragma once
// An optional match modifier that the map vote may draw by weight; its id is the simulation's mutator type.

#include <cstdint>
#include <string>

#include "data/staticdata/BaseData.h"

namespace skyrend::data {

struct Mutator : BaseData {
    std::string Name;
    std::string Description;
    std::int32_t ValorRequired = 0;
    std::int32_t Weight = 0;
    bool IsVisible = false;

    static void Describe(zarvo::BuilderOf<Mutator> auto& t) {
        t.Name("Mutator")
            .template Base<BaseData>()
            .Field("name", &Mutator::Name)
            .Field("description", &Mutator::Description)
            .Field("valor_required", &Mutator::ValorRequired)
            .Field("weight", &Mutator::Weight)
            .Field("is_visible", &Mutator::IsVisible);
    }
};

}  // namespace skyrend::data
