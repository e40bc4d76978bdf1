/*
 * Carries out what a deep link asks for by passing it to the backend, the party service, the game
 * connection or the interface callbacks. Requests report through the answer they were given, which
 * may run later, so their callbacks capture copies and weak pointers instead of this object. A
 * missing service ends a request at once with a failure answer, while the plain actions do
 * nothing. RedeemKey leaves its items in a shared list that ShowRedeemedItems reads afterwards.
 */
#include "ui/overlays/DeepLinkServices.h"

#include "data/caches/PlayerCache.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/ErrorResponseExtensions.h"
#include "data/webservices/StoreResponses.h"
#include "localization/catalogue/Loc.h"
#include "netcode/service/IVireoService.h"
#include "online/party/PartyService.h"

namespace skyrend::ui {

namespace {

// The backend's own message, else the generic one: never an empty toast.
std::string ErrorText(const std::string& message) {
    return message.empty() ? Loc::TranslateOrKey("api/responseerror") : message;
}

}  // namespace

// The answer has three forms: an id alone for a hit, a status alone for a failed request, and
// neither when the search ran but found nobody. Without an Api the status is 0.
void BackendDeepLinkServices::SearchProfile(const std::string& alias, SearchAnswer answer) {
    if (!Api) return answer(std::nullopt, 0);
    Api->SearchUser(alias,
                    [answer](const data::APIResponse<data::ClientAPIService::SearchUserList>& response) {
                        if (!response.Success()) return answer(std::nullopt, response.StatusCode);
                        // The answer is a list of hits; the link opens the first that carries a player.
                        if (response.Data)
                            for (const auto& hit : *response.Data)
                                if (hit && hit->User)
                                    return answer(std::optional(hit->User->UserID), std::nullopt);
                        answer(std::nullopt, std::nullopt);
                    });
}

// Answers in the same three forms as SearchProfile, but looks only at the first clan: a null first
// entry counts as not found even if others follow.
void BackendDeepLinkServices::SearchClan(const std::string& name, SearchAnswer answer) {
    if (!Api) return answer(std::nullopt, 0);
    Api->SearchClan(name, [answer](const data::APIResponse<data::SearchClanData>& response) {
        if (!response.Success()) return answer(std::nullopt, response.StatusCode);
        const auto& clans = response.Data->Clans;
        const bool found = clans && !clans->empty() && clans->front();
        answer(found ? std::optional(clans->front()->ClanID) : std::nullopt, std::nullopt);
    });
}

void BackendDeepLinkServices::OpenScreen(LinkTransition transition, LinkScreen screen,
                                         std::optional<std::int32_t> id) {
    if (Open) Open(transition, screen, id);
}

void BackendDeepLinkServices::JoinSquad(const std::string& inviteCode, Answer answer) {
    if (!Party) return answer(false, ErrorText(""));
    // Held weakly so that a pending join does not keep the party service alive.
    std::weak_ptr<online::PartyService> party = Party;
    Party->JoinWithCode(inviteCode, [party, answer](const online::PartyResponse& response) {
        if (!response.Success) return answer(false, ErrorText(response.ErrorMessage));
        const auto squad = party.lock();
        // The host is looked up only after the join succeeded. If the service is gone or the
        // host's state is unknown, the join still counts as a success and the alias is empty.
        const auto host = squad ? squad->GetUserState(squad->HostID()) : std::nullopt;
        answer(true, host ? host->Alias : std::string());
    });
}

void BackendDeepLinkServices::ConnectToServer(const std::string& serverID) {
    if (Vireo) Vireo->ConnectWithServerID(serverID);
}

void BackendDeepLinkServices::ConnectWithCode(const std::string& sessionCode) {
    if (Vireo) Vireo->ConnectWithServerCode(sessionCode);
}

void BackendDeepLinkServices::RedeemKey(const std::string& key, Answer answer) {
    if (!Api) return answer(false, "api/responseerror");
    std::weak_ptr<data::PlayerCache> cache = PlayerCache;
    // The list may be gone by the time the backend answers; the update is then not kept, but the
    // answer is still given.
    std::weak_ptr<std::vector<data::InventoryUpdate>> redeemed = _redeemed;
    Api->RedeemKey(
        key, [cache, redeemed, answer](const data::APIResponse<data::responses::RedeemKeyData>& response) {
            if (!response.Success()) return answer(false, response.ErrorMessage);
            // The cache takes the new items before the answer runs, so whoever receives the answer
            // already finds them in the inventory.
            if (const auto player = cache.lock())
                player->ProcessInventoryUpdates(response.Data->InventoryUpdates);
            // Replaces the items of the previous key; a response without updates leaves an empty
            // list.
            if (const auto kept = redeemed.lock())
                *kept = response.Data->InventoryUpdates.value_or(std::vector<data::InventoryUpdate>{});
            answer(true, {});
        });
}

// The text is empty on success; on failure it is the user-facing error, or the generic one when
// that is empty.
void BackendDeepLinkServices::AcceptFriendCode(const std::string& code, Answer answer) {
    if (!Api) return answer(false, ErrorText(""));
    Api->AcceptFriendLink(code, [answer](const data::Response& response) {
        answer(response.Success(),
               response.Success()
                   ? std::string()
                   : ErrorText(data::ErrorResponseExtensions::ToUserFacingErrorString(response)));
    });
}

void BackendDeepLinkServices::AcceptClanCode(const std::string& code, Answer answer) {
    if (!Api) return answer(false, ErrorText(""));
    Api->AcceptClanLink(code, [answer](const data::APIResponse<data::NoData>& response) {
        answer(response.Success(),
               response.Success()
                   ? std::string()
                   : ErrorText(data::ErrorResponseExtensions::ToUserFacingErrorString(response)));
    });
}

// Without a player cache the weapon counts as not owned.
bool BackendDeepLinkServices::OwnsPartnerWeapon() const {
    return PlayerCache && PlayerCache->GetPlayerWeaponData(PartnerWeaponID) != nullptr;
}

void BackendDeepLinkServices::OpenPartnerPopup() {
    if (PartnerPopup) PartnerPopup();
}

// Shows what the last successful RedeemKey kept, so it belongs after that answer. Without a popup
// callback the interface's own default takes over.
void BackendDeepLinkServices::ShowRedeemedItems() {
    if (RedeemPopup)
        RedeemPopup(*_redeemed);
    else
        IDeepLinkServices::ShowRedeemedItems();
}

void BackendDeepLinkServices::Toast(const std::string& text) {
    if (Toasts) Toasts->Display(text, ToastDuration);
}

void BackendDeepLinkServices::ShowServerError(int status) {
    // Only 500 and 404 have their own texts. Any other status takes the ErrorText branch,
    // including the 0 that both searches report without an Api.
    Toast(status == 500 ? "Server error encountered!" : status == 404 ? "Search not found." : ErrorText(""));
}

}  // namespace skyrend::ui
