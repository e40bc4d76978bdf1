// The purchase confirmation screen in the game's composition (its layout from content, the run's purchase
// path): the carousel fills its entries one by one with the centre last, leaving stops the filling and
// clears every entry, a bundle it cannot lay out closes the screen, the price label, and offline the buy
// button says the service is not available. The entries by hand: blueprint progress (guarded when none
// are needed), a pack's configuration and its fall-backs, the spin per tick and the one open info panel.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/scenes/SceneNames.h"
#include "data/caches/Pathing.h"
#include "data/caches/PlayerCache.h"
#include "data/staticdata/DataService.h"
#include "data/staticdata/GameConfig.h"
#include "data/staticdata/Pack.h"
#include "data/staticdata/StaticData.h"
#include "data/staticdata/WeaponType.h"
#include "data/webservices/PlayerWeaponData.h"
#include "data/webservices/UserData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/di/SceneContext.h"
#include "foundation/logging/GlobalLogger.h"
#include "foundation/util/InMemoryLocalization.h"
#include "skyrend/composition/Composition.h"
#include "support/ComposedMenus.h"
#include "support/EngineTestSupport.h"
#include "support/HeadlessUiEngine.h"
#include "support/RecordingLog.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/menus/MenuController.h"
#include "ui/overlays/BlockingMessage.h"
#include "ui/purchase/ConfirmPurchase.h"
#include "ui/purchase/PurchaseHelper.h"

namespace skyrend::ui {
namespace {

using Type = data::StoreBundleItemType;

// Builds a bundle with a fixed ID of 70 and category 4, which the pack configurations further down
// match on. EntryRig::In calls this too and then overwrites both, so a change here reaches the
// entry tests as well.
std::shared_ptr<data::StoreBundleData> Bundle(int gold, int paragon, int shards,
                                              std::vector<data::StoreBundleItemData> items) {
    auto bundle = std::make_shared<data::StoreBundleData>();
    bundle->ID = 70;
    bundle->CategoryID = 4;
    bundle->PriceGold = gold;
    bundle->PriceParagon = paragon;
    bundle->PriceShards = shards;
    bundle->Items = std::move(items);
    return bundle;
}

// The order matters to the carousel: with three items the first (gold) lands in the centre slot
// Medium0, the second in Small0 and the third in Small1.
const std::vector<data::StoreBundleItemData> ThreeItems{
    {0, int(Type::Gold), 1000}, {0, int(Type::Paragon), 200}, {1, int(Type::Pack), 1}};

// Drives the screen through the project's own menu signal rather than by calling it, so pushes,
// pops and closings take the same route as in the composed game.
class ComposedConfirmation : public skyrend::test::ComposedMenusTest {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Pushes the confirmation screen with the given context and returns it. The result is null
    // when the controller has no ConfirmPurchaseMenu under that ID, so callers assert on it before
    // use. One frame has already run on return, and the frame counts in the tests start after that
    // one.
    ConfirmPurchaseMenu* Open(const ConfirmPurchaseContext& context) {
        // The signal carries only a raw pointer, and callers pass a braced temporary that dies
        // with their statement. The copy in the fixture keeps the pointer valid for the frames
        // that follow. A second Open overwrites the same object.
        _context = context;
        _project.Get<app::RequestActiveMenuSignal>()->Fire(app::ScreenTransitionType::Push,
                                                           ScreenId::PurchaseConfirmation, &_context);
        Frame();
        return dynamic_cast<ConfirmPurchaseMenu*>(Controller()->GetMenuById(ScreenId::PurchaseConfirmation));
    }
    void SetUp() override {
        LoadMenusScene();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use
        // Controller() without checking it again.
        ASSERT_TRUE(Controller());
    }

