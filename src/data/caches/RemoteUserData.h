#pragma once
// One other player as the remote cache knows them, and one clan with its member set. Profiles, presences
// and clan records are shared with whoever handed them in, so edits through the cache show to every holder.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>

#include "data/webservices/ClanData.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/UserPresenceData.h"

namespace skyrend::data {

struct RemoteUserData {
    bool IsFullProfile = false;  // from the single-user data call, not from a list
    std::shared_ptr<ProfileData> Profile;
    std::shared_ptr<UserPresenceData> Presence;

    void SetProfile(std::shared_ptr<ProfileData> profile, bool isFullProfile) {
        Profile = std::move(profile);
        IsFullProfile = isFullProfile;
    }
};

struct RemoteClanData {
    bool IsFullClan = false;     // from a call that returns whole clan records
    bool HasMemberList = false;  // Members was filled from a member list at least once
    std::shared_ptr<ClanData> Clan;
    std::set<std::int32_t> Members;
    std::int64_t LastUpdatedTime = 0;  // server unix seconds; 0: never or forced stale

    // Replaces the member set only when a member list is given.
    void SetClan(std::shared_ptr<ClanData> clan, bool isFullClan, std::int64_t updateTime,
                 const ProfileList& members = std::nullopt);
    void ForceStale() { LastUpdatedTime = 0; }
};

}  // namespace skyrend::data
