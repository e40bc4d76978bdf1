/*
 * Lets the user rename either their own alias or their clan, depending on the context handed over
 * on entry. Entering stores that choice in _kind and fills the header, name and price from the
 * cached user. Confirming gathers the field, balance and costs into one SocialRules check, whose
 * answer leads to a toast, the clan pop-up or the alias request. The reply to that request updates
 * the cached profile and leaves the screen.
 */
#include "ui/social/NameChangeMenu.h"

#include "data/caches/PlayerCache.h"
#include "data/staticdata/GameConfig.h"
#include "data/staticdata/IDataService.h"
#include "data/webservices/ClanData.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/ErrorResponseExtensions.h"
#include "data/webservices/UserData.h"
#include "data/webservices/UserResponses.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "foundation/util/ILocalization.h"
#include "ui/widgets/NodeDisplay.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::ui {

namespace {

constexpr const char* ParagonSprite = "<sprite name=\"EmojiParagon\">";

}  // namespace

void NameChangeMenu::Awake() {
    if (_confirmButton != nullptr)
        _confirmToken =
            _confirmButton->ButtonPressed.Add([this](PressedButton&) { OnConfirmButtonPressed(); });
    MenuView::Awake();
}

void NameChangeMenu::OnDestroy() {
    // The button may already be destroyed, so the handler is removed only from a living one.
    if (PressedButton* held = engine::AliveOrNull(_confirmButton)) held->ButtonPressed.Remove(_confirmToken);
    // Dropping _lifetime expires the weak pointer held by a pending alias request, so a late reply
    // is ignored.
    _lifetime.reset();
    MenuView::OnDestroy();
}

std::string NameChangeMenu::Translate(const std::string& key) const {
    return Localization ? Localization->Translate(key) : key;
}

void NameChangeMenu::Toasted(const std::string& key) const {
    if (Toast) Toast->Display(Translate(key), ToastDuration);
}

// A missing configuration gives 0, both in the price label and in the check on confirm.
std::int32_t NameChangeMenu::AliasCost() const {
    const auto config = DataService ? DataService->GameConfig() : nullptr;
    return config ? config->AliasChangeParagonCost : 0;
}

std::int32_t NameChangeMenu::ClanCost() const {
    const auto config = DataService ? DataService->GameConfig() : nullptr;
    return config ? config->ClanNameChangeParagonCost : 0;
}

void NameChangeMenu::OnMenuTransitionIn(const void* menuContext) {
    if (menuContext == nullptr) {
        LogError("NameChangeContext was not provided to the name change menu!");
        return;
    }
    // The pointer carries no type, so whoever opens this screen must pass a NameChangeContext. A
    // null one is logged and leaves the fields and _kind as they were.
    const auto& context = *static_cast<const NameChangeContext*>(menuContext);
    _kind = context.Context;
    ShowNode(_instruction, _kind == SocialMenuContext::Clan);
    // The field is emptied first, so a missing profile or clan does not leave the text of an
    // earlier visit. Setting it without notifying keeps this from counting as an edit.
    if (_nameField != nullptr) _nameField->SetTextWithoutNotify({});
    const auto* user = PlayerCache ? PlayerCache->UserData.get() : nullptr;
    const auto profile = user != nullptr ? user->Profile : nullptr;
    if (_kind == SocialMenuContext::Player) {
        SetLabel(_header, Translate("settings.changeplayernameheader"));
        if (_nameField != nullptr && profile) _nameField->SetTextWithoutNotify(profile->Alias);
        // A free change shows its translated text in place of the number, behind the same sprite.
        SetLabel(_priceLabel, std::string(ParagonSprite) + (profile && profile->HasFreeNameChange
                                                                ? Translate("profile.freename")
                                                                : std::to_string(AliasCost())));
    } else if (_kind == SocialMenuContext::Clan) {
        // The clan is kept because its ID is needed on confirm; the name filled in below comes
        // from the user's cached clan instead.
        _clan = context.Clan;
        SetLabel(_header, Translate("newname.changeclannameheader"));
        const auto own = user != nullptr && user->ClanData ? user->ClanData->Clan : nullptr;
        if (_nameField != nullptr && own) _nameField->SetTextWithoutNotify(own->Name);
        SetLabel(_priceLabel, std::string(ParagonSprite) + std::to_string(ClanCost()));
    }
}

