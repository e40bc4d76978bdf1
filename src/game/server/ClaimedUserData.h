#pragma once
// The user record a client sends about itself with its join request (offline and tournament servers), held
// against the static data before the room believes it: weapons must be known weapons of their slot, levels
// and upgrade levels must lie within the data's levels, and counts cannot be negative. What does not hold is
// set to the record's default and named in the returned list.

#include <string>
#include <vector>

#include "data/staticdata/IDataService.h"
#include "data/webservices/ServerUserData.h"

namespace skyrend::game {

struct ClaimedUserData {
    // Corrects `user` in place; one text per refused value, in record order (empty: all of it holds).
    static std::vector<std::string> Check(data::ServerUserData& user, const data::IDataService& data);
};

}  // namespace skyrend::game
