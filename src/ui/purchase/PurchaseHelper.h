#pragma once
// The one way the menus spend game currency on a store bundle, claim a free bundle or start a rewarded video
// from a store tile. A purchase checks the local balance (gold before paragon; a recorded blueprint discount
// lowers the paragon price checked; shards are left to the backend), spins the busy spinner over the
// caller's target, posts the currency and the bundle id, and on a successful answer sets the paid currency's
// bar to the balance left without the currency the bundle itself grants (the store's fountain brings that),
// applies the inventory updates, announces the purchase and answers the caller. A failed answer shows one
// message box and fires PurchaseCompleteSignal(false) once; the caller is not answered. A free claim is
// announced by its caller, the store, with the item of the claimed slot: the path does not announce it too.
//
// One purchase at a time: while an answer is awaited a further Purchase or ClaimFreeItem sends nothing
// (gamepad presses pass the spinner's input blocker). Offline nothing is sent: the toast says the service is
// not available and the attempt ends without a purchase.
//
// Main thread only; answers arrive through the backend client on the main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/audio/MusicSignals.h"
#include "data/webservices/PackItemData.h"
#include "data/webservices/StoreResponses.h"
#include "engine/ObjectRef.h"
#include "foundation/util/GameEnums.h"
#include "ui/purchase/PurchaseContexts.h"
#include "ui/store/StorePurchases.h"

namespace skyrend::app {
class AudioEvent;
class IMessageBox;
class ISoundPlayer;
}  // namespace skyrend::app
namespace skyrend::data {
class ClientAPIService;
class IDataService;
class PlayerCache;
class PurchasedWithGameCurrencySignal;
struct StoreBundleData;
}  // namespace skyrend::data
namespace skyrend::online {
class PurchaseCompleteSignal;
class ShowStoreCoinFountainSignal;
}  // namespace skyrend::online
namespace vireo {
class IBlockingMessage;
}
namespace zarvo {
class ILocalization;
class IZarvoLog;
}  // namespace zarvo

namespace skyrend::ui {

class SpinnerTarget;
class TopBarCurrency;

using StoreBundle = std::shared_ptr<const data::StoreBundleData>;
using PurchaseCallback = std::function<void(const data::PurchaseWithGameCurrencyResponse&)>;

// What the item rewards screen opens with after a purchase.
struct ItemRewardsRequest {
    PackDisplaySize Size = PackDisplaySize::None;
    std::vector<data::PackItemData> Rewards;
    std::vector<std::int32_t> PackGroupings;
    StoreBundle Bundle;
};

// The screen changes the purchase path asks for (each owns the context it hands over while it is shown).
class IPurchaseRoutes {
public:
    virtual ~IPurchaseRoutes() = default;
    // Push the confirmation screen (36) with the bundle.
    virtual void OpenConfirmation(const ConfirmPurchaseContext& context) = 0;
    // Pop to the root and show the store (3) scrolled to a category.
    virtual void OpenStoreAt(std::int32_t scrollCategoryID) = 0;
    // The item rewards screen (35), pushed or replacing the top screen.
    virtual void OpenItemRewards(app::ScreenTransitionType transition, ItemRewardsRequest request) = 0;
};

class PurchaseHelper final : public IStorePurchases {
public:
    static constexpr std::int32_t SmallPackBundleID = 35;
    static constexpr std::int32_t MediumPackBundleID = 36;
    static constexpr std::int32_t LargePackBundleID = 37;
    static constexpr std::int32_t ParagonCategoryID = 1;
    static constexpr std::int32_t GoldCategoryID = 2;
    static constexpr std::int32_t DailyDealsCategoryID = 3;
    static constexpr float ToastSeconds = 1.5f;

    static constexpr const char* NotEnoughCurrencyTerm = "store.notenoughcurrency";
    static constexpr const char* ParagonTerm = "rewards.paragon";
    static constexpr const char* GoldTerm = "rewards.gold";
    static constexpr const char* PurchaseFailedTerm = "store.purchasefailed";
    static constexpr const char* PurchasingUnavailableTerm = "store.purchasingunavailable";
    static constexpr const char* RewardVideoComeBackLaterTerm = "store.rewardvideocomebacklater";
    static constexpr const char* ServiceNotAvailableTerm = "general.servicenotavailable";

    PurchaseHelper(std::shared_ptr<const app::AudioEvent> purchaseSuccess,
                   std::shared_ptr<const app::AudioEvent> purchaseDenied,
                   std::shared_ptr<app::ISoundPlayer> audio,
                   std::shared_ptr<const app::AudioEvent> purchaseCompleted);

