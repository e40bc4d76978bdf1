// An offline match in the game's own composition, drawn in a real window from the installed content: the
// menus' "Play" starts it against bots on the in-process server, the gameplay scene loads with its arena,
// the local pilot spawns, and the match is drawn. The picture is written as PNG for a person to look at.
// Then two short matches in a row, each started with the Return key through the window's event queue, each
// played to game over and back to the menus. The match is stepped with the frames.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "BuildPaths.h"
#include "MatchQueries.h"
#include "WindowSteps.h"
#include "app/audio/MusicSignals.h"
#include "app/audio/PublishedAudio.h"
#include "app/boot/MessageBox.h"
#include "app/scenes/SceneNames.h"
#include "data/settings/BuildSettings.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/screenshot/LookProbes.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/ProjectContext.h"
#include "game/core/GameState.h"
#include "game/core/MutatorType.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/PlayerEntity.h"
#include "online/client/SkyrendClientService.h"
#include "skyrend/composition/Composition.h"
#include "support/EngineTestSupport.h"
#include "support/online/ComposedSteppedFrames.h"
#include "ui/home/LocalMatchStart.h"
#include "ui/widgets/BindingIcons.h"

namespace skyrend::app {
namespace {

using namespace engine;
using namespace engine::screenshot;

// The game's own composition with its in-process match stepped with the window's frames, so that it plays
// the same however loaded the machine is.
class PlayScreenshotTest : public ::testing::Test {
protected:
    // Stepped frames (each 1/60 s of the engine's and the match's time) until `done`, at most `limitSeconds`
    // of engine time; `before` runs before every frame.
    bool StepUntil(Window& window, const std::function<bool()>& done, double limitSeconds,
                   const std::function<void()>& before = {}) {
        return frames.Until(*window.engine, done, limitSeconds, before);
    }

