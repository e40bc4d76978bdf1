// The purchase path against a local HTTP server with recorded replies: the currency and price chosen and
// checked, the balance left on the bar until the fountain, one box and one failed completion for every kind
// of failure (an error body, a server error, a dropped connection), an answer that never comes holding back
// a second purchase, free claims, purchases that skip the confirmation screen, offline, and the rewarded
// video's asker.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "PurchaseRig.h"
#include "data/webservices/UserData.h"
#include "ui/purchase/PurchaseRoutes.h"

namespace skyrend::ui {
namespace {

using test::Bundle;
using test::Json;
using test::PurchaseRig;

// Builds new objects on each call, so a test may change a price without touching another test.
// Each bundle stands for one way of paying: 10 has both a gold and a paragon price (100 and 50),
// 20 costs 200 paragon or 150 with the blueprint discount, 50 costs 25 shards, 40 costs nothing,
// 36 costs 300 paragon and holds no items, and 30 costs 80 paragon and itself contains 1000 gold.
std::vector<std::shared_ptr<data::StoreBundleData>> Bundles() {
    auto discounted = Bundle(20, 4, 0, 200);
    discounted->PriceParagonWithBlueprintDiscount = 150;
    auto free = Bundle(40, 3, 0, 0);
    auto pack = Bundle(36, 4, 0, 300);
    auto gold = Bundle(30, 2, 0, 80, 0, {{0, 2, 1000}});
    return {Bundle(10, 4, 100, 50), discounted, Bundle(50, 5, 0, 0, 25), free, pack, gold};
}

// Items and inventory are spliced in as raw JSON, so a caller must pass complete arrays; left out,
// both are empty. The text is only a recording: nothing here ties the currency or the amount left
// to the bundle's price.
std::string Reply(int bundleID, int currency, int left, const std::string& items = "[]",
                  const std::string& inventory = "[]") {
    return R"({"success": true, "inventory": )" + inventory + R"(, "data": {"bundle_id": )" +
           std::to_string(bundleID) + R"(, "currency": )" + std::to_string(currency) +
           R"(, "currency_amount_left": )" + std::to_string(left) + R"(, "pack_items": )" + items +
           R"(, "item_series": [1]}})";
}

// Covers the checks made before anything is sent. A bundle with a gold price is paid in gold and
// never falls back to paragon: 99 gold against a price of 100 is refused even with 5000 paragon.
// The discount counts only when it is above zero and below the price, so 150 paragon buys bundle
// 20 at a discount of 150, while with a discount of 200 the price stays 200 and 199 is too little.
// On the wire paragon is 1, gold 2 and shards 3.
TEST(PurchaseHelper, ChoosesTheCurrencyAndChecksThePriceBeforeSending) {
    const struct {
        const char* name;
        int bundle;
        int discount;  // recorded blueprint discount of bundle 20
        int gold, paragon;
        std::optional<int> sentCurrency;  // none: refused locally
        std::string toast;
        std::string store;
    } cases[] = {
        {"gold before paragon", 10, 150, 100, 0, 2, "", ""},
        {"short of gold, though rich in paragon", 10, 150, 99, 5000, std::nullopt,
         "You don't have enough Gold.", "store 2"},
        {"a recorded discount passes", 20, 150, 0, 150, 1, "", ""},
        {"no discount recorded", 20, 0, 0, 150, std::nullopt, "You don't have enough Paragon.", "store 1"},
        {"a discount not below the price", 20, 200, 0, 199, std::nullopt, "You don't have enough Paragon.",
         "store 1"},
        {"shards are the backend's to check", 50, 150, 0, 0, 3, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PurchaseRig p(Bundles());
        // The route is set for the refused cases too, where the currency in the reply is a mere 0;
        // those cases then check that no request came at all.
        p.server.Route("POST", test::PurchasePath, Json(200, Reply(c.bundle, c.sentCurrency.value_or(0), 0)));
        // Find hands out a pointer to const, and the discount has to be written into the same
        // object that goes to Purchase.
        auto bundle = std::const_pointer_cast<data::StoreBundleData>(p.Find(c.bundle));
        if (c.bundle == 20) bundle->PriceParagonWithBlueprintDiscount = c.discount;
        p.Balance(c.gold, c.paragon);
        bool answered = false;
        p.helper.Purchase(bundle, nullptr, [&](const auto&) { answered = true; });
        if (c.sentCurrency) {
            ASSERT_TRUE(p.AwaitAnswer());
            ASSERT_EQ(p.Sent().size(), 1u);
            // Compares the whole object, so an extra field in the request fails the test as much
            // as a wrong value.
            EXPECT_EQ(p.Sent()[0], (nlohmann::json{{"currency", *c.sentCurrency}, {"bundle_id", c.bundle}}));
            EXPECT_TRUE(answered);
            EXPECT_EQ(p.completions, std::vector<bool>{true});
            EXPECT_TRUE(p.toasts->Shown.empty());
        } else {
            // Nothing is in flight after a refusal, so there is no answer to wait for; the steps
            // give a request sent by mistake a chance to reach the server.
            p.Step(3);
            EXPECT_TRUE(p.server.Requests().empty());
            EXPECT_EQ(p.toasts->Shown, std::vector<std::string>{c.toast});
            // The number is the store category to open at: 2 after a lack of gold, 1 after a lack
            // of paragon.
            EXPECT_EQ(p.routes->Asked, std::vector<std::string>{c.store});
            EXPECT_EQ(p.completions, std::vector<bool>{false});
            EXPECT_TRUE(p.spins.empty()) << "no spinner for a local refusal";
            // A refusal still fires the completion signal with false, but the caller's own
            // callback runs only for a successful answer.
            EXPECT_FALSE(answered);
        }
    }
}

// The three gold figures differ on purpose of the check: 600 would be the old balance, 1500 the
// full new one, and 500 is what remains when the bundle's 1000 is held back for the fountain. The
// profile takes the full 1500 at once; only the label lags behind it.
TEST(PurchaseHelper, TheGoldBarShowsTheBalanceLeftWithoutTheBundlesGoldUntilTheFountain) {
    PurchaseRig p(Bundles());
    p.server.Route(
        "POST", test::PurchasePath,
        Json(
            200,
            Reply(
                30, 2, 1500, R"([{"type": 2, "id": 0, "amount": 1000, "rarity": 1}])",
                R"([{"path": "profile.gold", "amount": 1500}, {"path": "profile.paragon", "amount": 20}])")));
    p.Balance(600, 100);
    ASSERT_EQ(p.goldLabel->GetText(), "600");
    std::optional<int> answeredLeft;
    p.helper.Purchase(p.Find(30), nullptr, [&](const data::PurchaseWithGameCurrencyResponse& r) {
        answeredLeft = r.Data->CurrencyAmountLeft;
    });
    // Checked before any step, so the spinner has to start within the Purchase call itself.
    EXPECT_EQ(p.spins, std::vector<std::string>{"spin"});
    ASSERT_TRUE(p.AwaitAnswer());
    EXPECT_EQ(p.goldLabel->GetText(), "500") << "1500 left, 1000 of it the bundle's own";
    EXPECT_EQ(p.cache->UserData->Profile->Gold, 1500) << "the inventory updates reach the profile";
    // The inventory update set paragon to 20, yet its label keeps 100, because only the bar of the
    // currency in the answer is refreshed.
    EXPECT_EQ(p.paragonLabel->GetText(), "100") << "the other bar is left alone";
    EXPECT_EQ(answeredLeft, 1500);
    EXPECT_EQ(p.purchases, std::vector<int>{30});
    EXPECT_EQ(p.completions, std::vector<bool>{true});
    EXPECT_EQ(p.spins, (std::vector<std::string>{"spin", "stop"}));
    // The extra steps show that 500 is a held value and not one frame of a count on its way to
    // 1500.
    p.Step(5);
    EXPECT_EQ(p.goldLabel->GetText(), "500") << "until the fountain arrives";
    // Stands in for the coins' arrival. With true the label is given 40 steps to reach 1500,
    // whereas Balance refreshes with false and its text is read without a step in between.
    p.view->RefreshCurrencyType(zarvo::CurrencyType::gold, true);
    p.Step(40);
    EXPECT_EQ(p.goldLabel->GetText(), "1500");
}

// The four failures differ on the wire but must look the same to the player: one general box, one
// false completion, a stopped spinner and an untouched balance. The error body's own message is
// not shown. A reply with status 200 still counts as failed when its success field is false.
TEST(PurchaseHelper, AFailedAnswerShowsOneBoxAndCompletesOnceWithoutAnsweringTheCaller) {
    const struct {
        const char* name;
        int status;
        std::string body;
        bool drop;
    } cases[] = {
        {"an error body", 400,
         R"({"success": false, "error": {"message": "api/store.cannotPurchaseNotEnough"}})", false},
        {"a server error", 503, "", false},
        {"success false", 200, R"({"success": false, "data": null})", false},
        {"a dropped connection", 200, "{\"success\": true, \"data\":", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PurchaseRig p(Bundles());
        // A server of its own for the dropped connection, since destroying it is what cuts the
        // line; the rig's server is a member of the rig and has to live on.
        std::optional<data::test::TestHttpServer> dropping;
        if (c.drop) {
            dropping.emplace();
            dropping->Route(
                "POST", test::PurchasePath,
                data::test::CannedReply{200, c.body, "application/json", data::test::Stall::DuringBody});
            // The client is pointed at the other server by changing the address first and
            // reloading the settings after it; this must happen before the purchase is made.
            p.settings->APIURL = dropping->BaseUrl() + "/";
            p.api->ReloadSettings();
        } else {
            p.server.Route("POST", test::PurchasePath, Json(c.status, c.body));
        }
        p.Balance(1000, 1000);
        bool answered = false;
        p.helper.Purchase(p.Find(10), nullptr, [&](const auto&) { answered = true; });
        if (c.drop) {
            // The request must have arrived before the server goes away. Destroyed earlier, it
            // would leave a connection that could not be opened, which is a different failure from
            // one lost in the middle of a body.
            ASSERT_TRUE(p.StepUntil([&] { return !dropping->Requests().empty(); }));
            dropping.reset();
        }
        ASSERT_TRUE(p.AwaitAnswer());
        // Steps on past the first answer, so that a second box or a second completion would show
        // up in the checks below.
        p.Step(3);
        EXPECT_EQ(p.boxes->Shown,
                  std::vector<std::string>{"Purchase failed: Purchasing is not available right now."});
        EXPECT_EQ(p.completions, std::vector<bool>{false});
        EXPECT_FALSE(answered);
        EXPECT_TRUE(p.purchases.empty());
        EXPECT_EQ(p.cache->UserData->Profile->Gold, 1000);
        EXPECT_EQ(p.goldLabel->GetText(), "1000");
        EXPECT_EQ(p.spins, (std::vector<std::string>{"spin", "stop"}));
    }
}

// The server takes the request and holds back even the headers, so the first purchase stays in
// flight to the end of the test.
TEST(PurchaseHelper, WhileAnAnswerIsAwaitedASecondPurchaseSendsNothing) {
    PurchaseRig p(Bundles());
    p.server.Route("POST", test::PurchasePath,
                   data::test::CannedReply{200, "", "application/json", data::test::Stall::BeforeHeaders});
    p.Balance(1000, 1000);
    int firstAnswers = 0;
    int secondAnswers = 0;
    p.helper.Purchase(p.Find(10), nullptr, [&](const auto&) { ++firstAnswers; });
    // Waits for the first request to arrive, so the count of 1 checked later belongs to it and any
    // second request would raise it to 2.
    ASSERT_TRUE(p.StepUntil([&] { return p.server.Requests().size() == 1; }));
    // A gamepad press passes the spinner's blocker.
    p.helper.Purchase(p.Find(20), nullptr, [&](const auto&) { ++secondAnswers; });
    // A free claim is held back by the same pending purchase, though it costs nothing.
    p.helper.ClaimFreeItem(p.Find(40), nullptr, [&](const auto&) { ++secondAnswers; });
    p.Step(30);
    EXPECT_EQ(p.server.Requests().size(), 1u);
    EXPECT_TRUE(p.helper.InFlight());
    // The later attempts are dropped silently: they give no false completion, no box and no second
    // spin, since any of these could be taken for the outcome of the first purchase.
    EXPECT_TRUE(p.completions.empty());
    EXPECT_TRUE(p.boxes->Shown.empty());
    EXPECT_EQ(p.spins, std::vector<std::string>{"spin"});
    EXPECT_EQ(firstAnswers + secondAnswers, 0);
}

// A claim goes out with currency 2 although the bundle has no price. The purchased signal stays
// silent for it, while the completion signal still fires once.
TEST(PurchaseHelper, AFreeClaimIsSentAsGoldAndLeftToTheStoreToAnnounce) {
    for (const bool claimed : {false, true}) {
        SCOPED_TRACE(claimed ? "slot already purchased" : "slot open");
        PurchaseRig p(Bundles());
        p.server.Route("POST", test::PurchasePath, Json(200, Reply(40, 2, 0)));
        auto slot = std::make_shared<data::DynamicStoreSlotData>();
        slot->BundleID = 40;
        // The slot that carries the bundle's ID decides whether it can still be claimed.
        slot->IsPurchased = claimed;
        p.cache->UserData->DynamicStoreSlots.emplace().push_back(slot);
        int began = 0;
        int answered = 0;
        // Only its address is used, as a store context that is not null.
        const int store = 0;
        // Of the callbacks, the fifth argument hears the claim's answer and the sixth its start.
        // The last argument does not ask to skip the confirmation, yet the claim is sent by this
        // one call.
        p.helper.PurchaseInStore(
            p.Find(40), false, &store, false, [&](const auto&) { ++answered; }, [&] { ++began; }, nullptr,
            nullptr, false);
        if (claimed) {
            p.Step(5);
            EXPECT_TRUE(p.server.Requests().empty());
            EXPECT_TRUE(p.completions.empty()) << "ignored without a signal";
            // An ignored click gives no completion at all, unlike a refusal for too little
            // currency, which completes with false.
            continue;
        }
        ASSERT_TRUE(p.AwaitAnswer());
        ASSERT_EQ(p.Sent().size(), 1u);
        EXPECT_EQ(p.Sent()[0]["currency"], 2);
        EXPECT_EQ(began, 1);
        EXPECT_EQ(answered, 1);
        EXPECT_TRUE(p.purchases.empty()) << "the store announces the claimed slot's item: once";
        EXPECT_EQ(p.completions, std::vector<bool>{true});
    }
}

// The last argument of PurchaseInStore chooses between the two paths: false opens the confirmation
// screen and sends nothing, true buys at once and then shows what was bought.
TEST(PurchaseHelper, StoreClicksOpenTheConfirmationOrBuyAtOnceWhenItIsSkipped) {
    PurchaseRig p(Bundles());
    // 1000 paragon covers both prices, 80 and 300, so no purchase here is refused for its cost.
    p.Balance(0, 1000);
    const int store = 0;
    p.helper.PurchaseInStore(p.Find(30), false, &store, false, nullptr, nullptr, nullptr, nullptr, false);
    p.helper.PurchaseInStore(p.Find(36), false, &store, false, nullptr, nullptr, nullptr, nullptr, false);
    // Bundle 30 contains gold and asks for the fountain; bundle 36 does not.
    EXPECT_EQ(p.routes->Asked, (std::vector<std::string>{"confirm 30 fountain", "confirm 36"}));
    p.helper.PurchaseInStore(p.Find(30), false, nullptr, false, nullptr, nullptr, nullptr, nullptr, false);
    auto deal = Bundle(60, 3, 5, 0);
    // The fourth argument says that the slots are refreshing. A click let through would add a
    // third entry to the screens asked for.
    p.helper.PurchaseInStore(deal, false, &store, true, nullptr, nullptr, nullptr, nullptr, false);
    EXPECT_EQ(p.routes->Asked.size(), 2u) << "no store context, or a daily deal while the slots refresh";

    const std::string goldItems = R"([{"type": 2, "id": 0, "amount": 1000, "rarity": 1}])";
    // The reply is made from the request's own bundle ID, so one route serves both purchases:
    // bundle 30 gets gold back, any other a single item of type 3.
    p.server.Route("POST", test::PurchasePath, [&](const data::test::ReceivedRequest& request) {
        const int id = nlohmann::json::parse(request.Body)["data"]["bundle_id"];
        return Json(200, Reply(id, 1, 500, id == 30 ? goldItems : R"([{"type": 3, "id": 7, "amount": 1}])"));
    });
    int answered = 0;
    // With the confirmation skipped the answer goes to the seventh argument, not to the fifth that
    // a free claim uses.
    p.helper.PurchaseInStore(
        p.Find(30), false, &store, false, nullptr, nullptr, [&](const auto&) { ++answered; }, nullptr, true);
    ASSERT_TRUE(p.AwaitAnswer());
    ASSERT_EQ(p.fountains.size(), 1u) << "a gold bundle plays the store's fountain";
    EXPECT_EQ(p.fountains[0].size(), 1u);
    EXPECT_EQ(p.fountains[0][0].Amount, 1000);
    p.helper.PurchaseInStore(
        p.Find(36), false, &store, false, nullptr, nullptr, [&](const auto&) { ++answered; }, nullptr, true);
    ASSERT_TRUE(p.AwaitAnswer());
    EXPECT_EQ(p.routes->Asked.back(), "push rewards 2") << "bundle 36 opens as a medium pack";
    ASSERT_TRUE(p.routes->Rewards);
    EXPECT_EQ(p.routes->Rewards->Rewards.size(), 1u);
    // Matches the item_series of [1] in the recorded reply.
    EXPECT_EQ(p.routes->Rewards->PackGroupings, std::vector<std::int32_t>{1});
    EXPECT_EQ(p.routes->Rewards->Bundle->ID, 36);
    EXPECT_EQ(answered, 2);
    // Still the one from bundle 30: the pack shows its rewards screen instead of a fountain.
    EXPECT_EQ(p.fountains.size(), 1u);
}

// The balance is checked before the service. With 1000 gold the player reads that the service is
// not available; with 99 against a price of 100 the lack of gold is said instead, and only that
// refusal opens the store. All three attempts complete with false and none starts the spinner.
TEST(PurchaseHelper, OfflineNothingIsSentAndTheToastSaysTooLittleCurrencyOrThatTheServiceIsNotAvailable) {
    PurchaseRig p(Bundles());
    p.online = false;
    p.Balance(1000, 1000);
    p.helper.Purchase(p.Find(10), nullptr, nullptr);
    p.helper.ClaimFreeItem(p.Find(40), nullptr, nullptr);
    // Too little of the price's currency is said first, offline too, and the store opens at its bundles.
    p.Balance(99, 5000);
    p.helper.Purchase(p.Find(10), nullptr, nullptr);
    p.Step(3);
    EXPECT_TRUE(p.server.Requests().empty());
    EXPECT_EQ(p.toasts->Shown, (std::vector<std::string>{"This service is not available right now.",
                                                         "This service is not available right now.",
                                                         "You don't have enough Gold."}));
    EXPECT_EQ(p.routes->Asked, std::vector<std::string>{"store 2"});
    EXPECT_EQ(p.completions, (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(p.spins.empty());
    EXPECT_FALSE(p.helper.InFlight());
}

// An ad service whose two answers the test sets by hand. Showing a video only counts the call and
// never reports an end, so nothing after the start of an ad is played through here.
struct Ads final : IAdService {
    bool available = true;
    bool capped = false;
    int shown = 0;
    bool CanShowRewardedVideo() const override { return available; }
    bool IsRewardedVideoPlacementCapped() const override { return capped; }
    void ShowRewardedVideo() override { ++shown; }
};

TEST(PurchaseHelper, AVideoTilePlaysAnAdOrSaysNoneIsLeft) {
    PurchaseRig p(Bundles());
    auto ads = std::make_shared<Ads>();
    p.helper.AdService = ads;
    const int store = 0;
    // The second argument marks a video tile. It turns the click into an ad even though the bundle
    // has a price.
    p.helper.PurchaseInStore(p.Find(10), true, &store, false, nullptr, nullptr, nullptr, nullptr, false);
    EXPECT_EQ(ads->shown, 1);
    EXPECT_TRUE(p.routes->Asked.empty()) << "a video tile buys nothing";
    EXPECT_TRUE(p.server.Requests().empty()) << "the store redeems the video when it ends";

    // Videos are still available at this point, so the cap alone has to stop the ad and bring up
    // the toast.
    ads->capped = true;
    p.helper.PurchaseInStore(p.Find(10), true, &store, false, nullptr, nullptr, nullptr, nullptr, false);
    EXPECT_EQ(ads->shown, 1);
    EXPECT_EQ(p.toasts->Shown, std::vector<std::string>{"No videos right now. Come back later."});
}

}  // namespace
}  // namespace skyrend::ui

namespace skyrend::ui {
namespace {

// Listens to the menu signal and notes each request as two numbers, the transition and then the
// screen. The context is a bare pointer that it does not own, and only the latest one is kept.
struct Requests {
    std::vector<std::string> Seen;
    const void* Context = nullptr;
    void On(app::ScreenTransitionType transition, vireo::ScreenId screen, const void* context) {
        Seen.push_back(std::to_string(int(transition)) + " " + std::to_string(int(screen)));
        Context = context;
    }
};

// The signal carries its context as an untyped pointer, so the receiver must know the type from
// the screen, and the object must outlive the call. Each context is built from temporaries and
// read after the call has returned, which works only because the routes hold on to it.
TEST(MenuPurchaseRoutes, EachScreenGetsItsOwnContextKeptAliveByTheRoutes) {
    auto signal = std::make_shared<app::RequestActiveMenuSignal>();
    Requests requests;
    signal->Register(
        zarvo::Listener<app::ScreenTransitionType, vireo::ScreenId, const void*>(&requests, &Requests::On));
    MenuPurchaseRoutes routes(signal);
    const auto bundle = test::Bundle(36, 4, 0, 300);

    routes.OpenConfirmation({bundle, true});
    const auto* confirm = static_cast<const ConfirmPurchaseContext*>(requests.Context);
    EXPECT_EQ(confirm->BundleData, bundle);
    EXPECT_TRUE(confirm->ShowCoinFountain);

    routes.OpenStoreAt(2);
    EXPECT_EQ(static_cast<const StoreViewTransitionContext*>(requests.Context)->ScrollCategoryID, 2);

    data::PackItemData item;
    item.Type = data::StoreBundleItemType::Weapon;
    item.ID = 7;
    routes.OpenItemRewards(app::ScreenTransitionType::Pop, {PackDisplaySize::Medium, {item}, {1, 2}, bundle});
    const auto* rewards = static_cast<const RewardsMenuContext*>(requests.Context);
    ASSERT_EQ(rewards->Rewards.size(), 1u);
    EXPECT_EQ(rewards->Rewards[0].ID, 7);
    EXPECT_EQ(rewards->Size, PackDisplaySize::Medium);
    EXPECT_EQ(rewards->PackGroupings, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(rewards->Bundle, bundle);
    // Each entry is the transition, then the screen: "1 35" is the Pop passed just above to the
    // rewards screen, "0 36" the confirmation and "2 3" the store.
    EXPECT_EQ(requests.Seen, (std::vector<std::string>{"0 36", "2 3", "1 35"}));
    // A newly built listener with the same object and method takes the first one off. The recorder
    // was declared after the signal and so is destroyed before it; left registered, the signal
    // would hold a pointer to a dead object.
    signal->UnRegister(
        zarvo::Listener<app::ScreenTransitionType, vireo::ScreenId, const void*>(&requests, &Requests::On));
}

}  // namespace
}  // namespace skyrend::ui
