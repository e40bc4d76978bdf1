// The composed "Menus" scene, headless on the recording backend: the CPU and the allocations of a menu
// frame in which nothing changes, and of a screen push and its pop (each with the frame that draws it);
// and the home screen as the game reaches it (booted from the installed content), with the profile's pilot
// landed on its stage.

#include <benchmark/benchmark.h>

#include <cstdio>

#include <memory>

#include "BuildPaths.h"
#include "CountingAllocator.h"
#include "FrameBench.h"
#include "app/scenes/SceneNames.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/di/SceneContext.h"
#include "skyrend/composition/Composition.h"
#include "support/EngineTestSupport.h"
#include "ui/menus/MenuController.h"
#include "ui/showcase/MenuAvatar.h"
#include "ui/showcase/MenuAvatarView.h"
#include "ui/showcase/MenuPilotStage.h"

namespace {

using skyrend::ui::ScreenId;
using skyrend::ui::ScreenTransitionType;

struct Menus {
    engine::test::TempDir data;
    engine::test::ScopedEnv dataEnv{"SKYREND_DATA_DIR", data.Path().string()};
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<skyrend::ui::MenuController> controller;

    // Straight into the "Menus" scene, or (`booted`) through the boot with the installed content.
    explicit Menus(bool booted = false) {
        engine::EngineConfig config;
        config.backend =
            std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Options{1920, 1080, true});
        config.ui = std::make_unique<engine::ui::UiSystem>();
        engine = std::make_unique<engine::Engine>(std::move(config));
        skyrend::app::RegisterComposition();
        engine::SceneManager::LoadScene(booted ? skyrend::app::scenes::Boot : skyrend::app::scenes::Menus);
        // Warm-up: the first frames build the screens, fill atlases and grow buffers once.
        for (int i = 0; i < 120; ++i) engine->Step(1.0f / 60.0f);
        for (int i = 0; booted && i < 3000 && !PilotLanded(); ++i) engine->Step(1.0f / 60.0f);
        for (int i = 0; booted && i < 120; ++i) engine->Step(1.0f / 60.0f);
        for (zarvo::SceneContext* context : engine::FindObjectsOfType<zarvo::SceneContext>())
            if (context->GetContainer() != nullptr && !controller)
                controller = context->GetContainer()->Get<skyrend::ui::MenuController>();
    }

    static bool PilotLanded() {
        const auto* stage = engine::FindObjectOfType<skyrend::ui::MenuPilotStage>();
        const skyrend::ui::MenuAvatar* pilot =
            stage != nullptr && stage->Showcase != nullptr ? stage->Showcase->Avatar() : nullptr;
        return pilot != nullptr && !stage->Landing() && pilot->IsVisible;
    }
};

void BM_IdleMenuFrame(benchmark::State& state) {
    Menus menus;
    if (!menus.controller) {
        state.SkipWithError("no menu controller");
        return;
    }
    bench::MeasureFrames(state, [&] { menus.engine->Step(1.0f / 60.0f); });
}
BENCHMARK(BM_IdleMenuFrame)->Unit(benchmark::kMicrosecond);

void BM_IdleHomeFrameWithThePilot(benchmark::State& state) {
    engine::test::ScopedEnv content{"SKYREND_CONTENT_DIR", SKYREND_INSTALLED_CONTENT_DIR};
    Menus menus(true);
    if (!menus.controller || !Menus::PilotLanded()) {
        state.SkipWithError("the booted menus show no landed pilot");
        return;
    }
    bench::MeasureFrames(state, [&] { menus.engine->Step(1.0f / 60.0f); });
}
BENCHMARK(BM_IdleHomeFrameWithThePilot)->Unit(benchmark::kMicrosecond);

// A push of the play mode screen and its pop, each with its frame, over `menus`: the allocations of every
// visit, and of the visits after the first (which made what the screen keeps).
void ScreenPushAndPop(benchmark::State& state, Menus& menus) {
    const auto requests =
        zarvo::ProjectContext::ProjectContainer().Get<skyrend::app::RequestActiveMenuSignal>();
    if (!menus.controller || !requests || menus.controller->CurrentScreen() != ScreenId::Home) {
        state.SkipWithError("the menus are not at home");
        return;
    }
    std::int64_t allocations = 0;
    std::int64_t laterAllocations = 0;  // on the visits after the first
    bool traced = false;
    int visit = 0;
    std::int64_t visits = 0;
    for (auto _ : state) {
        const std::int64_t made = bench::AllocationsDuring([&] {
            requests->Fire(ScreenTransitionType::Push, ScreenId::PlayMode, nullptr);
            menus.engine->Step(1.0f / 60.0f);
            requests->Fire(ScreenTransitionType::Pop, ScreenId::Back, nullptr);
            menus.engine->Step(1.0f / 60.0f);
        });
        allocations += made;
        if (visits++ > 0) laterAllocations += made;
        // Where a visit after the first allocates, once, with SKYREND_TRACE_ALLOCATIONS set.
        if (made > 0 && ++visit > 2 && !traced && bench::TracingAllocations()) {
            traced = true;
            std::fprintf(stderr, "push and pop: %lld allocations\n", static_cast<long long>(made));
            bench::PrintTracedAllocations(stderr);
        }
    }
    if (menus.controller->CurrentScreen() != ScreenId::Home) state.SkipWithError("not back home");
    state.counters["allocs_per_push_and_pop"] = double(allocations) / double(state.iterations());
    if (visits > 1)
        state.counters["later_allocs_per_push_and_pop"] = double(laterAllocations) / double(visits - 1);
}

// Straight into the menus scene: a build that reads its layouts from the boot's bundles makes no screens
// this way, and says so.
void BM_ScreenPushAndPop(benchmark::State& state) {
    Menus menus;
    ScreenPushAndPop(state, menus);
}
BENCHMARK(BM_ScreenPushAndPop)->Unit(benchmark::kMicrosecond);

// The same over the menus as the game reaches them, booted from the installed content.
void BM_ScreenPushAndPopBooted(benchmark::State& state) {
    engine::test::ScopedEnv content{"SKYREND_CONTENT_DIR", SKYREND_INSTALLED_CONTENT_DIR};
    Menus menus(true);
    ScreenPushAndPop(state, menus);
}
BENCHMARK(BM_ScreenPushAndPopBooted)->Unit(benchmark::kMicrosecond);

}  // namespace
