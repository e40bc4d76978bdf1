// The client side of a 8-pilot team match (the loopback connect's room size) against the in-process server on
// loopback UDP: the local client core's prediction, the others' interpolation and the snapshots' apply,
// stepped at the wall clock's pace (the room runs in real time on its own thread). Counters: the main
// thread's CPU per simulated second (the client: netcode service, client service and core), and the rest of
// the process (the server's threads and the room) per simulated second, beside it.

#include <benchmark/benchmark.h>

#include "CpuClock.h"
#include "engine/Time.h"
#include "support/online/LoopbackMatchFixture.h"

namespace {

using namespace skyrend;
using namespace skyrend::online;

void BM_LoopbackClientCore8Pilots(benchmark::State& state) {
    online::test::LoopbackMatchOptions options;
    options.DurationSeconds = 600;
    online::test::LoopbackMatch match(options);
    if (!match.ConnectAndStart(30)) {
        state.SkipWithError("the match did not start");
        return;
    }
    // The thread's CPU clock leaves out the frames' sleeps, so only the client's own work is counted.
    double simulated = 0, clientCpu = 0, processCpu = 0;
    for (auto _ : state) {
        const double clientStart = bench::ThreadCpuSeconds(), processStart = bench::ProcessCpuSeconds();
        const float timeStart = engine::Time::UnscaledTime();
        match.FrameUntil([&] { return engine::Time::UnscaledTime() - timeStart >= 1.0f; }, 5);
        simulated += engine::Time::UnscaledTime() - timeStart;
        clientCpu += bench::ThreadCpuSeconds() - clientStart;
        processCpu += bench::ProcessCpuSeconds() - processStart;
    }
    state.counters["pilots"] = double(match.Service->Pawns().size());
    state.counters["client_cpu_ms_per_sim_s"] = 1e3 * clientCpu / simulated;
    state.counters["server_cpu_ms_per_sim_s"] = 1e3 * (processCpu - clientCpu) / simulated;
}
BENCHMARK(BM_LoopbackClientCore8Pilots)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
