// The offer pop-up built from its shipped layout (the store's bundle tile in its three variants) over the
// typed backend client and a local HTTP server: the slots come from a recorded store reply, the preference
// save is a real request, and the confirmation and item-rewards screens are a recording of the routes.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/scenes/SceneSignals.h"
#include "data/staticdata/RecordJson.h"
#include "data/webservices/UserResponses.h"
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "foundation/di/Container.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/layout/UiLayouts.h"
#include "ui/overlays/BackendRig.h"
#include "ui/overlays/OverlayTestSupport.h"
#include "ui/purchase/PurchaseHelper.h"
#include "ui/store/OfferPopup.h"
#include "ui/store/StoreContext.h"
#include "ui/store/StoreTestSupport.h"

namespace skyrend::ui {
namespace {

// Opens the offer pop-up on a recorded store slot and checks which tile shows, what is saved, what
// is logged and which screens are asked for. A slot leads to a bundle id, the id to a bundle in
// the static data, and the bundle's item count to the single, double or triple tile. The rig fills
// the cache and binds the container before it makes a pop-up, and gives the pop-up its services
// before laying it out. Saves travel over HTTP and are awaited by stepping, while confirmations
// are recorded in the routes at the click.
const std::string PreferencesPath = "/api/user/save-preferences";

// The store's test data with special offers of one, two and three items.
std::string OfferDocument() {
    nlohmann::json document = nlohmann::json::parse(test::StoreDocument);
    const auto offer = [](int id, nlohmann::json items) {
        return nlohmann::json{{"id", id},          {"name", "Offer " + std::to_string(id)},
                              {"category_id", 6},  {"price_paragon", 0},
                              {"price_gold", 700}, {"items", std::move(items)}};
    };
    const auto item = [](int type, int amount) {
        return nlohmann::json{{"item_id", 0}, {"item_type_id", type}, {"amount", amount}};
    };
    // A reference, so that the offers land in the document itself and the bundles already there
    // stay.
    auto& bundles = document["storebundles"];
    // Bundles 61, 62 and 63 hold one, two and three items, and that count decides the tile. All
    // cost 700 gold, which the cost label is checked against.
    bundles.push_back(offer(61, {item(9, 1)}));
    bundles.push_back(offer(62, {item(9, 1), item(2, 500)}));
    bundles.push_back(offer(63, {item(9, 1), item(2, 500), item(1, 50)}));
    return document.dump();
}

// The recorded slots: a bought offer, the two-item offer (a pop-up offer), an offer of a bundle the static
// data lacks, and the three-item one.
constexpr const char* RecordedSlots = R"({"success": true, "inventory": [], "store_slots": [
    {"id": 1, "is_purchased": true, "bundle_id": 61, "item_id": 1, "item_type": 9, "item_amount": 1, "expires": 90000,
     "offer": {"name": "offer.special", "is_popup": true}},
    {"id": 2, "is_purchased": false, "bundle_id": 62, "item_id": 1, "item_type": 9, "item_amount": 1,
     "item2_type": 2, "item2_amount": 500, "expires": 90000, "offer": {"name": "offer.special", "is_popup": true}},
    {"id": 3, "is_purchased": false, "bundle_id": 99, "item_id": 1, "item_type": 9, "item_amount": 1, "expires": 90000,
     "offer": {"name": "offer.special", "is_popup": true}},
    {"id": 4, "is_purchased": false, "bundle_id": 63, "item_id": 1, "item_type": 9, "item_amount": 1,
     "item2_type": 2, "item2_amount": 500, "item3_type": 1, "item3_amount": 50, "expires": 90000,
     "offer": {"name": "offer.special", "is_popup": false}}]})";

struct RecordingRoutes final : IPurchaseRoutes {
    std::vector<ConfirmPurchaseContext> Confirmations;
    std::vector<ItemRewardsRequest> Rewards;
    // The context is copied into the list, so a test can look at it after the call has returned.
    void OpenConfirmation(const ConfirmPurchaseContext& context) override {
        Confirmations.push_back(context);
    }
    // Requests to open the store are dropped without a trace, so a test cannot tell from this
    // recorder whether one was made.
    void OpenStoreAt(std::int32_t) override {}
    void OpenItemRewards(app::ScreenTransitionType, ItemRewardsRequest request) override {
        Rewards.push_back(std::move(request));
    }
};