void NameChangeMenu::OnConfirmButtonPressed() {
    const auto* user = PlayerCache ? PlayerCache->UserData.get() : nullptr;
    const auto profile = user != nullptr ? user->Profile : nullptr;
    // The inputs are read again on each press, so a balance or price that changed after entry
    // counts. Without a profile the balance is 0 and no change is free.
    SocialRules::RenameInputs in;
    in.Kind = _kind;
    in.Text = _nameField != nullptr ? _nameField->text() : std::string();
    in.HasService = ClientAPIService != nullptr;
    in.HasClan = _clan != nullptr;
    in.Paragon = profile ? profile->Paragon : 0;
    in.ClanCost = ClanCost();
    in.AliasCost = AliasCost();
    in.FreeNameChange = profile && profile->HasFreeNameChange;
    // The cases that refuse or open the pop-up return from here, and SendAlias goes on to the
    // request below. That request uses ClientAPIService and the pop-up uses _clan without a test
    // of their own, so CheckRename must give those answers only when HasService and HasClan allow
    // it.
    switch (SocialRules::CheckRename(in)) {
        case SocialRules::RenameCheck::EnterClanName:
            return Toasted("social.enterclanname");
        case SocialRules::RenameCheck::EnterPlayerName:
            return Toasted("social.enterplayername");
        case SocialRules::RenameCheck::NoService:
            return Toasted("general.servicenotavailable");
        case SocialRules::RenameCheck::ClanNameLength:
            return Toasted("clanedit.namelengtherror");
        case SocialRules::RenameCheck::InsufficientParagon:
            return Toasted("social.insufficientparagon");
        case SocialRules::RenameCheck::ConfirmClanName:
            if (!OpenClanNameConfirmation) return Toasted("general.servicenotavailable");
            return OpenClanNameConfirmation(ClanNameChangeConfirmContext{_clan->ClanID, in.Text});
        case SocialRules::RenameCheck::SendAlias:
            break;
    }
    if (BusySpinner) BusySpinner(true, _confirmSpinner);
    ClientAPIService->EditPlayerAlias(in.Text, [this, weak = std::weak_ptr<int>(_lifetime)](
                                                   const data::APIResponse<data::UserEditAliasData>& r) {
        // The weak pointer is tested before this object is touched, because the reply can come
        // after the screen is destroyed.
        if (!weak.expired()) OnAliasChanged(r);
    });
}

void NameChangeMenu::OnAliasChanged(const data::APIResponse<data::UserEditAliasData>& response) {
    // The spinner stops before the result is looked at, so a failed reply ends it too.
    if (BusySpinner) BusySpinner(false, _confirmSpinner);
    // A success without data is treated as a failure: the screen stays open and the cached profile
    // keeps its old alias.
    if (!response.Success() || !response.Data) {
        if (Toast)
            Toast->Display(data::ErrorResponseExtensions::ToUserFacingErrorString(response), ToastDuration);
        return;
    }
    const auto* user = PlayerCache ? PlayerCache->UserData.get() : nullptr;
    if (user != nullptr && user->Profile) {
        user->Profile->HasFreeNameChange = false;
        // The cache takes the alias from the reply and not the typed text, so it holds what the
        // service stored.
        user->Profile->Alias = response.Data->Alias;
    }
    SetLabel(_priceLabel, std::to_string(AliasCost()));
    if (RequestActiveMenuSignal)
        RequestActiveMenuSignal->Fire(app::ScreenTransitionType::Pop, vireo::ScreenId::Back, nullptr);
}

void NameChangeButton::OnPressed() {
    // The context is passed by address, so it is a member of the button and outlives this call.
    if (RequestActiveMenuSignal)
        RequestActiveMenuSignal->Fire(app::ScreenTransitionType::Push, vireo::ScreenId::NameChange,
                                      &_context);
}

}  // namespace skyrend::ui
