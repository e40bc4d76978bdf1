/*
 * Groups the records that clan calls hand to their callers; they hold clans by shared pointer, and
 * lists are optional so that an absent list can be told from an empty one.
 */
#pragma once
// The data of the clan calls' replies: search and suggestions, creation, editing and one clan's data.

#include <memory>
#include <optional>
#include <vector>

#include "data/webservices/ClanData.h"
#include "data/webservices/InventoryUpdate.h"

namespace skyrend::data {

struct SearchClanData {
    std::optional<std::vector<std::shared_ptr<ClanData>>> Clans;

    static void Describe(zarvo::BuilderOf<SearchClanData> auto& t) {
        t.Name("SearchClanData").Field("clans", &SearchClanData::Clans);
    }
};

// Also the name of a request record in the payloads namespace; this one is the reply.
struct CreateClanData {
    // Holds the clan with its members, so the clan's own record is one step further, at
    // ClanData->Clan.
    std::shared_ptr<ClanWithMembersData> ClanData;
    std::optional<std::vector<InventoryUpdate>> InventoryUpdates;

    static void Describe(zarvo::BuilderOf<CreateClanData> auto& t) {
        t.Name("CreateClanData")
            .Field("clan", &CreateClanData::ClanData)
            .Field("inventory", &CreateClanData::InventoryUpdates);
    }
};

struct ClanEditData {
    std::shared_ptr<ClanWithMembersData> Clan;

    static void Describe(zarvo::BuilderOf<ClanEditData> auto& t) {
        t.Name("ClanEditData").Field("clan", &ClanEditData::Clan);
    }
};

// Carries clan and members side by side, where ClanEditData nests both in one ClanWithMembersData.
struct GetClanData {
    std::shared_ptr<ClanData> Clan;
    ProfileList Members;

    static void Describe(zarvo::BuilderOf<GetClanData> auto& t) {
        t.Name("GetClanData").Field("clan", &GetClanData::Clan).Field("members", &GetClanData::Members);
    }
};

}  // namespace skyrend::data
