/*
 * Turns presence data and friend-request answers into the texts, colours and toasts of player
 * rows. The raw presence is first reduced to an online and an in-game flag, and the status line is
 * chosen from those before the finer status is looked at. The static helpers keep no state and
 * skip missing labels, while the row component writes only to those references that are set.
 */
#include "ui/overlays/PlayerRows.h"

#include "data/webservices/ErrorResponseExtensions.h"
#include "data/webservices/SocialResponses.h"
#include "engine/GameObject.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/util/CustomColors.h"
#include "localization/catalogue/Loc.h"

namespace skyrend::ui {

using Status = data::UserPresenceStatus;

namespace {

// The palette and the UI use separate colour types, so the channels are copied one by one.
engine::Color Palette(const zarvo::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

}  // namespace

// In-game implies online: an offline player with a leftover server id gives false for both, one in
// the menus without a server id gives online only, and null presence gives neither.
OnlineStatus UserUtils::GetOnlineStatus(const data::UserPresenceData* status) {
    if (status == nullptr) return {};
    const bool online = status->Status != Status::Offline;
    return {.Online = online, .InGame = online && !status->ServerID.empty()};
}

void UserUtils::SetOnlineText(engine::ui::Text* text, const zarvo::CustomColors* colors,
                              const std::string& gameModeName, const data::UserPresenceData* status) {
    if (text == nullptr || colors == nullptr) return;
    const OnlineStatus online = GetOnlineStatus(status);
    // The flag can be true only when presence was given, so status needs no null check inside this
    // branch or the next one.
    if (online.InGame) {
        // Private is tested before custom, so a match with both flags reads as private.
        if (status->IsPrivate) {
            text->SetText(Loc::TranslateOrKey("userstatus.privatematch"));
        } else if (status->IsCustom) {
            text->SetText(Loc::TranslateOrKey("userstatus.custommatch"));
        } else {
            // This text takes the mode name as an argument; if the translation fails, the key
            // itself is shown.
            text->SetText(Loc::Translate("userstatus.ingame", {gameModeName}).value_or("userstatus.ingame"));
        }
        text->color = Palette(colors->FriendInGameColor());
        return;
    }
    if (online.Online) {
        switch (status->Status) {
            case Status::EndRoundResults:
                text->SetText(Loc::TranslateOrKey("social.inroundend"));
                text->color = Palette(colors->FriendInGameColor());
                return;
            case Status::Matchmaking:
                text->SetText(Loc::TranslateOrKey("social.findingamatch"));
                text->color = Palette(colors->FriendInGameColor());
                return;
            case Status::InMenus:
                text->SetText(Loc::TranslateOrKey("userstatus.inmenus"));
                text->color = Palette(colors->FriendOnlineColor());
                return;
            default:
                return;  // in a game without a server id: left as it was
        }
    }
    // Reached for null presence as well as for an offline player.
    text->SetText(Loc::TranslateOrKey("userstatus.offline"));
    text->color = engine::Color::White();
}

// The empty-id test matters because players outside a match have an empty server id too, and two
// of them would otherwise count as sharing a game.
bool UserUtils::IsInSameGame(const data::UserPresenceData* presence, const std::string& serverID) {
    return presence != nullptr && presence->Status != Status::Offline && !serverID.empty() &&
           presence->ServerID == serverID;
}

// Friendship wins over a pending request, so a row with both flags set reads as friend.
void UserUtils::SetFriendText(engine::ui::Text* text, bool isFriend, bool hasSentFriendRequest) {
    if (text == nullptr) return;
    text->SetText(Loc::TranslateOrKey(isFriend               ? "general.friend"
                                      : hasSentFriendRequest ? "party.friendrequestsent"
                                                             : "party.addasfriend"));
}

// Sends the request and handles its answer in the callback. Without a send function nothing
// happens, and onResponse is not called either.
void UserUtils::AddFriend(IMenuToast* toast, const SendFriendRequest& send, Sender self,
                          const FriendRequestSent& telemetry, std::int32_t userID, std::int32_t userLevel,
                          data::ResponseHandler<data::RequestFriendResponse> onResponse) {
    if (!send) return;
    // The answer may come later, so the ids, levels and handlers are captured by value and
    // telemetry reports the levels as they were when sending. The toast is held as a plain pointer
    // and has to outlive the request.
    send(userID, [toast, self, telemetry, userID, userLevel,
                  onResponse = std::move(onResponse)](const data::RequestFriendResponse& response) {
        if (response.Success()) {
            if (toast != nullptr) toast->Display(Loc::TranslateOrKey("friend.add.success"), ToastDuration);
            if (telemetry) telemetry(self.UserID, self.LevelID, userID, userLevel);
        } else if (toast != nullptr) {
            std::string text;
            // Tested before the status code, so an answer with HasData set and APISuccess unset
            // gives the already-sent text even if its code is 404.
            if (response.HasData && !response.APISuccess) {
                text = Loc::TranslateOrKey("friend.add.alreadysent");
            } else if (response.StatusCode == 404) {
                text = Loc::TranslateOrKey("friend.add.couldnotfind");
            } else {
                text = data::ErrorResponseExtensions::ToUserFacingErrorString(response);
                if (text.empty()) text = Loc::TranslateOrKey("api/responseerror");  // never an empty toast
            }
            toast->Display(text, ToastDuration);
        }
        // Runs after success and failure alike, once the toast has been raised.
        if (onResponse) onResponse(response);
    });
}

void FriendUI::Populate(std::shared_ptr<engine::Sprite> badge, const std::string& alias, bool online,
                        bool inGame) {
    // The alias is the backend's player text: inert as markup in the label's rich text.
    if (NameText != nullptr) NameText->SetText(engine::EscapeMarkup(alias));
    // A null badge clears the image, so a reused row does not keep the previous player's badge.
    if (BadgeImage != nullptr) BadgeImage->sprite = std::move(badge);
    SetOnline(online, inGame);
}

// In-game alone is enough to show the marker, and its colour wins over the online one. Without a
// palette the marker still appears, in the colour it already had.
void FriendUI::SetOnline(bool online, bool inGame) {
    if (OnlineStatusImage == nullptr) return;
    const bool shown = online || inGame;
    OnlineStatusImage->GetGameObject().SetActive(shown);
    if (shown && CustomColors)
        OnlineStatusImage->color =
            Palette(inGame ? CustomColors->FriendInGameColor() : CustomColors->FriendOnlineColor());
}

void FriendUI::SetNameColor(const engine::Color& color) {
    if (NameText != nullptr) NameText->color = color;
}

void FriendUI::SetPlayerID(const std::string& playerID) {
    if (PlayerID != nullptr) PlayerID->SetText(playerID);
}

void FriendUI::SetBadgeRarityTint(const engine::Color& color) {
    if (RarityFrame != nullptr) RarityFrame->color = color;
}

}  // namespace skyrend::ui