struct OfferRig : test::BackendRig {
    zarvo::Container container;
    std::shared_ptr<RecordingRoutes> routes = std::make_shared<RecordingRoutes>();
    // The container hands out this same object, so firing it from a test reaches whatever was
    // registered through the container.
    std::shared_ptr<app::MenuChangedSignal> menuChanged = std::make_shared<app::MenuChangedSignal>();
    std::shared_ptr<UiLayouts> layouts;
    engine::GameObject& canvas = test::MakeCanvas("Canvas");

    OfferRig() {
        dataService->Configure(data::ParseRecord<data::StaticData>(OfferDocument()));
        const auto reply = data::ParseRecord<data::GetDynamicStoreResponse>(RecordedSlots);
        // The slots go straight into the cache with no store request, as they would stand after a
        // reply.
        cache->UserData->DynamicStoreSlots = reply->StoreSlots;
        // New preferences name none of the test's offers as viewed, so the first one laid out is
        // saved. The pop-up writes the bundle's id back here.
        cache->UserData->Preferences = std::make_shared<data::RemoteUserPreferences>();
        // Drops what the set-up logged, because the tests judge the entries by level and count.
        log->Clear();
        container.Bind<zarvo::ILocalization>().AsSingle(std::make_shared<test::KeyTerms>());
        container.Bind<zarvo::IZarvoLog>().AsSingle(std::shared_ptr<zarvo::IZarvoLog>(log));
        container.Bind<IPurchaseRoutes>().AsSingle(std::shared_ptr<IPurchaseRoutes>(routes));
        container.Bind<app::MenuChangedSignal>().AsSingle(menuChanged);
        layouts = OverlayLayouts(container);
        container.Bind<UiLayouts>().AsSingle(layouts);
        const data::test::CannedReply saved{200, R"({"success": true})", "application/json",
                                            data::test::Stall::None};
        // The plain and the versioned path get the same reply, so a save succeeds whichever of the
        // two the client asks for.
        server.Route("POST", PreferencesPath, saved);
        server.Route("POST", Versioned(PreferencesPath), saved);
    }

    // The rig's own services, which the game's container would inject.
    void Serve(OfferPopupView& popup) {
        popup.DataService = dataService;
        popup.PlayerCache = cache;
        popup.ClientAPIService = client;
        // The pop-up's StoreContext holds its own pointers to the three services; setting only the
        // pop-up's would leave the context on whatever it had before.
        popup.StoreContext->DataService = dataService;
        popup.StoreContext->PlayerCache = cache;
        popup.StoreContext->ClientAPIService = client;
    }
    // A new pop-up from the shipped layout, laid out from that slot.
    OfferPopupView& Open(int slot) {
        // EXPECT is used here because gtest's ASSERT macros return without a value, which a
        // function returning a reference does not allow.
        engine::GameObject* root = layouts->Instantiate(OfferPopupLayout, canvas.GetTransform());
        EXPECT_NE(root, nullptr);
        root->SetActive(true);
        auto* popup = root->GetComponent<OfferPopupView>();
        EXPECT_NE(popup, nullptr);
        // Services first, then Initialize, then the layout: PopulateLayout needs the rig's cache
        // to find the slot and the rig's client to send the save.
        Serve(*popup);
        popup->Initialize();
        // The number is a position in the recorded list, counted from 0, not the slot's id:
        // Open(1) takes the slot with id 2, whose bundle is 62.
        popup->PopulateLayout(slot);
        Step(2);
        return *popup;
    }
    int Saves() const {
        int count = 0;
        for (const auto& request : server.Requests())
            count += request.Path.ends_with(PreferencesPath) ? 1 : 0;
        return count;
    }
    // A tile counts as shown only if its parents are active too; a missing tile counts as hidden.
    static bool Shown(const StoreEntry* entry) {
        return entry != nullptr && entry->GetGameObject().ActiveInHierarchy();
    }
};

