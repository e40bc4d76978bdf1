// The purchase screens of the real game in a window: the home screen's top bar carries the gold and paragon
// balances, and the purchase confirmation screen, opened as a store tile opens it, shows a three-item bundle
// as its carousel (the centre entry last), the price on the amber buy button and each entry's texts. Both
// are written as PNG and probed where the elements stand.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "app/audio/PublishedAudio.h"
#include "app/scenes/SceneNames.h"
#include "apps/screenshot/WindowSteps.h"
#include "data/caches/PlayerCache.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/StoreBundleData.h"
#include "data/staticdata/Weapon.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/animation/AnimationSlot.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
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
#include "ui/overlays/BlockingMessage.h"
#include "ui/purchase/ConfirmPurchase.h"

namespace skyrend::ui {
namespace {

using namespace engine::screenshot;
using Type = data::StoreBundleItemType;

using test::Controller;
using test::Showing;

// Pixels of an element's rect whose colour lies within `reach` of `colour` in every channel.
int Near(const std::vector<std::uint8_t>& pixels, const engine::GameObject& element, engine::Color colour,
         float reach) {
    return test::CountNear(pixels, test::BoxOf(element), colour, reach);
}

// The mean brightness (0..1) of an element's rect.
float Brightness(const std::vector<std::uint8_t>& pixels, const engine::GameObject& element) {
    return test::MeanBrightness(pixels, test::BoxOf(element));
}

// The share of an element's rect in the amber of the primary button (hue 25..55 degrees, saturated, lit).
float AmberShare(const std::vector<std::uint8_t>& pixels, const engine::GameObject& element) {
    return test::ShareInHue(pixels, test::BoxOf(element), 40.0f, 15.0f, 0.35f);
}

engine::GameObject& NodeOf(const MenuView& screen, const char* path) {
    engine::GameObject* node = FindUiNode(screen.GetGameObject(), path);
    EXPECT_NE(node, nullptr) << path;
    return node != nullptr ? *node : screen.GetGameObject();
}

// A press of a button, as its click delivers it (the window's input is not attached here).
void Press(engine::GameObject& button) {
    auto* pressed = button.GetComponent<engine::ui::Button>();
    ASSERT_NE(pressed, nullptr) << button.GetName();
    pressed->onClick.Invoke();
}

class PurchaseScreensTest : public test::GameWindowTest {
protected:
    PurchaseScreensTest() : GameWindowTest({.GameAudio = true, .WindowInput = false}) {}

    // The confirmation screen opened as a store tile opens it, once every entry is filled; none otherwise.
    ConfirmPurchaseMenu* Confirm(std::int32_t id, std::int32_t gold, std::int32_t paragon,
                                 std::vector<data::StoreBundleItemData> items) {
        auto bundle = std::make_shared<data::StoreBundleData>();
        bundle->ID = id;
        bundle->CategoryID = 4;
        bundle->PriceGold = gold;
        bundle->PriceParagon = paragon;
        bundle->Items = std::move(items);
        _context = {bundle, false};
        zarvo::ProjectContext::ProjectContainer().Get<app::RequestActiveMenuSignal>()->Fire(
            app::ScreenTransitionType::Push, ScreenId::PurchaseConfirmation, &_context);
        if (!app::StepUntil(
                window, [] { return Showing(ScreenId::PurchaseConfirmation); }, 10))
            return nullptr;
        auto* screen =
            dynamic_cast<ConfirmPurchaseMenu*>(Controller()->GetMenuById(ScreenId::PurchaseConfirmation));
        if (screen == nullptr || !app::StepUntil(
                                     window, [&] { return !screen->Populating(); }, 5))
            return nullptr;
        return screen;
    }

