/*
 * Checks the pure arithmetic of the store's layout, without a screen. Bundles or personal slots
 * are counted into the tile kinds of one category, and the counts are turned into column numbers
 * and widths. The counters in Counts are, in order, small tiles, large tiles and special offers
 * with one, two and three items. Static bundles are counted from a plain list, while personal
 * slots need the data service to find their bundle's category and a log for null entries.
 */
#include "ui/store/StoreLayout.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "data/staticdata/DataService.h"
#include "support/RecordingLog.h"

namespace skyrend::ui {
namespace {

using data::StoreBundleItemType;
using Type = StoreBundleItemType;
using Counts = StoreLayout::Counts;

// The paragon price defaults to 10 so that a bundle counts as sellable; passing 0 leaves it
// without a price. Item order matters, because the first item decides the tile kind outside the
// special offers.
std::shared_ptr<data::StoreBundleData> Bundle(std::int32_t id, std::int32_t category, std::vector<Type> items,
                                              std::int32_t paragon = 10) {
    auto bundle = std::make_shared<data::StoreBundleData>();
    bundle->ID = id;
    bundle->CategoryID = category;
    bundle->PriceParagon = paragon;
    for (Type type : items) {
        data::StoreBundleItemData item{1, 0, 1};
        item.SetItemType(type);
        bundle->Items.push_back(item);
    }
    return bundle;
}

TEST(StoreLayout, WidthsFollowTheColumnsOfEachTileKind) {
    struct Case {
        Counts In;
        bool Doubler;
        int Columns;
        float View;
    };
    // Small tiles stack two to a column of 380 and large ones take 520: 5 small need 3 columns, 3
    // * 380 = 1140; 3 small and 2 large give 2 * 380 + 2 * 520 = 1800. With the doubler the view
    // stays at 480 whatever the counts.
    for (const Case& c : {Case{{5, 0, 0, 0, 0}, false, 3, 1140.0f}, Case{{1, 0, 0, 0, 0}, false, 1, 380.0f},
                          Case{{3, 2, 0, 0, 0}, false, 2, 1800.0f}, Case{{0, 0, 1, 1, 1}, false, 0, 1920.0f},
                          Case{{0, 0, 0, 0, 0}, false, 0, 0.0f}, Case{{0, 0, 0, 0, 0}, true, 0, 480.0f},
                          Case{{4, 3, 0, 0, 0}, true, 2, 480.0f}}) {
        const StoreLayout::Widths widths = StoreLayout::GetWidths(c.In, c.Doubler);
        EXPECT_EQ(widths.SmallColumns, c.Columns) << c.View;
        EXPECT_FLOAT_EQ(widths.View, c.View) << c.In.Small << " small, " << c.In.Large << " large";
    }
    const StoreLayout::Widths doubler = StoreLayout::GetWidths({}, true);
    EXPECT_FLOAT_EQ(doubler.Large, 480.0f);
    EXPECT_FLOAT_EQ(StoreLayout::GetWidths({0, 2, 0, 0, 0}, false).Large, 1040.0f);
}

TEST(StoreLayout, StaticBundlesCountByTheirFirstItemAndSpecialsByTheirItems) {
    // In category 1, Paragon makes a small tile, while Weapon and Pack make large ones; the Gold
    // behind the Weapon changes nothing. In category 6 the number of items picks the counter. The
    // null entry is skipped.
    const std::vector<std::shared_ptr<data::StoreBundleData>> bundles = {
        Bundle(1, 1, {Type::Paragon}),
        Bundle(2, 1, {Type::Weapon, Type::Gold}),
        Bundle(3, 1, {Type::Pack}),
        Bundle(4, 1, {Type::Gold}, 0),  // neither paragon nor gold: not shown
        Bundle(5, 2, {Type::Avatar}),
        nullptr,
        Bundle(6, 6, {Type::Avatar}),
        Bundle(7, 6, {Type::Avatar, Type::Gold}),
        Bundle(8, 6, {Type::Avatar, Type::Gold, Type::Jet}),
        Bundle(9, 6, {Type::Avatar, Type::Gold, Type::Jet, Type::Badge}),  // four items: no tile
    };
    EXPECT_EQ(StoreLayout::GetVisibleEntryCount(1, bundles), (Counts{1, 2, 0, 0, 0}));
    EXPECT_EQ(StoreLayout::GetVisibleEntryCount(2, bundles), (Counts{0, 1, 0, 0, 0}));
    EXPECT_EQ(StoreLayout::GetVisibleEntryCount(6, bundles), (Counts{0, 0, 1, 1, 1}));
    EXPECT_TRUE(StoreLayout::GetVisibleEntryCount(7, bundles).Empty());
}

TEST(StoreLayout, PersonalSlotsCountByTheirBundlesCategory) {
    auto log = std::make_shared<skyrend::test::RecordingLog>();
    data::DataService data{log};
    data.Configure(data::ParseRecord<data::StaticData>(R"({
        "storebundles": [{"id": 30, "category_id": 3, "price_gold": 100},
                         {"id": 60, "category_id": 6, "price_paragon": 50}]})"));
    // Drops whatever loading the data logged, so the texts compared at the end come from the two
    // counting calls.
    log->Clear();
    const auto slot = [](std::int32_t bundle, Type type, bool purchased = false,
                         Type second = Type::Invalid) {
        auto made = std::make_shared<data::DynamicStoreSlotData>();
        made->BundleID = bundle;
        made->ItemType = type;
        made->IsPurchased = purchased;
        made->Item2Type = second;
        return made;
    };
    // For category 3, Gold and PerkBlueprint are small and the bought Weapon is large, giving 2
    // and 1. For category 6, the unbought Avatar has one item and the Avatar with Gold two. Bundle
    // 99 is not in the data, so its slot is left out without a message.
    const std::vector<std::shared_ptr<data::DynamicStoreSlotData>> slots = {
        slot(30, Type::Gold),          slot(30, Type::Weapon, true),
        slot(30, Type::PerkBlueprint), nullptr,
        slot(99, Type::Gold),          slot(60, Type::Avatar),
        slot(60, Type::Avatar, true),  slot(60, Type::Avatar, false, Type::Gold),
    };
    // A bought daily deal keeps its tile ("claimed"); a bought special offer has none.
    EXPECT_EQ(StoreLayout::GetDynamicVisibleEntryCount(3, slots, data, log.get()), (Counts{2, 1, 0, 0, 0}));
    EXPECT_EQ(StoreLayout::GetDynamicVisibleEntryCount(6, slots, data, log.get()), (Counts{0, 0, 1, 1, 0}));
    // Each call walks the whole list whichever category it counts, so the null slot at index 3 is
    // reported twice.
    EXPECT_EQ(log->Texts(),
              (std::vector<std::string>{"Null store slot in index 3", "Null store slot in index 3"}));
}

}  // namespace
}  // namespace skyrend::ui
