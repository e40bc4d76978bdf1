// The play flow in the composed game, headless: the wall time from Play on the home screen, through the
// local game screen's create, to the match's local pilot in the gameplay scene on the in-process server.
// (The idle home frame is measured in bench/ui_menus.)

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

#include "BuildPaths.h"
#include "app/scenes/SceneNames.h"
#include "data/caches/PlayerCache.h"
#include "data/staticdata/IDataService.h"
#include "data/storage/IStorageService.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/di/SceneContext.h"
#include "game/core/SkyrendGameCore.h"
#include "online/client/ArenaCache.h"
#include "online/client/SkyrendClientService.h"
#include "skyrend/composition/Composition.h"
#include "skyrend/composition/UserSettingsFile.h"
#include "support/EngineTestSupport.h"
#include "ui/home/HomeAction.h"
#include "ui/layout/UiLayouts.h"
#include "ui/menus/MenuController.h"

namespace {

using skyrend::ui::ScreenId;

struct Game {
    engine::test::TempDir data;
    engine::test::ScopedEnv dataEnv{"SKYREND_DATA_DIR", data.Path().string()};
    engine::test::ScopedEnv contentEnv{"SKYREND_CONTENT_DIR", SKYREND_INSTALLED_CONTENT_DIR};
    std::unique_ptr<engine::Engine> engine;

    Game() {
        engine::EngineConfig config;
        config.backend =
            std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Options{1920, 1080, true});
        config.ui = std::make_unique<engine::ui::UiSystem>();
        engine = std::make_unique<engine::Engine>(std::move(config));
        skyrend::app::RegisterComposition();
        // As the boot ends: the arenas read and the pilot signed in, then the menus.
        zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
        project.Get<skyrend::online::ArenaCache>()->LoadArenas(
            *project.Build<skyrend::data::IDataService>(), *project.Build<skyrend::data::IStorageService>());
        project.Build<skyrend::data::PlayerCache>()->UserData = skyrend::app::UserSettingsFile::LocalPilot();
        engine::SceneManager::LoadScene(skyrend::app::scenes::Menus);
        // Warm-up: the first frames build the screens, fill atlases and grow buffers once.
        for (int i = 0; i < 120; ++i) engine->Step(1.0f / 60.0f);
    }

    std::shared_ptr<skyrend::ui::MenuController> Controller() const {
        for (zarvo::SceneContext* context : engine::FindObjectsOfType<zarvo::SceneContext>())
            if (context->GetContainer() != nullptr)
                if (auto controller = context->GetContainer()->Get<skyrend::ui::MenuController>())
                    return controller;
        return nullptr;
    }

    // Frames at the wall clock's pace (the room runs on its own thread) until `done`, at most `limit` s.
    template <class Done>
    bool StepUntil(Done done, double limit) {
        const auto start = std::chrono::steady_clock::now();
        auto last = start;
        while (!done()) {
            const auto now = std::chrono::steady_clock::now();
            if (std::chrono::duration<double>(now - start).count() > limit) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            engine->Step(std::chrono::duration<float>(now - last).count());
            last = now;
        }
        return true;
    }
};

void BM_HomeToMatchStart(benchmark::State& state) {
    Game game;
    auto* bar = engine::FindObjectOfType<skyrend::ui::HomeActionView>();
    const auto client = std::dynamic_pointer_cast<skyrend::online::SkyrendClientService>(
        zarvo::ProjectContext::ProjectContainer().Get<skyrend::online::ISkyrendClientService>());
    if (bar == nullptr || !bar->Model || !client) {
        state.SkipWithError("no home screen action bar");
        return;
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        bar->Model->OnPlayPressed();
        game.engine->Step(1.0f / 60.0f);
        const auto controller = game.Controller();
        skyrend::ui::MenuView* local = controller ? controller->GetMenuById(ScreenId::Loopback) : nullptr;
        engine::GameObject* create =
            local != nullptr ? skyrend::ui::FindUiNode(local->GetGameObject(), "CreateButton") : nullptr;
        auto* button = create != nullptr ? create->GetComponent<engine::ui::Button>() : nullptr;
        if (button == nullptr || controller->CurrentScreen() != ScreenId::Loopback) {
            state.SkipWithError("Play did not open the local game screen");
            return;
        }
        button->onClick.Invoke();
        const bool started = game.StepUntil(
            [&] {
                const auto* core = client->GameInstance();
                return engine::SceneManager::GetSceneByName(skyrend::app::scenes::Gameplay) != nullptr &&
                       core != nullptr && core->LocalPlayer() != nullptr;
            },
            30.0);
        if (!started) {
            state.SkipWithError("the match did not start");
            return;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
// One start per run: the in-process server plays one match per room.
BENCHMARK(BM_HomeToMatchStart)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
