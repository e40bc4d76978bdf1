/*
 * Drives the promotion pop-up from its button listeners, added in Awake and removed in OnDestroy,
 * through one claim at a time to its answer. `_collecting` is set before the request leaves and
 * cleared first thing in the answer, so a press in between sends nothing. A granted or refused
 * claim closes the pop-up; another failure leaves it open and ready for a new press.
 */
#include "ui/purchase/PurchasePopups.h"

#include "data/webservices/ClientAPIService.h"
#include "data/webservices/ErrorResponseExtensions.h"
#include "engine/ui/Selectable.h"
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
    // Reached with a claim still unanswered: its answer will be dropped, so the spinner has to be
    // taken down here.
    if (_collecting && Spinner) Spinner(false, nullptr);
    APIService.reset();
    BlockingMessage.reset();
    Spinner = nullptr;
    OtherMenu::OnDestroy();
}

void RazerPromotionPopup::Close() {
    if (Closing) Closing();
    OtherMenu::Close();
}

void RazerPromotionPopup::OnCollectPressed() {
    if (_collecting || !APIService) return;
    _collecting = true;
    if (Spinner) Spinner(true, _collectSpinnerTarget);
    // The callback holds a raw `this`; `_alive` expires with the pop-up, so a late answer never
    // touches a destroyed object.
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
        // Copied before Close, because OnDestroy resets the member and the toast must still be
        // reachable afterwards.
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

}  // namespace skyrend::ui
