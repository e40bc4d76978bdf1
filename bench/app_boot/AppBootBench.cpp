// The offline boot of the composed game, headless, from a fresh data folder (so the shipped static data and
// arenas are stored first) to the "Menus" scene: the frames it takes at 60 Hz steps and the process CPU it
// spends, from the engine's creation to the first frame with the menus active.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/ui/UiSystem.h"
#include "skyrend/composition/Composition.h"
#include "support/EngineTestSupport.h"

namespace {

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

void BM_OfflineBootToMenus(benchmark::State& state) {
    double frames = 0;
    double cpu = 0;
    for (auto _ : state) {
        engine::test::TempDir data;
        engine::test::ScopedEnv dataEnv{"SKYREND_DATA_DIR", data.Path().string()};
        const double start = ProcessCpuSeconds();
        int steps = 0;
        {
            engine::EngineConfig config;
            config.ui = std::make_unique<engine::ui::UiSystem>();
            engine::Engine engine(std::move(config));
            skyrend::app::RegisterComposition();
            engine::SceneManager::LoadScene("Boot");
            while (engine::SceneManager::GetActiveScene().GetName() != "Menus" && steps < 3600) {
                engine.Step(1.0f / 60.0f);
                ++steps;
            }
            if (engine::SceneManager::GetActiveScene().GetName() != "Menus") {
                state.SkipWithError("the boot did not reach the menus");
                return;
            }
            cpu += ProcessCpuSeconds() - start;
        }
        frames += steps;
    }
    state.counters["frames_to_menus"] = frames / double(state.iterations());
    state.counters["cpu_ms_to_menus"] = 1e3 * cpu / double(state.iterations());
}
BENCHMARK(BM_OfflineBootToMenus)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
