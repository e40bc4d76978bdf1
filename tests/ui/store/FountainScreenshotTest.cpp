// A coin fountain in flight in the running menus: the composed game boots to the home screen, the top bar's
// "Store" button opens the store and a gold purchase's items reach the store's fountain signal. With fixed
// frames the coins spring out and fly towards the top bar's gold; the window is written as PNG while they fly
// and probed where the coins are drawn, then the bar counts up once they have arrived.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "app/scenes/SceneNames.h"
#include "apps/screenshot/WindowSteps.h"
#include "data/caches/PlayerCache.h"
#include "data/webservices/PackItemData.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/UserData.h"
#include "effects/ParticleAttractor.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/di/SceneContext.h"
#include "hud/feed/CoinFountainFactory.h"
#include "online/client/GameSignals.h"
#include "skyrend/composition/Composition.h"
#include "support/EngineTestSupport.h"
#include "support/menus/MenusWindow.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/menus/MenuController.h"
#include "ui/purchase/CurrencyView.h"

namespace skyrend::app {
namespace {

using namespace engine;
using namespace engine::screenshot;
using skyrend::ui::ScreenId;
using Particle = presentation::ParticleAttractor::ParticleType;

constexpr float FrameSeconds = 1.0f / 60.0f;

// Frames of a fixed length until `done`, at most `frames` of them.
bool StepFrames(Window& window, const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        window.engine->Step(FrameSeconds);
    }
    return done();
}

// Pixels near a gold yellow (hue 30..60, saturated, bright) in a square of `half` pixels around a screen
// point (origin bottom-left, as the capture's rows are).
int GoldPixelsAround(const std::vector<std::uint8_t>& pixels, Vector2 at, int half) {
    int gold = 0;
    for (int y = std::max(0, int(at.y) - half); y < std::min(Height, int(at.y) + half); ++y) {
        for (int x = std::max(0, int(at.x) - half); x < std::min(Width, int(at.x) + half); ++x) {
            const auto [h, sat, value] =
                skyrend::test::Hsv(&pixels[(std::size_t(y) * Width + std::size_t(x)) * 4]);
            gold += h > 30.0f && h < 60.0f && sat > 0.45f && value > 0.55f;
        }
    }
    return gold;
}

struct Arrivals {
    std::vector<Particle> Types;
    void OnArrival(Particle type) { Types.push_back(type); }
};

class FountainScreenshotTest : public skyrend::test::GameWindowTest {};

TEST_F(FountainScreenshotTest, AGoldPurchasesCoinsFlyAboveTheStoreIntoTheTopBarsGold) {
    zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
    const auto cache = project.Get<data::PlayerCache>();
    const auto signal = project.Get<online::ShowStoreCoinFountainSignal>();
    const auto arrivalsSignal =
        project.Get<presentation::ParticleAttractor::ParticleLifetimeCompleteSignal>();
    const auto topBar = project.Get<ui::TopBarCurrency>();
    ASSERT_TRUE(cache && cache->UserData && cache->UserData->Profile && signal && arrivalsSignal && topBar);
    Arrivals arrivals;
    arrivalsSignal->Register(&arrivals, &Arrivals::OnArrival);

    GameObject* storeButton =
        skyrend::test::MenuNode("MenusRoot/SafeArea/Menus/HomeScreen/TopBar/StoreButton");
    ASSERT_NE(storeButton, nullptr);
    ASSERT_TRUE(skyrend::test::ClickUntil(window, *storeButton,
                                          [] { return skyrend::test::Shows(ScreenId::Store); }));
    StepUntil(
        window, [] { return false; }, 1.0);
    ui::CurrencyView* bar = topBar->Get();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->GoldLocator(), nullptr);

    ASSERT_TRUE(bar->_goldContainer && bar->_goldContainer->_amountText);
    engine::ui::Text* goldLabel = bar->_goldContainer->_amountText;
    const std::vector<std::uint8_t> before = Capture(window);

    // The purchase path has shown the balance left without the bundle's own 1000 gold; the profile has it.
    cache->UserData->Profile->Gold = 1500;
    data::PackItemData gold;
    gold.Type = data::StoreBundleItemType::Gold;
    gold.Amount = 1000;
    signal->Fire({gold});
    GameObject* layer = GameObject::Find(hud::CoinFactoryInstaller::MenuLayerName);
    ASSERT_NE(layer, nullptr);
    presentation::ParticleAttractor* fountain =
        layer->GetComponentInChildren<presentation::ParticleAttractor>();
    ASSERT_NE(fountain, nullptr) << "the store's coin fountain hangs on the menus' fountain layer";
    GameObject* coins = ui::FindUiNode(fountain->GetGameObject(), "FountainGold");
    ASSERT_NE(coins, nullptr);
    auto* emitter = coins->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(emitter, nullptr);

    // Half a second in: sprung out and flying, none arrived yet.
    ASSERT_TRUE(StepFrames(
        window, [&] { return emitter->Time() >= 0.5f; }, 120));
    ASSERT_TRUE(arrivals.Types.empty());
    std::vector<engine::Particle> flying(static_cast<std::size_t>(emitter->ParticleCount()));
    ASSERT_GT(emitter->GetParticles(flying), 5);
    const std::vector<std::uint8_t> shot = Capture(window);
    Save(shot, "menus-coin-fountain.png");
    int drawn = 0;
    for (const engine::Particle& coin : flying) {
        const Vector3 world = emitter->GetTransform().TransformPoint(coin.position);
        const Vector2 screen = engine::ui::WorldToScreenPointInCanvas(*coins, world);
        const int now = GoldPixelsAround(shot, screen, 6);
        drawn += now > 8 && GoldPixelsAround(before, screen, 6) * 2 < now;
    }
    EXPECT_GE(drawn, int(flying.size()) / 2) << "the coins are drawn gold where they fly, over the store";

    // They arrive at the gold bar, which then counts up to the profile's gold.
    ASSERT_TRUE(StepFrames(
        window, [&] { return !arrivals.Types.empty(); }, 300));
    EXPECT_EQ(arrivals.Types.front(), Particle::Coin);
    ASSERT_TRUE(StepFrames(
        window, [&] { return goldLabel->GetText() == "1500"; }, 600))
        << goldLabel->GetText();
    ASSERT_TRUE(StepFrames(
        window, [&] { return !engine::IsAlive(fountain) || !fountain->Active(); }, 600))
        << "the fountain goes back to its pool";
    arrivalsSignal->UnRegister(&arrivals, &Arrivals::OnArrival);
}

}  // namespace
}  // namespace skyrend::app
