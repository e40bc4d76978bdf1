#pragma once
// Announcements of a completed purchase with game currency (bundle, its items, the currency paid) and of a
// newly equipped badge.

#include <cstdint>
#include <memory>
#include <vector>

#include "data/staticdata/StoreBundleData.h"
#include "foundation/signals/Signal.h"
#include "foundation/util/GameEnums.h"

namespace skyrend::data {

class PurchasedWithGameCurrencySignal
    : public zarvo::Signal<std::shared_ptr<const StoreBundleData>, std::vector<StoreBundleItemData>,
                           zarvo::CurrencyType> {};

class BadgeChangedSignal : public zarvo::Signal<std::int32_t> {};

}  // namespace skyrend::data
