// The client side of a team match against the in-process server on loopback UDP, with the room of the
// loopback connect (8 pilots) and one of 16 (the room's "PlayerCount" criterion; the loopback connect asks
// for 8, the room itself takes any size): the local client core's prediction of the local pilot under
// scripted input, the others' interpolation and the snapshots' apply, stepped at the wall clock's pace (the
// room runs in real time on its own thread). Counters per simulated second: the main thread's CPU (the
// client: netcode service, client service and core) and its heap allocations, and the rest of the process
// (the server's threads and the room) beside it. With SKYREND_TRACE_ALLOCATIONS set, each simulated second
// that allocates prints the call stacks of its allocations.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>

#include "CountingAllocator.h"
#include "CpuClock.h"
#include "engine/Time.h"
#include "support/online/LoopbackMatchFixture.h"

namespace {

using namespace skyrend;
using namespace skyrend::online;

void BM_LoopbackClientCore(benchmark::State& state) {
    const auto pilots = static_cast<std::int32_t>(state.range(0));
    online::test::LoopbackMatchOptions options;
    options.DurationSeconds = 600;
    online::test::LoopbackMatch match(options);
    online::test::ScriptedInput input;
    match.Service->InputController = &input;
    match.AfterFrame = [&] { match.RespawnWhenDead(); };
    if (!match.ConnectAndStart(30, pilots)) {
        state.SkipWithError("the match did not start");
        return;
    }
    // As the gameplay scene comes up: the core gets its input, the netcode room for the match's entities.
    match.Service->DelayedInitialize();
    match.Netcode->ReserveForMatch(std::size_t(pilots));
    // Every pilot spawned and the client's lists grown before anything is counted.
    const float warmUp = engine::Time::UnscaledTime();
    match.FrameUntil([&] { return engine::Time::UnscaledTime() - warmUp >= 3.0f; }, 10);
    // The thread's CPU clock leaves out the time the frames sleep. client_cpu_ms_per_sim_s counts the whole
    // thread, the CPU the sleeps themselves cost included; client_work_cpu_ms_per_sim_s takes that pacing
    // (pacing_cpu_ms_per_sim_s) off, leaving the client's own work. The allocation counter counts this
    // thread alone.
    double simulated = 0, clientCpu = 0, processCpu = 0, pacingCpu = 0;
    std::int64_t allocations = 0;
    for (auto _ : state) {
        const double clientStart = bench::ThreadCpuSeconds(), processStart = bench::ProcessCpuSeconds();
        const float timeStart = engine::Time::UnscaledTime();
        const double pacingStart = match.PacingCpuSeconds;
        const std::int64_t allocated = bench::AllocationsDuring(
            [&] { match.FrameUntil([&] { return engine::Time::UnscaledTime() - timeStart >= 1.0f; }, 5); });
        allocations += allocated;
        if (allocated > 0 && bench::TracingAllocations()) {
            std::fprintf(stderr, "simulated second: %lld allocations\n", static_cast<long long>(allocated));
            bench::PrintTracedAllocations(stderr);
        }
        simulated += engine::Time::UnscaledTime() - timeStart;
        clientCpu += bench::ThreadCpuSeconds() - clientStart;
        pacingCpu += match.PacingCpuSeconds - pacingStart;
        processCpu += bench::ProcessCpuSeconds() - processStart;
    }
    game::SkyrendGameCore* core = match.Service->GameInstance();
    state.counters["pilots"] = core != nullptr ? double(core->Players().size()) : 0.0;
    state.counters["pawns"] = double(match.Service->Pawns().size());
    state.counters["client_cpu_ms_per_sim_s"] = 1e3 * clientCpu / simulated;
    state.counters["client_work_cpu_ms_per_sim_s"] = 1e3 * (clientCpu - pacingCpu) / simulated;
    state.counters["pacing_cpu_ms_per_sim_s"] = 1e3 * pacingCpu / simulated;
    state.counters["client_allocs_per_sim_s"] = double(allocations) / simulated;
    state.counters["server_cpu_ms_per_sim_s"] = 1e3 * (processCpu - clientCpu) / simulated;
}
BENCHMARK(BM_LoopbackClientCore)
    ->ArgName("pilots")
    ->Arg(online::test::LoopbackMatch::LoopbackConnectPlayerCount)
    ->Arg(16)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