    ConfirmPurchaseContext _context;
};

// Records the first frame in which each slot shows and compares the sequence, so both the order
// and the item placed in each slot are checked.
TEST_F(ComposedConfirmation, TheCarouselFillsItsEntriesOneByOneWithTheCentreLast) {
    // Both prices are set on purpose: gold must win over paragon in the label.
    ConfirmPurchaseMenu* screen = Open({Bundle(500, 50, 0, ThreeItems), false});
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Controller()->CurrentScreen(), ScreenId::PurchaseConfirmation);
    auto* price = FindUiNode(screen->GetGameObject(), "Buy/Price")->GetComponent<engine::ui::Text>();
    EXPECT_EQ(price->GetText(), "<sprite name=\"EmojiGold\">500") << "gold before paragon";

    const std::vector<ConfirmPurchaseEntry*> entries = screen->Entries();  // small 0, 1; medium 0, 1; large
    for (std::size_t i = 0; i < entries.size(); ++i) {
        ASSERT_NE(entries[i], nullptr) << i;
        // Three items use the two small slots and the first medium one. The second medium and the
        // large slot must stay inactive.
        EXPECT_EQ(entries[i]->GetGameObject().ActiveSelf(), i == 0 || i == 1 || i == 2) << i;
    }
    std::vector<std::string> order;
    for (int frame = 0; frame < 80; ++frame) {
        Frame();
        for (const char* name : {"Small0", "Small1", "Medium0"}) {
            auto* entry = FindUiNode(screen->GetGameObject(), (std::string("Carousel/") + name).c_str())
                              ->GetComponent<ConfirmPurchaseEntry>();
            // Slot name and layout are joined, so an item in the wrong slot fails the final
            // comparison just as a wrong order does. The search keeps a slot that goes on showing
            // from being added again in later frames.
            const std::string seen = std::string(name) + " " + entry->Layout();
            if (entry->Showing() && std::find(order.begin(), order.end(), seen) == order.end()) {
                order.push_back(seen);
                // The size is read after the push, so the bounds grow by 13 frames per entry: the
                // first may not show before frame 13, the second before 26, the third before 39.
                // Eighty frames leave ample room for the last one.
                EXPECT_GE(frame, 13 * int(order.size())) << seen << " after its pause";
            }
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Small0 Paragon", "Small1 Packs", "Medium0 Gold"}));
    auto* amount =
        FindUiNode(screen->GetGameObject(), "Carousel/Medium0/Amount")->GetComponent<engine::ui::Text>();
    EXPECT_EQ(amount->GetText(), "<color=#FDDF98>1000</color>");
}

TEST_F(ComposedConfirmation, TheRightStickSpinsEveryEntryAndADragTurnsTheSelectedOne) {
    ConfirmPurchaseMenu* screen = Open({Bundle(500, 0, 0, ThreeItems), false});
    ASSERT_NE(screen, nullptr);
    // The third entry shows at frame 39 at the earliest, so sixty frames let the filling end. The
    // assertion below makes sure that the input meets a settled carousel.
    Frames(60);
    ASSERT_FALSE(screen->Populating());
    float stick = 0.5f;
    // The lambda captures the variable by reference, so assigning to stick later changes what the
    // screen reads on its next frame, without setting the function again.
    screen->RightStickX = [&] { return stick; };
    Frame();
    for (ConfirmPurchaseEntry* entry : screen->Entries()) {
        // Slots left empty by a three-item bundle are in the list too and are passed over.
        if (entry->Showing()) {
            EXPECT_LT(entry->DragRotationSpeed(), -1.0f) << "turned against the stick";
        }
    }
    stick = 0.0f;
    // With the stick at rest the speed decays and is then cut to exactly zero, which is why the
    // assertion below can compare without a tolerance. The drag checks need that clean start.
    Frames(120);
    ConfirmPurchaseEntry* centre = screen->Entries()[2];
    ASSERT_EQ(centre->DragRotationSpeed(), 0.0f);
    // A drag turns the selected entry, so the selection has to come before the drag begins.
    screen->SetEntrySelected(centre);
    screen->OnBeginDrag(3, {100.0f, 50.0f});
    screen->OnDrag(4, {400.0f, 50.0f});  // another pointer: not this drag's
    EXPECT_EQ(centre->DragRotationSpeed(), 0.0f);
    // Pointer 3 began the drag and has moved 60 to the right. The sign is the same as for a stick
    // pushed to the right: negative.
    screen->OnDrag(3, {160.0f, 50.0f});
    EXPECT_LT(centre->DragRotationSpeed(), 0.0f) << "a drag to the right turns it";
    screen->OnEndDrag(3);
    // A new drag starts without a new selection, because ending the first one dropped it. The
    // check looks at an entry the first drag never touched, as the centre was already given a
    // speed by it.
    screen->OnBeginDrag(5, {0.0f, 0.0f});
    screen->OnDrag(5, {90.0f, 0.0f});
    EXPECT_EQ(screen->Entries()[0]->DragRotationSpeed(), 0.0f) << "no entry selected after the drag ended";
}

// Pops the screen in the middle of its filling and then waits long enough for the remaining
// entries to have appeared had the filling gone on.
TEST_F(ComposedConfirmation, LeavingStopsTheFillingAndClearsEveryEntry) {
    ConfirmPurchaseMenu* screen = Open({Bundle(0, 150, 0, ThreeItems), false});
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(FindUiNode(screen->GetGameObject(), "Buy/Price")->GetComponent<engine::ui::Text>()->GetText(),
              "<sprite name=\"EmojiParagon\">150");
    // Twenty frames fall between the first entry, due from frame 13, and the second, due from
    // frame 26. If the pause between entries changes, this number has to move with it, or the
    // assertion below fails.
    Frames(20);
    ASSERT_TRUE(screen->Populating());
    _project.Get<app::RequestActiveMenuSignal>()->Fire(app::ScreenTransitionType::Pop, ScreenId::Back,
                                                       nullptr);
    // Together with the twenty before, this makes the eighty frames in which the carousel test
    // sees all three entries appear. A filling that survived the pop would therefore be caught.
    Frames(60);
    EXPECT_EQ(Controller()->CurrentScreen(), ScreenId::Home);
    EXPECT_FALSE(screen->Populating());
    // The screen is read after it was popped, so the test relies on its object outliving the pop.
    // Each entry must have given up its item as well as its display.
    for (ConfirmPurchaseEntry* entry : screen->Entries()) {
        EXPECT_FALSE(entry->Showing());
        EXPECT_FALSE(entry->Item().has_value());
    }
}

TEST_F(ComposedConfirmation, ABundleItCannotLayOutClosesTheScreen) {
    // No items and one more than the three-item layout. The carousel has five slots, yet four
    // items still have no arrangement, so the slot count is not the limit.
    for (std::size_t count : {0u, 4u}) {
        SCOPED_TRACE(count);
        // Parentheses are needed here: they make count copies of one item.
        std::vector<data::StoreBundleItemData> items(count, data::StoreBundleItemData{0, int(Type::Gold), 5});
        // The returned pointer is ignored, because the screen is expected to close itself and only
        // the controller's current screen matters.
        Open({Bundle(5, 0, 0, items), false});
        Frames(2);
        EXPECT_EQ(Controller()->CurrentScreen(), ScreenId::Home);
    }
}

// Presses buy at a price of 500 with two balances. The balance is checked before the service: with
// too little gold the offline message never appears and the store opens instead.
TEST_F(ComposedConfirmation, TheBuyButtonSaysTooLittleCurrencyOrOfflineThatTheServiceIsNotAvailable) {
    const auto cache = _project.Get<data::PlayerCache>();
    ASSERT_TRUE(cache);
    // Only the missing pieces are created, so user data that the composition already put in the
    // cache is kept.
    if (!cache->UserData) cache->UpdateUserData(std::make_shared<data::UserData>());
    if (!cache->UserData->Profile) cache->UserData->Profile = std::make_shared<data::ProfileData>();
    const auto layer = _project.Get<OverlayLayer>();
    ASSERT_TRUE(layer && layer->Message && layer->Message->TextRef);
    const struct {
        const char* name;
        int gold;
        const char* toast;
        ScreenId after;
    } cases[] = {
        {"enough gold, offline", 1000, "This service is not available right now.",
         ScreenId::PurchaseConfirmation},
        {"too little gold: the store opens at its gold", 499, "You don't have enough Gold.", ScreenId::Store},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The balance is set before the screen opens, so it holds for the whole life of the screen
        // in this case.
        cache->UserData->Profile->Gold = c.gold;
        ConfirmPurchaseMenu* screen = Open({Bundle(500, 0, 0, ThreeItems), false});
        ASSERT_NE(screen, nullptr);
        Frames(50);
        FindUiNode(screen->GetGameObject(), "Buy")->GetComponent<engine::ui::Button>()->onClick.Invoke();
        Frames(3);
        EXPECT_TRUE(layer->Message->GetGameObject().ActiveInHierarchy()) << "the toast shows";
        EXPECT_EQ(layer->Message->TextRef->GetText(), c.toast);
        EXPECT_EQ(Controller()->CurrentScreen(), c.after);
        // The two cases end on different screens. Popping to the root brings both back to the same
        // start before the next Open pushes again.
        _project.Get<app::RequestActiveMenuSignal>()->Fire(app::ScreenTransitionType::PopToRoot,
                                                           ScreenId::Back, nullptr);
        Frames(30);
    }
}

// Leaves through the button itself rather than by firing a pop, so it also covers the wiring of
// the button to the menu.
TEST_F(ComposedConfirmation, TheBackButtonLeavesWithoutBuying) {
    ConfirmPurchaseMenu* screen = Open({Bundle(500, 0, 0, ThreeItems), false});
    ASSERT_NE(screen, nullptr);
    Frames(50);
    engine::GameObject* back = FindUiNode(screen->GetGameObject(), "BackButton");
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->ActiveInHierarchy());
    back->GetComponent<engine::ui::Button>()->onClick.Invoke();
    Frames(30);
    EXPECT_EQ(Controller()->CurrentScreen(), ScreenId::Home);
}

// Uses the bundles of the real content, so it fails when a pack's data no longer matches what the
// display knows, for example after an edit to the content alone.
TEST_F(ComposedConfirmation, TheShippedPacksAreTitledAndOpenedByTheirSize) {
    const auto data = _project.Get<data::IDataService>();
    ASSERT_TRUE(data);
    skyrend::test::RecordingLog log;
    // Entries report bad packs through the global logger, not through a return value, so a
    // recording one is put in its place for the whole loop.
    zarvo::GlobalLogger::Set(&log);
    const struct {
        int bundle;
        const char* title;
        PackDisplaySize size;  // what the rewards screen opens after the purchase
    } cases[] = {{35, "Small Pack", PackDisplaySize::Small},
                 {36, "Medium Pack", PackDisplaySize::Medium},
                 {37, "Large Pack", PackDisplaySize::Large}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bundle);
        const auto bundle = data->GetStoreBundleData(c.bundle);
        ASSERT_TRUE(bundle);
        // The size comes from the bundle alone, without the screen, and has to agree with the
        // title that the carousel shows for it below.
        EXPECT_EQ(PurchaseHelper::GetPackSize(*bundle), c.size);
        ConfirmPurchaseMenu* screen = Open({bundle, false});
        ASSERT_NE(screen, nullptr);
        Frames(50);
        // A bundle with a single item uses the large slot, unlike the three-item bundles above,
        // whose centre is Medium0.
        EXPECT_EQ(skyrend::test::TextAt(screen->GetGameObject(), "Carousel/Large0/Name"), c.title);
        _project.Get<app::RequestActiveMenuSignal>()->Fire(app::ScreenTransitionType::Pop, ScreenId::Back,
                                                           nullptr);
        Frames(30);
    }
    // The log is a local of this test, so it is detached before it goes out of scope.
    zarvo::GlobalLogger::ClearIfCurrent(&log);
    for (const std::string& line : log.Lines())
        EXPECT_EQ(line.find("Invalid pack"), std::string::npos) << line;
}

// The prices are tried in the order gold, paragon, shards, and the first that is set gives the
// label. A bundle without a price gives no label at all, which is not the same as an empty one.
TEST(ConfirmPurchaseMenu, ThePriceLabelShowsTheBundlesOwnPrice) {
    const struct {
        int gold, paragon, shards;
        std::optional<std::string> label;
    } cases[] = {
        {500, 50, 0, "<sprite name=\"EmojiGold\">500"},
        {0, 150, 0, "<sprite name=\"EmojiParagon\">150"},
        {0, 0, 25, "<sprite name=\"EmojiShards\">25"},
        {0, 0, 0, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConfirmPurchaseMenu::PriceLabel(*Bundle(c.gold, c.paragon, c.shards, {})), c.label);
}

// An entry with its labels and the static data it reads.
struct EntryRig {
    // Members are built in the order they are declared. The engine comes first, so it exists
    // before the object is created and outlives the other members; the log and the data service
    // precede the cache, which is built from them.
    engine::Engine engine;
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    // What the entry logs, through the global logger.
    skyrend::test::RecordingLog entryLog;
    std::shared_ptr<data::DataService> dataService = std::make_shared<data::DataService>(log);
    std::shared_ptr<data::PlayerCache> cache =
        std::make_shared<data::PlayerCache>(log, std::make_shared<data::Pathing>(log), dataService);
    std::shared_ptr<zarvo::InMemoryLocalization> terms = std::make_shared<zarvo::InMemoryLocalization>();
    engine::GameObject& object = engine::GameObject::Create("Entry");
    ConfirmPurchaseEntry* entry = nullptr;
    std::map<std::string, engine::ui::Text*> labels;
    // The entry's clock returns this value, so time stands still until a test moves it. Ticks
    // alone do not advance it.
    float now = 0.0f;

    // Fills the static data, the player's data and the labels, and switches the object on last.
    // Without an argument the list of pack configurations is empty, which is a case of its own in
    // the pack test.
    explicit EntryRig(std::vector<data::PackConfig> packs = {}) {
        terms->SetTerm("pack.tier1", "Small Pack");
        terms->SetTerm("pack.tier2", "Medium Pack");
        terms->SetTerm("store.totalitems", "{0} items in total");
        terms->SetTerm("store.raresguaranteed", "{0} rare items guaranteed");
        auto rows = std::make_shared<data::StaticData>();
        auto type = std::make_shared<data::WeaponType>();
        type->ID = 4;
        type->Name = "Blaster";
        type->RarityID = 2;
        type->BlueprintsNeeded = 10;
        // A copy of the first weapon type, so the two differ only in their ID and in needing no
        // blueprints.
        auto free = std::make_shared<data::WeaponType>(*type);
        free->ID = 5;
        free->BlueprintsNeeded = 0;
        rows->WeaponTypes.emplace({type, free});
        // Read by the special-offer case, where the item names a pack by ID and not a pack cycle.
        auto pack = std::make_shared<data::Pack>();
        pack->ID = 15;
        pack->Size = 2;
        rows->Packs.emplace({pack});
        rows->GameConfig.emplace();
        rows->GameConfig->PackConfigs = std::move(packs);
        dataService->Configure(rows);
        auto user = std::make_shared<data::UserData>();
        user->Profile = std::make_shared<data::ProfileData>();
        // The player has 3 of the 10 blueprints for weapon type 4 and no record at all for type 5,
        // so the second weapon also covers a missing record.
        auto owned = std::make_shared<data::PlayerWeaponTypeData>();
        owned->ID = 4;
        owned->BlueprintsCollected = 3;
        user->WeaponTypes.emplace({owned});
        cache->UpdateUserData(user);

        // The object stays off while the component is added and its services and labels are set.
        // It is switched on only once all of them are in place.
        object.SetActive(false);
        entry = &object.AddComponent<ConfirmPurchaseEntry>();
        entry->DataService = dataService;
        entry->PlayerCache = cache;
        entry->Localization = terms;
        // Captures this rig, as the global logger holds the address of its log. A copy would leave
        // both pointing at the first rig, hence the deleted copy operations.
        entry->Clock = [this] { return now; };
        for (const char* name : {"Name", "Count", "Rares", "Total"}) {
            auto& child = engine::GameObject::Create(name);
            child.GetTransform().SetParent(&object.GetTransform());
            labels[name] = &child.AddComponent<engine::ui::Text>();
        }
        entry->_nameHeader = labels["Name"];
        entry->_sliderFillText = labels["Count"];
        entry->_rarePackRewardsText = labels["Rares"];
        entry->_totalPackRewardsText = labels["Total"];
        object.SetActive(true);
        // Set at the very end, so the recorded lines begin after the set-up and the tests can
        // compare the errors exactly.
        zarvo::GlobalLogger::Set(&entryLog);
    }
    // The body runs before the members are destroyed, so the logger is detached while its log
    // still exists.
    ~EntryRig() { zarvo::GlobalLogger::ClearIfCurrent(&entryLog); }
    EntryRig(const EntryRig&) = delete;
    EntryRig& operator=(const EntryRig&) = delete;
    // The category decides how an item is displayed: in these tests 6 stands for a special offer.
    // The price is only a filler.
    std::shared_ptr<data::StoreBundleData> In(int id, int category,
                                              std::vector<data::StoreBundleItemData> items) {
        auto bundle = Bundle(0, 10, 0, std::move(items));
        bundle->ID = id;
        bundle->CategoryID = category;
        return bundle;
    }
};

// Weapon type 4 has 3 of 10 blueprints, so the current bar is 0.3. Twelve more make 15 of 10, and
// the prospective bar is capped at 1. The same entry is filled three times, so each call must also
// replace what the last one left.
TEST(ConfirmPurchaseEntry, BlueprintProgressShowsTheBarsBeforeAndAfterThePurchase) {
    EntryRig r;
    const data::StoreBundleItemData blueprints{4, int(Type::WeaponType), 12};
    r.entry->PopulateEntry(blueprints, r.In(70, 4, {blueprints}));
    EXPECT_EQ(r.entry->Layout(), "Blueprints");
    EXPECT_FLOAT_EQ(r.entry->CurrentBlueprints(), 0.3f);
    EXPECT_FLOAT_EQ(r.entry->ProspectiveBlueprints(), 1.0f);
    EXPECT_EQ(r.labels["Count"]->GetText(), "3/10");
    // None needed: both bars full, never a division by zero.
    const data::StoreBundleItemData none{5, int(Type::WeaponType), 2};
    r.entry->PopulateEntry(none, r.In(70, 4, {none}));
    EXPECT_FLOAT_EQ(r.entry->CurrentBlueprints(), 1.0f);
    EXPECT_FLOAT_EQ(r.entry->ProspectiveBlueprints(), 1.0f);
    EXPECT_EQ(r.labels["Count"]->GetText(), "0/0");
    // In a special offer the same item is the complete weapon.
    r.entry->PopulateEntry(blueprints, r.In(70, 6, {blueprints}));
    EXPECT_EQ(r.entry->Layout(), "NewWeapon");
}

// The title and the total come from different places. The total follows the configuration whose
// first value is the bundle's ID, while the title follows the item. Bundle 70 with the unknown
// cycle 7 therefore still gets its own 9 items but the title Small Pack, and bundle 71 has no
// configuration and takes the 5 items of the first.
TEST(ConfirmPurchaseEntry, APackReadsItsConfigurationAndFallsBackToTheFirst) {
    const std::vector<data::PackConfig> configs{{35, 5, 1, 0, 0}, {70, 9, 2, 0, 0}};
    const struct {
        const char* name;
        int bundle, category, item;
        const char* title;
        const char* total;
        const char* error;
    } cases[] = {
        {"the bundle's own configuration", 70, 4, 5, "Medium Pack", "9 items in total", nullptr},
        {"a pack cycle the display does not know", 70, 4, 7, "Small Pack", "9 items in total",
         "Error: Invalid pack cycle size for confirm purchase display"},
        {"no configuration for the bundle", 71, 4, 3, "Small Pack", "5 items in total",
         "Error: Invalid Pack Bundle ID: Defaulting to Small Pack"},
        {"an offer's pack of a size past the configurations", 70, 6, 15, "", "5 items in total",
         "Error: Invalid Pack Bundle ID: Defaulting to Small Pack"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, so the error log starts empty and labels from the case before
        // cannot pass for a result.
        EntryRig r(configs);
        const data::StoreBundleItemData pack{c.item, int(c.category == 6 ? Type::Pack : Type::PackCycle), 1};
        r.entry->PopulateEntry(pack, r.In(c.bundle, c.category, {pack}));
        EXPECT_EQ(r.entry->Layout(), "Packs");
        EXPECT_EQ(r.labels["Total"]->GetText(), c.total);
        // The title of an offer's pack is not checked, so the empty title in that row is not an
        // expectation.
        if (c.category != 6) {
            EXPECT_EQ(r.labels["Name"]->GetText(), c.title);
        }
        std::vector<std::string> errors;
        for (const std::string& line : r.entryLog.Lines())
            if (line.rfind("Error: ", 0) == 0) errors.push_back(line);
        // Compares the whole list, so a second error or an unexpected one fails as surely as a
        // missing one.
        EXPECT_EQ(errors, c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{});
    }
    EntryRig empty;  // no configurations at all: the texts stay, nothing is read past the list
    const data::StoreBundleItemData pack{3, int(Type::PackCycle), 1};
    empty.entry->PopulateEntry(pack, empty.In(70, 4, {pack}));
    EXPECT_EQ(empty.labels["Total"]->GetText(), "");
}

// A tick turns the entry by its current speed and then keeps nine tenths of it: a flick of 10
// gives an angle of 10 and leaves 9.
TEST(ConfirmPurchaseEntry, AFlickDecaysPerTickAndTheIdleSpinWaitsForItsDelay) {
    EntryRig r;
    const data::StoreBundleItemData gold{0, int(Type::Gold), 100};
    r.entry->PopulateEntry(gold, r.In(70, 2, {gold}));
    r.entry->DirectRotate(10.0f);
    r.entry->Tick();
    EXPECT_FLOAT_EQ(r.entry->Angle(), 10.0f);
    EXPECT_FLOAT_EQ(r.entry->DragRotationSpeed(), 9.0f);
    // From 9 the speed falls under 0.05 after about fifty ticks. Decay alone would leave a tiny
    // remainder even after 200, so the exact zero proves the cut-off.
    for (int i = 0; i < 200; ++i) r.entry->Tick();
    EXPECT_EQ(r.entry->DragRotationSpeed(), 0.0f) << "stops below 0.05";
    const float rest = r.entry->Angle();
    // The clock stood at zero through all the ticks above, so only this step brings the delay
    // close. It ends between 1.9 and 2.1 seconds, after which one tick adds 0.1 to the angle.
    r.now = 1.9f;
    r.entry->Tick();
    EXPECT_FLOAT_EQ(r.entry->Angle(), rest) << "no idle spin before its delay";
    r.now = 2.1f;
    r.entry->Tick();
    EXPECT_NEAR(r.entry->Angle(), rest + 0.1f, 1e-4f);
}

}  // namespace
}  // namespace skyrend::ui
