// Store tiles built from the shipped tile layouts: the exact price texts, the claimed free daily tile's
// turn into its video offer (and a refilled tile losing it), and the doubler tile's copy of its bundle; and a
// tile's lists of its containers; what an item without a picture record logs; a tile filled while hidden.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "support/FakeVisualData.h"
#include "support/HeadlessUiEngine.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/layout/UiLayouts.h"
#include "ui/overlays/OverlayTestSupport.h"
#include "ui/showcase/ItemSpriteLoader.h"
#include "ui/showcase/ShowcaseTestSupport.h"
#include "ui/store/StoreBundleImageContainer.h"
#include "ui/store/StoreEntry.h"
#include "ui/store/StoreTestSupport.h"

namespace skyrend::ui {
namespace {

using Type = data::StoreBundleItemType;

// The base is built first, so data and context are ready before the members here. Their order
// counts too: the engine is made with the input system, and the layouts and canvas follow once an
// engine exists. Destruction runs the other way, so the input system outlives the engine.
struct TileRig : test::StoreData {
    engine::InputSystem input;
    std::unique_ptr<engine::Engine> engine = engine::test::MakeUiEngine(input, {});
    std::shared_ptr<UiLayouts> layouts = test::ShippedLayouts();
    engine::GameObject& canvas = test::MakeCanvas("Canvas");
    double now = 100.0;

