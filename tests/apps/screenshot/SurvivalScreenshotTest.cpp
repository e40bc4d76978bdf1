// A survival stage played from the home screen in the game's own window: the play-mode screen's survival
// card opens the stage screen, whose first stage a new pilot may choose; the local game then plays survival
// on that stage's map, and with the pilot standing idle the enemies take the base, so the match runs to its
// end and hands back to the menus. The stage screen's picture is written as PNG. The match is stepped with
// the frames.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "BuildPaths.h"
#include "MatchQueries.h"
#include "app/audio/PublishedAudio.h"
#include "app/boot/MessageBox.h"
#include "app/scenes/SceneNames.h"
#include "data/caches/PlayerCache.h"
#include "data/settings/BuildSettings.h"
#include "data/staticdata/GameMode.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/Stage.h"
#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/ProjectContext.h"
#include "game/core/GameState.h"
#include "skyrend/composition/Composition.h"
#include "support/EngineTestSupport.h"
#include "support/menus/MenusWindow.h"
#include "support/online/ComposedSteppedFrames.h"
#include "ui/home/HomeScreens.h"
#include "ui/home/LocalMatchStart.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/menus/MenuView.h"
#include "ui/widgets/IteratingListView.h"

namespace skyrend::app {
namespace {

using namespace engine;
using namespace engine::screenshot;

// The error and warning lines the run's loggers write to the engine's console (the room's thread among
// them), passed on to the default handler. In force from before the project's logger is made.
class ConsoleLines final : public engine::ILogHandler {
public:
    ConsoleLines() { engine::Console::SetLogHandler(this); }
    ~ConsoleLines() override { engine::Console::SetLogHandler(nullptr); }
    ConsoleLines(const ConsoleLines&) = delete;
    ConsoleLines& operator=(const ConsoleLines&) = delete;

    void LogFormat(engine::LogType type, const engine::Object* context, std::string_view message) override {
        if (type != engine::LogType::Log) {
            const std::lock_guard lock(_mutex);
            _lines.emplace_back(message);
        }
        engine::Console::DefaultLogHandler().LogFormat(type, context, message);
    }
    void LogException(const std::exception& exception, const engine::Object* context) override {
        LogFormat(engine::LogType::Exception, context, exception.what());
    }
    // The lines that hold any of `parts`.
    std::vector<std::string> Holding(std::initializer_list<std::string_view> parts) {
        const std::lock_guard lock(_mutex);
        std::vector<std::string> found;
        for (const std::string& line : _lines)
            if (std::any_of(parts.begin(), parts.end(),
                            [&](std::string_view part) { return line.find(part) != std::string::npos; }))
                found.push_back(line);
        return found;
    }

private:
    std::mutex _mutex;
    std::vector<std::string> _lines;
};

// The component T of the survival screen's node at `path`.
template <class T>
T* SurvivalAt(std::string_view path) {
    ui::MenuView* screen = test::Screen(ui::ScreenId::Survival);
    return screen != nullptr ? ui::At<T>(&screen->GetGameObject(), path) : nullptr;
}

class SurvivalScreenshotTest : public ::testing::Test {
protected:
    bool StepUntil(Window& window, const std::function<bool()>& done, double limitSeconds,
                   const std::function<void()>& before = {}) {
        return frames.Until(*window.engine, done, limitSeconds, before);
    }

