// A redeemed key's pop-up through the deep link's backend against a local HTTP server with recorded replies:
// the granted updates are applied, the pop-up (from its shipped layout) shows the weapon among them, and
// confirming opens the item-rewards screen with exactly that weapon. A refused key opens no pop-up.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/boot/MessageBox.h"
#include "data/staticdata/RecordJson.h"
#include "data/staticdata/Weapon.h"
#include "engine/GameObject.h"
#include "engine/ui/Selectable.h"
#include "foundation/di/Container.h"
#include "ui/layout/UiLayouts.h"
#include "ui/overlays/BackendRig.h"
#include "ui/overlays/DeepLinkServices.h"
#include "ui/overlays/OverlayTestSupport.h"
#include "ui/purchase/PurchaseHelper.h"
#include "ui/purchase/RedeemItemPopup.h"

namespace skyrend::ui {
namespace {

const std::string RedeemPath = "/api/user/key/redeem";

using test::Yes;

// Keeps the item-rewards requests and ignores the other two routes, so a pop-up that took a wrong
// route would show up as an empty Rewards.
struct RecordingRoutes final : IPurchaseRoutes {
    std::vector<ItemRewardsRequest> Rewards;
    void OpenConfirmation(const ConfirmPurchaseContext&) override {}
    void OpenStoreAt(std::int32_t) override {}
    void OpenItemRewards(app::ScreenTransitionType transition, ItemRewardsRequest request) override {
        // A mismatch here is not fatal: the request is still recorded, so the test goes on to
        // check its contents.
        EXPECT_EQ(transition, app::ScreenTransitionType::Push);
        Rewards.push_back(std::move(request));
    }
};

// Members are initialised in declaration order, and links is built from context, services and
// player, so these three must stay above it.
struct RedeemRig : test::BackendRig {
    zarvo::Container container;
    std::shared_ptr<RecordingRoutes> routes = std::make_shared<RecordingRoutes>();
    std::shared_ptr<UiLayouts> layouts;
    engine::GameObject& canvas = test::MakeCanvas("Canvas");
    std::shared_ptr<DeepLinkContext> context = std::make_shared<DeepLinkContext>();
    std::shared_ptr<BackendDeepLinkServices> services = std::make_shared<BackendDeepLinkServices>();
    std::shared_ptr<Yes> player = std::make_shared<Yes>();
    MenuDeepLinks links{context, services, player, log};
    // Plain pointers without ownership; they serve as long as the pop-ups' objects live under the
    // canvas.
    std::vector<RedeemItemPopup*> popups;
    int done = 0;

