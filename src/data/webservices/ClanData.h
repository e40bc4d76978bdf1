/*
 * Holds one clan's own record and pairs it with its member profiles; the clan replies are built
 * from these two types.
 */
#pragma once
// A clan as the backend describes it, and a clan together with its members' profiles.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/webservices/ProfileData.h"

namespace skyrend::data {

// The numbers are sent to the backend when a clan is created or edited, so they must not be
// renumbered.
enum class ClanType : std::int32_t { Invalid = 0, Open = 1, InviteOnly = 2, Closed = 3 };

struct ClanData {
    std::int32_t ClanID = 0;
    std::string Code;
    std::string Name;
    std::string Motto;
    std::string tag;
    std::int32_t TagSymbol = 0;
    std::int32_t TagColor1 = 0;
    std::int32_t TagColor2 = 0;
    std::int32_t MemberAmount = 0;
    std::int32_t OwnerID = 0;
    std::int32_t MinValor = 0;
    std::int64_t DateCreated = 0;
    std::int32_t LocationID = 0;
    // Stays Invalid until a reply sets it. The type is qualified because the member shares its
    // name.
    data::ClanType ClanType = data::ClanType::Invalid;
    std::int32_t Valor = 0;
    // Text, unlike the numeric Valor above.
    std::string ValorRanking;

    static void Describe(zarvo::TypeBuilder<ClanData>& t);
};

using ProfileList = std::optional<std::vector<std::shared_ptr<ProfileData>>>;

struct ClanWithMembersData {
    std::shared_ptr<ClanData> Clan;
    // No value means the list was absent, which differs from an empty list.
    ProfileList Members;

    static void Describe(zarvo::BuilderOf<ClanWithMembersData> auto& t) {
        t.Name("ClanWithMembersData")
            .Field("clan", &ClanWithMembersData::Clan)
            .Field("members", &ClanWithMembersData::Members);
    }
};

}  // namespace skyrend::data
