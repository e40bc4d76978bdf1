// The play flow in the composed game, headless: the wall time from Play on the home screen, through the
// local game screen's create, to the match's local pilot in the gameplay scene on the in-process server;
// and the process's memory in the menus and after each of ten offline matches left for the menus.
// (The idle home frame is measured in bench/ui_menus.)

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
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
#include "hud/ingamemenu/InGameMenu.h"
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

    // By default the arenas are read and the pilot signed in by hand before the menus; `throughBoot` boots
    // as the game does instead (the boot scene: content manifest, static data, arenas, the offline pilot).
    explicit Game(bool throughBoot = false) {
        engine::EngineConfig config;
        config.backend =
            std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Options{1920, 1080, true});
        config.ui = std::make_unique<engine::ui::UiSystem>();
        engine = std::make_unique<engine::Engine>(std::move(config));
        skyrend::app::RegisterComposition();
        if (throughBoot) {
            engine::SceneManager::LoadScene("Boot");
            for (int i = 0; i < 3600 && !Controller(); ++i) engine->Step(1.0f / 60.0f);
        } else {
            // As the boot ends: the arenas read and the pilot signed in, then the menus.
            zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
            project.Get<skyrend::online::ArenaCache>()->LoadArenas(
                *project.Build<skyrend::data::IDataService>(),
                *project.Build<skyrend::data::IStorageService>());
            project.Build<skyrend::data::PlayerCache>()->UserData =
                skyrend::app::UserSettingsFile::LocalPilot();
            engine::SceneManager::LoadScene(skyrend::app::scenes::Menus);
        }
        // Warm-up: the first frames build the screens, fill atlases and grow buffers once.
        for (int i = 0; i < 120; ++i) engine->Step(1.0f / 60.0f);
    }

    // The first T bound in an open scene's container.
    template <class T>
    std::shared_ptr<T> FromScene() const {
        for (zarvo::SceneContext* context : engine::FindObjectsOfType<zarvo::SceneContext>())
            if (context->GetContainer() != nullptr)
                if (auto found = context->GetContainer()->Get<T>()) return found;
        return nullptr;
    }
    std::shared_ptr<skyrend::ui::MenuController> Controller() const {
        return FromScene<skyrend::ui::MenuController>();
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

    // Play on the home screen, Create on the local game screen, and frames until the local pilot is in the
    // gameplay scene; the error, or empty.
    std::string StartLocalMatch() {
        auto* bar = engine::FindObjectOfType<skyrend::ui::HomeActionView>();
        const auto client = Client();
        if (bar == nullptr || !bar->Model || !client) return "no home screen action bar";
        bar->Model->OnPlayPressed();
        engine->Step(1.0f / 60.0f);
        const auto controller = Controller();
        skyrend::ui::MenuView* local = controller ? controller->GetMenuById(ScreenId::Loopback) : nullptr;
        engine::GameObject* create =
            local != nullptr ? skyrend::ui::FindUiNode(local->GetGameObject(), "CreateButton") : nullptr;
        auto* button = create != nullptr ? create->GetComponent<engine::ui::Button>() : nullptr;
        if (button == nullptr || controller->CurrentScreen() != ScreenId::Loopback)
            return "Play did not open the local game screen";
        button->onClick.Invoke();
        const bool started = StepUntil(
            [&] {
                const auto* core = client->GameInstance();
                return engine::SceneManager::GetSceneByName(skyrend::app::scenes::Gameplay) != nullptr &&
                       core != nullptr && core->LocalPlayer() != nullptr;
            },
            30.0);
        return started ? std::string{} : "the match did not start";
    }

    std::shared_ptr<skyrend::online::SkyrendClientService> Client() const {
        return std::dynamic_pointer_cast<skyrend::online::SkyrendClientService>(
            zarvo::ProjectContext::ProjectContainer().Get<skyrend::online::ISkyrendClientService>());
    }
};

// `throughBoot`: booted as the game boots, so the road loads the map's bundles from the content manifest.
void HomeToMatchStart(benchmark::State& state, bool throughBoot) {
    Game game(throughBoot);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (const std::string error = game.StartLocalMatch(); !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
void BM_HomeToMatchStart(benchmark::State& state) {
    HomeToMatchStart(state, false);
}
void BM_HomeToMatchStartFromBoot(benchmark::State& state) {
    HomeToMatchStart(state, true);
}
// One start per run: the in-process server plays one match per room.
BENCHMARK(BM_HomeToMatchStart)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HomeToMatchStartFromBoot)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The resident set (from /proc) and the heap in use (from the allocator), in MB.
double ResidentMB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}
double HeapMB() {
    return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

// Booted as the game boots; ten offline matches, each played for five seconds and left for the home screen
// through the pause menu's leave: the memory in the menus before the first, and after the first, the second
// and the tenth are back home. What a match leaves behind, the next one reuses: the second and the tenth add
// nothing to the first.
void BM_OfflineMatchesMemory(benchmark::State& state) {
    for (auto _ : state) {
        Game game(true);
        if (!game.Controller()) {
            state.SkipWithError("the boot did not reach the menus");
            return;
        }
        state.counters["menus_rss_mb"] = ResidentMB();
        state.counters["menus_heap_mb"] = HeapMB();
        for (int match = 1; match <= 10; ++match) {
            if (const std::string error = game.StartLocalMatch(); !error.empty()) {
                state.SkipWithError(error.c_str());
                return;
            }
            game.StepUntil([] { return false; }, 5.0);
            const auto leave = game.FromScene<skyrend::hud::InGameMenuController>();
            if (!leave) {
                state.SkipWithError("no pause menu in the match");
                return;
            }
            leave->LeaveMatch();
            const bool home = game.StepUntil(
                [&] {
                    const auto controller = game.Controller();
                    return engine::SceneManager::GetSceneByName(skyrend::app::scenes::Gameplay) == nullptr &&
                           controller && controller->CurrentScreen() == ScreenId::Home &&
                           game.Client()->GameInstance() == nullptr;
                },
                30.0);
            if (!home) {
                const auto controller = game.Controller();
                const std::string error =
                    "leaving the match did not reach the home screen (gameplay scene " +
                    std::string(engine::SceneManager::GetSceneByName(skyrend::app::scenes::Gameplay)
                                    ? "open"
                                    : "closed") +
                    ", screen " +
                    (controller ? std::to_string(static_cast<int>(controller->CurrentScreen())) : "none") +
                    ", core " + (game.Client()->GameInstance() != nullptr ? "kept" : "gone") + ")";
                state.SkipWithError(error.c_str());
                return;
            }
            // Let the menus settle as a player would see them.
            game.StepUntil([] { return false; }, 1.0);
            if (match == 1 || match == 2 || match == 10) {
                const std::string after = "_after_" + std::to_string(match);
                state.counters["rss_mb" + after] = ResidentMB();
                state.counters["heap_mb" + after] = HeapMB();
            }
        }
    }
}
BENCHMARK(BM_OfflineMatchesMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
