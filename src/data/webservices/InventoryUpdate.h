#pragma once
// One change to the player's data carried by many replies: a "."-separated path into the player's data
// and the new value there, which may be any JSON value.

#include <string>

#include <nlohmann/json.hpp>

#include "data/staticdata/RecordJson.h"

namespace skyrend::data {

struct InventoryUpdate {
    std::string Path;
    nlohmann::json Amount;

    static void Describe(zarvo::BuilderOf<InventoryUpdate> auto& t) {
        t.Name("InventoryUpdate")
            .Field("path", &InventoryUpdate::Path)
            .Field("amount", &InventoryUpdate::Amount);
    }
};

}  // namespace skyrend::data
