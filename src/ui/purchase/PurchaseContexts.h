#pragma once
// The argument of the purchase confirmation screen; the item rewards screen's size of a pack
// (PackDisplaySize) is the rewards screen's.

#include <cstdint>
#include <memory>

#include "ui/rewards/ItemRewards.h"

namespace skyrend::data {
struct StoreBundleData;
}

namespace skyrend::ui {

// The argument of the purchase confirmation screen.
struct ConfirmPurchaseContext {
    std::shared_ptr<const data::StoreBundleData> BundleData;
    // After a successful purchase, back to the store with its coin fountain instead of the rewards screen.
    bool ShowCoinFountain = false;
};

}  // namespace skyrend::ui
