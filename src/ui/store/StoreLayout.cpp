/*
 * Sorts what a store category shows into tile kinds and turns those counts into widths.
 * GetVisibleEntryCount reads static bundles, GetDynamicVisibleEntryCount reads the player's slots,
 * and GetWidths takes the Counts that either returns. Nothing is kept between calls, so counts and
 * widths have to be worked out again when bundles or slots change.
 */
#include "ui/store/StoreLayout.h"

#include "data/staticdata/IDataService.h"
#include "data/staticdata/StoreBundleExtensions.h"
#include "foundation/logging/IZarvoLog.h"

namespace skyrend::ui {

namespace {

using data::StoreBundleItemType;

bool IsLargeType(StoreBundleItemType type) {
    return data::StoreBundleItemTypeExtensions::IsLargeEntryDisplayable(type);
}

void CountSpecial(StoreLayout::Counts& counts, int items) {
    if (items == 1) ++counts.Single;
    if (items == 2) ++counts.Double;
    if (items == 3) ++counts.Triple;
}

}  // namespace

bool StoreLayout::IsDynamicCategory(std::int32_t categoryID) {
    return categoryID == DailyDealsCategory || IsSpecialOfferCategory(categoryID);
}

bool StoreLayout::IsSpecialOfferCategory(std::int32_t categoryID) {
    return categoryID == TargetedOfferCategory || categoryID == SeasonalOfferCategory;
}

// The first Invalid type ends the count, so an Invalid second type gives 1 even if the third type
// is set.
int StoreLayout::GetItemsInDynamicSlot(const data::DynamicStoreSlotData& slot) {
    if (slot.Item2Type == StoreBundleItemType::Invalid) return 1;
    if (slot.Item3Type == StoreBundleItemType::Invalid) return 2;
    return 3;
}

StoreLayout::Counts StoreLayout::GetVisibleEntryCount(
    std::int32_t categoryID, const std::vector<std::shared_ptr<data::StoreBundleData>>& storeBundles) {
    Counts counts;
    for (const auto& bundle : storeBundles) {
        if (!bundle || bundle->CategoryID != categoryID ||
            !data::StoreBundleDataExtensions::IsValid(bundle.get()))
            continue;
        // Special bundles are sorted by item count alone. In other categories a bundle without
        // items counts as small, as it has no first item to test.
        if (IsSpecialOfferCategory(categoryID)) {
            CountSpecial(counts, static_cast<int>(bundle->Items.size()));
        } else if (!bundle->Items.empty() && IsLargeType(bundle->Items.front().ItemType())) {
            ++counts.Large;
        } else {
            ++counts.Small;
        }
    }
    return counts;
}

StoreLayout::Counts StoreLayout::GetDynamicVisibleEntryCount(
    std::int32_t categoryID, const std::vector<std::shared_ptr<data::DynamicStoreSlotData>>& slots,
    const data::IDataService& dataService, zarvo::IZarvoLog* log) {
    Counts counts;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const auto& slot = slots[i];
        if (!slot) {
            if (log != nullptr) log->LogError("Null store slot in index {0}", i);
            continue;
        }
        // The slot gives the item type, but the category comes from its static bundle, so a slot
        // whose bundle is not found is left out without a log line.
        const auto bundle = dataService.GetStoreBundleData(slot->BundleID);
        if (!bundle || bundle->CategoryID != categoryID) continue;
        // Only special offers drop out once bought; a purchased slot of another category keeps its
        // tile and its width.
        if (!IsSpecialOfferCategory(categoryID)) {
            if (IsLargeType(slot->ItemType))
                ++counts.Large;
            else
                ++counts.Small;
        } else if (!slot->IsPurchased) {
            CountSpecial(counts, GetItemsInDynamicSlot(*slot));
        }
    }
    return counts;
}

StoreLayout::Widths StoreLayout::GetWidths(const Counts& counts, bool isShardDoublerCategory) {
    Widths widths;
    // Integer division rounded up: 5 small tiles give (5 + 2 - 1) / 2 = 3 columns and a width of 3
    // * 380 = 1140.
    widths.SmallColumns = (counts.Small + RowCount - 1) / RowCount;
    widths.Small = static_cast<float>(widths.SmallColumns) * LayoutMinWidthPerSmallColumn;
    widths.Bundle = static_cast<float>(counts.Bundles()) * LayoutMinWidthPerBundleColumn;
    const float large = static_cast<float>(counts.Large) * LayoutMinWidthPerLargeColumn;
    widths.Large = isShardDoublerCategory ? LayoutMinWidthShardDoublerColumn : large;
    // For 5 small tiles, 1 special and 1 large this is 1140 + 640 + 520 = 2300. The doubler
    // category ignores the counts here.
    widths.View =
        isShardDoublerCategory ? LayoutMinWidthShardDoublerColumn : widths.Small + widths.Bundle + large;
    return widths;
}

}  // namespace skyrend::ui
