// The store of the composed game in a window, filled from a local HTTP server: the static data gains store
// bundles, the player holds an expired daily deal, the hidden store asks "/api/user/store/get" for new slots
// (recorded reply), and the home top bar's "Store" button opens it. The screen is written as PNG and probed.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "BuildPaths.h"
#include "app/scenes/SceneNames.h"
#include "apps/screenshot/WindowSteps.h"
#include "data/caches/ApplicationSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/ServerTime.h"
#include "data/settings/APISettings.h"
#include "data/staticdata/IDataService.h"
#include "data/webservices/APIService.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/Installers.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/di/SceneContext.h"
#include "foundation/util/CallbackDispatcher.h"
#include "localization/catalogue/Loc.h"
#include "skyrend/composition/Composition.h"
#include "support/EngineTestSupport.h"
#include "support/TestHttpServer.h"
#include "support/menus/MenusWindow.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/menus/MenuController.h"
#include "ui/overlays/BlockingMessage.h"
#include "ui/overlays/Spinner.h"
#include "ui/store/StoreView.h"

namespace skyrend::app {
namespace {

using namespace engine;
using namespace engine::screenshot;
using skyrend::ui::ScreenId;

// The deal the player holds ends 10 before this time and the recorded slots end at 1800090000,
// 90'000 after it, so the first counts as over and the new ones as open. Move this value and the
// numbers in RefreshedSlots must move with it.
constexpr std::int64_t ServerNow = 1'800'000'000;

using test::Shows;

GameObject* Node(const std::string& path) {
    return test::MenuNode(path);
}

// The share of an object's screen rect drawn near `hue` (within 20 degrees, saturated and not dark): the skin
// shades a style's tint, so the hue is what stays.
float ShareInHue(const std::vector<std::uint8_t>& pixels, const GameObject& object, float hue) {
    // The box is taken when this is called, not when the pixels were captured, so nothing may
    // scroll or change its layout between the capture and the check.
    return test::ShareInHue(pixels, test::BoxOf(object), hue);
}

// The shipped static data with store bundles for every shown category.
std::string StoreStaticData() {
    std::ifstream file(std::string(SKYREND_SOURCE_CONTENT_DIR) + "/StaticData/StaticData.json");
    nlohmann::json document = nlohmann::json::parse(file);
    // Mind the order of the last five numbers: paragon price, gold price, item type, item id,
    // amount. For "Gold Pouch" 25, 0, 2, 0, 250 reads as 25 paragon, no gold, and 250 of item type
    // 2 with id 0.
    const auto bundle = [](int id, const char* name, int category, int paragon, int gold, int type, int item,
                           int amount) {
        // The item stands in one more pair of braces than its fields need: that makes "items" an
        // array with one object in it. Without the pair nlohmann would build a bare object.
        return nlohmann::json{{"id", id},
                              {"name", name},
                              {"category_id", category},
                              {"price_usd", ""},
                              {"price_paragon", paragon},
                              {"price_paragon_original", 0},
                              {"price_gold", gold},
                              {"price_shards", 0},
                              {"asset_id", 0},
                              {"items", {{{"item_id", item}, {"item_type_id", type}, {"amount", amount}}}}};
    };
    auto& bundles = document["storebundles"];
    bundles.push_back(bundle(4, "Paragon Stack", 1, 0, 900, 1, 0, 500));
    bundles.push_back(bundle(6, "Paragon Vault", 1, 0, 2000, 1, 0, 1200));
    bundles.push_back(bundle(20, "Gold Pouch", 2, 25, 0, 2, 0, 250));
    bundles.push_back(bundle(21, "Gold Chest", 2, 90, 0, 2, 0, 1000));
    bundles.push_back(bundle(30, "Daily Deal", 3, 0, 250, 2, 0, 1));
    bundles.push_back(bundle(31, "Free Daily", 3, 0, 0, 2, 0, 1));
    bundles.push_back(bundle(50, "Doublers", 5, 40, 0, 14, 0, 5));
    return document.dump();
}

// The recorded refresh: a weapon mod for gold, free paragon and a gold deal.
constexpr const char* RefreshedSlots = R"({"success": true, "inventory": [], "store_slots": [
    {"id": 1, "is_purchased": false, "bundle_id": 30, "item_id": 3013, "item_type": 3, "item_amount": 1, "expires": 1800090000},
    {"id": 2, "is_purchased": false, "bundle_id": 31, "item_id": 0, "item_type": 1, "item_amount": 15, "expires": 1800090000},
    {"id": 3, "is_purchased": false, "bundle_id": 30, "item_id": 0, "item_type": 2, "item_amount": 250, "expires": 1800090000}]})";

