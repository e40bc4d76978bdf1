// The store's coin fountain after a gold purchase: the store screen built from its shipped layout, the
// purchase path against a local HTTP server with a recorded reply, the top bar's balance widget and the
// menus' fountain pool on a layer of its own. The bar keeps the balance left until the first coin reaches it,
// then counts up; leaving the store ends the fountain and shows the balance at once.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "effects/ParticleAttractor.h"
#include "foundation/di/Container.h"
#include "hud/feed/CoinFountainFactory.h"
#include "hud/feed/MenuFountainPool.h"
#include "ui/overlays/OverlayTestSupport.h"
#include "ui/purchase/PurchaseRig.h"
#include "ui/store/StoreTestSupport.h"
#include "ui/store/StoreView.h"

namespace skyrend::ui {
namespace {

using Particle = presentation::ParticleAttractor::ParticleType;

// Adds the store screen, a canvas and a fountain pool to the purchase rig. The signals and
// services handed to the container, the store's context and the pool are the same objects the
// tests hold, so a test can fire or read them directly and see what the store does with them.
struct StoreFountainRig : test::PurchaseRig {
    zarvo::Container container;
    std::shared_ptr<UiLayouts> layouts;
    engine::GameObject& canvas = test::MakeCanvas("Canvas");
    engine::GameObject& layer = engine::GameObject::Create(hud::CoinFactoryInstaller::MenuLayerName);
    // Passed to the pool and registered by the rig itself, so arrived records the particles of
    // whichever fountain in this pool delivers them, in order of arrival.
    std::shared_ptr<presentation::ParticleAttractor::ParticleLifetimeCompleteSignal> arrivals =
        std::make_shared<presentation::ParticleAttractor::ParticleLifetimeCompleteSignal>();
    std::shared_ptr<app::RequestActiveMenuSignal> menus = std::make_shared<app::RequestActiveMenuSignal>();
    std::shared_ptr<hud::CoinFountainFactory> fountains;
    StoreView* store = nullptr;
    std::vector<Particle> arrived;

    void OnArrival(Particle type) { arrived.push_back(type); }

    // Bundle 30 is the one EnterAndBuyGold looks up and the recorded reply names; the three have
    // to agree.
    StoreFountainRig() : PurchaseRig({test::Bundle(30, 2, 0, 80, 0, {{0, 2, 1000}})}) {
        layer.GetTransform().SetParent(&canvas.GetTransform(), false);
        view->GetTransform().SetParent(&canvas.GetTransform(), false);
        view->GetTransform().SetPosition({1200, 1000, 0});
        arrivals->Register(this, &StoreFountainRig::OnArrival);
        fountains = hud::test::MenuFountainPool(&layer.GetTransform(), arrivals, menus);

        // The bindings come before the screen is instantiated, so what the layout's components
        // resolve from the container is already there. UiLayouts is made from the container first
        // and then bound into it.
        container.Bind<zarvo::ILocalization>().AsSingle(std::make_shared<test::KeyTerms>());
        container.Bind<zarvo::IZarvoLog>().AsSingle(std::shared_ptr<zarvo::IZarvoLog>(log));
        container.Bind<online::ShowStoreCoinFountainSignal>().AsSingle(fountain);
        container.Bind<IStoreCurrencyView>().AsSingle(std::shared_ptr<IStoreCurrencyView>(topBar));
        layouts = OverlayLayouts(container);
        container.Bind<UiLayouts>().AsSingle(layouts);
        engine::GameObject* root = layouts->Instantiate("StoreScreen", canvas.GetTransform());
        store = root != nullptr ? root->GetComponent<StoreView>() : nullptr;
        // A layout without a root or a StoreView leaves store null, and the context below is not
        // touched. That is why the tests assert store right after making the rig.
        if (store == nullptr) return;
        store->StoreContext->DataService = dataService;
        store->StoreContext->PlayerCache = cache;
        // The store draws on the very pool the tests query, so a fountain it starts shows up in
        // GetTotalActive and Objects.
        store->StoreContext->CoinFountainFactory->Fixed = fountains;
        Step(1);
    }
    // The destructor's body runs before the members are destroyed, so the pool is disposed while
    // its layer, the arrivals signal and the menu signal still exist.
    ~StoreFountainRig() { fountains->Dispose(); }

    // In the store with 600 gold and 100 paragon, a gold bundle bought (1000 gold, 1500 left on the server)
    // and its items sent to the store's fountain.
    void EnterAndBuyGold() {
        // The numbers hang together: the server reports 1500 gold left, of which 1000 were just
        // bought, so the bar has to show 1500 - 1000 = 500 until coins arrive.
        Balance(600, 100);
        app::MenuChangeData change;
        change.NewScreen = ScreenId::Store;
        store->TransitionIn(change);
        data::test::CannedReply reply;
        reply.Body = R"({"success": true, "inventory": [{"path": "profile.gold", "amount": 1500}],
            "data": {"bundle_id": 30, "currency": 2, "currency_amount_left": 1500,
                     "pack_items": [{"type": 2, "id": 0, "amount": 1000, "rarity": 1}], "item_series": [1]}})";
        server.Route("POST", test::PurchasePath, reply);
        // The callback fills this local by reference, so the answer must be awaited before the
        // function returns, and before the items are fired.
        std::vector<data::PackItemData> items;
        helper.Purchase(Find(30), nullptr, [&](const data::PurchaseWithGameCurrencyResponse& r) {
            items = r.Data->PackItems.value_or(std::vector<data::PackItemData>{});
        });
        // gtest's ASSERT macros return from the enclosing function, which is why this helper
        // returns void. When one fails, the Fire at the end is skipped.
        ASSERT_TRUE(AwaitAnswer());
        ASSERT_EQ(goldLabel->GetText(), "500");
        fountain->Fire(items);
    }
};

