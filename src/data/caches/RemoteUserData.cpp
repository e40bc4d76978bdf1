/*
 * Stores a clan record and, when a list is given, rebuilds its member ids.
 */
#include "data/caches/RemoteUserData.h"

namespace skyrend::data {

void RemoteClanData::SetClan(std::shared_ptr<ClanData> clan, bool isFullClan, std::int64_t updateTime,
                             const ProfileList& members) {
    Clan = std::move(clan);
    IsFullClan = isFullClan;
    LastUpdatedTime = updateTime;
    // A missing list keeps the old ids, while an empty one clears them.
    if (!members) return;
    HasMemberList = true;
    Members.clear();
    for (const auto& member : *members) {
        if (member) Members.insert(member->UserID);
    }
}

}  // namespace skyrend::data
