/*
 * Nests the updates one level deeper than replies with a top-level "inventory": the path is
 * "data", then "inventory".
 */
#pragma once
// The reply to recycling weapons: the inventory updates that it caused.

#include <optional>
#include <vector>

#include "data/webservices/InventoryUpdate.h"
#include "data/webservices/Response.h"

namespace skyrend::data {

struct PlayerRecycledChangeData {
    std::optional<std::vector<InventoryUpdate>> InventoryUpdates;

    static void Describe(zarvo::BuilderOf<PlayerRecycledChangeData> auto& t) {
        t.Name("PlayerRecycledChangeData").Field("inventory", &PlayerRecycledChangeData::InventoryUpdates);
    }
};

class WeaponRecycledResponse : public Response {
public:
    // Reading the updates takes two checks: this pointer may be null, and the record behind it may
    // hold no list.
    std::shared_ptr<PlayerRecycledChangeData> Data;

    static void Describe(zarvo::BuilderOf<WeaponRecycledResponse> auto& t) {
        t.Name("WeaponRecycledResponse")
            .template Base<Response>()
            .Field("data", &WeaponRecycledResponse::Data);
    }
};

}  // namespace skyrend::data
