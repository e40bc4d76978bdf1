#pragma once
// What the purchase screens hand each other: the confirmation screen's bundle, the size in which the item
// rewards screen opens a pack, and the rewarded-video ask (who asked for the video that is playing, so that
// its success, which every listener of the ad service hears, is redeemed once, by that asker alone).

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

// Every listener of the ad's success hears it; only the one that asked may redeem it, once.
class RewardedVideoAsk {
public:
    void Asked(const void* asker) { _asker = asker; }
    // True once, for the asker of the video shown; it is then forgotten.
    bool Claim(const void* asker) {
        if (asker == nullptr || asker != _asker) return false;
        _asker = nullptr;
        return true;
    }
    // The video failed or was closed early: nobody redeems it.
    void Forget() { _asker = nullptr; }
    const void* Asker() const { return _asker; }

private:
    const void* _asker = nullptr;
};

}  // namespace skyrend::ui