class StoreScreenshotTest : public test::GameWindowTest {};

// The steps depend on one another: static data, server routes, clock and expired slot must be in
// place before the store gets its client, as the request may go out on any frame after that. The
// first capture is taken before the row is scrolled, and the claim comes after the row has
// returned to its front.
TEST_F(StoreScreenshotTest, TheStoreFilledFromTheServerShowsItsCategoriesTilesAndPrices) {
    zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
    const auto staticData = project.Get<data::IDataService>();
    const auto cache = project.Get<data::PlayerCache>();
    const auto api = project.Get<data::APISettings>();
    const auto serverTime = project.Get<data::ServerTime>();
    ASSERT_TRUE(staticData && cache && api && serverTime);
    staticData->Configure(data::ParseRecord<data::StaticData>(StoreStaticData()));
    data::test::TestHttpServer server;
    const data::test::CannedReply reply{200, RefreshedSlots, "application/json", data::test::Stall::None};
    server.Route("POST", "/api/user/store/get", reply);
    // The same reply answers the path with the version in front, for example
    // "/v12/api/user/store/get" for a GameVersion of 12, so the test holds whichever of the two
    // forms the client builds.
    server.Route("POST", "/v" + std::to_string(api->GameVersion) + "/api/user/store/get", reply);
    serverTime->SetServerTimestamp(ServerNow);
    if (!cache->UserData) cache->UpdateUserData(std::make_shared<data::UserData>());
    // emplace drops slots left from before, so the list holds exactly one entry after the push
    // below. The later wait for three entries can then be met by the reply alone.
    cache->UserData->DynamicStoreSlots.emplace();
    auto expired = std::make_shared<data::DynamicStoreSlotData>();
    expired->BundleID = 30;
    expired->ItemType = data::StoreBundleItemType::Gold;
    expired->ExpirationDate = ServerNow - 10;
    cache->UserData->DynamicStoreSlots->push_back(expired);

    GameObject* screen = Node("MenusRoot/SafeArea/Menus/StoreScreen");
    ASSERT_NE(screen, nullptr);
    auto* store = screen->GetComponent<ui::StoreView>();
    ASSERT_NE(store, nullptr);
    const auto context = store->StoreContext;
    ASSERT_TRUE(context);
    // The game runs offline here, so the store is given a backend client of its own to the local server.
    auto settings = std::make_shared<data::APISettings>(*api);
    // Changed on a copy, so the project's own settings keep their address.
    settings->APIURL = server.BaseUrl() + "/";
    const auto log = project.Get<zarvo::IZarvoLog>();
    const auto dispatcher = std::make_shared<zarvo::CallbackDispatcher>();
    const auto apiService =
        std::make_shared<data::APIService>(log, nullptr, staticData, settings, dispatcher);
    // The GameObject owns this component. The shared_ptr made from it further down therefore has a
    // deleter that does nothing; the default one would delete the component a second time.
    auto* starter = &GameObject::Create("StoreRoutines").AddComponent<zarvo::CoroutineStarter>();
    // The client works on the game's own cache, clock and static data, so the slots in the reply
    // reach the same cache that the store and the wait below look at.
    const auto client = std::make_shared<data::ClientAPIService>(
        log, settings,
        std::make_shared<data::AccountAccessPayload>(
            data::AccountAccessPayload{{}, std::make_shared<data::ClientAuthenticationPayload>()}),
        cache, serverTime, apiService,
        std::shared_ptr<zarvo::CoroutineStarter>(starter, [](zarvo::CoroutineStarter*) {}),
        std::make_shared<data::ApplicationReloadSignal>(), staticData);
    context->ClientAPIService = client;
    // The dispatcher was made in this test, so the test has to update it: StepUntil runs this
    // while it waits. Without it the reply's callbacks would get no turn and the list would stay
    // at one slot.
    const auto pump = [&dispatcher] { dispatcher->Update(); };

    // Hidden, the store sees the expired deal and asks for new slots.
    ASSERT_TRUE(StepUntil(
        window, [&] { return cache->UserData->DynamicStoreSlots->size() == 3; }, 20, pump))
        << server.Requests().size() << " requests; waiting " << context->WaitingForDynamicStoreRefresh
        << ", client " << bool(context->ClientAPIService) << ", clock " << (context->ServerTime == serverTime)
        << ", cache " << (context->PlayerCache == cache);

    GameObject* storeButton = Node("MenusRoot/SafeArea/Menus/HomeScreen/TopBar/StoreButton");
    ASSERT_NE(storeButton, nullptr);
    ASSERT_TRUE(test::ClickUntil(window, *storeButton, [] { return Shows(ScreenId::Store); }));
    ASSERT_TRUE(StepUntil(
        window, [&] { return store->AreBundlesLoaded(); }, 30));
    // A condition that is never true makes StepUntil run for its whole limit. It is used here and
    // below just to let frames pass, which is why the result is ignored.
    StepUntil(
        window, [] { return false; }, 2.0);

    ui::StoreCategoryView* daily = store->CategoryView(3);
    ASSERT_NE(daily, nullptr);
    const auto& tiles = daily->Entries(ui::StoreEntry::EntryType::Small);
    const auto& large = daily->Entries(ui::StoreEntry::EntryType::Large);
    // Slots 1 and 3 both use bundle 30 at 250 gold and slot 2 uses bundle 31, which has no price.
    // One priced deal fills the large tile; the small ones are the free deal, at index 0, and the
    // other priced deal, at index 1.
    ASSERT_EQ(tiles.size(), 2u);
    ASSERT_EQ(large.size(), 1u);
    EXPECT_EQ(large[0]->CostLabel(), "<sprite name=\"EmojiGold\"/> 250");
    EXPECT_EQ(tiles[1]->CostLabel(), "<sprite name=\"EmojiGold\"/> 250");

    const std::vector<std::uint8_t> shot = Capture(window);
    Save(shot, "store-filled.png");
    // The daily deals' header, the tiles' gold prices and the tabs are drawn.
    GameObject* price = ui::FindUiNode(large[0]->GetGameObject(), "Price/Cost");
    ASSERT_NE(price, nullptr);
    EXPECT_GT(ShareInHue(shot, *price, 45.0f), 0.02f) << "the gold price is drawn in its yellow";
    // The large tile's picture stands inside its tile whatever width the row gives the tile.
    {
        const test::Box tile = test::BoxOf(large[0]->GetGameObject());
        const test::Box picture = test::BoxOf(*ui::FindUiNode(large[0]->GetGameObject(), "Item/Picture"));
        ASSERT_GT(picture.Area(), 0);
        EXPECT_GE(picture.left, tile.left);
        EXPECT_LE(picture.right, tile.right);
        // Strictly narrower: the two edge checks alone would also accept a picture stretched to
        // the tile's full width.
        EXPECT_LT(picture.right - picture.left, tile.right - tile.left);
    }
    GameObject* tabs = Node("MenusRoot/SafeArea/Menus/StoreScreen/TabBar/DailyDealsTab");
    ASSERT_NE(tabs, nullptr);
    // Either of two hues counts as the tab, so the shares are added. Their ranges, 195 to 235 and
    // 10 to 50 degrees, do not overlap, so no pixel is counted twice.
    EXPECT_GT(ShareInHue(shot, *tabs, 215.0f) + ShareInHue(shot, *tabs, 30.0f), 0.3f) << "the tab is drawn";

    // The plain wheel over the row takes it along to its last tile, which then stands whole in the view.
    {
        auto* viewport = Node("MenusRoot/SafeArea/Menus/StoreScreen/Scroll/Viewport")
                             ->GetComponent<engine::ui::RectTransform>();
        ASSERT_NE(viewport, nullptr);
        const auto right = [](const GameObject& object) {
            return object.GetComponent<engine::ui::RectTransform>()->GetWorldCorners()[2].x;
        };
        const GameObject* last = nullptr;
        for (std::int32_t id : {1, 2, 3, 4, 5})
            if (ui::StoreCategoryView* view = store->CategoryView(id))
                for (auto kind : {ui::StoreEntry::EntryType::Small, ui::StoreEntry::EntryType::Large})
                    for (ui::StoreEntry* tile : view->Entries(kind))
                        if (tile->GetGameObject().ActiveInHierarchy() &&
                            (last == nullptr || right(tile->GetGameObject()) > right(*last)))
                            last = &tile->GetGameObject();
        ASSERT_NE(last, nullptr);
        // If the whole row fitted the view, the wheel would have nothing to move and the check
        // after it would pass without proving anything.
        ASSERT_GT(right(*last), viewport->GetWorldCorners()[2].x + 1.0f) << "the last tile starts cut off";
        const auto corners = viewport->GetWorldCorners();
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &width, &height);
        const Uint32 id = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.windowID = id;
        motion.motion.x = int((corners[0].x + corners[2].x) / 2);
        // SDL counts y downwards from the top of the window, the corners count it upwards, so the
        // middle is flipped. With a height of 720 and corners at 100 and 500 the middle is 300 and
        // the pointer goes to 420.
        motion.motion.y = height - int((corners[0].y + corners[2].y) / 2);
        // The wheel events below are given no position, so the pointer has to be over the viewport
        // before the first of them. SDL_PushEvent returns 1 only for an event that was really
        // queued.
        ASSERT_EQ(SDL_PushEvent(&motion), 1) << SDL_GetError();
        // One notch a frame for 120 frames of a sixtieth makes two seconds of engine time, with
        // each notch handled in a frame of its own.
        for (int notch = 0; notch < 120; ++notch) {
            SDL_Event wheel{};
            wheel.type = SDL_MOUSEWHEEL;
            wheel.wheel.windowID = id;
            wheel.wheel.y = -1;  // towards the player: further along
            wheel.wheel.preciseY = -1.0f;
            ASSERT_EQ(SDL_PushEvent(&wheel), 1) << SDL_GetError();
            window.engine->Step(1.0f / 60.0f);
        }
        StepUntil(
            window, [] { return false; }, 0.5);
        EXPECT_LE(right(*last), viewport->GetWorldCorners()[2].x + 1.0f) << "the last tile is in view";
        Save(Capture(window), "store-wheeled-to-the-end.png");
        // The claim below clicks a daily tile where it stands on the screen, so the row goes back
        // to where it began and gets time to arrive.
        store->ScrollToFront();
        StepUntil(
            window, [] { return false; }, 1.0);
    }

    // Offline, the free daily item's claim says the service is not available.
    const auto layer = project.Get<ui::OverlayLayer>();
    ASSERT_TRUE(layer && layer->Message);
    Click(window, tiles[0]->GetGameObject());
    StepUntil(
        window, [] { return false; }, 0.3);
    GameObject* toast = &layer->Message->GetGameObject();
    ASSERT_TRUE(toast->ActiveInHierarchy()) << "the toast shows";
    auto* label = ui::FindUiNode(*toast, "Text")->GetComponent<engine::ui::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), Loc::TranslateOrKey(ui::Spinner::ServiceNotAvailableTerm));
    Save(Capture(window), "store-offline-claim.png");

    // The order matters: the store loses the client first, so no later frame can call into it
    // through the context, then the client is disposed of, and last the API service it was built
    // on.
    context->ClientAPIService = nullptr;
    client->Dispose();
    apiService->Dispose();
}

}  // namespace
}  // namespace skyrend::app