    template <class T>
    T* Make(const char* layout) {
        // Null when the layout cannot be instantiated or its root lacks a T, which is why the
        // tests assert the result before using it.
        engine::GameObject* root = layouts->Instantiate(layout, canvas.GetTransform());
        return root != nullptr ? root->GetComponent<T>() : nullptr;
    }
    StoreEntry* Tile() {
        StoreEntry* tile = Make<StoreEntry>("StoreEntrySmall");
        // The tile's time is the rig's now, which moves just when a test adds to it. The lambda
        // holds the rig's address, so the rig must stay in place for as long as the tile may read
        // its clock.
        if (tile != nullptr) tile->Clock = [this] { return now; };
        return tile;
    }
    StoreEntry::Bundle Bundle(std::int32_t id) const { return data->GetStoreBundleData(id); }
};

// One tile goes through all the cases, so their order is part of the test: bundle 4 (90, before
// 120) shows the older price and bundle 6 right after it must hide it again, because its older
// price of 200 equals the current one. Bundle 31 has no price and reads as free.
TEST(StoreTiles, PricesAreTheCurrencySpriteAndTheAmountWithTheOlderParagonPriceBeside) {
    TileRig rig;
    StoreEntry* tile = rig.Tile();
    ASSERT_NE(tile, nullptr);
    ASSERT_NE(tile->_originalCostText, nullptr);
    struct Case {
        std::int32_t Bundle;
        const char* Cost;
        const char* Original;  // nullptr: hidden
    };
    for (const Case& c :
         {Case{20, "<sprite name=\"EmojiParagon\"/> 25", nullptr},
          Case{30, "<sprite name=\"EmojiGold\"/> 250", nullptr},
          Case{4, "<sprite name=\"EmojiParagon\"/> 90", "<sprite name=\"EmojiParagon\"/> 120"},
          Case{6, "<sprite name=\"EmojiParagon\"/> 200", nullptr}, Case{31, "store.free", nullptr}}) {
        tile->PopulateStatic(rig.Bundle(c.Bundle), rig.context);
        EXPECT_EQ(tile->_costText->GetText(), c.Cost) << c.Bundle;
        const bool shown = tile->_originalCostText->GetGameObject().ActiveSelf();
        EXPECT_EQ(shown, c.Original != nullptr) << c.Bundle;
        if (c.Original != nullptr) {
            EXPECT_EQ(tile->_originalCostText->GetText(), c.Original);
        }
    }
    // gtest evaluates the streamed part only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(rig.log->Entries().empty()) << rig.log->Lines().front();
}

TEST(StoreTiles, AClaimedFreeDailyTileOffersAVideoTwoSecondsAfterTheStoreOpensUntilItShowsAnotherBundle) {
    TileRig rig;
    rig.Slots().push_back(test::Slot(31, Type::Gold, 50, 10'000));
    StoreEntry* tile = rig.Tile();
    ASSERT_NE(tile, nullptr);
    // One entry for each click, true for a video, so the size counts the clicks and the last value
    // tells the kind of the latest.
    std::vector<bool> clicks;
    tile->StoreEntryClickedEventHandler.Add([&](StoreEntry::Bundle, bool video) { clicks.push_back(video); });

    tile->PopulateDynamic(0, rig.context);
    EXPECT_EQ(tile->CostLabel(), "store.free");
    EXPECT_EQ(tile->ShownBundle()->Items.at(0).Amount, 50);  // the slot's item, not the bundle's
    tile->_button->onClick.Invoke();
    EXPECT_EQ(clicks, (std::vector<bool>{false}));

    // The claim: the purchase announcement arms the flip, the slot is bought.
    rig.context->PurchasedWithGameCurrencySignal->Fire(rig.Bundle(31), {}, zarvo::CurrencyType::gold);
    rig.Slots()[0]->IsPurchased = true;
    tile->RefreshDynamicBundleDisplay(0);
    EXPECT_EQ(tile->CostLabel(), "store.claimed");
    tile->_button->onClick.Invoke();  // claimed and no video yet: nothing
    EXPECT_EQ(clicks.size(), 1u);

    // Opening starts the wait. From 100.0 the clock goes to 101.9, short of two seconds, then to
    // 102.1, past them. The 0.016 given to Step adds nothing to that, as the tile reads the rig's
    // clock; the Step is there to give the tile a frame in which to look.
    tile->OnMenuOpen();
    rig.now += 1.9;
    rig.engine->Step(0.016f);
    EXPECT_FALSE(tile->IsVideoRewardShowing());
    rig.now += 0.2;
    rig.engine->Step(0.016f);
    ASSERT_TRUE(tile->IsVideoRewardShowing());
    EXPECT_TRUE(tile->_videoStateObject->ActiveSelf());
    tile->_button->onClick.Invoke();
    EXPECT_EQ(clicks, (std::vector<bool>{false, true}));

    // Refilled with a priced bundle, the tile buys it instead of playing a video.
    tile->PopulateStatic(rig.Bundle(20), rig.context);
    EXPECT_FALSE(tile->IsVideoRewardShowing());
    tile->_button->onClick.Invoke();
    EXPECT_EQ(clicks, (std::vector<bool>{false, true, false}));
}

// No purchase signal is fired here, so the offer needs neither OnMenuOpen nor a wait. Release has
// to clear both the offer and the bundle id, which goes back to 0; otherwise the tile would carry
// them into its next use.
TEST(StoreTiles, AReleasedTileForgetsItsVideoOffer) {
    TileRig rig;
    rig.Slots().push_back(test::Slot(31, Type::Gold, 50, 10'000));
    rig.Slots()[0]->IsPurchased = true;
    StoreEntry* tile = rig.Tile();
    ASSERT_NE(tile, nullptr);
    tile->PopulateDynamic(0, rig.context);
    ASSERT_TRUE(tile->IsVideoRewardShowing());  // claimed before the store was built: the video offer at once
    tile->Release();
    EXPECT_FALSE(tile->IsVideoRewardShowing());
    EXPECT_EQ(tile->BundleID(), 0);
}

// The static data's bundle is shared by its readers, so the click must hand out an object of its
// own. That copy says 1000 where the bundle holds 5 and keeps the price of 40; the last check
// would find 1000 if the amount had been written into the shared bundle.
TEST(StoreTiles, TheDoublerClickCarriesACopyAndLeavesTheSharedBundleAlone) {
    TileRig rig;
    auto* doubler = rig.Make<ShardDoublerStoreEntry>("StoreShardDoubler");
    ASSERT_NE(doubler, nullptr);
    rig.cache->UserData->Profile->DoublerShards = 7;
    doubler->Populate(*rig.Bundle(50), rig.context);
    EXPECT_EQ(doubler->_costText->GetText(), "<sprite name=\"EmojiParagon\"/> 40");
    EXPECT_EQ(doubler->_descriptionText->GetText(), "store.doublersdescription[5]");
    EXPECT_EQ(doubler->_ownedText->GetText(), "7");
    StoreEntry::Bundle clicked;
    doubler->ShardDoublerClickedEventHandler.Add([&](StoreEntry::Bundle bundle, bool video) {
        clicked = std::move(bundle);
        EXPECT_FALSE(video);
    });
    doubler->_button->onClick.Invoke();
    ASSERT_TRUE(clicked);
    EXPECT_NE(clicked.get(), rig.Bundle(50).get());
    ASSERT_EQ(clicked->Items.size(), 1u);
    EXPECT_EQ(clicked->Items[0].ItemType(), Type::ShardsDoubler);
    EXPECT_EQ(clicked->Items[0].Amount, 1000);
    EXPECT_EQ(clicked->PriceParagon, 40);
    EXPECT_EQ(rig.Bundle(50)->Items.at(0).Amount, 5);
}

// A tile fills its containers by index, so its lists hold only the nodes that carry one; a container's
// picture node gives both the picture and the loader that fills it.
TEST(StoreTiles, ItsContainerListsHoldOnlyContainersAndAContainerFindsItsPictureAndLoader) {
    TileRig rig;
    // The picture's path counts from the tile's root, not from the container's node:
    // "First/Picture" is also what FindUiNode is given with the root below.
    const nlohmann::json container = {{"$type", "StoreBundleImageContainer"}, {"Image", "First/Picture"}};
    const nlohmann::json document = {
        {"Name", "ListedTile"},
        {"Root",
         {{"Name", "ListedTile"},
          {"Components",
           {{{"$type", "StoreEntry"},
             {"Containers", {"First", "Plain", "Second"}},
             {"HorizontalContainers", {"Plain"}}}}},
          {"Children",
           {{{"Name", "First"},
             {"Components", {container}},
             {"Children",
              {{{"Name", "Picture"},
                {"Components", {{{"$type", "Image"}}, {{"$type", "ItemSpriteLoader"}}}}}}}},
            {{"Name", "Plain"}},
            {{"Name", "Second"}, {"Components", {{{"$type", "StoreBundleImageContainer"}}}}}}}}}};
    // The layout has to be registered before Make can find it by its name.
    ASSERT_TRUE(rig.layouts->Add(document));
    auto* tile = rig.Make<StoreEntry>("ListedTile");
    ASSERT_NE(tile, nullptr);
    engine::GameObject& root = tile->GetGameObject();
    auto* first = FindUiNode(root, "First")->GetComponent<StoreBundleImageContainer>();
    auto* second = FindUiNode(root, "Second")->GetComponent<StoreBundleImageContainer>();
    // "Plain" is dropped, not kept as a null entry, so index 1 is Second and filling by index
    // meets no gap.
    EXPECT_EQ(tile->_bundleImageContainers, (std::vector<StoreBundleImageContainer*>{first, second}));
    // The horizontal list names just "Plain" and so ends up empty; the vertical one is not named
    // in the document at all.
    EXPECT_TRUE(tile->_horizontalImageContainers.empty());
    EXPECT_TRUE(tile->_verticalImageContainers.empty());
    engine::GameObject* picture = FindUiNode(root, "First/Picture");
    EXPECT_EQ(first->_itemImage, picture->GetComponent<engine::ui::Image>());
    EXPECT_EQ(first->_itemLoader, picture->GetComponent<ItemSpriteLoader>());
    EXPECT_NE(first->_itemLoader, nullptr);
    EXPECT_EQ(second->_itemImage, nullptr);
}

TEST(StoreTiles, AnItemWithoutItsPictureRecordSaysWhichAndShowsNoPicture) {
    const struct {
        Type type;
        std::int32_t id, amount;
        const char* error;  // empty: the picture loads
    } cases[] = {
        {Type::WeaponType, 2, 5, "Could not find WeaponTypeVisualData for WeaponType with id: 2"},
        {Type::PerkBlueprint, 6, 3, "Could not find PerkVisualData for Perk with id: 6"},
        {Type::PerkBlueprint, 6, -1, "Could not find PerkVisualData for Perk with id: 6"},
        {Type::AvatarType, 3, 2, "Could not find AvatarVisualData for Avatar with id: 3"},
        {Type::Weapon, 5, 1, "Could not find WeaponVisualData for Weapon with id: 5"},
        {Type::Jet, 12, 1, "Could not find JetTrailVisualData for Jet with id: 12"},
        {Type::Badge, 4, 1, "Could not find sprite for Badge with id: 4"},
        {Type::Weapon, 8, 1, ""},
        {Type::Jet, 13, 1, ""},
        {Type::Badge, 1, 1, ""},
    };
    for (const auto& c : cases) {
        // A rig for each case gives each its own log, so a count of 1 belongs to this case's item
        // alone.
        TileRig rig;
        auto visuals = std::make_shared<skyrend::test::FakeVisualData>();
        auto items = std::make_shared<test::RecordingItems>();
        // Weapon 8 and jet trail 13 are the only records added, so weapon 5 and jet 12 must be
        // reported as not found. A badge takes its sprite from the fake items instead, and that
        // sprite is removed unless the id is 1.
        visuals->Add(visuals->Weapons, 8);
        visuals->Add(visuals->JetTrails, 13);
        items->Badge = c.id == 1 ? items->Badge : nullptr;
        rig.context->VisualDataService = visuals;
        rig.context->MenuItems = items;
        engine::GameObject& object = engine::GameObject::Create("Item");
        auto& container = object.AddComponent<StoreBundleImageContainer>();
        engine::GameObject& picture = engine::GameObject::Create("Picture");
        container._itemImage = &picture.AddComponent<engine::ui::Image>();
        container._itemLoader = &picture.AddComponent<ItemSpriteLoader>();
        container._itemLoader->Init(visuals, items);
        data::StoreBundleData bundle;
        data::StoreBundleItemData item;
        item.ItemTypeID = static_cast<std::int32_t>(c.type);
        item.ItemID = c.id;
        item.Amount = c.amount;
        container.Populate(bundle, item, rig.context);
        // Two signs of success, as there are two ways to a picture: weapons and jets ask the
        // visual data for a load, which shows in LoadNames, while a badge gets its sprite set
        // directly.
        const bool loaded = !visuals->LoadNames().empty() || container._itemImage->sprite != nullptr;
        if (*c.error) {
            EXPECT_EQ(rig.log->Count(zarvo::LogLevel::Error, c.error), 1) << c.error;
            EXPECT_FALSE(loaded) << c.error;
        } else {
            EXPECT_EQ(rig.log->CountContaining("Could not find"), 0) << static_cast<int>(c.type);
            EXPECT_TRUE(loaded) << static_cast<int>(c.type);
        }
    }
}

// The store fills its rows before it shows them: a tile filled while hidden asks for its item's picture when
// it shows (the loader drops a picture asked for while hidden), and only for the item it was filled with
// last.
TEST(StoreTiles, ATileFilledWhileHiddenAsksForItsPictureWhenShownAndShowsIt) {
    TileRig rig;
    auto visuals = std::make_shared<skyrend::test::FakeVisualData>();
    auto items = std::make_shared<test::RecordingItems>();
    // Both weapons have records, so the lack of a request for 7 later on can come just from its
    // being replaced by 8.
    for (int id : {7, 8}) visuals->Add(visuals->Weapons, id);
    rig.context->VisualDataService = visuals;
    rig.context->MenuItems = items;
    engine::GameObject& object = engine::GameObject::Create("Item");
    auto& container = object.AddComponent<StoreBundleImageContainer>();
    engine::GameObject& picture = engine::GameObject::Create("Picture");
    // As a child the picture is hidden and shown along with the item, which is the state this test
    // switches.
    picture.GetTransform().SetParent(&object.GetTransform(), false);
    container._itemImage = &picture.AddComponent<engine::ui::Image>();
    container._itemLoader = &picture.AddComponent<ItemSpriteLoader>();
    container._itemLoader->Init(visuals, items);
    object.SetActive(false);
    data::StoreBundleData bundle;
    data::StoreBundleItemData item;
    item.ItemTypeID = static_cast<std::int32_t>(Type::Weapon);
    item.Amount = 1;
    for (int id : {7, 8}) {
        item.ItemID = id;
        container.Populate(bundle, item, rig.context);
    }
    EXPECT_TRUE(visuals->LoadNames().empty()) << "nothing is asked while hidden";

    object.SetActive(true);
    // One request, for the item filled in last. The list is asserted before Arrive(0), which
    // answers the first request in it.
    ASSERT_EQ(visuals->LoadNames(), (std::vector<std::string>{"WeaponCardSprite 8"}));
    visuals->Arrive(0);
    ASSERT_NE(container._itemImage->sprite, nullptr) << "the picture that arrives is shown";
    // Hiding and showing goes through the same steps again; with a sprite in place this must not
    // add a second request.
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_EQ(visuals->LoadNames().size(), 1u) << "a shown picture is not asked for again";
}

}  // namespace
}  // namespace skyrend::ui
