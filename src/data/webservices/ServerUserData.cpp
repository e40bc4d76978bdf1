/*
 * Ties a joining player's record, with its clan and loadouts, to the backend's keys, and finds a
 * player's record within an authentication reply. ServerUserData is the outer record and nests the
 * other two under "clan" and "loadout". The lookup returns a position rather than a record, so
 * callers index Data themselves.
 */
#include "data/webservices/ServerUserData.h"

namespace skyrend::data {

void UserClanData::Describe(zarvo::TypeBuilder<UserClanData>& t) {
    using C = UserClanData;
    // The keys put no underscore before a digit, as in "tag_color1"; the perk keys below, such as
    // "perk1_id", do the same.
    t.Name("UserClanData")
        .Field("clan_id", &C::ClanID)
        .Field("code", &C::Code)
        .Field("name", &C::Name)
        .Field("motto", &C::Motto)
        .Field("tag", &C::tag)
        .Field("tag_symbol", &C::TagSymbol)
        .Field("tag_color1", &C::TagColor1)
        .Field("tag_color2", &C::TagColor2)
        .Field("member_amount", &C::MemberAmount)
        .Field("owner_id", &C::OwnerID)
        .Field("min_valor", &C::MinValor)
        .Field("date_created", &C::DateCreated)
        .Field("location_id", &C::LocationID)
        .Field("can_invite", &C::CanInvite)
        .Field("is_private", &C::IsPrivate);
}

void UserLoadoutData::Describe(zarvo::TypeBuilder<UserLoadoutData>& t) {
    using L = UserLoadoutData;
    // The primary and secondary pairs are all 32-bit integers, so a crossed pair would compile and
    // quietly swap the two sides.
    t.Name("UserLoadoutData")
        .Field("id", &L::ID)
        .Field("primary_id", &L::PrimaryID)
        .Field("secondary_id", &L::SecondaryID)
        .Field("primary_upgrade_level_id", &L::PrimaryUpgradeLevelID)
        .Field("secondary_upgrade_level_id", &L::SecondaryUpgradeLevelID);
}

void ServerUserData::Describe(zarvo::TypeBuilder<ServerUserData>& t) {
    using S = ServerUserData;
    // "shards_play" reverses the word order of PlayShards, so the keys cannot be generated from
    // the member names.
    t.Name("ServerUserData")
        .Field("is_admin", &S::IsAdmin)
        .Field("user_id", &S::UserID)
        .Field("alias", &S::Alias)
        .Field("level_id", &S::LevelID)
        .Field("xp", &S::XP)
        .Field("league_id", &S::LeagueID)
        .Field("valor", &S::Valor)
        .Field("badge_id", &S::BadgeID)
        .Field("is_pass_holder", &S::IsPassHolder)
        .Field("avatar_id", &S::AvatarID)
        .Field("avatar_type_upgrade_level_id", &S::AvatarTypeUpgradeLevelID)
        .Field("jet_id", &S::JetID)
        .Field("perk1_id", &S::Perk1ID)
        .Field("perk2_id", &S::Perk2ID)
        .Field("perk3_id", &S::Perk3ID)
        .Field("clan", &S::Clan)
        .Field("loadout", &S::Loadout)
        .Field("has_bounty", &S::HasBounty)
        .Field("bounty_rarity", &S::BountyRarity)
        .Field("bounty_time", &S::BountyTime)
        .Field("total_games", &S::TotalGames)
        .Field("shards_play", &S::PlayShards)
        .Field("challenges", &S::Challenges)
        .Field("party_id", &S::PartyID);
}

// A linear search from the front: with records for users 5, 9 and 9, looking for 9 gives 1 and
// looking for 4 gives -1. Check for -1 before indexing, and do not keep the position once Data
// changes.
int ServerAuthenticateUserResponse::IndexOf(std::int32_t userID) const {
    // A reply without a list leaves the optional empty, and reading through it below would be
    // undefined; such a reply gives the same -1 as an unknown user.
    if (!Data) return -1;
    for (std::size_t i = 0; i < Data->size(); ++i) {
        if ((*Data)[i].UserID == userID) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace skyrend::data
