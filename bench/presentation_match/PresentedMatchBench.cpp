// The client's frame in a team match against bots, with the room of the loopback connect (8 pilots) and
// ones of 16 and 32 (the room's "PlayerCount" criterion; the room itself takes any size), drawn as the game
// draws it on the recording backend: every pilot's view and parts, the bots' shots as pooled projectile views
// with their trails, the pickups and world objects, on top of the netcode and client service the frame also
// runs. In a window too, at 1920 x 1080, where the real time counts the GPU's share. With `rendering` 1 the
// match's rendering is added as the gameplay scene composes it: the lights culled and uploaded, the glow over
// the camera's image, the depth pass and the shader globals. BM_PresentedMatch leaves the loadouts' and
// special weapons' pools to grow as the match needs them; BM_PresentedMatchWithScenePools makes them when the
// match starts, as the gameplay scene does, so its frames also carry the pooled objects waiting inactive.
// Counters: the main thread's CPU per frame and its heap allocations per frame once the match is warm (the
// server's threads are not counted), and the share of frames that allocate at all: the warm frame allocates
// nothing, the rest come from loads the match makes when it first meets something (a projectile kind no
// loadout holds, a pool's new high-water mark; with the scene's pools, fewer). The window's match makes the
// scene's pools. With SKYREND_TRACE_ALLOCATIONS set, each allocating frame prints the call stacks of its
// allocations.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "CountingAllocator.h"
#include "CpuClock.h"
#include "engine/sdl/SdlBackend.h"
#include "presentation/pawns/PawnFacade.h"
#include "presentation/pawns/PawnTemplates.h"
#include "rendering/Lights.h"
#include "rendering/MatchRendering.h"
#include "rendering/PostEffects.h"
#include "world/PresentedMatch.h"

namespace {

using namespace skyrend;
using namespace skyrend::presentation;

int ShownPilots(online::test::LoopbackMatch& match) {
    int shown = 0;
    for (const online::PawnEntry& entry : match.Service->PawnFacades()) {
        const auto* facade = dynamic_cast<const PawnFacade*>(entry.Pawn);
        if (facade != nullptr && facade->View() != nullptr && facade->IsAlive()) ++shown;
    }
    return shown;
}

// The frames of `presented`'s match with `roomPilots` in the room, timed once the match is warm.
void RunMatch(benchmark::State& state, presentation::test::PresentedMatch& presented, std::int32_t roomPilots,
              bool rendering, bool scenePools = true) {
    online::test::LoopbackMatch& match = presented.match;
    engine::GameObject::Create("Pilots").AddComponent<PawnPresentationInstaller>().InstallBindings(
        match.Container);
    if (!match.ArenasLoaded || !match.ConnectAndStart(30.0, roomPilots)) {
        state.SkipWithError("the match did not start");
        return;
    }
    // As the game's gameplay scene comes up: the loadouts' and special weapons' pools are made now.
    if (scenePools) presented.EnterGameplayScene();
    match.Netcode->SetSpawnFacades(true);
    if (rendering) {
        engine::GameObject* camera = engine::GameObject::Find("Main Camera");
        BuildMatchRendering(nullptr, camera != nullptr ? camera->GetComponent<engine::Camera>() : nullptr);
        engine::GameObject::Create("Shader globals").AddComponent<InitGlobalShaderVariables>();
    }
    // Warm: the pilots are drawn and the bots have been firing for a while.
    match.FrameUntil([&] { return ShownPilots(match) >= roomPilots * 3 / 4; }, 20.0);
    match.FrameUntil([] { return false; }, 5.0);

    long frames = 0;
    long allocatingFrames = 0;
    std::int64_t allocated = 0;
    double cpu = 0;
    int pilots = 0;
    for (auto _ : state) {
        const double start = bench::ThreadCpuSeconds();
        const std::int64_t made = bench::AllocationsDuring([&] { match.Frame(); });
        cpu += bench::ThreadCpuSeconds() - start;
        allocated += made;
        if (made > 0) {
            ++allocatingFrames;
            if (bench::TracingAllocations()) {
                std::fprintf(stderr, "frame %ld: %lld allocations\n", frames, static_cast<long long>(made));
                bench::PrintTracedAllocations(stderr);
            }
        }
        ++frames;
        pilots = std::max(pilots, ShownPilots(match));
    }
    state.counters["pilots_drawn"] = pilots;
    state.counters["lights_uploaded"] = static_cast<double>(LightController::ActiveLights().size());
    state.counters["cpu_us_per_frame"] = 1e6 * cpu / double(frames);
    state.counters["allocs_per_frame"] = double(allocated) / double(frames);
    state.counters["allocating_frames"] = double(allocatingFrames) / double(frames);
}

// Without the gameplay scene's pools: the pools grow as the match first needs them.
void BM_PresentedMatch(benchmark::State& state) {
    RegisterPawnTemplates();
    presentation::test::PresentedMatch presented;
    RunMatch(state, presented, static_cast<std::int32_t>(state.range(0)), state.range(1) != 0, false);
}
// With them, made as the gameplay scene comes up (their pooled objects wait inactive in the scene).
void BM_PresentedMatchWithScenePools(benchmark::State& state) {
    RegisterPawnTemplates();
    presentation::test::PresentedMatch presented;
    RunMatch(state, presented, static_cast<std::int32_t>(state.range(0)), state.range(1) != 0, true);
}
BENCHMARK(BM_PresentedMatch)
    ->ArgNames({"pilots", "rendering"})
    ->Args({online::test::LoopbackMatch::LoopbackConnectPlayerCount, 0})
    ->Args({16, 0})
    ->Args({16, 1})
    ->Args({32, 0})
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PresentedMatchWithScenePools)
    ->ArgNames({"pilots", "rendering"})
    ->Args({online::test::LoopbackMatch::LoopbackConnectPlayerCount, 0})
    ->Args({16, 0})
    ->Args({16, 1})
    ->Args({32, 0})
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

namespace {

// The same match drawn in a 1920 x 1080 window (Mesa's software GL under xvfb-run): the real time per frame
// is the frame's cost with the GPU's share.
void BM_PresentedMatchInWindow(benchmark::State& state) {
    std::string error;
    auto sdl = engine::SdlBackend::Create({"bench", 1920, 1080, false}, error);
    if (!sdl) {
        state.SkipWithError(("no display: " + error).c_str());
        return;
    }
    RegisterPawnTemplates();
    engine::EngineConfig config;
    config.backend = std::move(sdl);
    presentation::test::PresentedMatch presented(60, std::move(config));
    RunMatch(state, presented, 16, state.range(0) != 0);
}
BENCHMARK(BM_PresentedMatchInWindow)
    ->ArgName("rendering")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
