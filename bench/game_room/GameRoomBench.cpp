// A team-deathmatch room of 16 bots on the shipped content, run in virtual time through the real room
// and its snapshots (one spectator): the CPU the process spends per simulated second of the match (30 room
// steps with their snapshots). Then the long soak: ten simulated minutes of each mode that plays on each
// shipped arena, with what the match produced as counters; a room that throws fails its run.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "game/soak/MatchSoak.h"

namespace skyrend::game::soak {
namespace {

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

constexpr std::int32_t TDMModeID = 2;
constexpr std::int32_t SkylineMapID = 3;

void BM_TeamDeathmatchRoom16Bots(benchmark::State& state) {
    MatchSoak soak(SoakSettings{.MapID = SkylineMapID, .ModeID = TDMModeID, .TeamSize = 8, .Seed = 7});
    if (!soak.Start()) {
        state.SkipWithError("the room could not be built");
        return;
    }
    // Past the warm-up phases, into play.
    bool playing = false;
    for (int second = 0; second < 60 && !playing; ++second) {
        soak.Advance(1.0, [&](SkyrendGameCore& core) {
            playing = core.GameMode() != nullptr && GameStateExtensions::IsInProgress(core.GameMode()->State());
        });
    }
    if (!playing) {
        state.SkipWithError("the match did not start");
        return;
    }
    std::size_t bots = 0;
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state) soak.Advance(1.0, [&](SkyrendGameCore& core) { bots = core.Bots.size(); });
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    state.counters["cpu_ms_per_simulated_s"] = cpu * 1000.0 / double(state.iterations());
    state.counters["bots"] = double(bots);
}
BENCHMARK(BM_TeamDeathmatchRoom16Bots)->Unit(benchmark::kMillisecond)->UseRealTime();

struct LongCase {
    const char* Name;
    std::int32_t ModeID;
    std::int32_t MapID;
};

constexpr LongCase LongCases[] = {
    {"FreeForAll/Skyline", 1, 3},     {"FreeForAll/Stadium", 1, 9},
    {"TeamDeathmatch/Skyline", 2, 3}, {"TeamDeathmatch/Stadium", 2, 9}, {"TeamDeathmatch/Bastion", 2, 20},
    {"BattleBall/Stadium", 3, 9},     {"FuelFrenzy/Bastion", 4, 20},    {"Survival/Bastion", 7, 20},
};
constexpr std::int32_t SurvivalModeID = 7;

void BM_MatchSoakTenMinutes(benchmark::State& state) {
    const LongCase& c = LongCases[state.range(0)];
    state.SetLabel(c.Name);
    SoakResult result;
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state) {
        // Survival's defenders are stand-ins for humans who joined Team1 and left in play.
        const std::int32_t pilots = c.ModeID == SurvivalModeID ? 4 : 0;
        result = MatchSoak(SoakSettings{.MapID = c.MapID, .ModeID = c.ModeID, .TeamSize = 4, .Pilots = pilots,
                                        .Seed = 99, .SimulatedSeconds = 600.0})
                     .Run();
    }
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    if (result.Exceptions > 0) {
        state.SkipWithError(result.LogLines.empty() ? "the room threw" : result.LogLines.front().c_str());
        return;
    }
    // A room ends by itself only once its match is over.
    if (result.RoomEndedEarly && result.LastState != GameState::GameOver) {
        state.SkipWithError("the room ended before its match did");
        return;
    }
    state.counters["simulated_s"] = result.SimulatedSeconds;
    state.counters["cpu_ms_per_simulated_s"] = cpu * 1000.0 / result.SimulatedSeconds / double(state.iterations());
    state.counters["kills"] = result.Kills;
    state.counters["team_scores"] = result.Team1Score + result.Team2Score;
    state.counters["waves_cleared"] = result.WavesCleared;
    state.counters["game_over"] = result.LastState == GameState::GameOver ? 1 : 0;
}
BENCHMARK(BM_MatchSoakTenMinutes)
    ->DenseRange(0, static_cast<int>(std::size(LongCases)) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
}  // namespace skyrend::game::soak
