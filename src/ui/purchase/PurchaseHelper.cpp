/*
 * Takes a bundle from a press in the store to a finished purchase. PurchaseInStore sorts the press
 * into a rewarded video, a free claim, the confirmation screen or a direct purchase. Purchase and
 * ClaimFreeItem make their own checks and then share Available and Send, and the answer comes back
 * through OnPurchaseWithGameCurrency. One request runs at a time, guarded by _inFlight, with its
 * callback, claim flag and spinner target kept in members until the answer. Listeners of the
 * completion signal hear of success and failure, while the stored callback runs only on success.
 */
#include "ui/purchase/PurchaseHelper.h"

#include <algorithm>
#include <utility>

#include "app/audio/AudioEvent.h"
#include "app/audio/ISoundPlayer.h"
#include "app/boot/MessageBox.h"
#include "data/caches/PlayerCache.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/StoreBundleData.h"
#include "data/staticdata/StoreBundleExtensions.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/StoreSignals.h"
#include "data/webservices/UserData.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/ILocalization.h"
#include "netcode/service/IBlockingMessage.h"
#include "online/client/GameSignals.h"
#include "ui/overlays/Spinner.h"
#include "ui/purchase/CurrencyView.h"
#include "ui/store/StoreContext.h"

namespace skyrend::ui {

using data::StoreBundleDataExtensions;

PurchaseHelper::PurchaseHelper(std::shared_ptr<const app::AudioEvent> purchaseSuccess,
                               std::shared_ptr<const app::AudioEvent> purchaseDenied,
                               std::shared_ptr<app::ISoundPlayer> audio,
                               std::shared_ptr<const app::AudioEvent> purchaseCompleted)
    : _purchaseSuccessAudioEvent(std::move(purchaseSuccess)),
      _purchaseDeniedAudioEvent(std::move(purchaseDenied)),
      _audioService(std::move(audio)),
      _purchaseCompletedAudioEvent(std::move(purchaseCompleted)) {}

// The discounted price counts only when it is above zero and below the full price. With a full
// price of 500, a discount price of 400 gives 400, while 0 or 600 gives 500. Purchase uses the
// result for its balance check; Send passes no price to the service.
std::int32_t PurchaseHelper::ParagonPriceChecked(const data::StoreBundleData& bundle) {
    const std::int32_t discounted = bundle.PriceParagonWithBlueprintDiscount;
    return discounted > 0 && discounted < bundle.PriceParagon ? discounted : bundle.PriceParagon;
}

PackDisplaySize PurchaseHelper::GetPackSize(const data::StoreBundleData& bundle) {
    // Bundles in these two categories are sized by the pack they contain, all others by their own
    // bundle ID.
    const bool specialOffer = bundle.CategoryID == 6 || bundle.CategoryID == 7;
    if (!specialOffer) {
        switch (bundle.ID) {
            case SmallPackBundleID:
                return PackDisplaySize::Small;
            case MediumPackBundleID:
                return PackDisplaySize::Medium;
            case LargePackBundleID:
                return PackDisplaySize::Large;
            default:
                return PackDisplaySize::None;
        }
    }
    for (const data::StoreBundleItemData& item : bundle.Items) {
        // The first pack found decides the size, and any later pack is not looked at. Items of
        // another type followed by packs 15 and 16 give Medium.
        if (item.ItemType() != data::StoreBundleItemType::Pack) continue;
        switch (item.ItemID) {
            case 14:
                return PackDisplaySize::Small;
            case 15:
                return PackDisplaySize::Medium;
            case 16:
                return PackDisplaySize::Large;
            default:
                if (zarvo::IZarvoLog* log = zarvo::ZarvoBehaviour::Logger())
                    log->Log("Invalid pack size", {});
                return PackDisplaySize::None;
        }
    }
    return PackDisplaySize::None;
}

void PurchaseHelper::PurchaseInStore(std::shared_ptr<const data::StoreBundleData> bundle,
                                     bool isVideoRewardShowing, StoreContext& context,
                                     ClaimHandler onClaimFreeItem, std::function<void()> onClaimBegin,
                                     SpinnerTarget* spinnerTarget, bool skipConfirmation) {
    // The context's address serves only as a non-null mark; the overload called here tests it and
    // does not read through it. This path has no purchase callback, so null is passed for it.
    PurchaseInStore(bundle, isVideoRewardShowing, &context, context.WaitingForDynamicStoreRefresh,
                    std::move(onClaimFreeItem), std::move(onClaimBegin), nullptr, spinnerTarget,
                    skipConfirmation);
}

void PurchaseHelper::PurchaseInStore(const StoreBundle& bundle, bool isShowingRewardVideo,
                                     const void* storeContext, bool waitingForDynamicStoreRefresh,
                                     PurchaseCallback onFreeItemClaimComplete,
                                     std::function<void()> onFreeItemClaimBegin,
                                     PurchaseCallback onPurchaseComplete, SpinnerTarget* spinnerTarget,
                                     bool skipPurchaseConfirmation) {
    if (!bundle || storeContext == nullptr) return;
    // A daily deal may be about to be replaced while the store refreshes, so the press is dropped
    // without a message.
    if (bundle->CategoryID == DailyDealsCategoryID && waitingForDynamicStoreRefresh) return;
    // The video is handled before any price is looked at, and the bundle is neither claimed nor
    // bought on this path.
    if (isShowingRewardVideo) {
        if (AdService && AdService->CanShowRewardedVideo() && !AdService->IsRewardedVideoPlacementCapped()) {
            AdService->ShowRewardedVideo();
        } else {
            Toast(Translate(RewardVideoComeBackLaterTerm));
        }
        return;
    }
    // Without a target from the caller, the one used last is taken again, if it still exists.
    SpinnerTarget* target = spinnerTarget != nullptr ? spinnerTarget : _spinnerTarget.Get();
    if (StoreBundleDataExtensions::IsFree(*bundle)) {
        const data::UserData* user = PlayerCache ? PlayerCache->UserData.get() : nullptr;
        if (user == nullptr || !user->DynamicStoreSlots) return;
        const auto& slots = *user->DynamicStoreSlots;
        const auto slot = std::find_if(slots.begin(), slots.end(),
                                       [&](const auto& s) { return s && s->BundleID == bundle->ID; });
        // A free bundle has to match one of the user's dynamic slots that is not yet purchased.
        // This stops a second claim locally, before the begin callback runs or a request is sent.
        if (slot == slots.end() || (*slot)->IsPurchased) return;
        if (onFreeItemClaimBegin) onFreeItemClaimBegin();
        ClaimFreeItem(bundle, target, std::move(onFreeItemClaimComplete));
        return;
    }
    // A bundle that is neither free nor priced in game currency ends here with no message.
    if (!StoreBundleDataExtensions::IsInGameCurrencyPurchase(*bundle)) return;
    if (!skipPurchaseConfirmation) {
        // The confirmation screen takes over from here, so onPurchaseComplete is not called on
        // this path. The flag asks for the coin fountain after a gold bundle.
        if (Routes) Routes->OpenConfirmation({bundle, bundle->CategoryID == GoldCategoryID});
        return;
    }
    // The wrapper shows the reward first and then tells the caller. It holds the bundle by shared
    // pointer, so the bundle is still there when the answer comes.
    Purchase(bundle, target,
             [this, bundle, onPurchaseComplete = std::move(onPurchaseComplete)](
                 const data::PurchaseWithGameCurrencyResponse& response) {
                 OnSkipConfirmationPurchase(bundle, response);
                 if (onPurchaseComplete) onPurchaseComplete(response);
             });
}

void PurchaseHelper::Purchase(const StoreBundle& bundle, SpinnerTarget* spinnerTarget,
                              PurchaseCallback callback) {
    // This return has to come before _callback is replaced, or a second press would take the
    // callback away from the purchase still waiting for its answer.
    if (!bundle || _inFlight) return;
    _callback = std::move(callback);
    zarvo::CurrencyType currency = zarvo::CurrencyType::shards;
    const data::ProfileData* profile =
        PlayerCache && PlayerCache->UserData ? PlayerCache->UserData->Profile.get() : nullptr;
    if (StoreBundleDataExtensions::IsInGameCurrencyPurchase(*bundle)) {
        // Gold is looked at first, so a bundle priced at 100 gold and 50 paragon is charged in
        // gold. If neither price is at least 1, the currency stays shards and no balance is
        // checked.
        if (bundle->PriceGold >= 1) {
            currency = zarvo::CurrencyType::gold;
            // A missing profile counts as too little gold, so nothing is sent without a known
            // balance.
            if (profile == nullptr || profile->Gold < bundle->PriceGold) {
                DisplayCantAffordDialog(false);
                Complete(false);
                return;
            }
        } else if (bundle->PriceParagon >= 1) {
            currency = zarvo::CurrencyType::paragon;
            if (profile == nullptr || profile->Paragon < ParagonPriceChecked(*bundle)) {
                DisplayCantAffordDialog(true);
                Complete(false);
                return;
            }
        }
    }
    // The balance is known locally, so too little of it is said before whether the service answers.
    if (!Available()) return;
    Send(currency, bundle->ID, spinnerTarget);
}

void PurchaseHelper::ClaimFreeItem(const StoreBundle& bundle, SpinnerTarget* spinnerTarget,
                                   PurchaseCallback callback) {
    // As in Purchase, a claim made during a running request must leave that request's callback
    // untouched.
    if (_inFlight) return;
    _callback = std::move(callback);
    _spinnerTarget = spinnerTarget;
    if (!Available()) return;
    if (!bundle || !StoreBundleDataExtensions::IsFree(*bundle)) {
        if (Logger)
            Logger->LogError(
                bundle ? "PurchaseHelper.ClaimFreeItem called with non-free bundle!" : "Null bundle: bundle",
                {});
        Complete(false);
        return;
    }
    // A free claim is sent as a gold purchase.
    _claiming = true;
    Send(zarvo::CurrencyType::gold, bundle->ID, spinnerTarget);
}

// More than a query: on refusal it shows the toast and reports the failure itself, so callers just
// return. With no ServiceAvailable function set, having the client service is enough.
bool PurchaseHelper::Available() {
    if (ClientAPIService && (!ServiceAvailable || ServiceAvailable())) return true;
    Toast(Translate(ServiceNotAvailableTerm));
    Complete(false);
    return false;
}

// Callers must have passed Available first, because ClientAPIService is used here without a null
// check.
void PurchaseHelper::Send(zarvo::CurrencyType currency, std::int32_t bundleID, SpinnerTarget* spinnerTarget) {
    Play(_purchaseSuccessAudioEvent);
    _spinnerTarget = spinnerTarget;
    Spin(true);
    // The flag is set before the request goes out. Set afterwards, it would stay on for good if
    // the service answered within the call.
    _inFlight = true;
    ClientAPIService->PurchaseWithGameCurrency(
        currency, bundleID,
        [this, alive = std::weak_ptr<int>(_alive)](const data::PurchaseWithGameCurrencyResponse& response) {
            // The answer may arrive after the helper is gone. The weak token is tested before any
            // member is touched through this.
            if (alive.expired()) return;
            OnPurchaseWithGameCurrency(response);
        });
}

void PurchaseHelper::OnPurchaseWithGameCurrency(const data::PurchaseWithGameCurrencyResponse& response) {
    _inFlight = false;
    // The claim flag is cleared on success and failure alike, so the next ordinary purchase is not
    // taken for a claim.
    const bool claim = std::exchange(_claiming, false);
    // Stopped even when its target went meanwhile: the spinner never waits for an answer already here.
    Spin(false);
    if (!response.Success() || !response.Data) {
        OnPurchaseFailure(response);
        return;
    }
    const data::PurchaseWithGameCurrencyResponseData& data = *response.Data;
    const auto currency = static_cast<zarvo::CurrencyType>(data.Currency);
    ui::CurrencyView* view = CurrencyView ? CurrencyView->Get() : nullptr;
    if (view != nullptr &&
        (currency == zarvo::CurrencyType::paragon || currency == zarvo::CurrencyType::gold)) {
        // The bundle's own currency stays off the bar until the store's fountain reaches it.
        std::int32_t granted = 0;
        // If 1200 is left and the pack items hold 200 of that same currency, the bar is set to
        // 1000. Items of other types add nothing to the sum.
        if (data.PackItems)
            for (const data::PackItemData& item : *data.PackItems)
                if (static_cast<std::int32_t>(item.Type) == data.Currency) granted += item.Amount;
        // The amount is given directly and not read from the profile, which would not have the
        // granted part taken off.
        view->SetCurrencyTypeAmount(currency, data.CurrencyAmountLeft - granted, false);
    }
    // The cache is updated before the signals and the callback below, so code they run can read
    // the new inventory.
    if (PlayerCache) PlayerCache->ProcessInventoryUpdates(response.InventoryUpdates);
    // The bundle is looked up by the ID in the answer. A free claim does not fire this signal,
    // though the completion signal still follows.
    if (const StoreBundle bundle = DataService ? DataService->GetStoreBundleData(data.BundleID) : nullptr;
        bundle && PurchasedWithGameCurrencySignal && !claim)
        PurchasedWithGameCurrencySignal->Fire(bundle, bundle->Items, currency);
    Play(_purchaseCompletedAudioEvent);
    Complete(true);
    // The caller may start the next purchase from its answer.
    if (const PurchaseCallback callback = std::move(_callback)) callback(response);
}

void PurchaseHelper::OnSkipConfirmationPurchase(const StoreBundle& bundle,
                                                const data::PurchaseWithGameCurrencyResponse& response) {
    if (!bundle || !response.Data) return;
    // An answer without pack items becomes an empty list, so the fountain or the rewards screen is
    // still shown.
    std::vector<data::PackItemData> items =
        response.Data->PackItems.value_or(std::vector<data::PackItemData>{});
    if (bundle->CategoryID == GoldCategoryID) {
        if (ShowStoreFountainSignal) ShowStoreFountainSignal->Fire(items);
        return;
    }
    if (Routes)
        Routes->OpenItemRewards(app::ScreenTransitionType::Push,
                                {GetPackSize(*bundle), std::move(items),
                                 response.Data->PackGroupings.value_or(std::vector<std::int32_t>{}), bundle});
}

void PurchaseHelper::DisplayCantAffordDialog(bool isParagon) {
    // The currency's name is translated first and then passed as a parameter to the outer text.
    Toast(Translate(NotEnoughCurrencyTerm, {Translate(isParagon ? ParagonTerm : GoldTerm)}));
    Play(_purchaseDeniedAudioEvent);
    if (Routes) Routes->OpenStoreAt(isParagon ? ParagonCategoryID : GoldCategoryID);
}

void PurchaseHelper::OnPurchaseFailure(const data::PurchaseWithGameCurrencyResponse& response) {
    const std::string body = GetErrorMessage(response);
    // An empty message would skip the box and the sound, but the failure is still signalled below.
    if (!body.empty()) {
        if (MessageBox)
            MessageBox->Show(Translate(PurchaseFailedTerm), body, app::MessageBoxType::Confirm, std::nullopt,
                             std::nullopt, nullptr, nullptr, false);
        Play(_purchaseDeniedAudioEvent);
    }
    Complete(false);
}

std::string PurchaseHelper::GetErrorMessage(const data::PurchaseWithGameCurrencyResponse&) const {
    return Translate(PurchasingUnavailableTerm);
}

std::string PurchaseHelper::Translate(const std::string& term,
                                      const std::vector<std::string>& parameters) const {
    // Without localization the bare term is shown and the parameters are dropped.
    return Localization ? Localization->Translate(term, parameters) : term;
}

void PurchaseHelper::Toast(const std::string& text) const {
    if (BlockingMessage) BlockingMessage->Display(text, ToastSeconds);
}

void PurchaseHelper::Play(const std::shared_ptr<const app::AudioEvent>& sound) const {
    if (_audioService && sound) _audioService->PlayUnplaced(*sound, false);
}

void PurchaseHelper::Complete(bool success) const {
    // The stored callback is not run from here, so after a failure this signal is what tells
    // others that the attempt has ended.
    if (PurchaseCompleteSignal) PurchaseCompleteSignal->Fire(success);
}

void PurchaseHelper::Spin(bool spinning) const {
    // Send stores the target before calling this. If the target has since gone, null is passed on,
    // so the stop still reaches the spinner.
    if (Spinner) Spinner(spinning, _spinnerTarget.Get());
}

}  // namespace skyrend::ui
