// The composed game in a window: the currency emoji of the store's prices, drawn from the Emoji atlas, and
// the home screen's special-offer pop-up, opened by the home event queue from the player's store slots, whose
// tile plays the pop-up's outro and leads to the purchase confirmation with the faded pop-up kept behind it,
// and the store's artwork of the shipped packs. The screens are written as PNG and probed.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "BuildPaths.h"
#include "app/scenes/SceneNames.h"
#include "app/scenes/SceneSignals.h"
#include "apps/screenshot/WindowSteps.h"
#include "data/caches/PlayerCache.h"
#include "data/staticdata/IDataService.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "engine/animation/Animator.h"
#include "engine/input/InputSystem.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/di/SceneContext.h"
#include "skyrend/composition/Composition.h"
#include "support/EngineTestSupport.h"
#include "support/menus/MenusWindow.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/menus/MenuController.h"
#include "ui/overlays/OtherMenuSystem.h"
#include "ui/store/OfferPopup.h"
#include "ui/store/StoreCategoryView.h"
#include "ui/store/StoreEntry.h"
#include "ui/store/StoreView.h"

namespace skyrend::app {
namespace {

using namespace engine;
using namespace engine::screenshot;
using skyrend::ui::ScreenId;

// The share of a screen-pixel rectangle drawn near `hue` (within 20 degrees, saturated and bright).
float ShareInHue(const std::vector<std::uint8_t>& pixels, engine::Rect area, float hue) {
    return skyrend::test::ShareInHue(pixels, skyrend::test::BoxOf(area), hue, 20.0f, 0.5f, 0.4f);
}

// Where a label's first sprite glyph lands on the screen, in pixels; none without one.
std::optional<engine::Rect> SpriteOnScreen(const engine::ui::Text& label) {
    const auto corners = label.Rect().GetWorldCorners();
    const engine::Rect local = label.Rect().GetRect();
    const float scale = local.width > 0.0f ? (corners[2].x - corners[0].x) / local.width : 1.0f;
    for (const GlyphQuad& quad : label.Layout().quads)
        if (quad.sprite != nullptr)
            return engine::Rect{corners[0].x + quad.rect.x * scale, corners[0].y + quad.rect.y * scale,
                                quad.rect.width * scale, quad.rect.height * scale};
    return std::nullopt;
}

// An object's rect on the screen, in pixels.
engine::Rect ScreenRect(const GameObject& object) {
    const auto corners = object.GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

// The shipped static data with store bundles of a gold price.
nlohmann::json OfferStaticData() {
    std::ifstream file(std::string(SKYREND_SOURCE_CONTENT_DIR) + "/StaticData/StaticData.json");
    nlohmann::json document = nlohmann::json::parse(file);
    const auto bundle = [](int id, const char* name, int category, int gold, nlohmann::json items) {
        return nlohmann::json{{"id", id},
                              {"name", name},
                              {"category_id", category},
                              {"price_usd", ""},
                              {"price_paragon", 0},
                              {"price_paragon_original", 0},
                              {"price_gold", gold},
                              {"price_shards", 0},
                              {"asset_id", 0},
                              {"items", std::move(items)}};
    };
    const auto item = [](int type, int id, int amount) {
        return nlohmann::json{{"item_id", id}, {"item_type_id", type}, {"amount", amount}};
    };
    auto& bundles = document["storebundles"];
    bundles.push_back(bundle(4, "Paragon Stack", 1, 900, {item(1, 0, 500)}));
    bundles.push_back(bundle(6, "Paragon Vault", 1, 2000, {item(1, 0, 1200)}));
    bundles.push_back(bundle(62, "Offer Pair", 6, 700, {item(9, 1, 1), item(2, 0, 500)}));
    return document;
}

// The game at its home screen, with the static data above; the menus' animators run (the pop-up's outro).
class OffersScreenshotTest : public skyrend::test::GameWindowTest {
protected:
    OffersScreenshotTest() : GameWindowTest({.GameAudio = true, .WindowInput = true}) {}

    void SetUp() override {
        GameWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
        staticData = project.Get<data::IDataService>();
        cache = project.Get<data::PlayerCache>();
        ASSERT_TRUE(staticData && cache);
        staticData->Configure(data::ParseRecord<data::StaticData>(OfferStaticData().dump()));
        if (!cache->UserData) cache->UpdateUserData(std::make_shared<data::UserData>());
    }

    std::shared_ptr<data::IDataService> staticData;
    std::shared_ptr<data::PlayerCache> cache;
};

// The store opened by the home top bar's Store button, once its bundles are laid out; none when it is not.
ui::StoreView* OpenStore(Window& window) {
    GameObject* storeButton =
        skyrend::test::MenuNode("MenusRoot/SafeArea/Menus/HomeScreen/TopBar/StoreButton");
    GameObject* screen = skyrend::test::MenuNode("MenusRoot/SafeArea/Menus/StoreScreen");
    auto* store = screen != nullptr ? screen->GetComponent<ui::StoreView>() : nullptr;
    if (storeButton == nullptr || store == nullptr) return nullptr;
    if (!skyrend::test::ClickUntil(window, *storeButton,
                                   [] { return skyrend::test::Shows(ScreenId::Store); }))
        return nullptr;
    const bool loaded = StepUntil(
        window, [&] { return store->AreBundlesLoaded(); }, 30);
    return loaded ? store : nullptr;
}

TEST_F(OffersScreenshotTest, AStoreTilesGoldPriceDrawsTheCoinFromTheEmojiAtlas) {
    ui::StoreView* store = OpenStore(window);
    ASSERT_NE(store, nullptr) << "the top bar's Store button opens the filled store";
    StepUntil(
        window, [] { return false; }, 1.5);

    ui::StoreCategoryView* paragon = store->CategoryView(1);
    ASSERT_NE(paragon, nullptr);
    const auto& tiles = paragon->Entries(ui::StoreEntry::EntryType::Small);
    ASSERT_FALSE(tiles.empty());
    EXPECT_EQ(tiles[0]->CostLabel(), "<sprite name=\"EmojiGold\"/> 900");
    GameObject* price = ui::FindUiNode(tiles[0]->GetGameObject(), "Price/Cost");
    ASSERT_NE(price, nullptr);
    auto* label = price->GetComponent<engine::ui::Text>();
    ASSERT_NE(label, nullptr);
    const std::optional<engine::Rect> coin = SpriteOnScreen(*label);
    ASSERT_TRUE(coin) << "the price lays out the coin";
    EXPECT_NEAR(coin->width, coin->height, 1.0f) << "a square coin, sized to the line";

    const std::vector<std::uint8_t> shot = Capture(window);
    Save(shot, "offers-store-price-coin.png");
    // The coin's gold fill (hue about 50) covers most of its glyph box.
    EXPECT_GT(ShareInHue(shot, *coin, 50.0f), 0.35f) << "the coin is drawn";
}

TEST_F(OffersScreenshotTest, TheShippedPacksShowTheirStoreArtwork) {
    ui::StoreView* store = OpenStore(window);
    ASSERT_NE(store, nullptr) << "the top bar's Store button opens the filled store";
    ui::StoreCategoryView* packs = store->CategoryView(4);
    ASSERT_NE(packs, nullptr);
    const auto& tiles = packs->Entries(ui::StoreEntry::EntryType::Large);
    ASSERT_EQ(tiles.size(), 3u);
    // Small, medium and large: green, blue and purple crates (artwork 13, 14 and 15).
    const struct {
        const char* sprite;
        float hue;
    } expected[] = {
        {"StoreItem_PackSmall", 135.0f}, {"StoreItem_PackMedium", 215.0f}, {"StoreItem_PackLarge", 275.0f}};
    std::vector<engine::ui::Image*> pictures;
    for (const ui::StoreEntry* tile : tiles) {
        GameObject* node = ui::FindUiNode(tile->GetGameObject(), "Item/Picture");
        ASSERT_NE(node, nullptr);
        pictures.push_back(node->GetComponent<engine::ui::Image>());
        ASSERT_NE(pictures.back(), nullptr);
    }
    ASSERT_TRUE(StepUntil(
        window,
        [&] {
            return std::all_of(pictures.begin(), pictures.end(),
                               [](const engine::ui::Image* image) { return image->sprite != nullptr; });
        },
        10))
        << "the artwork arrives";
    StepUntil(
        window, [] { return false; }, 1.0);
    const std::vector<std::uint8_t> shot = Capture(window);
    Save(shot, "offers-store-pack-artwork.png");
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(expected[i].sprite);
        EXPECT_EQ(pictures[i]->sprite->name, expected[i].sprite);
        EXPECT_GT(ShareInHue(shot, ScreenRect(pictures[i]->GetGameObject()), expected[i].hue), 0.1f)
            << "the crate is drawn";
    }
}

TEST_F(OffersScreenshotTest, TheHomeQueueOpensTheOfferPopupWhoseTileLeadsToTheConfirmation) {
    zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
    const auto layer = project.Get<ui::OverlayLayer>();
    const auto request = project.Get<app::RequestActiveMenuSignal>();
    ASSERT_TRUE(layer && layer->Menus && request);
    // A pop-up offer of two items the player has not seen, with the store not viewed since its deals began.
    data::UserData& user = *cache->UserData;
    user.Preferences = std::make_shared<data::RemoteUserPreferences>();
    user.Preferences->LastViewedStoreID = -1;
    user.DynamicStoreSlots.emplace();
    auto slot = std::make_shared<data::DynamicStoreSlotData>();
    slot->BundleID = 62;
    slot->ItemType = data::StoreBundleItemType::Pack;
    slot->ItemID = 1;
    slot->Amount = 1;
    slot->Item2Type = data::StoreBundleItemType::Gold;
    slot->Item2Amount = 500;
    slot->ExpirationDate = 4'000'000'000;
    slot->OfferDetails = std::make_shared<data::OfferDetails>();
    slot->OfferDetails->OfferName = "store.special";
    slot->OfferDetails->IsPopup = true;
    user.DynamicStoreSlots->push_back(slot);

    // Back on the home screen (from a screen other than the store, which would mark itself viewed), the
    // queue offers it.
    request->Fire(ScreenTransitionType::Push, ScreenId::PlayMode, nullptr);
    ASSERT_TRUE(StepUntil(
        window, [] { return skyrend::test::Shows(ScreenId::PlayMode); }, 10));
    request->Fire(ScreenTransitionType::Pop, ScreenId::Back, nullptr);
    ASSERT_TRUE(StepUntil(
        window,
        [&] {
            return skyrend::test::Shows(ScreenId::Home) &&
                   dynamic_cast<ui::OfferPopupView*>(layer->Menus->OpenMenu());
        },
        10))
        << "the offer pop-up opens";
    auto* popup = static_cast<ui::OfferPopupView*>(layer->Menus->OpenMenu());
    StepUntil(
        window, [] { return false; }, 1.0);
    ASSERT_NE(popup->ShownEntry(), nullptr);
    EXPECT_EQ(popup->ShownEntry(), popup->_doubleVariantEntry);
    EXPECT_EQ(user.Preferences->LastViewedOfferPopupBundleID, 62);
    const std::vector<std::uint8_t> shot = Capture(window);
    Save(shot, "offers-popup.png");
    GameObject* price = ui::FindUiNode(popup->ShownEntry()->GetGameObject(), "Price/Cost");
    ASSERT_NE(price, nullptr);
    const std::optional<engine::Rect> coin = SpriteOnScreen(*price->GetComponent<engine::ui::Text>());
    ASSERT_TRUE(coin);
    EXPECT_GT(ShareInHue(shot, *coin, 50.0f), 0.35f) << "the offer's gold price is drawn with its coin";

    // The tile plays the pop-up's outro and pushes the confirmation; the pop-up stays open behind it, its
    // input off, faded out by the outro's end.
    ASSERT_NE(popup->_popupAnimator, nullptr) << "the layout gives the pop-up its animator";
    Click(window, popup->ShownEntry()->GetGameObject());
    ASSERT_TRUE(StepUntil(
        window, [] { return skyrend::test::Shows(ScreenId::PurchaseConfirmation); }, 10));
    EXPECT_EQ(layer->Menus->OpenMenu(), popup);
    ASSERT_NE(popup->_canvasGroup, nullptr);
    EXPECT_FALSE(popup->_canvasGroup->blocksRaycasts);
    EXPECT_TRUE(StepUntil(
        window,
        [&] {
            return popup->_popupAnimator->GetCurrentStateInfo().nameHash == engine::AnimatorHash("Outro") &&
                   popup->_canvasGroup->alpha == 0.0f;
        },
        10))
        << "the outro plays to its transparent end";
    StepUntil(
        window, [] { return false; }, 0.5);
    const std::vector<std::uint8_t> confirmation = Capture(window);
    Save(confirmation, "offers-popup-confirmation.png");
    // The faded pop-up leaves the confirmation screen's price (its coin and gold digits) in view.
    EXPECT_LT(ShareInHue(confirmation, *coin, 50.0f), 0.1f) << "the pop-up's tile is no longer drawn";
    GameObject* buy =
        skyrend::test::MenuNode("MenusRoot/SafeArea/Menus/PurchaseConfirmationScreen/Buy/Price");
    ASSERT_NE(buy, nullptr);
    auto* buyLabel = buy->GetComponent<engine::ui::Text>();
    ASSERT_NE(buyLabel, nullptr);
    EXPECT_EQ(buyLabel->GetText(), "<sprite name=\"EmojiGold\">700");
    const std::optional<engine::Rect> buyCoin = SpriteOnScreen(*buyLabel);
    ASSERT_TRUE(buyCoin) << "the confirmation's price form draws the coin too";
    EXPECT_GT(ShareInHue(confirmation, *buyCoin, 50.0f), 0.35f);
}

}  // namespace
}  // namespace skyrend::app
