#pragma once
// How a store category is laid out: how many tiles of each kind its bundles (static categories) or the
// player's personal slots (daily deals, special offers) need, and the widths that follow from the fixed
// column widths. Pure functions over the static rows and the slots.

#include <cstdint>
#include <memory>
#include <vector>

#include "data/staticdata/StoreBundleData.h"
#include "data/webservices/DynamicStoreSlotData.h"

namespace zarvo {
class IZarvoLog;
}
namespace skyrend::data {
class IDataService;
}

namespace skyrend::ui {

class StoreLayout {
public:
    static constexpr int StoreEntryListInitialSize = 6;
    static constexpr float LayoutMinWidthPerSmallColumn = 380.0f;
    static constexpr float LayoutMinWidthPerLargeColumn = 520.0f;
    static constexpr float LayoutMinWidthPerBundleColumn = 640.0f;
    static constexpr float LayoutMinWidthShardDoublerColumn = 480.0f;
    static constexpr int RowCount = 2;
    static constexpr std::int32_t DailyDealsCategory = 3;
    static constexpr std::int32_t ShardDoublerCategory = 5;
    static constexpr std::int32_t TargetedOfferCategory = 6;
    static constexpr std::int32_t SeasonalOfferCategory = 7;

    // Tiles of each kind: small (two-row grid), large, and special offers of one, two or three items.
    struct Counts {
        int Small = 0;
        int Large = 0;
        int Single = 0;
        int Double = 0;
        int Triple = 0;
        int Bundles() const { return Single + Double + Triple; }
        bool Empty() const { return Small + Large + Bundles() == 0; }
        bool operator==(const Counts&) const = default;
    };

    struct Widths {
        int SmallColumns = 0;
        float Small = 0.0f;
        float Large = 0.0f;
        float Bundle = 0.0f;
        float View = 0.0f;
    };

    static bool IsDynamicCategory(std::int32_t categoryID);
    static bool IsSpecialOfferCategory(std::int32_t categoryID);
    // 1, 2 or 3 by the slot's second and third item types.
    static int GetItemsInDynamicSlot(const data::DynamicStoreSlotData& slot);

    // The valid bundles of the category: specials by their item count (other counts are not shown),
    // others large for a weapon, pilot or pack first item, else small.
    static Counts GetVisibleEntryCount(
        std::int32_t categoryID, const std::vector<std::shared_ptr<data::StoreBundleData>>& storeBundles);
    // The slots whose bundle is of the category: specials not yet bought by their item count, others
    // large for a weapon, pilot or pack item, else small. A missing slot is logged and skipped.
    static Counts GetDynamicVisibleEntryCount(
        std::int32_t categoryID, const std::vector<std::shared_ptr<data::DynamicStoreSlotData>>& slots,
        const data::IDataService& dataService, zarvo::IZarvoLog* log);

    // Columns of two small tiles, one column per large and per special tile; the doubler category is
    // one fixed column.
    static Widths GetWidths(const Counts& counts, bool isShardDoublerCategory);
};

}  // namespace skyrend::ui
