// An offline match in the game's own composition, drawn in a real window: the local pilot's muzzle light,
// lit as a shot lights it, brightens the sprites around the barrel through the game's sprite shader, and the
// same frame drawn with the lights switched off is darker there. The glow is composed over the game camera,
// and no one colour covers more than 35 % of the match picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "BuildPaths.h"
#include "app/audio/MusicSignals.h"
#include "app/audio/PublishedAudio.h"
#include "app/scenes/MenuPlay.h"
#include "app/scenes/SceneNames.h"
#include "apps/screenshot/MatchQueries.h"
#include "apps/screenshot/WindowSteps.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Shader.h"
#include "engine/audio/AudioSystem.h"
#include "engine/screenshot/LookProbes.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/ProjectContext.h"
#include "game/core/GameState.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/PlayerEntity.h"
#include "online/client/SkyrendClientService.h"
#include "presentation/pawns/PawnFacade.h"
#include "presentation/pawns/PawnView.h"
#include "rendering/Lights.h"
#include "rendering/PostEffects.h"
#include "skyrend/composition/Composition.h"
#include "support/EngineTestSupport.h"

namespace skyrend::presentation {
namespace {

using namespace engine;
using namespace engine::screenshot;

using app::ClientService;
using app::GameplayCamera;
using app::LocalPawn;

bool Below(const Transform& transform, const Transform& root) {
    for (const Transform* t = &transform; t != nullptr; t = t->GetParent()) {
        if (t == &root) return true;
    }
    return false;
}

// The local pilot's muzzle light of the slot it holds (active in the hierarchy).
AnimatedPointLight* LocalMuzzleLight() {
    const auto service = ClientService();
    auto* facade = service ? dynamic_cast<PawnFacade*>(service->LocalPawnFacade()) : nullptr;
    auto* view = facade != nullptr ? dynamic_cast<PawnView*>(facade->View()) : nullptr;
    if (view == nullptr) return nullptr;
    for (ILight* light : LightController::Lights()) {
        auto* animated = dynamic_cast<AnimatedPointLight*>(light);
        if (animated != nullptr && animated->GetGameObject().GetName() == "MuzzleLight" &&
            animated->GetGameObject().ActiveInHierarchy() &&
            Below(animated->GetTransform(), view->GetTransform()))
            return animated;
    }
    return nullptr;
}

// The mean of the red, green and blue channels over the pixels within `radius` world units of `centre`.
float MeanBrightness(const std::vector<std::uint8_t>& pixels, const Camera& camera, Vector3 centre,
                     float radius) {
    float sum = 0.0f;
    int count = 0;
    constexpr int Steps = 12;
    for (int i = -Steps; i <= Steps; ++i) {
        for (int j = -Steps; j <= Steps; ++j) {
            const float dx = radius * static_cast<float>(i) / Steps;
            const float dy = radius * static_cast<float>(j) / Steps;
            if (dx * dx + dy * dy > radius * radius) continue;
            const Color c = PixelAt(pixels, camera, {centre.x + dx, centre.y + dy, 0.0f});
            sum += (c.r + c.g + c.b) / 3.0f;
            ++count;
        }
    }
    return count > 0 ? sum / static_cast<float>(count) : 0.0f;
}

TEST(MatchLightsScreenshotTest, AMuzzleLightBrightensTheMatchAroundTheBarrel) {
    engine::test::TempDir data;
    engine::test::ScopedEnv dataEnv{"SKYREND_DATA_DIR", data.Path().string()};
    engine::test::ScopedEnv contentEnv{"SKYREND_CONTENT_DIR", SKYREND_INSTALLED_CONTENT_DIR};
    const std::unique_ptr<AudioSystem> audio = app::MakeGameAudio(true);
    AnimationSystem animation;
    OPEN_WINDOW_OR_SKIP(window, std::make_unique<ui::UiSystem>(), &animation);
    app::SetEngineAudio(audio.get());
    app::RegisterComposition();
    SceneManager::LoadScene(app::scenes::Boot);
    ASSERT_TRUE(app::StepUntil(
        window, [] { return SceneManager::GetActiveScene().GetName() == app::scenes::Menus; }, 30))
        << "the boot reaches the menus";
    // Offline, the home screen's Play opens the local game screen, whose create button starts the match
    // (asked until the menus' controller, which starts with their first frame, has taken it).
    const auto request = zarvo::ProjectContext::ProjectContainer().Get<app::RequestActiveMenuSignal>();
    ASSERT_TRUE(app::StepUntil(
        window, [] { return FindObjectOfType<app::MenuPlay>() != nullptr; }, 5,
        [&] { request->Fire(app::ScreenTransitionType::Push, vireo::ScreenId::Loopback, nullptr); }));
    auto* play = FindObjectOfType<app::MenuPlay>();
    ASSERT_NE(play, nullptr);
    play->Press();
    ASSERT_TRUE(app::StepUntil(
        window, [] { return SceneManager::GetSceneByName(app::scenes::Gameplay) != nullptr && LocalPawn(); },
        60))
        << "the gameplay scene loads and the local pilot exists";
    ClientService()->OnCozyBarPressed();
    ASSERT_TRUE(app::StepUntil(
        window,
        [] {
            return ClientService()->GameModeState() == static_cast<std::int32_t>(game::GameState::Progress) &&
                   LocalPawn() != nullptr && LocalPawn()->IsAlive() && LocalMuzzleLight() != nullptr;
        },
        40))
        << "the match starts and the local pilot spawns with its weapon's light";
    ASSERT_FALSE(app::StepUntil(
        window, [] { return false; }, 1.0));  // a moment of play

    Camera* camera = GameplayCamera();
    ASSERT_NE(camera, nullptr);
    auto* glow = camera->GetGameObject().GetComponent<ComposeEffects>();
    ASSERT_TRUE(glow != nullptr && glow->Pass() != nullptr) << "the glow runs on the game camera";
    auto* controller = FindObjectOfType<LightController>();
    ASSERT_NE(controller, nullptr);

    // The shot's light, held at its full colour and intensity.
    AnimatedPointLight* muzzle = LocalMuzzleLight();
    ASSERT_NE(muzzle, nullptr);
    muzzle->ShowLight(false);
    for (int i = 0; i < 10; ++i) window.engine->Step(1.0f / 60.0f);
    ASSERT_GT(muzzle->Intensity(), 0.0f);
    const std::vector<ILight*> active = LightController::ActiveLights();
    ASSERT_NE(std::find(active.begin(), active.end(), muzzle), active.end()) << "the camera sees the light";
    const Vector3 at = muzzle->GetTransform().GetPosition();
    const std::vector<std::uint8_t> lit = Capture(window);
    Save(lit, "rendering_match_lit.png");
    // The arena's sky, layers and surfaces share the picture: no one colour takes it over.
    EXPECT_LE(LargestColourShare(lit), 0.35) << "of the match picture";

    // The same moment with the lights off: the controller stops uploading and the shaders see none.
    controller->SetEnabled(false);
    Shader::SetGlobalInt("MaxLights", 0);
    const std::vector<std::uint8_t> dark = Capture(window);
    Save(dark, "rendering_match_unlit.png");
    controller->SetEnabled(true);

    const float withLights = MeanBrightness(lit, *camera, at, 0.6f);
    const float withoutLights = MeanBrightness(dark, *camera, at, 0.6f);
    EXPECT_GT(withLights, withoutLights + 0.02f)
        << "around the barrel: " << withLights << " lit, " << withoutLights << " unlit";
    const Color litPixel = PixelAt(lit, *camera, at);
    const Color darkPixel = PixelAt(dark, *camera, at);
    EXPECT_GE(litPixel.r + litPixel.g + litPixel.b, darkPixel.r + darkPixel.g + darkPixel.b)
        << "the pixel at the muzzle";
}

}  // namespace
}  // namespace skyrend::presentation