    ConsoleLines console;
    online::test::ComposedSteppedFrames frames;
};

TEST_F(SurvivalScreenshotTest, ANewPilotPlaysTheFirstStageFromTheHomeScreenToItsEnd) {
    engine::test::TempDir data;
    engine::test::ScopedEnv dataEnv{"SKYREND_DATA_DIR", data.Path().string()};
    engine::test::ScopedEnv contentEnv{"SKYREND_CONTENT_DIR", SKYREND_INSTALLED_CONTENT_DIR};
    const std::unique_ptr<AudioSystem> audio = MakeGameAudio(true);
    AnimationSystem animation;
    OPEN_WINDOW_OR_SKIP(window, std::make_unique<engine::ui::UiSystem>(), &animation);
    SetEngineAudio(audio.get());
    RegisterComposition({}, frames.Clocks());
    SceneManager::LoadScene(scenes::Boot);
    ASSERT_TRUE(StepUntil(window, InMenus, 30)) << "the boot reaches the menus";
    auto& project = zarvo::ProjectContext::ProjectContainer();
    const auto request = project.Get<RequestActiveMenuSignal>();
    const auto cache = project.Get<data::PlayerCache>();
    const auto dataService = project.Get<data::IDataService>();
    const auto build = project.Get<data::BuildSettings>();
    ASSERT_TRUE(request && cache && dataService && build);

    // Play mode, then its survival card.
    ASSERT_TRUE(StepUntil(
        window, [] { return test::Showing(ui::ScreenId::PlayMode); }, 10,
        [&] { request->Fire(ScreenTransitionType::Push, vireo::ScreenId::PlayMode, nullptr); }));
    auto* playMode = dynamic_cast<ui::PlayModeMenu*>(test::Screen(ui::ScreenId::PlayMode));
    ASSERT_TRUE(playMode != nullptr && playMode->_survivalButton != nullptr);
    playMode->_survivalButton->onClick.Invoke();
    ASSERT_TRUE(StepUntil(
        window, [] { return test::Showing(ui::ScreenId::Survival); }, 10));
    ASSERT_FALSE(StepUntil(
        window, [] { return false; }, 1.0));  // the entries settle

    // The first stage is open to the new pilot and asks to survive no nameless stage; every card's title
    // fits its card.
    auto* first = SurvivalAt<engine::ui::Button>("Stages/Stage0");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsInteractable());
    auto* firstWaves = SurvivalAt<engine::ui::Text>("Stages/Stage0/Waves");
    ASSERT_NE(firstWaves, nullptr);
    EXPECT_EQ(firstWaves->GetText().find("  "), std::string::npos) << firstWaves->GetText();
    for (int i = 0; i < 6; ++i) {
        const std::string card = "Stages/Stage" + std::to_string(i);
        auto* name = SurvivalAt<engine::ui::Text>(card + "/Name");
        ASSERT_NE(name, nullptr) << card;
        EXPECT_FALSE(name->GetText().empty()) << card;
        const Rect box = name->GetGameObject().GetComponent<engine::ui::RectTransform>()->GetRect();
        EXPECT_LE(name->GetPreferredSize(box.width).y, box.height + 0.5f) << name->GetText();
        // The title's rect lies within its card, so its wrapped lines do too.
        const auto* cardRect = SurvivalAt<engine::ui::RectTransform>(card);
        ASSERT_NE(cardRect, nullptr);
        const test::Box title = test::BoxOf(name->GetGameObject()),
                        whole = test::BoxOf(cardRect->GetGameObject());
        EXPECT_TRUE(title.left >= whole.left && title.right <= whole.right) << name->GetText();
        if (i > 0) {
            const auto* previous =
                SurvivalAt<engine::ui::RectTransform>("Stages/Stage" + std::to_string(i - 1));
            const auto* current = SurvivalAt<engine::ui::RectTransform>(card);
            ASSERT_TRUE(previous != nullptr && current != nullptr);
            EXPECT_LT(test::BoxOf(previous->GetGameObject()).right,
                      test::BoxOf(current->GetGameObject()).left)
                << "the cards overlap";
        }
    }
    Save(Capture(window), "survival-stages.png");

    // Choosing it stores survival and the stage as the play choice and goes home.
    first->onClick.Invoke();
    ASSERT_TRUE(StepUntil(
        window, [] { return test::Showing(ui::ScreenId::Home); }, 10));
    EXPECT_EQ(cache->GetPlayModeSelection(), data::PlayModeType::Survival);
    const auto stage = dataService->GetStage(cache->GetSurvivalStageSelection());
    ASSERT_TRUE(stage);

    // Offline, the local game plays it: survival on the stage's map.
    ASSERT_TRUE(StepUntil(
        window, [] { return FindObjectOfType<ui::LocalMatchStart>() != nullptr; }, 10,
        [&] { request->Fire(ScreenTransitionType::Push, vireo::ScreenId::Loopback, nullptr); }));
    auto* local = dynamic_cast<ui::LoopbackMenu*>(test::Screen(ui::ScreenId::Loopback));
    ASSERT_TRUE(local != nullptr && local->_modeSelector != nullptr && local->_mapSelector != nullptr);
    const auto& modes = local->GameModes();
    const auto survival = std::find_if(modes.begin(), modes.end(), [](const auto& m) {
        return m->ID == std::int32_t(data::LoopbackGameMode::Survival);
    });
    ASSERT_NE(survival, modes.end());
    local->_modeSelector->SetIterator(int(survival - modes.begin()), false);
    for (int i = 0;
         i < local->_mapSelector->IteratorCount() && std::int32_t(build->LoopbackMap) != stage->MapID; ++i)
        local->_mapSelector->SetIterator(i, false);
    ASSERT_EQ(std::int32_t(build->LoopbackMap), stage->MapID);
    // With the room filled with bots, as a new player tries it.
    ASSERT_TRUE(local->_sessionParametersView != nullptr && local->_sessionParametersView->_fillBotsButton);
    local->_sessionParametersView->_fillBotsButton->SetToggle(true);
    local->StoreParameters();
    FindObjectOfType<ui::LocalMatchStart>()->Press();
    const auto box = project.Get<MessageBox>();
    ASSERT_TRUE(StepUntil(
        window,
        [] {
            const auto service = ClientService();
            return SceneManager::GetSceneByName(scenes::Gameplay) != nullptr && service &&
                   service->LocalPlayerHasJoined() && InState(game::GameState::Skirmish);
        },
        60))
        << "the match's scene comes up with the player in the room"
        << (box && box->Shown() ? ": " + box->Current()->Description : std::string());
    // The host starts it, as its cozy bar does; the idle pilot's base falls to the first wave.
    ClientService()->OnCozyBarPressed();
    ASSERT_TRUE(StepUntil(
        window, [] { return InState(game::GameState::Progress); }, 30))
        << "the waves start";
    ASSERT_TRUE(StepUntil(
        window, [] { return InState(game::GameState::GameOver); }, 120))
        << "the survival match runs to its end";
    ASSERT_TRUE(StepUntil(window, InMenus, 40)) << "the match's end hands over to the menus";

    EXPECT_EQ(
        console.Holding({"Could not find objective", "Failed to locate a spawn point", "no survival stage"}),
        std::vector<std::string>{});
}

}  // namespace
}  // namespace skyrend::app