TEST(OfferPopupTest, AnOfferSlotShowsTheTileOfItsItemCountAndSavesItsBundleOnce) {
    OfferRig rig;
    OfferPopupView& popup = rig.Open(1);
    ASSERT_TRUE(popup._singleVariantEntry && popup._doubleVariantEntry && popup._tripleVariantEntry)
        << "the three variants are made from the store's tile";
    EXPECT_FALSE(OfferRig::Shown(popup._singleVariantEntry));
    EXPECT_TRUE(OfferRig::Shown(popup._doubleVariantEntry));
    EXPECT_FALSE(OfferRig::Shown(popup._tripleVariantEntry));
    EXPECT_EQ(popup.ShownEntry(), popup._doubleVariantEntry);
    EXPECT_EQ(popup._doubleVariantEntry->BundleID(), 62);
    EXPECT_EQ(popup._doubleVariantEntry->CostLabel(), std::string(StoreEntry::GoldPricePrefix) + "700");
    // The save is a real request that reaches the server some steps later, so it is awaited and
    // not checked at once.
    ASSERT_TRUE(rig.StepUntil([&] { return rig.Saves() == 1; }));
    EXPECT_EQ(rig.cache->UserData->Preferences->LastViewedOfferPopupBundleID, 62);
    const auto body = nlohmann::json::parse(rig.server.Requests().back().Body);
    // Searching the dumped text finds the field at whatever depth it is sent; dump() without an
    // indent writes no spaces, so the compact form matches.
    EXPECT_NE(body.dump().find("\"offerPopupBundleViewed\":62"), std::string::npos) << body.dump();

    // Laid out again for the same bundle, nothing is saved; the three-item slot shows the triple tile only.
    popup.PopulateLayout(1);
    // A second pop-up on the same rig, so the save count and the last viewed bundle carry over: 62
    // is stored, 63 is new, and the count goes from 1 to 2.
    OfferPopupView& triple = rig.Open(3);
    EXPECT_TRUE(OfferRig::Shown(triple._tripleVariantEntry));
    EXPECT_FALSE(OfferRig::Shown(triple._doubleVariantEntry));
    EXPECT_FALSE(OfferRig::Shown(triple._singleVariantEntry));
    ASSERT_TRUE(rig.StepUntil([&] { return rig.Saves() == 2; }));
    EXPECT_EQ(rig.cache->UserData->Preferences->LastViewedOfferPopupBundleID, 63);
    // Extra steps give a surplus save, such as one from the repeated layout of bundle 62, time to
    // arrive before the final count.
    rig.Step(5);
    EXPECT_EQ(rig.Saves(), 2) << "one save per new bundle";
    for (const auto& entry : rig.log->Entries()) EXPECT_EQ(entry.Level, zarvo::LogLevel::Log) << entry.Text;
}

TEST(OfferPopupTest, ABundleTheStaticDataLacksLogsAndShowsAnEmptyPopup) {
    OfferRig rig;
    // Position 2 holds the slot for bundle 99, which is not among the bundles of the static data.
    OfferPopupView& popup = rig.Open(2);
    EXPECT_EQ(popup.ShownEntry(), nullptr);
    for (const StoreEntry* tile :
         {popup._singleVariantEntry, popup._doubleVariantEntry, popup._tripleVariantEntry})
        EXPECT_FALSE(OfferRig::Shown(tile));
    EXPECT_EQ(rig.log->Count(zarvo::LogLevel::Error, "Bundle ID 99 could not be found"), 1);
    EXPECT_TRUE(popup._pressedButton != nullptr) << "the close button stays";
}

TEST(OfferPopupTest, TheTilePushesTheConfirmationWithThePopupKeptAndTheRewardsScreenClosesIt) {
    OfferRig rig;
    OfferPopupView& popup = rig.Open(1);
    ASSERT_NE(popup.ShownEntry(), nullptr);
    ASSERT_NE(popup.ShownEntry()->_button, nullptr);
    // Invoking the handler runs the click without a pointer, so it works whatever the canvas group
    // would let through.
    popup.ShownEntry()->_button->onClick.Invoke();
    ASSERT_EQ(rig.routes->Confirmations.size(), 1u);
    ASSERT_TRUE(rig.routes->Confirmations[0].BundleData);
    EXPECT_EQ(rig.routes->Confirmations[0].BundleData->ID, 62);
    EXPECT_FALSE(rig.routes->Confirmations[0].ShowCoinFountain) << "a special offer, not a gold bundle";
    ASSERT_NE(popup._canvasGroup, nullptr);
    // The pop-up stays alive beneath the confirmation but gives up input: its controls stop
    // reacting, and pointer hits pass to what lies behind.
    EXPECT_FALSE(popup._canvasGroup->interactable);
    EXPECT_FALSE(popup._canvasGroup->blocksRaycasts);

    // Backing out of the confirmation leaves it open; the item-rewards screen closes it.
    auto& system = engine::GameObject::Create("Popups").AddComponent<OtherMenuSystem>();
    system.RootTransform = &rig.canvas.GetTransform();
    system.Layouts = rig.layouts.get();
    system.RegisterMenu<OfferPopupView>(OfferPopupLayout);
    OfferPopupView* opened = system.Open<OfferPopupView>();
    ASSERT_NE(opened, nullptr);
    rig.Serve(*opened);
    // Open has already created the pop-up, so only the rig's services and the slot remain to be
    // given, in that order.
    opened->PopulateLayout(1);
    app::MenuChangeData change;
    // The store as the new screen stands for backing out of the confirmation.
    change.NewScreen = vireo::ScreenId::Store;
    rig.menuChanged->Fire(change);
    EXPECT_EQ(system.OpenMenu(), opened);
    change.NewScreen = vireo::ScreenId::ItemRewards;
    rig.menuChanged->Fire(change);
    EXPECT_EQ(system.OpenMenu(), nullptr);
}

