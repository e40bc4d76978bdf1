#pragma once
// What the client derives from a clan record: the display name of its type, a copy, and who may invite
// and request to join.

#include <cstdint>
#include <memory>
#include <string>

#include "data/webservices/ClanData.h"
#include "foundation/util/ILocalization.h"

namespace skyrend::data {

struct ClanTypeExtensions {
    // The current-language name of Open, InviteOnly and Closed; "Unknown" for any other value.
    static std::string GetName(ClanType type, const zarvo::ILocalization& localization);
};

struct ClanDataOperations {
    // Every field copied.
    static std::shared_ptr<ClanData> Clone(const ClanData& clan) { return std::make_shared<ClanData>(clan); }
    static bool CanInviteUsers(const ClanData& clan, std::int32_t userID) { return clan.OwnerID == userID; }
    // Anyone may ask to join a clan that is not closed.
    static bool CanRequestJoin(const ClanData& clan, std::int32_t /*userID*/) {
        return clan.ClanType != ClanType::Closed;
    }
};

}  // namespace skyrend::data
