// The fixed cost of one simulation step: an idle server match with 16 players and no pawns, so the step is
// the core's own bookkeeping, the mode's state machine and the players' server updates.

#include <benchmark/benchmark.h>

#include "game/core/CoreTestSupport.h"

namespace {

using skyrend::game::GameTeam;
using skyrend::game::test::ServerMatch;

void SkyrendGameCoreTickIdleMatch(benchmark::State& state) {
    ServerMatch match;
    match.Init();
    match.Core->SpawnGameMode(match.Data->Mode(1));
    match.Core->Tick(1.0f / 30.0f);  // no client connected: MapVote falls back to Idle and waits there
    for (int i = 0; i < 16; ++i) match.AddHuman("player", i % 2 == 0 ? GameTeam::Team1 : GameTeam::Team2);
    for (auto _ : state) match.Core->Tick(1.0f / 30.0f);
    state.counters["players"] = static_cast<double>(match.Core->Players().size());
}
BENCHMARK(SkyrendGameCoreTickIdleMatch)->Name("SkyrendGameCore.Tick/IdleMatch/16Players");

}  // namespace
