/*
 * Runs a real PurchaseHelper between a scripted server and a set of recorders, so a test can
 * follow one purchase from the call to what the player sees. A test gives its bundles to the
 * constructor, sets a route on the server and a balance, calls the helper and then steps until
 * nothing is in flight. Requests are read back from the server, while boxes, screens, signals and
 * spinner calls collect in lists in the order they happened. The helper, the balance bar and the
 * tests share one player cache, so a change to the profile is seen by all of them, though the
 * labels change only on a refresh.
 */
#pragma once
// The purchase path against a local HTTP server with recorded replies: the typed backend client over a
// player cache with one profile, the static data's bundles, the top bar's balance widget made by hand, and
// recorders for the screens asked for, the message box, the spinner and the two purchase signals.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/boot/MessageBox.h"
#include "data/staticdata/StaticData.h"
#include "data/webservices/DynamicStoreSlotData.h"
#include "data/webservices/StoreSignals.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "foundation/util/InMemoryLocalization.h"
#include "online/client/GameSignals.h"
#include "support/TestHttpServer.h"
#include "ui/overlays/BackendRig.h"
#include "ui/purchase/CurrencyView.h"
#include "ui/purchase/PurchaseHelper.h"

namespace skyrend::ui::test {

// Drops the callbacks it is given, so a box is never answered and no code behind its buttons runs.
struct Boxes final : app::IMessageBox {
    std::vector<std::string> Shown;  // "title: text"
    void Show(const std::string& title, const std::string& description, app::MessageBoxType,
              std::optional<std::string>, std::optional<std::string>, app::MessageCallbackHandler,
              app::MessageCallbackHandler, bool) override {
        Shown.push_back(title + ": " + description);
    }
    void Close() override {}
};

// The screens asked for, one line each.
struct Routes final : IPurchaseRoutes {
    // The lines read like "confirm 30 fountain", "store 2" or "push rewards 2", where the last
    // number is the pack's display size. Tests compare these texts whole, so a change of wording
    // here breaks them.
    std::vector<std::string> Asked;
    std::optional<ConfirmPurchaseContext> Confirmation;
    std::optional<ItemRewardsRequest> Rewards;
    void OpenConfirmation(const ConfirmPurchaseContext& context) override {
        Confirmation = context;
        // A context without a bundle is noted as 0 instead of being dereferenced.
        Asked.push_back("confirm " + std::to_string(context.BundleData ? context.BundleData->ID : 0) +
                        (context.ShowCoinFountain ? " fountain" : ""));
    }
    void OpenStoreAt(std::int32_t category) override { Asked.push_back("store " + std::to_string(category)); }
    void OpenItemRewards(app::ScreenTransitionType transition, ItemRewardsRequest request) override {
        Asked.push_back(std::string(transition == app::ScreenTransitionType::Push ? "push" : "pop") +
                        " rewards " + std::to_string(static_cast<int>(request.Size)));
        // Moved only after its size was written down above, and only the latest request is kept.
        Rewards = std::move(request);
    }
};

// Amounts left out are zero and the item list is empty, so a bundle with no price at all is a free
// one. The blueprint discount is not set here; a test that needs it writes it afterwards.
inline std::shared_ptr<data::StoreBundleData> Bundle(int id, int category, int gold, int paragon,
                                                     int shards = 0,
                                                     std::vector<data::StoreBundleItemData> items = {}) {
    auto bundle = std::make_shared<data::StoreBundleData>();
    bundle->ID = id;
    bundle->CategoryID = category;
    bundle->PriceGold = gold;
    bundle->PriceParagon = paragon;
    bundle->PriceShards = shards;
    bundle->Items = std::move(items);
    return bundle;
}

// Used both to set the route and to pick out the requests in Sent, so the two cannot drift apart.
inline const std::string PurchasePath = BackendRig::Versioned("/api/user/purchase/with-game-currency");

// The signals, the spinner and the service check all hold a pointer to the rig, so it must stay
// where it was built.
struct PurchaseRig : BackendRig {
    std::shared_ptr<zarvo::InMemoryLocalization> terms = std::make_shared<zarvo::InMemoryLocalization>();
    std::shared_ptr<Boxes> boxes = std::make_shared<Boxes>();
    std::shared_ptr<Routes> routes = std::make_shared<Routes>();
    std::shared_ptr<online::PurchaseCompleteSignal> complete =
        std::make_shared<online::PurchaseCompleteSignal>();
    std::shared_ptr<data::PurchasedWithGameCurrencySignal> purchased =
        std::make_shared<data::PurchasedWithGameCurrencySignal>();
    std::shared_ptr<online::ShowStoreCoinFountainSignal> fountain =
        std::make_shared<online::ShowStoreCoinFountainSignal>();
    std::shared_ptr<TopBarCurrency> topBar = std::make_shared<TopBarCurrency>();
    // Starts without any services; the constructor body fills them in before a test can call it.
    PurchaseHelper helper{nullptr, nullptr, nullptr, nullptr};

    std::vector<bool> completions;
    std::vector<int> purchases;  // bundle ids announced
    std::vector<std::vector<data::PackItemData>> fountains;
    std::vector<std::string> spins;
    // Read each time the helper asks, so a test can go offline after the rig is built.
    bool online = true;

