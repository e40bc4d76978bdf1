#pragma once
// The signed-in player's complete data as the backend returns it (initialize and resume calls) and as the
// user settings keep it for an offline start. Its JSON keys, and those of the records it holds, are also
// the path keys of inventory updates. Every sequence may be absent, and so may any of its elements;
// unknown keys are ignored when reading.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/staticdata/Challenge.h"
#include "data/staticdata/LoadoutData.h"
#include "data/webservices/ClanData.h"
#include "data/webservices/DynamicStoreSlotData.h"
#include "data/webservices/InboxData.h"
#include "data/webservices/PlayerAvatarData.h"
#include "data/webservices/PlayerItemData.h"
#include "data/webservices/PlayerWeaponData.h"
#include "data/webservices/RemoteUserPreferences.h"
#include "data/webservices/UserBadgeData.h"
#include "data/webservices/UserPresenceData.h"

namespace skyrend::data {

using PresenceList = std::optional<std::vector<std::shared_ptr<UserPresenceData>>>;

template <class T>
using ItemList = std::optional<std::vector<std::shared_ptr<T>>>;

struct UserData {
    std::shared_ptr<ProfileData> Profile;
    std::shared_ptr<ClanWithMembersData> ClanData;  // absent, or without its clan, when not in a clan
    ItemList<PlayerAvatarData> Avatars;
    ItemList<PlayerAvatarTypeData> AvatarTypes;
    ItemList<UserBadgeData> Badges;
    ItemList<DynamicStoreSlotData> DynamicStoreSlots;
    ItemList<LoadoutData> Loadouts;
    ItemList<UserMedalData> Medals;
    ItemList<PlayerPerkData> Perks;
    ItemList<PlayerSeasonData> Seasons;
    ItemList<PlayerStageData> Stages;
    ItemList<PlayerWeaponData> Weapons;
    ItemList<PlayerWeaponTypeData> WeaponTypes;
    ProfileList Friends;
    PresenceList FriendPresences;
    std::optional<std::vector<std::shared_ptr<data::ClanData>>> FriendClans;
    PresenceList ClanMemberPresences;
    std::optional<std::vector<std::shared_ptr<InboxData>>> Inbox;
    ItemList<PlayerJetData> Jets;
    std::shared_ptr<RemoteUserPreferences> Preferences;
    std::optional<std::vector<std::string>> TutorialList;
    std::optional<std::vector<std::shared_ptr<Challenge>>> Challenges;
    std::int32_t GameVersion = 0;  // sent with the data; not read

    static void Describe(zarvo::BuilderOf<UserData> auto& t) {
        t.Name("UserData")
            .Field("profile", &UserData::Profile)
            .Field("clan", &UserData::ClanData)
            .Field("avatars", &UserData::Avatars)
            .Field("avatar_types", &UserData::AvatarTypes)
            .Field("badges", &UserData::Badges)
            .Field("store_slots", &UserData::DynamicStoreSlots)
            .Field("loadouts", &UserData::Loadouts)
            .Field("medals", &UserData::Medals)
            .Field("perks", &UserData::Perks)
            .Field("seasons", &UserData::Seasons)
            .Field("stages", &UserData::Stages)
            .Field("weapons", &UserData::Weapons)
            .Field("weapon_types", &UserData::WeaponTypes)
            .Field("friends", &UserData::Friends)
            .Field("friend_presence", &UserData::FriendPresences)
            .Field("friends_clans", &UserData::FriendClans)
            .Field("clan_member_presence", &UserData::ClanMemberPresences)
            .Field("inbox", &UserData::Inbox)
            .Field("jets", &UserData::Jets)
            .Field("preferences", &UserData::Preferences)
            .Field("tutorial_list", &UserData::TutorialList)
            .Field("challenges", &UserData::Challenges)
            .Field("game_version", &UserData::GameVersion);
    }
};

}  // namespace skyrend::data
