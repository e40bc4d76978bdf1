#pragma once
// Replies of the friend-link, install-reward, user-search and clan rename and retag calls (the other
// social replies are with the remote cache's records).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/webservices/ClanData.h"
#include "data/webservices/UserResponses.h"

namespace skyrend::data {

class FriendLinkResponse : public Response {
public:
    std::string Data;  // the link code

    static void Describe(zarvo::BuilderOf<FriendLinkResponse> auto& t) {
        t.Name("FriendLinkResponse").template Base<Response>().Field("data", &FriendLinkResponse::Data);
    }
};

class CollectInstallResponse : public Response {
public:
    InventoryUpdateList InventoryUpdates;
    std::int32_t InstallsAttributed = 0;
    std::int32_t InstallsToCollect = 0;
    std::optional<std::vector<PackItemData>> PackItems;

    static void Describe(zarvo::BuilderOf<CollectInstallResponse> auto& t) {
        t.Name("CollectInstallResponse")
            .template Base<Response>()
            .Field("inventory", &CollectInstallResponse::InventoryUpdates)
            .Field("installs_attributed", &CollectInstallResponse::InstallsAttributed)
            .Field("installs_to_collect", &CollectInstallResponse::InstallsToCollect)
            .Field("pack_items", &CollectInstallResponse::PackItems);
    }
};

// The found user and that user's clan.
struct SearchUserData {
    std::shared_ptr<ProfileData> User;
    std::shared_ptr<ClanData> Clan;

    static void Describe(zarvo::BuilderOf<SearchUserData> auto& t) {
        t.Name("SearchUserData").Field("user", &SearchUserData::User).Field("clan", &SearchUserData::Clan);
    }
};

class SearchUserResponse : public Response {
public:
    std::shared_ptr<SearchUserData> Data;

    static void Describe(zarvo::BuilderOf<SearchUserResponse> auto& t) {
        t.Name("SearchUserResponse").template Base<Response>().Field("data", &SearchUserResponse::Data);
    }
};

class FriendLinkData : public Response {
public:
    std::string Code;

    static void Describe(zarvo::BuilderOf<FriendLinkData> auto& t) {
        t.Name("FriendLinkData").template Base<Response>().Field("code", &FriendLinkData::Code);
    }
};

namespace responses {

// Direct replies of the clan rename and retag calls: the inventory changes they cost.
using EditClanNameData = InventoryUpdateData;
using EditClanTagData = InventoryUpdateData;

}  // namespace responses

}  // namespace skyrend::data
