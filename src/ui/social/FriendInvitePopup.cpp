/*
 * Runs the invite pop-up: its buttons either share a freshly created friend link or lead to the
 * social screen, and each way out clears the cached request that brought the pop-up up. On a phone
 * the pop-up hides at once but stays alive until the backend answers, and only then closes.
 */
#include "ui/social/FriendInvitePopup.h"

#include "data/caches/PlayerCache.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/ErrorResponseExtensions.h"
#include "data/webservices/SocialReplies.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "foundation/util/ILocalization.h"
#include "ui/social/SocialShare.h"
#include "ui/store/OfferPopupOpening.h"
#include "ui/widgets/NodeDisplay.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::ui {

void InviteFriendsPopup::Awake() {
    if (_sendInviteButton != nullptr)
        _sendToken = _sendInviteButton->ButtonPressed.Add([this](PressedButton&) { OnSendPressed(); });
    if (_closeButton != nullptr)
        _closeToken = _closeButton->ButtonPressed.Add([this](PressedButton&) { ClosePopup(); });
    ShowNode(_backgroundImage, !Mobile);
    ShowNode(_inviteIncentive, Mobile);
    OtherMenu::Awake();
}

// The buttons may be destroyed before the pop-up, so handlers are removed only from those still
// alive. Dropping _lifetime makes a link answer that arrives later return without touching this
// object.
void InviteFriendsPopup::OnDestroy() {
    if (PressedButton* held = engine::AliveOrNull(_sendInviteButton)) held->ButtonPressed.Remove(_sendToken);
    if (PressedButton* held = engine::AliveOrNull(_closeButton)) held->ButtonPressed.Remove(_closeToken);
    _lifetime.reset();
    ClearNeedInviteFriends();
    OtherMenu::OnDestroy();
}

// Writes to the shared profile object in the cache, which is why it can be const. Without a cache,
// user data or profile there is nothing to clear.
void InviteFriendsPopup::ClearNeedInviteFriends() const {
    const auto* user = PlayerCache ? PlayerCache->UserData.get() : nullptr;
    if (user != nullptr && user->Profile) user->Profile->NeedInviteFriends = false;
}

void InviteFriendsPopup::OnSendPressed() {
    if (_buttonPressed) _buttonPressed();
    if (!Mobile) {
        if (RequestActiveMenuSignal)
            RequestActiveMenuSignal->Fire(app::ScreenTransitionType::Push, vireo::ScreenId::Social, nullptr);
        ClosePopup();
        return;
    }
    // Hidden rather than closed, because the answer still needs this object for the share sheet,
    // the toast and the final close.
    ShowNode(&GetGameObject(), false);
    if (!ClientAPIService) {
        if (Toast)
            Toast->Display(Localization ? Localization->Translate("general.servicenotavailable")
                                        : std::string("general.servicenotavailable"),
                           ToastDuration);
        ClosePopup();
        return;
    }
    ClientAPIService->CreateFriendLink(
        [this, weak = std::weak_ptr<int>(_lifetime)](const data::FriendLinkResponse& r) {
            // Must stay the first check: once the pop-up is destroyed, the captured pointer may
            // not be used for anything, members included.
            if (weak.expired()) return;
            const auto link = r.Success() ? InviteLink(ShareLinkBase, "/friendcode/", r.Data) : std::nullopt;
            if (link && Share)
                Share->Share(Localization ? Localization->Translate("social.sharefriendinvite")
                                          : std::string("social.sharefriendinvite"),
                             *link);
            else if (Toast)
                Toast->Display(data::ErrorResponseExtensions::ToUserFacingErrorString(r), ToastDuration);
            // Reached whether the link was shared or an error was shown, so a hidden pop-up does
            // not linger after the answer.
            ClosePopup();
        });
}

// The flag is cleared before Close, so it is already down for whatever reacts to the closing.
void InviteFriendsPopup::ClosePopup() {
    ClearNeedInviteFriends();
    Close();
}

void InviteFriendsPopup::OnPointerClick(engine::ui::PointerEventData&) {
    ClosePopup();
}

// Covers closes that do not come through ClosePopup; clearing the flag twice does no harm.
void InviteFriendsPopup::OnMenuClosed() {
    ClearNeedInviteFriends();
}

InviteFriendsPopup* OpenInviteFriendsPopup(const std::shared_ptr<OverlayLayer>& layer) {
    return OpenLayerPopup<InviteFriendsPopup>(layer, InviteFriendsPopupLayout);
}

}  // namespace skyrend::ui
