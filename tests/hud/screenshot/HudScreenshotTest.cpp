// The gameplay HUD drawn for real in a window: built and bound as the gameplay scene binds it, over a
// match in progress as its signals tell it (the phase, an ammo fill and a cooldown, a countdown number) and
// with the cozy bar slid in and the perk ready. The picture is written as hud-in-match.png for a person to
// look at and checked at probe points on the gauges, the bar, the number, the menu button and the perk-ready
// sparks around the perk button.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/Container.h"
#include "hud/controls/HudButtons.h"
#include "hud/controls/PerkButtonDisplay.h"
#include "hud/controls/ReadyPerkPlayer.h"
#include "hud/gameplay/GameplayHud.h"
#include "hud/overlays/CountdownTimerView.h"
#include "hud/overlays/CozyBar.h"
#include "input/AmmoChargeController.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/GameSignals.h"
#include "online/client/LoopbackSignals.h"
#include "presentation/pawns/PawnSignals.h"
#include "support/EngineTestSupport.h"

namespace skyrend::hud {
namespace {

using namespace engine::screenshot;

// The reference layout is 1920 x 1080; the window is a third of it.
constexpr float Scale = static_cast<float>(Width) / 1920.0f;

struct Rgb {
    float r, g, b;
};

Rgb At(const std::vector<std::uint8_t>& pixels, float refX, float refY) {
    const int x = static_cast<int>(refX * Scale);
    const int y = static_cast<int>(refY * Scale);
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
}

bool Near(Rgb c, Rgb want, float tolerance = 0.08f) {
    return std::abs(c.r - want.r) < tolerance && std::abs(c.g - want.g) < tolerance &&
           std::abs(c.b - want.b) < tolerance;
}

std::string Show(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// Orange: the gauges' full colour and the countdown number.
bool IsAccent(Rgb c) {
    return c.r > 0.8f && c.g > 0.45f && c.g < 0.75f && c.b < 0.25f;
}

// The sparks' pale gold (faded towards the background as they die): neither the button's blue nor the
// gauges' orange, which lie elsewhere.
bool IsSpark(Rgb c) {
    return c.r > 0.3f && c.g > 0.8f * c.r && c.b < 0.75f * c.r && c.b > 0.25f * c.r;
}

TEST(HudScreenshotTest, TheHudOverAMatchShowsItsGaugesCountdownMenuButtonAndCozyBar) {
    // The installed content: the skin beside the layouts and the game's typeface.
    engine::test::ScopedEnv contentEnv{"SKYREND_CONTENT_DIR", SKYREND_INSTALLED_CONTENT_DIR};
    OPEN_WINDOW_OR_SKIP(window, std::make_unique<engine::ui::UiSystem>());
    engine::GameObject& camera = engine::GameObject::Create("Main Camera");
    camera.GetTransform().SetPosition({0, 0, -10});
    camera.AddComponent<engine::Camera>().backgroundColor = {0.05f, 0.05f, 0.08f, 1.0f};

    // What the client service's installer binds in the project, then the gameplay scene's container.
    zarvo::Container project;
    project.BindSelf<online::GameStateChangedSignal>();
    project.BindSelf<online::GameTimerChangedSignal>();
    project.BindSelf<online::LocalPawnCreatedSignal>();
    project.BindSelf<online::ShowLoadingScreenSignal>();
    project.BindSelf<online::InGameMenuToggledSignal>();
    project.BindSelf<online::JoinRequestGrantedSignal>();
    project.BindSelf<online::LocalPlayerKilledSignal>();
    project.BindSelf<vireo::RequestLoadoutSignal>();
    zarvo::Container scene{&project};
    auto& installer = engine::GameObject::Create("SceneContext").AddComponent<GameplayHudInstaller>();
    installer.Objects = GameplayHudBuilder::Build(engine::SceneManager::GetActiveScene());
    installer.InstallBindings(scene);
    scene.CreateNoNLazyObjects();

    // The match: the local pilot spawned, half the primary's ammo, the secondary cooled down, a number.
    scene.Get<GameplayUIStateChangeSignal>()->Fire(GameplayUIState::Spawned);
    scene.Get<input::UpdateWeaponFillSignal>()->Fire(true, 0.5f);
    scene.Get<input::WeaponCooldownChangedSignal>()->Fire(false, 1.0f);
    installer.Objects.Countdown->ShowCountdown("3");
    // The perk charged: its button shows the ready sparks.
    const auto perk = scene.Get<PerkButtonDisplay>();
    ASSERT_TRUE(perk);
    perk->Client = test::ReadyPerkPlayer::Service();
    scene.Get<presentation::PawnPerkChargeChangedSignal>()->Fire(test::ReadyPerkPlayer::ID, 300, 100);
    engine::GameObject& cozy = engine::Object::Instantiate(CozyBarTemplate());
    CozyBarView* bar = cozy.GetComponent<CozyBarView>();
    ASSERT_NE(bar, nullptr);
    bar->Show("START MATCH", "1 of 6 ready");
    for (int i = 0; i < 40; ++i) window.engine->Step(1.0f / 60.0f);

    const std::vector<std::uint8_t> picture = Capture(window);
    Save(picture, "hud-in-match.png");

    // Secondary gauge (centre 1590, 120): full, orange.
    EXPECT_TRUE(IsAccent(At(picture, 1590.0f, 120.0f))) << Show(At(picture, 1590.0f, 120.0f));
    // Primary gauge (centre 1780, 150) half full from the bottom clockwise: the left half in the
    // recharge grey, the right half the dark backing (the skin's disc).
    const Rgb left = At(picture, 1780.0f - 36.0f, 150.0f);
    const Rgb right = At(picture, 1780.0f + 36.0f, 150.0f);
    EXPECT_TRUE(Near(left, {0.55f, 0.55f, 0.6f})) << Show(left);
    EXPECT_TRUE(right.r < 0.2f && right.g < 0.2f && right.b < 0.25f) << Show(right);
    // Dodge gauge (centre 1780, 340): full.
    EXPECT_TRUE(IsAccent(At(picture, 1780.0f, 340.0f))) << Show(At(picture, 1780.0f, 340.0f));
    // The menu button, top left (25..175 x 978..1042), left of its label: the skin's slate-blue button face.
    const Rgb menu = At(picture, 40.0f, 1010.0f);
    EXPECT_TRUE(menu.b > 0.5f && menu.b > menu.r + 0.2f) << Show(menu);
    // The cozy bar slid in under the top edge (its panel 510..1410 x 925..1055), its title orange: the
    // skin's panel, dark indigo inside its lit rim.
    const Rgb panel = At(picture, 540.0f, 940.0f);
    EXPECT_TRUE(panel.r < 0.2f && panel.g < 0.2f && panel.b < 0.3f && panel.b > panel.r + 0.05f)
        << Show(panel);
    int title = 0, number = 0;
    for (float x = 700.0f; x < 1220.0f; x += 3.0f) {
        for (float y = 1000.0f; y < 1040.0f; y += 3.0f) title += IsAccent(At(picture, x, y)) ? 1 : 0;
    }
    for (float x = 880.0f; x < 1040.0f; x += 3.0f) {
        for (float y = 560.0f; y < 760.0f; y += 3.0f) number += IsAccent(At(picture, x, y)) ? 1 : 0;
    }
    EXPECT_GT(title, 10) << "the bar's title";
    EXPECT_GT(number, 20) << "the countdown number";
    // The perk button (centre 1590, 320; 130 across): sparks flown out past its edge, and none far from it.
    const float perkX = 1590.0f, perkY = 320.0f, half = HudButtons::PerkButtonSize * 0.5f;
    int near = 0, far = 0;
    for (float x = perkX - 2.0f * half; x < perkX + 2.0f * half; x += 3.0f) {
        for (float y = perkY - 2.0f * half; y < perkY + 2.0f * half; y += 3.0f) {
            const bool outside = std::abs(x - perkX) > half + 4.0f || std::abs(y - perkY) > half + 4.0f;
            if (outside && IsSpark(At(picture, x, y))) ++near;
        }
    }
    for (float x = 1100.0f; x < 1300.0f; x += 3.0f) {
        for (float y = 250.0f; y < 390.0f; y += 3.0f) far += IsSpark(At(picture, x, y)) ? 1 : 0;
    }
    EXPECT_GT(near, 3) << "the perk-ready sparks";
    EXPECT_EQ(far, 0);
    // Above the bar, clear of the HUD: the camera's background.
    EXPECT_TRUE(Near(At(picture, 960.0f, 1075.0f), {0.05f, 0.05f, 0.08f}, 0.04f));
    scene.Dispose();
}

}  // namespace
}  // namespace skyrend::hud