    RedeemRig() {
        // Weapon 3013 carries rarity 3, which the first test expects in the rewards request.
        // Neither test's reply grants weapon 12.
        dataService->Configure(data::ParseRecord<data::StaticData>(
            R"({"weapons": [{"id": 3013, "weapon_type_id": 100, "rarity_id": 3}, {"id": 12, "weapon_type_id": 101}]})"));
        log->Clear();
        container.Bind<zarvo::IZarvoLog>().AsSingle(std::shared_ptr<zarvo::IZarvoLog>(log));
        container.Bind<IPurchaseRoutes>().AsSingle(std::shared_ptr<IPurchaseRoutes>(routes));
        // The layouts are built from the container and then bound into it, so these two steps
        // cannot be swapped.
        layouts = OverlayLayouts(container);
        container.Bind<UiLayouts>().AsSingle(layouts);
        services->Api = client;
        services->PlayerCache = cache;
        services->Toasts = toasts;
        // Opens and records the pop-up when the backend asks for one. A failed ASSERT leaves just
        // this lambda, before the push_back, so popups then stays empty and the test's own size
        // check stops it.
        services->RedeemPopup = [this](const std::vector<data::InventoryUpdate>& items) {
            engine::GameObject* root = layouts->Instantiate(RedeemItemPopupLayout, canvas.GetTransform());
            ASSERT_NE(root, nullptr);
            auto* popup = root->GetComponent<RedeemItemPopup>();
            ASSERT_NE(popup, nullptr);
            popup->PlayerCache = cache;  // the game's container injects it
            popup->Populate(items);
            popups.push_back(popup);
        };
    }
    // Serves one redeem per rig: done is not reset between calls, and the wait below looks for
    // exactly 1. The reply is routed before the link is processed, so the request finds it
    // waiting.
    void Redeem(int status, const char* reply) {
        const data::test::CannedReply canned{status, reply, "application/json", data::test::Stall::None};
        server.Route("POST", Versioned(RedeemPath), canned);
        context->RedeemKey = RedeemKeyDeepLink{"gift-7"};
        context->HasPendingDeeplink = true;
        links.ProcessDeepLink([this] { ++done; });
        // On a timeout this ends Redeem but not the calling test, which goes on to its own checks.
        // It also holds for a refused key, so the completion callback must run on failure too.
        ASSERT_TRUE(StepUntil([this] { return done == 1; }));
    }
};

// Gold comes first in the reply, so the pop-up has to look past the first update to find its
// weapon.
TEST(RedeemItemPopupTest, AKeyGrantingGoldAndAWeaponShowsTheWeaponAndConfirmOpensRewardsWithItAlone) {
    RedeemRig rig;
    rig.Redeem(200, R"({"success": true, "inventory": [
        {"path": "profile.gold", "amount": 1500}, {"path": "weapons(3013).amount", "amount": 1}]})");
    ASSERT_EQ(rig.popups.size(), 1u) << "the pop-up shows what the key granted";
    EXPECT_TRUE(rig.toasts->Shown.empty()) << "no toast beside the pop-up";
    RedeemItemPopup& popup = *rig.popups[0];
    ASSERT_NE(popup.RedeemedWeapon(), nullptr);
    EXPECT_EQ(popup.RedeemedWeapon()->ID, 3013);
    EXPECT_EQ(rig.cache->UserData->Profile->Gold, 1500) << "the updates were applied";

    ASSERT_NE(popup._confirmButton, nullptr);
    // Goes through the button's event instead of calling OnConfirmPressed, so the wiring between
    // the two is covered as well.
    popup._confirmButton->onClick.Invoke();
    ASSERT_EQ(rig.routes->Rewards.size(), 1u);
    const auto& rewards = rig.routes->Rewards[0].Rewards;
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].Type, data::StoreBundleItemType::Weapon);
    EXPECT_EQ(rewards[0].ID, 3013);
    // The reply holds just a path and an amount; rarity 3 comes from the static data the rig
    // configured.
    EXPECT_EQ(static_cast<int>(rewards[0].Rarity), 3);
    EXPECT_EQ(rewards[0].Amount, 1);
}

TEST(RedeemItemPopupTest, UpdatesWithoutAWeaponLeaveThePopupEmptyAndARefusedKeyOpensNone) {
    {
        RedeemRig rig;
        rig.Redeem(200, R"({"success": true, "inventory": [{"path": "profile.gold", "amount": 300}]})");
        ASSERT_EQ(rig.popups.size(), 1u);
        EXPECT_EQ(rig.popups[0]->RedeemedWeapon(), nullptr);
        // Called directly, as the point is that the handler itself tolerates having no weapon.
        rig.popups[0]->OnConfirmPressed();
        EXPECT_TRUE(rig.routes->Rewards.empty()) << "confirm has no effect";
    }
    {
        RedeemRig rig;
        rig.Redeem(400, R"({"success": false, "error": {"message": "api/key.invalid"}})");
        EXPECT_TRUE(rig.popups.empty());
        ASSERT_EQ(rig.player->Boxes.size(), 2u) << "the confirmation, then the failure";
    }
}

}  // namespace
}  // namespace skyrend::ui
