#include "ui/purchase/PurchasePopups.h"

#include "data/caches/PlayerCache.h"
#include "data/staticdata/Weapon.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/ErrorResponseExtensions.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Selectable.h"
#include "ui/purchase/PurchaseHelper.h"
#include "ui/showcase/CardView.h"

namespace skyrend::ui {

// ---- partner promotion ----

void RazerPromotionPopup::Awake() {
    OtherMenu::Awake();
    if (_collectButton != nullptr)
        _collectClick = _collectButton->onClick.Add([this] { OnCollectPressed(); });
    if (_cancelButton != nullptr) _cancelClick = _cancelButton->onClick.Add([this] { OnCancelPressed(); });
}

void RazerPromotionPopup::Start() {
    OtherMenu::Start();
    if (_card != nullptr) _card->SetWeapon(RazerModID);
}

void RazerPromotionPopup::OnDestroy() {
    if (_collectButton != nullptr && engine::IsAlive(_collectButton))
        _collectButton->onClick.Remove(_collectClick);
    if (_cancelButton != nullptr && engine::IsAlive(_cancelButton))
        _cancelButton->onClick.Remove(_cancelClick);
    if (_collecting && Spinner) Spinner(false, nullptr);
    APIService.reset();
    BlockingMessage.reset();
    Spinner = nullptr;
    OtherMenu::OnDestroy();
}

void RazerPromotionPopup::OnCollectPressed() {
    if (_collecting || !APIService) return;
    _collecting = true;
    if (Spinner) Spinner(true, _collectSpinnerTarget);
    APIService->CollectChromaPromotion(
        [this, alive = std::weak_ptr<int>(_alive)](const data::CollectChromaResponse& response) {
            if (!alive.expired()) OnCollectAnswered(response);
        });
}

void RazerPromotionPopup::OnCollectAnswered(const data::CollectChromaResponse& response) {
    _collecting = false;
    if (Spinner) Spinner(false, _collectSpinnerTarget);
    if (response.Success()) {
        Close();
        return;
    }
    // The server read the claim and refused it: the promotion is already the player's.
    if (response.HasData && !response.APISuccess && response.StatusCode < 500) {
        const std::shared_ptr<IMenuToast> message = BlockingMessage;
        Close();
        if (message) message->Display(AlreadyRedeemedText, ToastDuration);
        return;
    }
    // Lost on the way: the pop-up stays for another try.
    if (BlockingMessage)
        BlockingMessage->Display(data::ErrorResponseExtensions::ToUserFacingErrorString(response),
                                 ToastDuration);
}

// ---- redeemed key ----

void RedeemItemPopup::Awake() {
    OtherMenu::Awake();
    if (_confirmButton != nullptr)
        _confirmClick = _confirmButton->onClick.Add([this] { OnConfirmPressed(); });
}

void RedeemItemPopup::OnDestroy() {
    if (_confirmButton != nullptr && engine::IsAlive(_confirmButton))
        _confirmButton->onClick.Remove(_confirmClick);
    OtherMenu::OnDestroy();
}

void RedeemItemPopup::Populate(const std::vector<data::InventoryUpdate>& items) {
    if (!PlayerCache) return;
    for (const data::InventoryUpdate& update : items) {
        const std::shared_ptr<const data::Weapon> weapon =
            PlayerCache->GetWeaponFromPath(update.Path, update.Amount);
        if (!weapon || _redeemedWeapon) continue;
        _redeemedWeapon = weapon;
        if (_card != nullptr) _card->SetWeapon(weapon->ID);
    }
}

void RedeemItemPopup::OnConfirmPressed() {
    if (!_redeemedWeapon) return;
    if (Routes) {
        data::PackItemData reward;
        reward.Type = data::StoreBundleItemType::Weapon;
        reward.ID = _redeemedWeapon->ID;
        reward.Rarity = static_cast<data::ItemRarity>(_redeemedWeapon->RarityID);
        reward.Amount = 1;
        ItemRewardsRequest request;
        request.Rewards.push_back(reward);
        Routes->OpenItemRewards(app::ScreenTransitionType::Push, std::move(request));
    }
    Close();
}

// ---- free item ----

void FreeItemPopup::Awake() {
    OtherMenu::Awake();
    if (_okButton != nullptr) _okClick = _okButton->onClick.Add([this] { Close(); });
    if (_animator != nullptr) _animator->SetBool(engine::Animator::StringToHash("Show"), true);
}

void FreeItemPopup::OnDestroy() {
    if (_okButton != nullptr && engine::IsAlive(_okButton)) _okButton->onClick.Remove(_okClick);
    OtherMenu::OnDestroy();
}

}  // namespace skyrend::ui
