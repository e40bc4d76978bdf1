#pragma once
// The seams the store calls past its own screens: the purchase path a tile click goes into, the top bar's
// balance widget the fountains fly into, and the rewarded-video service. Each may be unbound; the store
// then skips what needs it (a purchase says the service is not available, no fountain, no video).

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "data/staticdata/StoreBundleData.h"
#include "data/webservices/StoreResponses.h"
#include "foundation/signals/Signal.h"
#include "foundation/util/GameEnums.h"

namespace engine {
class Transform;
}

namespace skyrend::ui {

class SpinnerTarget;
class StoreContext;

// The game-currency purchase path as a tile click enters it.
class IStorePurchases {
public:
    using ClaimHandler = std::function<void(const data::PurchaseWithGameCurrencyResponse&)>;

    virtual ~IStorePurchases() = default;
    // A daily deal does nothing while the personal slots refresh; a tile in its video state plays a
    // rewarded video (or toasts that none is left); a free bundle calls `onClaimBegin` and claims it,
    // answering `onClaimFreeItem`; a priced bundle goes to the confirmation screen, or is bought at once
    // when `skipConfirmation`.
    virtual void PurchaseInStore(std::shared_ptr<const data::StoreBundleData> bundle,
                                 bool isVideoRewardShowing, StoreContext& context,
                                 ClaimHandler onClaimFreeItem, std::function<void()> onClaimBegin,
                                 SpinnerTarget* spinnerTarget, bool skipConfirmation) = 0;
};

// The balances in the top bar.
class IStoreCurrencyView {
public:
    virtual ~IStoreCurrencyView() = default;
    // Shows the cached balances; animated counts up from what is shown.
    virtual void Refresh(bool animated) = 0;
    virtual void RefreshCurrencyType(zarvo::CurrencyType type, bool animated) = 0;
    // Where the gold and the paragon fountains fly to; none when the widget has no such place.
    virtual engine::Transform* GoldLocator() const = 0;
    virtual engine::Transform* ParagonLocator() const = 0;
};

// The item-rewards screen as the store opens it (a claimed free item, a redeemed video).
class IStoreRewards {
public:
    virtual ~IStoreRewards() = default;
    // size: 0 a single reward, 1 a small pack; groupings: how the items group on the reveal.
    virtual void ShowRewards(int size, const std::vector<data::PackItemData>& rewards,
                             const std::vector<std::int32_t>& groupings,
                             std::shared_ptr<const data::StoreBundleData> bundle) = 0;
};

// Rewarded videos. The events fire on the main thread.
class IAdService {
public:
    virtual ~IAdService() = default;
    virtual bool CanShowRewardedVideo() const = 0;
    virtual bool IsRewardedVideoPlacementCapped() const = 0;
    virtual void ShowRewardedVideo() = 0;

    // The player earned the reward and closed the video; showing one failed.
    zarvo::Signal<> RewardedAdSucceeded;
    zarvo::Signal<> RewardedAdFailed;
};

}  // namespace skyrend::ui