    online::test::ComposedSteppedFrames frames;
};

TEST_F(PlayScreenshotTest, PlayInTheMenusStartsAnOfflineMatchThatIsDrawn) {
    engine::test::TempDir data;
    engine::test::ScopedEnv dataEnv{"SKYREND_DATA_DIR", data.Path().string()};
    engine::test::ScopedEnv contentEnv{"SKYREND_CONTENT_DIR", SKYREND_INSTALLED_CONTENT_DIR};
    // The game's sound, silent, made first so that it outlives the engine, as in the game.
    const std::unique_ptr<AudioSystem> audio = MakeGameAudio(true);
    // The game's animators, advanced by the frame loop as in the game.
    AnimationSystem animation;
    OPEN_WINDOW_OR_SKIP(window, std::make_unique<engine::ui::UiSystem>(), &animation);
    SetEngineAudio(audio.get());
    RegisterComposition({}, frames.Clocks());
    SceneManager::LoadScene(scenes::Boot);
    ASSERT_TRUE(StepUntil(
        window, [] { return SceneManager::GetActiveScene().GetName() == scenes::Menus; }, 30))
        << "the boot reaches the menus";
    // Offline, the home screen's Play opens the local game screen, whose create button starts the match
    // (asked until the menus' controller, which starts with their first frame, has taken it).
    const auto request = zarvo::ProjectContext::ProjectContainer().Get<RequestActiveMenuSignal>();
    ASSERT_TRUE(StepUntil(
        window, [] { return FindObjectOfType<ui::LocalMatchStart>() != nullptr; }, 5,
        [&] { request->Fire(ScreenTransitionType::Push, vireo::ScreenId::Loopback, nullptr); }));
    auto* play = FindObjectOfType<ui::LocalMatchStart>();
    ASSERT_NE(play, nullptr) << "the local game screen's create button";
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
    for (const auto& entry : pawns) EXPECT_NE(entry.Pawn, nullptr);
    // The player hears from where the camera looks (the camera may be off by its shake).
    engine::Camera* camera = GameplayCamera();
    ASSERT_NE(camera, nullptr);
    const Vector3 eye = camera->GetTransform().GetPosition();
    const Vector3 ear = audio->Listener().Position();
    EXPECT_NEAR(ear.x, eye.x, 0.5f);
    EXPECT_NEAR(ear.y, eye.y, 0.5f);
    // The camera follows the pilot: off the world origin wherever the pilot is away from it (one of the
    // map's spawn points stands on the origin's column, where the camera stays near it).
    if (const game::PawnEntity* pilot = LocalPawn();
        pilot != nullptr && std::abs(pilot->Position().X) + std::abs(pilot->Position().Y) > 3.0f) {
        EXPECT_GT(std::abs(eye.x) + std::abs(eye.y), 0.5f)
            << "the camera has left the world origin for the pilot at " << pilot->Position().X << ", "
            << pilot->Position().Y;
    }
    const std::vector<std::uint8_t> picture = Capture(window);
    Save(picture, "offline-match.png");
    // The weapon and dodge buttons show the desktop's glyphs: the mouse buttons' pictures, the dodge key's
    // name.
    std::map<input::BindingIconAction, const ui::BindingIconUI*> hints;
    for (const ui::BindingIconUI* hint : engine::FindObjectsOfType<ui::BindingIconUI>())
        hints[hint->Type] = hint;
    const auto icon = [&](input::BindingIconAction action) {
        const ui::BindingIconUI* hint = hints[action];
        return hint && hint->Image && hint->Image->IsEnabled() && hint->Image->sprite
                   ? hint->Image->sprite->name
                   : std::string("<none>");
    };
    EXPECT_EQ(icon(input::BindingIconAction::GameplayFire), "MouseLeft");
    EXPECT_EQ(icon(input::BindingIconAction::GameplayFireSecondary), "MouseRight");
    const ui::BindingIconUI* dodge = hints[input::BindingIconAction::GameplayBoost];
    ASSERT_TRUE(dodge && dodge->Text);
    EXPECT_EQ(dodge->Text->GetText(), "Space");
    // The arena's look shares the picture out: no one colour covers more than 35 % of it.
    EXPECT_LE(LargestColourShare(picture), 0.35) << "of the match picture";
}

// Two matches in a row: a suite of its own, so that it runs beside the first.
class PlayAgainScreenshotTest : public PlayScreenshotTest {};

TEST_F(PlayAgainScreenshotTest,
       TwoOfflineMatchesInARowEachStartedFromTheMenusThroughTheReturnKeyAndTheLocalGameScreen) {
    engine::test::TempDir data;
    engine::test::ScopedEnv dataEnv{"SKYREND_DATA_DIR", data.Path().string()};
    engine::test::ScopedEnv contentEnv{"SKYREND_CONTENT_DIR", SKYREND_INSTALLED_CONTENT_DIR};
    const std::unique_ptr<AudioSystem> audio = MakeGameAudio(true);
    AnimationSystem animation;
    InputSystem input;  // the window's keys, outliving the engine as in the game
    auto ui = std::make_unique<engine::ui::UiSystem>();
    ui->SetInput(&input);
    OPEN_WINDOW_OR_SKIP(window, std::move(ui), &animation);
    window.sdl->AttachInput(input);
    SetEngineAudio(audio.get());
    RegisterComposition({}, frames.Clocks());
    SceneManager::LoadScene(scenes::Boot);
    ASSERT_TRUE(StepUntil(window, InMenus, 30)) << "the boot reaches the menus";
    // Short rounds against bots, with the damage that makes a tie (and so overtime) unlikely: the match is
    // over seconds after it starts.
    auto& project = zarvo::ProjectContext::ProjectContainer();
    const auto build = project.Get<data::BuildSettings>();
    ASSERT_TRUE(build);
    nlohmann::json parameters = build->DynamicSessionParameters.value_or(nlohmann::json::object());
    parameters["DurationSeconds"] = 8;
    parameters["FillBots"] = 1;
    parameters["MutatorType"] = static_cast<int>(game::MutatorType::Instagib);
    build->DynamicSessionParameters = parameters;
    const auto box = project.Get<MessageBox>();
    ASSERT_TRUE(box);

    for (const int match : {1, 2}) {
        SCOPED_TRACE("match " + std::to_string(match));
        ASSERT_FALSE(box->Shown()) << box->Current()->Title << ": " << box->Current()->Description;
        // Return on the home screen opens the local game screen, whose create starts the match with the
        // settings above.
        PressKey(window, SDLK_RETURN);
        ASSERT_TRUE(StepUntil(
            window, [] { return FindObjectOfType<ui::LocalMatchStart>() != nullptr; }, 5))
            << "Return opens the local game screen";
        FindObjectOfType<ui::LocalMatchStart>()->Press();
        ASSERT_TRUE(StepUntil(
            window,
            [] {
                const auto service = ClientService();
                return SceneManager::GetSceneByName(scenes::Gameplay) != nullptr && service &&
                       service->LocalPlayerHasJoined() && InState(game::GameState::Skirmish);
            },
            60))
            << "the match's scene comes up with the player in the room"
            << (box->Shown() ? ": " + box->Current()->Description : std::string());
        // The host starts the round, as its cozy bar does.
        ClientService()->OnCozyBarPressed();
        ASSERT_TRUE(StepUntil(
            window, [] { return InState(game::GameState::GameOver); }, 60))
            << "the round runs to game over";
        if (match == 2) Save(Capture(window), "second-offline-match.png");
        ASSERT_TRUE(StepUntil(window, InMenus, 40)) << "the round's end hands over to the menus";
    }
    EXPECT_FALSE(box->Shown());
}

}  // namespace
}  // namespace skyrend::app
