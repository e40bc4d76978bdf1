#pragma once
// What the purchase screens hand each other: the confirmation screen's bundle and the size in which the item
// rewards screen opens a pack.

#include <cstdint>
#include <memory>

namespace skyrend::data {
struct StoreBundleData;
}

namespace skyrend::ui {

enum class PackDisplaySize : std::int32_t { None = 0, Small = 1, Medium = 2, Large = 3 };

// The argument of the purchase confirmation screen.
struct ConfirmPurchaseContext {
    std::shared_ptr<const data::StoreBundleData> BundleData;
    // After a successful purchase, back to the store with its coin fountain instead of the rewards screen.
    bool ShowCoinFountain = false;
};

}  // namespace skyrend::ui
