// An offline match in the game's own composition, drawn in a real window from the installed content: the
// menus' "Play" starts it against bots on the in-process server, the gameplay scene loads with its arena,
// the local pilot spawns, and the match is drawn. The picture is written as PNG for a person to look at.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "BuildPaths.h"
#include "app/audio/PublishedAudio.h"
#include "app/scenes/MenuPlay.h"
#include "app/scenes/SceneNames.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/ProjectContext.h"
#include "game/core/GameState.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/PlayerEntity.h"
#include "online/client/SkyrendClientService.h"
#include "skyrend/composition/Composition.h"
#include "support/EngineTestSupport.h"

namespace skyrend::app {
namespace {

using namespace engine;
using namespace engine::screenshot;

// Frames at the wall clock's pace (the room runs in real time on its own thread) until `done`, at most
// `limitSeconds`.
bool StepUntil(Window& window, const std::function<bool()>& done, double limitSeconds) {
    const auto start = std::chrono::steady_clock::now();
    auto last = start;
    while (!done()) {
        const auto now = std::chrono::steady_clock::now();
        if (std::chrono::duration<double>(now - start).count() > limitSeconds) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(8));
        window.engine->Step(std::chrono::duration<float>(now - last).count());
        last = now;
    }
    return true;
}

std::shared_ptr<online::SkyrendClientService> ClientService() {
    return std::dynamic_pointer_cast<online::SkyrendClientService>(
        zarvo::ProjectContext::ProjectContainer().Get<vireo::ISkyrendClientService>());
}

game::PawnEntity* LocalPawn() {
    const auto service = ClientService();
    game::SkyrendGameCore* core = service ? service->GameInstance() : nullptr;
    game::PlayerEntity* player = core != nullptr ? core->LocalPlayer() : nullptr;
    return player != nullptr ? dynamic_cast<game::PawnEntity*>(player->ControlledEntity()) : nullptr;
}

engine::Camera* GameplayCamera() {
    engine::Scene* scene = SceneManager::GetSceneByName(scenes::Gameplay);
    if (scene == nullptr) return nullptr;
    for (GameObject* object : scene->GetRootGameObjects()) {
        if (auto* camera = object->GetComponent<engine::Camera>()) return camera;
    }
    return nullptr;
}

TEST(PlayScreenshotTest, PlayInTheMenusStartsAnOfflineMatchThatIsDrawn) {
    engine::test::TempDir data;
    engine::test::ScopedEnv dataEnv{"SKYREND_DATA_DIR", data.Path().string()};
    engine::test::ScopedEnv contentEnv{"SKYREND_CONTENT_DIR", SKYREND_INSTALLED_CONTENT_DIR};
    // The game's sound, silent, made first so that it outlives the engine, as in the game.
    const std::unique_ptr<AudioSystem> audio = MakeGameAudio(true);
    // The game's animators, advanced by the frame loop as in the game.
    AnimationSystem animation;
    OPEN_WINDOW_OR_SKIP(window, std::make_unique<ui::UiSystem>(), &animation);
    SetEngineAudio(audio.get());
    RegisterComposition();
    SceneManager::LoadScene(scenes::Boot);
    ASSERT_TRUE(StepUntil(
        window, [] { return SceneManager::GetActiveScene().GetName() == scenes::Menus; }, 30))
        << "the boot reaches the menus";
    auto* play = FindObjectOfType<MenuPlay>();
    ASSERT_NE(play, nullptr) << "the menus' play button";
    play->Press();

    ASSERT_TRUE(StepUntil(
        window, [] { return SceneManager::GetSceneByName(scenes::Gameplay) != nullptr && LocalPawn(); }, 60))
        << "the gameplay scene loads and the local pilot exists";
    // The host starts the match, as its cozy bar does; until then, and for a moment after, every pilot is a
    // ghost and its body is not drawn.
    ClientService()->OnCozyBarPressed();
    ASSERT_TRUE(StepUntil(
        window,
        [] {
            return ClientService()->GameModeState() == static_cast<std::int32_t>(game::GameState::Progress) &&
                   LocalPawn() != nullptr && LocalPawn()->IsAlive();
        },
        40))
        << "the match starts and the local pilot spawns";
    ASSERT_FALSE(StepUntil(
        window, [] { return false; }, 3.0));  // some seconds of play

    // The bots' pilots are in the match beside the local one, each with its view.
    const auto pawns = ClientService()->PawnFacades();
    EXPECT_GT(pawns.size(), 1u);
    for (const auto& entry : pawns) EXPECT_NE(entry.Facade, nullptr);
    // The player hears from where the camera looks (the camera may be off by its shake).
    engine::Camera* camera = GameplayCamera();
    ASSERT_NE(camera, nullptr);
    const Vector3 eye = camera->GetTransform().GetPosition();
    const Vector3 ear = audio->Listener().Position();
    EXPECT_NEAR(ear.x, eye.x, 0.5f);
    EXPECT_NEAR(ear.y, eye.y, 0.5f);
    EXPECT_GT(std::abs(eye.x) + std::abs(eye.y), 0.5f) << "the camera has left the world origin";
    const std::vector<std::uint8_t> picture = Capture(window);
    Save(picture, "offline-match.png");
}

}  // namespace
}  // namespace skyrend::app