TEST(StoreFountain, AfterAGoldPurchaseTheBarWaitsForTheFirstCoinThenCountsUp) {
    StoreFountainRig rig;
    ASSERT_NE(rig.store, nullptr);
    rig.EnterAndBuyGold();
    ASSERT_EQ(rig.fountains->GetTotalActive(), 1) << "one coin fountain";

    // The label is checked before each step. The step that brings the first arrival ends the loop
    // before another check, so 500 is required just for frames without an arrival.
    int frames = 0;
    for (; frames < 400 && rig.arrived.empty(); ++frames) {
        ASSERT_EQ(rig.goldLabel->GetText(), "500") << "no coin has arrived yet, frame " << frames;
        rig.Step(1);
    }
    ASSERT_FALSE(rig.arrived.empty());
    EXPECT_GT(frames, 10) << "the coins spring out and fly before the first arrives";
    EXPECT_EQ(rig.arrived.front(), Particle::Coin);
    // Two steps are enough to start the count and too few to finish it, so the label is caught
    // strictly between 500 and 1500.
    rig.Step(2);
    const int counted = std::stoi(rig.goldLabel->GetText());
    EXPECT_GT(counted, 500) << "the first arrival starts the count";
    EXPECT_LT(counted, 1500) << "which counts up rather than jumping";
    // Long enough for both the count and the remaining coins to finish, since the pool is expected
    // to be empty afterwards.
    rig.Step(300);
    EXPECT_EQ(rig.goldLabel->GetText(), "1500");
    EXPECT_EQ(rig.paragonLabel->GetText(), "100") << "a gold bundle brings no paragon";
    EXPECT_EQ(rig.fountains->GetTotalActive(), 0) << "the fountain went back to its pool";
}

TEST(StoreFountain, LeavingTheStoreEndsItsFountainAndShowsTheBalanceAtOnce) {
    StoreFountainRig rig;
    ASSERT_NE(rig.store, nullptr);
    rig.EnterAndBuyGold();
    // Three steps stay well under the more than ten frames a first coin takes, so the store is
    // left while the coins are still in flight.
    rig.Step(3);
    ASSERT_TRUE(rig.arrived.empty());
    app::MenuChangeData change;
    change.OldScreen = ScreenId::Store;
    change.NewScreen = ScreenId::Home;
    rig.store->TransitionOut(change);
    EXPECT_EQ(rig.goldLabel->GetText(), "1500") << "refreshed without a count";
    // A fountain left running would deliver its first coin within this time, so an empty list
    // shows that it was ended and not merely slow.
    rig.Step(200);
    EXPECT_TRUE(rig.arrived.empty()) << "no coin arrives after the store was left";
    EXPECT_EQ(rig.fountains->GetTotalActive(), 0);

    // Out of view the store spews nothing.
    data::PackItemData gold;
    // The same 1000 gold that started a fountain while the store was shown, so the empty pool
    // below is due to the store having been left and not to the item.
    gold.Type = data::StoreBundleItemType::Gold;
    gold.Amount = 1000;
    rig.fountain->Fire({gold});
    EXPECT_EQ(rig.fountains->GetTotalActive(), 0);
}

// The store's fountain has gone back to the pool, which hands the same object to another screen's fountain;
// leaving the store then leaves that one playing.
TEST(StoreFountain, LeavingTheStoreLaterStopsNoFountainItDidNotStart) {
    StoreFountainRig rig;
    ASSERT_NE(rig.store, nullptr);
    rig.EnterAndBuyGold();
    // Remembers which pooled object the store used. At this point its fountain is the one that is
    // active, and the address is compared again once the pool reuses the object.
    presentation::ParticleAttractor* storeFountain = nullptr;
    for (presentation::ParticleAttractor* copy : rig.fountains->Objects())
        if (copy->Active()) storeFountain = copy;
    ASSERT_NE(storeFountain, nullptr);
    for (int i = 0; i < 600 && rig.fountains->GetTotalActive() > 0; ++i) rig.Step(1);
    ASSERT_EQ(rig.fountains->GetTotalActive(), 0) << "the store's fountain went back to its pool";
    ASSERT_EQ(rig.goldLabel->GetText(), "1500");

    engine::GameObject& elsewhere = engine::GameObject::Create("ValorMeter");
    elsewhere.GetTransform().SetParent(&rig.canvas.GetTransform(), false);
    // Started on the pool directly, without the store. The Valor type tells its particles apart
    // from the store's coins.
    presentation::ParticleAttractor* other = rig.fountains->StartNewCoinFountain(
        &elsewhere.GetTransform(), {0, 0, 0}, {400, 300, 0}, 20, Particle::Valor, {}, {}, false);
    ASSERT_NE(other, nullptr);
    // The test means something just when the pool hands back the same object: with another copy, a
    // store still holding on to its old fountain would stop nothing and go unnoticed.
    ASSERT_EQ(other, storeFountain) << "the store's copy, used again";
    // Drops the coins of the first fountain, which would otherwise end the wait below at once.
    rig.arrived.clear();
    app::MenuChangeData change;
    change.OldScreen = ScreenId::Store;
    change.NewScreen = ScreenId::Home;
    rig.store->TransitionOut(change);
    rig.Step(1);
    EXPECT_TRUE(other->IsPlaying()) << "the other screen's fountain keeps going";
    for (int i = 0; i < 600 && rig.arrived.empty(); ++i) rig.Step(1);
    ASSERT_FALSE(rig.arrived.empty()) << "and its particles arrive";
    EXPECT_EQ(rig.arrived.front(), Particle::Valor);
}

}  // namespace
}  // namespace skyrend::ui
