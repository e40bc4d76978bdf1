/*
 * Confirms a clan rename and carries it out. OpenClanNameChangePopup opens the pop-up and passes
 * the context to Show, which keeps it in _context for the whole exchange: confirming sends that ID
 * and name, and a successful reply writes the same name into the cached clan. The reply runs only
 * while _lifetime exists, and OnDestroy resets it.
 */
#include "ui/social/ClanNameChange.h"

#include "data/caches/PlayerCache.h"
#include "data/staticdata/GameConfig.h"
#include "data/staticdata/IDataService.h"
#include "data/webservices/ClanData.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/UserData.h"
#include "engine/Object.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Text.h"
#include "ui/menus/ScreenIds.h"
#include "ui/store/OfferPopupOpening.h"
#include "ui/widgets/NodeDisplay.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::ui {

void ClanNameChangePopup::Awake() {
    if (_confirmButton != nullptr)
        _confirmToken = _confirmButton->ButtonPressed.Add([this](PressedButton&) { OnConfirmPressed(); });
    if (_closeButton != nullptr)
        _closeToken = _closeButton->ButtonPressed.Add([this](PressedButton&) { Close(); });
    OtherMenu::Awake();
}

void ClanNameChangePopup::OnDestroy() {
    // The buttons may be destroyed before the pop-up, so each is checked for life before its
    // handler is removed.
    if (PressedButton* held = engine::AliveOrNull(_confirmButton)) held->ButtonPressed.Remove(_confirmToken);
    if (PressedButton* held = engine::AliveOrNull(_closeButton)) held->ButtonPressed.Remove(_closeToken);
    _lifetime.reset();
    OtherMenu::OnDestroy();
}

void ClanNameChangePopup::Show(const ClanNameChangeConfirmContext& context) {
    _context = context;
    // The name is player-typed text, so its markup is escaped and shows as plain characters.
    SetLabel(_nameLabel, engine::EscapeMarkup(context.Name));
    const auto config = DataService ? DataService->GameConfig() : nullptr;
    // Without a game config the label shows a cost of 0.
    SetLabel(_costLabel, "<sprite name=\"EmojiParagon\"/>" +
                             std::to_string(config ? config->ClanNameChangeParagonCost : 0));
}

void ClanNameChangePopup::OnConfirmPressed() {
    if (!ClientAPIService) {
        Feedback.Toasted("general.servicenotavailable");
        return Close();
    }
    // The spinner runs until OnClanNameChanged stops it, on success and on failure alike.
    Feedback.Spin(true, _confirmSpinner);
    ClientAPIService->EditClanName(_context.ClanID, _context.Name,
                                   [this, weak = std::weak_ptr<int>(_lifetime)](
                                       const data::APIResponse<data::responses::EditClanNameData>& response) {
                                       if (!weak.expired()) OnClanNameChanged(response);
                                   });
}

void ClanNameChangePopup::OnClanNameChanged(
    const data::APIResponse<data::responses::EditClanNameData>& response) {
    Feedback.Spin(false, _confirmSpinner);
    if (response.Success()) {
        const auto* user = PlayerCache ? PlayerCache->UserData.get() : nullptr;
        // The cached record is changed in place, so code reading the player's clan sees the new
        // name without another fetch.
        if (user != nullptr && user->ClanData && user->ClanData->Clan)
            user->ClanData->Clan->Name = _context.Name;
        if (RequestActiveMenuSignal)
            RequestActiveMenuSignal->Fire(app::ScreenTransitionType::Pop, vireo::ScreenId::Back, nullptr);
        Feedback.Toasted("social.clannamechanged");
    } else {
        Feedback.ServerError(response);
    }
    Close();
}

ClanNameChangePopup* OpenClanNameChangePopup(const std::shared_ptr<OverlayLayer>& layer,
                                             const ClanNameChangeConfirmContext& context) {
    ClanNameChangePopup* popup = OpenLayerPopup<ClanNameChangePopup>(layer, ClanNameChangePopupLayout);
    // The popup is null when it could not be opened, and the caller then gets that null back.
    if (popup != nullptr) popup->Show(context);
    return popup;
}

}  // namespace skyrend::ui
