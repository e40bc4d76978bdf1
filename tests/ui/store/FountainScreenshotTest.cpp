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

std::shared_ptr<ui::MenuController> Controller() {
    for (zarvo::SceneContext* context : FindObjectsOfType<zarvo::SceneContext>())
        if (context->GetContainer() != nullptr)
            if (auto controller = context->GetContainer()->Get<ui::MenuController>()) return controller;
    return nullptr;
}

bool Shows(ScreenId screen) {
    const auto controller = Controller();
    return controller && controller->CurrentScreen() == screen;
}

GameObject* Node(const std::string& path) {
    GameObject* canvas = GameObject::Find(MenuCanvasName);
    return canvas != nullptr ? ui::FindUiNode(*canvas, path) : nullptr;
}

// Frames of a fixed length until `done`, at most `frames` of them.
bool StepFrames(Window& window, const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        window.engine->Step(FrameSeconds);
    }
    return done();
}

// Hue in degrees, saturation and value of a pixel.
std::array<float, 3> Hsv(const std::uint8_t* p) {
    const float r = p[0] / 255.0f, g = p[1] / 255.0f, b = p[2] / 255.0f;
    const float max = std::max({r, g, b}), min = std::min({r, g, b}), range = max - min;
    float hue = 0.0f;
    if (range > 0.0f) {
        if (max == r)
            hue = 60.0f * std::fmod((g - b) / range + 6.0f, 6.0f);
        else if (max == g)
            hue = 60.0f * ((b - r) / range + 2.0f);
        else
            hue = 60.0f * ((r - g) / range + 4.0f);
    }
    return {hue, max > 0.0f ? range / max : 0.0f, max};
}

// Pixels near a gold yellow (hue 30..60, saturated, bright) in a square of `half` pixels around a screen
// point (origin bottom-left, as the capture's rows are).
int GoldPixelsAround(const std::vector<std::uint8_t>& pixels, Vector2 at, int half) {
    int gold = 0;
    for (int y = std::max(0, int(at.y) - half); y < std::min(Height, int(at.y) + half); ++y) {
        for (int x = std::max(0, int(at.x) - half); x < std::min(Width, int(at.x) + half); ++x) {
            const auto [h, sat, value] = Hsv(&pixels[(std::size_t(y) * Width + std::size_t(x)) * 4]);
            gold += h > 30.0f && h < 60.0f && sat > 0.45f && value > 0.55f;
        }
    }
    return gold;
}

struct Arrivals {
    std::vector<Particle> Types;
    void OnArrival(Particle type) { Types.push_back(type); }
};

TEST(FountainScreenshotTest, AGoldPurchasesCoinsFlyAboveTheStoreIntoTheTopBarsGold) {
    engine::test::TempDir data;
    engine::test::ScopedEnv dataEnv{"SKYREND_DATA_DIR", data.Path().string()};
    engine::test::ScopedEnv contentEnv{"SKYREND_CONTENT_DIR", SKYREND_INSTALLED_CONTENT_DIR};
    InputSystem input;
    auto uiSystem = std::make_unique<engine::ui::UiSystem>();
    uiSystem->SetInput(&input);
    OPEN_WINDOW_OR_SKIP(window, std::move(uiSystem));
    window.sdl->AttachInput(input);
    RegisterComposition();
    SceneManager::LoadScene(scenes::Boot);
    ASSERT_TRUE(StepUntil(
        window, [] { return Shows(ScreenId::Home); }, 30))
        << "the boot reaches the home screen";

    zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
    const auto cache = project.Get<data::PlayerCache>();
    const auto signal = project.Get<online::ShowStoreCoinFountainSignal>();
    const auto arrivalsSignal =
        project.Get<presentation::ParticleAttractor::ParticleLifetimeCompleteSignal>();
    const auto topBar = project.Get<ui::TopBarCurrency>();
    ASSERT_TRUE(cache && cache->UserData && cache->UserData->Profile && signal && arrivalsSignal && topBar);
    Arrivals arrivals;
    arrivalsSignal->Register(&arrivals, &Arrivals::OnArrival);

    GameObject* storeButton = Node("MenusRoot/SafeArea/Menus/HomeScreen/TopBar/StoreButton");
    ASSERT_NE(storeButton, nullptr);
    Click(window, *storeButton);
    ASSERT_TRUE(StepUntil(
        window, [] { return Shows(ScreenId::Store); }, 10));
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