    // Injected; any may be missing.
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<app::IMessageBox> MessageBox;
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<data::ClientAPIService> ClientAPIService;
    std::shared_ptr<TopBarCurrency> CurrencyView;
    std::shared_ptr<vireo::IBlockingMessage> BlockingMessage;
    std::shared_ptr<zarvo::ILocalization> Localization;
    std::shared_ptr<data::PurchasedWithGameCurrencySignal> PurchasedWithGameCurrencySignal;
    std::shared_ptr<IPurchaseRoutes> Routes;
    std::shared_ptr<IAdService> AdService;
    std::shared_ptr<online::PurchaseCompleteSignal> PurchaseCompleteSignal;
    std::shared_ptr<online::ShowStoreCoinFountainSignal> ShowStoreFountainSignal;
    // Shows (true) or hides (false) the busy spinner over a target, with its input blocker.
    std::function<void(bool spinning, SpinnerTarget* target)> Spinner;
    // False offline (the offline setting, or no backend): nothing is sent.
    std::function<bool()> ServiceAvailable;

    // A tile's click in the store, answering a purchase made without confirmation to nobody.
    void PurchaseInStore(std::shared_ptr<const data::StoreBundleData> bundle, bool isVideoRewardShowing,
                         StoreContext& context, ClaimHandler onClaimFreeItem,
                         std::function<void()> onClaimBegin, SpinnerTarget* spinnerTarget,
                         bool skipConfirmation) override;
    // A tile's click in the store. `storeContext` stands for the store's shared context (the video's asker):
    // missing, nothing happens; `waitingForDynamicStoreRefresh` is its refresh flag.
    void PurchaseInStore(const StoreBundle& bundle, bool isShowingRewardVideo, const void* storeContext,
                         bool waitingForDynamicStoreRefresh, PurchaseCallback onFreeItemClaimComplete,
                         std::function<void()> onFreeItemClaimBegin, PurchaseCallback onPurchaseComplete,
                         SpinnerTarget* spinnerTarget, bool skipPurchaseConfirmation);
    void Purchase(const StoreBundle& bundle, SpinnerTarget* spinnerTarget, PurchaseCallback callback);
    void ClaimFreeItem(const StoreBundle& bundle, SpinnerTarget* spinnerTarget, PurchaseCallback callback);
    void DisplayCantAffordDialog(bool isParagon);
    void OnSkipConfirmationPurchase(const StoreBundle& bundle,
                                    const data::PurchaseWithGameCurrencyResponse& response);
    void OnPurchaseWithGameCurrency(const data::PurchaseWithGameCurrencyResponse& response);

    // A purchase or free claim waits for its answer.
    bool InFlight() const { return _inFlight; }

    // The paragon price checked: a recorded discount strictly between 0 and the price, else the price.
    static std::int32_t ParagonPriceChecked(const data::StoreBundleData& bundle);
    // The size the rewards screen opens a bundle's pack in.
    static PackDisplaySize GetPackSize(const data::StoreBundleData& bundle);

private:
    // Offline (or without a backend client) the toast says so and the attempt ends without a purchase.
    bool Available();
    void Send(zarvo::CurrencyType currency, std::int32_t bundleID, SpinnerTarget* spinnerTarget);
    void OnPurchaseFailure(const data::PurchaseWithGameCurrencyResponse& response);
    std::string GetErrorMessage(const data::PurchaseWithGameCurrencyResponse& response) const;
    std::string Translate(const std::string& term, const std::vector<std::string>& parameters = {}) const;
    void Toast(const std::string& text) const;
    void Play(const std::shared_ptr<const app::AudioEvent>& sound) const;
    void Complete(bool success) const;
    void Spin(bool spinning) const;

    std::shared_ptr<const app::AudioEvent> _purchaseSuccessAudioEvent;
    std::shared_ptr<const app::AudioEvent> _purchaseDeniedAudioEvent;
    std::shared_ptr<app::ISoundPlayer> _audioService;
    std::shared_ptr<const app::AudioEvent> _purchaseCompletedAudioEvent;

    PurchaseCallback _callback;
    engine::ObjectRef<SpinnerTarget> _spinnerTarget;
    bool _inFlight = false;
    bool _claiming = false;
    // Answers of requests that this object no longer awaits are dropped.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace skyrend::ui