// The tile's click sets "Outro" on the pop-up's animator, whose clip fades the pop-up out and shrinks its
// panel, ending transparent so that the confirmation screen shows through; a layout without an animator
// leaves the pop-up transparent at once.
TEST(OfferPopupTest, TheTilesClickPlaysTheOutroThatEndsTransparent) {
    for (const bool animated : {true, false}) {
        SCOPED_TRACE(animated ? "the shipped animator" : "no animator");
        OfferRig rig;
        OfferPopupView& popup = rig.Open(1);
        ASSERT_TRUE(popup.ShownEntry() && popup.ShownEntry()->_button && popup._canvasGroup);
        engine::Animator* animator = popup._popupAnimator;
        ASSERT_NE(animator, nullptr) << "the layout gives the pop-up its animator";
        // Only the pop-up loses the animator; the local pointer still reaches it, so its state can
        // be read to show that no trigger was set.
        if (!animated) popup._popupAnimator = nullptr;
        engine::Transform& panel = FindUiNode(popup.GetGameObject(), "Panel")->GetTransform();
        const auto outro = [&] {
            return animator->GetCurrentStateInfo().nameHash == engine::AnimatorHash("Outro");
        };
        // Half a second passes before the click, so an outro that began by itself would be caught
        // here.
        animator->Update(0.5f);
        EXPECT_FALSE(outro()) << "nothing plays before the click";
        EXPECT_EQ(popup._canvasGroup->alpha, 1.0f);

        popup.ShownEntry()->_button->onClick.Invoke();
        // The confirmation is asked for at the click in both cases, before the animator has moved
        // on.
        ASSERT_EQ(rig.routes->Confirmations.size(), 1u);
        if (!animated) {
            EXPECT_EQ(popup._canvasGroup->alpha, 0.0f) << "it fades out at once";
            animator->Update(0.5f);
            EXPECT_FALSE(outro()) << "the trigger is not set";
            continue;
        }
        // A short update takes up the trigger and enters the state, so the times that follow count
        // from about the outro's start.
        animator->Update(0.016f);
        EXPECT_TRUE(outro()) << "the trigger starts the outro";
        // Now 0.166 seconds after the click. The wide bounds only ask for a fade under way and do
        // not fix the shape of its curve.
        animator->Update(0.15f);
        EXPECT_GT(popup._canvasGroup->alpha, 0.2f) << "on its way out";
        EXPECT_LT(popup._canvasGroup->alpha, 0.8f) << "on its way out";
        // At 0.366 seconds the clip must be over: alpha at exactly 0 and the panel at nine tenths
        // of its size.
        animator->Update(0.2f);
        EXPECT_EQ(popup._canvasGroup->alpha, 0.0f) << "the outro ends transparent";
        EXPECT_NEAR(panel.GetLocalScale().x, 0.9f, 1e-4f);
        EXPECT_NEAR(panel.GetLocalScale().y, 0.9f, 1e-4f);
        // A whole further second would show a clip that loops or a state that falls back to the
        // visible pop-up.
        animator->Update(1.0f);
        EXPECT_EQ(popup._canvasGroup->alpha, 0.0f) << "and stays so while the pop-up is kept open";
    }
}

}  // namespace
}  // namespace skyrend::ui