    // Not owned: the component belongs to its game object, as do the two labels.
    CurrencyView* view = nullptr;
    engine::ui::Text* goldLabel = nullptr;
    engine::ui::Text* paragonLabel = nullptr;

    // Keeps every call and not just the last, so a test comparing the list also proves that a
    // purchase completed exactly once.
    void Completed(bool success) { completions.push_back(success); }
    void Purchased(std::shared_ptr<const data::StoreBundleData> bundle,
                   std::vector<data::StoreBundleItemData>, zarvo::CurrencyType) {
        purchases.push_back(bundle->ID);
    }
    void Fountain(std::vector<data::PackItemData> items) { fountains.push_back(std::move(items)); }

    // Order matters in here: the static data and the listeners come first, then the bar is wired
    // while inactive, and the helper gets its services last.
    explicit PurchaseRig(std::vector<std::shared_ptr<data::StoreBundleData>> bundles) {
        // The currency's own term takes the place of {0}, which gives "You don't have enough
        // Gold."
        terms->SetTerm("store.notenoughcurrency", "You don't have enough {0}.");
        terms->SetTerm("rewards.gold", "Gold");
        terms->SetTerm("rewards.paragon", "Paragon");
        terms->SetTerm("store.purchasefailed", "Purchase failed");
        terms->SetTerm("store.purchasingunavailable", "Purchasing is not available right now.");
        terms->SetTerm("general.servicenotavailable", "This service is not available right now.");
        terms->SetTerm("store.rewardvideocomebacklater", "No videos right now. Come back later.");
        auto rows = std::make_shared<data::StaticData>();
        // The list is optional and starts out empty, so it has to be created before a row can be
        // added.
        rows->StoreBundles.emplace();
        for (auto& bundle : bundles) rows->StoreBundles->push_back(std::move(bundle));
        dataService->Configure(rows);

        complete->Register(zarvo::Listener<bool>(this, &PurchaseRig::Completed));
        purchased->Register(zarvo::Listener<std::shared_ptr<const data::StoreBundleData>,
                                            std::vector<data::StoreBundleItemData>, zarvo::CurrencyType>(
            this, &PurchaseRig::Purchased));
        fountain->Register(zarvo::Listener<std::vector<data::PackItemData>>(this, &PurchaseRig::Fountain));

        auto& bar = engine::GameObject::Create("TopBar");
        // Kept inactive until the cache, both containers and both labels are in place, so its
        // components never become active half wired.
        bar.SetActive(false);
        view = &bar.AddComponent<CurrencyView>();
        view->PlayerCache = cache;
        // Goes over the addresses of the two label members, so writing through the pointer fills
        // the member itself, and comparing the address tells which name and which container belong
        // to this round.
        for (auto* label : {&goldLabel, &paragonLabel}) {
            auto& object = engine::GameObject::Create(label == &goldLabel ? "Gold" : "Paragon");
            object.GetTransform().SetParent(&bar.GetTransform());
            *label = &object.AddComponent<engine::ui::Text>();
            auto& container = object.AddComponent<CurrencyBarContainer>();
            container._amountText = *label;
            // Container and view point at each other; both links are set by hand.
            container._currencyView = view;
            (label == &goldLabel ? view->_goldContainer : view->_paragonContainer) = &container;
        }
        bar.SetActive(true);
        // The helper reaches the bar through this holder and not through the view itself.
        topBar->View = view;

        helper.Logger = log;
        helper.DataService = dataService;
        helper.MessageBox = boxes;
        helper.PlayerCache = cache;
        helper.ClientAPIService = client;
        helper.CurrencyView = topBar;
        helper.BlockingMessage = toasts;
        helper.Localization = terms;
        helper.PurchasedWithGameCurrencySignal = purchased;
        helper.Routes = routes;
        helper.PurchaseCompleteSignal = complete;
        helper.ShowStoreFountainSignal = fountain;
        helper.Spinner = [this](bool spinning, SpinnerTarget*) {
            spins.push_back(spinning ? "spin" : "stop");
        };
        helper.ServiceAvailable = [this] { return online; };
        Step(1);
    }

    // Writes the profile behind the view's back and then refreshes it, so the labels agree with
    // the new balance before the purchase starts.
    void Balance(int gold, int paragon) {
        cache->UserData->Profile->Gold = gold;
        cache->UserData->Profile->Paragon = paragon;
        view->Refresh(false);
    }
    StoreBundle Find(int id) const { return dataService->GetStoreBundleData(id); }
    // Leaves out requests to other paths and returns just the "data" part of each body, for
    // example currency 2 with bundle_id 10. A body that is not valid JSON throws here.
    std::vector<nlohmann::json> Sent() const {
        std::vector<nlohmann::json> sent;
        for (const auto& request : server.Requests())
            if (request.Path == PurchasePath) sent.push_back(nlohmann::json::parse(request.Body)["data"]);
        return sent;
    }
    // Also true when nothing was ever sent, since nothing is in flight then either; a test that
    // expects a request has to check Sent as well.
    bool AwaitAnswer() {
        return StepUntil([&] { return !helper.InFlight(); });
    }
};

}  // namespace skyrend::ui::test