    ConfirmPurchaseContext _context;
};

TEST_F(PurchaseScreensTest, TheTopBarsBalancesAndTheConfirmationCarousel) {
    app::StepUntil(
        window, [] { return false; }, 0.5);
    MenuView* home = Controller()->GetMenuById(ScreenId::Home);
    ASSERT_NE(home, nullptr);
    {
        const std::vector<std::uint8_t> pixels = Capture(window);
        Save(pixels, "purchase-1-home-balances.png");
        for (const char* bar : {"TopBar/Currency/Gold", "TopBar/Currency/Paragon"}) {
            engine::GameObject& node = NodeOf(*home, bar);
            EXPECT_TRUE(node.ActiveInHierarchy()) << bar;
            auto* amount =
                NodeOf(*home, (std::string(bar) + "/Amount").c_str()).GetComponent<engine::ui::Text>();
            ASSERT_NE(amount, nullptr);
            EXPECT_GE(Near(pixels, amount->GetGameObject(), amount->color, 0.2f), 3) << bar << ": its amount";
            EXPECT_GT(Brightness(pixels, node), Brightness(pixels, NodeOf(*home, "TopBar")) * 0.9f)
                << bar << ": its panel over the bar";
        }
    }

    // A store tile's click: the bundle goes to the confirmation screen.
    ConfirmPurchaseMenu* screen = Confirm(
        70, 500, 50, {{0, int(Type::Gold), 1000}, {0, int(Type::Paragon), 200}, {1, int(Type::Pack), 1}});
    ASSERT_NE(screen, nullptr) << "every entry filled";
    app::StepUntil(
        window, [] { return false; }, 0.3);
    const std::vector<std::uint8_t> pixels = Capture(window);
    Save(pixels, "purchase-2-confirmation.png");

    engine::GameObject& buy = NodeOf(*screen, "Buy");
    EXPECT_GT(AmberShare(pixels, buy), 0.3f) << "the amber buy button";
    auto* price = NodeOf(*screen, "Buy/Price").GetComponent<engine::ui::Text>();
    EXPECT_EQ(price->GetText(), "<sprite name=\"EmojiGold\">500");
    EXPECT_GE(Near(pixels, price->GetGameObject(), price->color, 0.2f), 3) << "the price's digits";

    for (const char* entry : {"Carousel/Small0", "Carousel/Small1", "Carousel/Medium0"}) {
        engine::GameObject& node = NodeOf(*screen, entry);
        EXPECT_TRUE(node.ActiveInHierarchy()) << entry;
        auto* details =
            NodeOf(*screen, (std::string(entry) + "/Details").c_str()).GetComponent<engine::ui::Text>();
        EXPECT_GE(Near(pixels, details->GetGameObject(), details->color, 0.2f), 3)
            << entry << ": its details";
        // A pack's entry has no category header (its title is its name).
        auto* category =
            NodeOf(*screen, (std::string(entry) + "/Category").c_str()).GetComponent<engine::ui::Text>();
        if (!category->GetText().empty()) {
            EXPECT_GE(Near(pixels, category->GetGameObject(), category->color, 0.2f), 3)
                << entry << ": its header";
        }
    }
    EXPECT_FALSE(NodeOf(*screen, "Carousel/Medium1").ActiveSelf()) << "two-item entry unused";
    EXPECT_FALSE(NodeOf(*screen, "Carousel/Large0").ActiveSelf()) << "one-item entry unused";
    // The centre entry stands between the other two.
    const auto centre = [&](const char* entry) {
        const auto corners =
            NodeOf(*screen, entry).GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
        return (corners[0].x + corners[2].x) / 2;
    };
    EXPECT_LT(centre("Carousel/Small0"), centre("Carousel/Medium0"));
    EXPECT_LT(centre("Carousel/Medium0"), centre("Carousel/Small1"));
    // The gold amount in its own colour.
    auto* amount = NodeOf(*screen, "Carousel/Medium0/Amount").GetComponent<engine::ui::Text>();
    EXPECT_GE(Near(pixels, amount->GetGameObject(),
                   engine::Color(0xfd / 255.0f, 0xdf / 255.0f, 0x98 / 255.0f, 1.0f), 0.2f),
              3)
        << "the gold amount";
}

// The info button of a weapon's entry opens its stats over the card and closes them again; an entry of
// gold has no stats and no button; the screen's back button leads back; too little gold is said over the
// store.
TEST_F(PurchaseScreensTest, AWeaponsInfoPanelTheBackButtonAndTooLittleGoldAnswer) {
    app::StepUntil(
        window, [] { return false; }, 0.5);
    const auto data = zarvo::ProjectContext::ProjectContainer().Get<data::IDataService>();
    ASSERT_TRUE(data);
    std::int32_t weaponID = 0;
    for (const auto& weapon : *data->Weapons())
        if (weapon->WeaponTypeID > 0) {
            weaponID = weapon->ID;
            break;
        }
    ASSERT_NE(weaponID, 0);
    ConfirmPurchaseMenu* screen =
        Confirm(71, 300, 0, {{weaponID, int(Type::Weapon), 1}, {0, int(Type::Gold), 500}});
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(NodeOf(*screen, "Carousel/Medium0/InfoButton").ActiveInHierarchy()) << "the weapon's button";
    EXPECT_FALSE(NodeOf(*screen, "Carousel/Medium1/InfoButton").ActiveInHierarchy()) << "gold has no stats";

    Press(NodeOf(*screen, "Carousel/Medium0/InfoButton"));
    app::StepUntil(
        window, [] { return false; }, 0.3);
    const std::vector<std::uint8_t> pixels = Capture(window);
    Save(pixels, "purchase-3-weapon-stats.png");
    EXPECT_TRUE(NodeOf(*screen, "Carousel/Medium0/Info/WeaponStats").ActiveInHierarchy());
    EXPECT_FALSE(NodeOf(*screen, "Carousel/Medium0/Info/PerkStats").ActiveInHierarchy());
    for (const char* row : {"Damage", "Range", "FireRate"}) {
        auto* value =
            NodeOf(*screen, (std::string("Carousel/Medium0/Info/WeaponStats/") + row + "/Value").c_str())
                .GetComponent<engine::ui::Text>();
        ASSERT_NE(value, nullptr) << row;
        EXPECT_FALSE(value->GetText().empty()) << row;
        EXPECT_GE(Near(pixels, value->GetGameObject(), value->color, 0.2f), 3)
            << row << ": its value is drawn";
    }
    Press(NodeOf(*screen, "Carousel/Medium0/InfoButton"));
    app::StepUntil(
        window, [] { return false; }, 0.3);
    EXPECT_FALSE(NodeOf(*screen, "Carousel/Medium0/Info").ActiveInHierarchy()) << "a second press closes it";

    engine::GameObject& back = NodeOf(*screen, "BackButton");
    EXPECT_GT(Brightness(pixels, back), 0.1f) << "the back button is drawn";
    Press(back);
    EXPECT_TRUE(app::StepUntil(
        window, [] { return Showing(ScreenId::Home); }, 5))
        << "back leaves the confirmation";

    // Buying with too little gold says so over the store, which opens at its gold.
    auto& project = zarvo::ProjectContext::ProjectContainer();
    const auto cache = project.Get<data::PlayerCache>();
    ASSERT_TRUE(cache && cache->UserData && cache->UserData->Profile);
    cache->UserData->Profile->Gold = 299;
    screen = Confirm(72, 300, 0, {{0, int(Type::Paragon), 50}});
    ASSERT_NE(screen, nullptr);
    Press(NodeOf(*screen, "Buy"));
    ASSERT_TRUE(app::StepUntil(
        window, [] { return Showing(ScreenId::Store); }, 5))
        << "the store opens";
    const auto layer = project.Get<OverlayLayer>();
    ASSERT_TRUE(layer && layer->Message && layer->Message->TextRef);
    const std::vector<std::uint8_t> refused = Capture(window);
    Save(refused, "purchase-4-too-little-gold.png");
    EXPECT_EQ(layer->Message->TextRef->GetText(), "You don't have enough Gold.");
    EXPECT_GE(Near(refused, layer->Message->TextRef->GetGameObject(), layer->Message->TextRef->color, 0.2f),
              3)
        << "the toast is drawn over the store";
}

}  // namespace
}  // namespace skyrend::ui
