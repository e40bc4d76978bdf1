// The client's frame in a team match against bots, with the room of the loopback connect (8 pilots) and
// one of 16 (the room's "PlayerCount" criterion; the room itself takes any size), drawn as the game draws it
// on the recording backend: every pilot's view and parts, the bots' shots as pooled projectile views with
// their trails, the pickups and world objects, on top of the netcode and client service the frame also runs.
// Counters: the main thread's CPU per frame and its heap allocations per frame once the match is warm (the
// server's threads are not counted), and the share of frames that allocate at all: the warm frame allocates
// nothing, the rest come from loads the match makes when it first meets something (a projectile kind no
// pilot had equipped, a pool's new high-water mark).

#include <benchmark/benchmark.h>

#include <algorithm>

#include "CountingAllocator.h"
#include "CpuClock.h"
#include "presentation/pawns/PawnFacade.h"
#include "presentation/pawns/PawnTemplates.h"
#include "world/PresentedMatch.h"

namespace {

using namespace skyrend;
using namespace skyrend::presentation;

int ShownPilots(online::test::LoopbackMatch& match) {
    int shown = 0;
    for (const online::FacadeEntry& entry : match.Service->PawnFacades()) {
        const auto* facade = dynamic_cast<const PawnFacade*>(entry.Facade);
        if (facade != nullptr && facade->View() != nullptr && facade->IsAlive()) ++shown;
    }
    return shown;
}

void BM_PresentedMatch(benchmark::State& state) {
    const auto roomPilots = static_cast<std::int32_t>(state.range(0));
    RegisterPawnTemplates();
    presentation::test::PresentedMatch presented;
    online::test::LoopbackMatch& match = presented.match;
    engine::GameObject::Create("Pilots").AddComponent<PawnPresentationInstaller>().InstallBindings(
        match.Container);
    if (!match.ArenasLoaded || !match.ConnectAndStart(30.0, roomPilots)) {
        state.SkipWithError("the match did not start");
        return;
    }
    match.Netcode->SetSpawnFacades(true);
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
        bench::ResetCountedAllocations();
        bench::CountAllocations(true);
        match.Frame();
        bench::CountAllocations(false);
        cpu += bench::ThreadCpuSeconds() - start;
        allocated += bench::CountedAllocations();
        if (bench::CountedAllocations() > 0) ++allocatingFrames;
        ++frames;
        pilots = std::max(pilots, ShownPilots(match));
    }
    state.counters["pilots_drawn"] = pilots;
    state.counters["cpu_us_per_frame"] = 1e6 * cpu / double(frames);
    state.counters["allocs_per_frame"] = double(allocated) / double(frames);
    state.counters["allocating_frames"] = double(allocatingFrames) / double(frames);
}
BENCHMARK(BM_PresentedMatch)
    ->ArgName("pilots")
    ->Arg(online::test::LoopbackMatch::LoopbackConnectPlayerCount)
    ->Arg(16)
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
