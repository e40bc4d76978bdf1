// A team-deathmatch room of 16 bots on the shipped content, run in virtual time through the real room
// and its snapshots (one spectator): the CPU the process spends per simulated second of the match (30 room
// steps with their snapshots). Then the long soak: ten simulated minutes of each mode that plays on each
// shipped arena, with what the match produced as counters; a room that throws fails its run. And the
// heap allocations of the core's hit queries in that room, counted by this binary's operator new. And how
// the bots of a 16-bot team match fight: kills, shots and the share of their lives spent moving and with a
// target.

#include <benchmark/benchmark.h>

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "CountingAllocator.h"
#include "CpuClock.h"
#include "game/ai/BotPlayerEntity.h"
#include "game/core/HitQueries.h"
#include "game/entities/IMoveableEntity.h"
#include "game/entities/PawnEntity.h"
#include "game/soak/MatchSoak.h"

namespace skyrend::game::soak {
namespace {

constexpr std::int32_t TDMModeID = 2;
constexpr std::int32_t SkylineMapID = 3;

// Builds the room and plays past the warm-up phases, into play; false (the run skipped) when it cannot.
bool StartPlaying(MatchSoak& soak, benchmark::State& state) {
    if (!soak.Start()) {
        state.SkipWithError("the room could not be built");
        return false;
    }
    bool playing = false;
    for (int second = 0; second < 60 && !playing; ++second) {
        soak.Advance(1.0, [&](SkyrendGameCore& core) {
            playing =
                core.GameMode() != nullptr && GameStateExtensions::IsInProgress(core.GameMode()->State());
        });
    }
    if (!playing) state.SkipWithError("the match did not start");
    return playing;
}

// While it lives, this thread and the threads it starts run on the processor it runs on now. The soak's
// driver and the room's thread take turns (the driver waits while the room steps), so one processor serves
// both: each hand-off is then a switch on that processor rather than a wake-up sent to another.
class OneProcessor {
public:
    OneProcessor() {
        _pinned = sched_getaffinity(0, sizeof(_before), &_before) == 0;
        const int cpu = sched_getcpu();
        if (!_pinned || cpu < 0) {
            _pinned = false;
            return;
        }
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        _pinned = sched_setaffinity(0, sizeof(one), &one) == 0;
    }
    ~OneProcessor() {
        if (_pinned) sched_setaffinity(0, sizeof(_before), &_before);
    }
    OneProcessor(const OneProcessor&) = delete;
    OneProcessor& operator=(const OneProcessor&) = delete;

private:
    cpu_set_t _before{};
    bool _pinned = false;
};

// The room's CPU per simulated second; `pinned` runs driver and room on one processor.
void RunTeamDeathmatchRoom(benchmark::State& state, bool pinned) {
    std::optional<OneProcessor> oneProcessor;
    if (pinned) oneProcessor.emplace();
    MatchSoak soak(SoakSettings{.MapID = SkylineMapID, .ModeID = TDMModeID, .TeamSize = 8, .Seed = 7});
    if (!StartPlaying(soak, state)) return;
    std::size_t bots = 0;
    const double cpuBefore = bench::ProcessCpuSeconds();
    for (auto _ : state) soak.Advance(1.0, [&](SkyrendGameCore& core) { bots = core.Bots.size(); });
    const double cpu = bench::ProcessCpuSeconds() - cpuBefore;
    if (soak.Result().RoomEndedEarly) {
        state.SkipWithError("the room ended within the run");
        return;
    }
    state.counters["cpu_ms_per_simulated_s"] = cpu * 1000.0 / double(state.iterations());
    state.counters["bots"] = double(bots);
}

// Driver and room on whichever processors the scheduler gives them.
void BM_TeamDeathmatchRoom16Bots(benchmark::State& state) {
    RunTeamDeathmatchRoom(state, false);
}
// The same on one processor: each hand-off between driver and room is a switch there, not a wake-up sent
// to another processor, so it reads lower than the unpinned figure for the same room.
void BM_TeamDeathmatchRoom16BotsOneProcessor(benchmark::State& state) {
    RunTeamDeathmatchRoom(state, true);
}
// Two minutes of play: a fixed length, as a faster room would otherwise play on past its match's end.
BENCHMARK(BM_TeamDeathmatchRoom16Bots)->Iterations(120)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TeamDeathmatchRoom16BotsOneProcessor)
    ->Iterations(120)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Every kind of hit query from every pawn of a 16-bot room in play, with a team filter as the shots and the
// bots use: the heap allocations per query once the core's candidate list has grown (zero is the goal).
void BM_HitQueryAllocations(benchmark::State& state) {
    MatchSoak soak(SoakSettings{.MapID = SkylineMapID, .ModeID = TDMModeID, .TeamSize = 8, .Seed = 7});
    if (!StartPlaying(soak, state)) return;
    soak.Advance(3.0);  // the pawns spawned and spread out
    std::int64_t queries = 0;
    std::int64_t counted = 0;
    std::int64_t hitsFound = 0;
    std::vector<RayHit2D> hits;
    const auto enemiesOf = [](ICollider& collider, GameTeam team) {
        const auto* player = dynamic_cast<const PlayerEntity*>(&collider);
        return player == nullptr || player->Team != team;
    };
    const auto queryAll = [&](SkyrendGameCore& core) {
        HitQueries hitQueries(core);
        float angle = 0.0f;
        for (PlayerEntity* player : core.Players()) {
            const auto* body = dynamic_cast<const IMoveableEntity*>(player->ControlledEntity());
            if (body == nullptr) continue;
            const Vector2D from = body->Position();
            angle += 37.0f;
            const Vector2D to = from + Vector2D(std::cos(angle), std::sin(angle)) * 40.0f;
            RayHit2D hit;
            Vector2D end;
            hitsFound += hitQueries.CheckHitscan(from, to, 0.5f, true, hit, enemiesOf, player->Team);
            hitsFound += hitQueries.CheckHitscan(from, to, 0.5f, false, hit, nullptr, player->Team);
            hits.clear();
            hitsFound += hitQueries.CheckHitscanAll(from, to, 4.0f, true, hits, enemiesOf, player->Team);
            hitsFound += hitQueries.ProjectileScanForPlayersAndEnvironment(from, angle, 40.0f, 0.5f, end, hit,
                                                                           player->Team, enemiesOf);
            hitsFound += hitQueries.CheckCircle(from.X, from.Y, 3.0f);
            queries += 5;
        }
    };
    soak.Advance(MatchSoak::Step, queryAll);  // warm-up: the reused lists grow to the room's size
    hits.reserve(64);
    queries = 0;
    for (auto _ : state) {
        soak.Advance(MatchSoak::Step, [&](SkyrendGameCore& core) {
            bench::CountAllocations(true);
            const std::int64_t before = bench::CountedAllocations();
            queryAll(core);
            counted += bench::CountedAllocations() - before;
            bench::CountAllocations(false);
        });
    }
    state.counters["allocations_per_query"] = queries > 0 ? double(counted) / double(queries) : -1.0;
    state.counters["queries"] = double(queries);
    state.counters["hits"] = double(hitsFound);
}
BENCHMARK(BM_HitQueryAllocations)->Iterations(300)->Unit(benchmark::kMillisecond);

// Three minutes of a seeded 16-bot team match in play, from the start: what the bots did. A bot's live pawn
// counts as moving above one unit a second, and as targeting while its AI holds a target.
void BM_TeamDeathmatch16BotsFight(benchmark::State& state) {
    constexpr double Minutes = 3.0;
    constexpr float MovingSpeed = 1.0f;
    std::int64_t liveSteps = 0;
    std::int64_t movingSteps = 0;
    std::int64_t targetingSteps = 0;
    std::size_t bots = 0;
    SoakResult result;
    for (auto _ : state) {
        MatchSoak soak(SoakSettings{.MapID = SkylineMapID, .ModeID = TDMModeID, .TeamSize = 8, .Seed = 7});
        if (!StartPlaying(soak, state)) return;
        soak.Advance(Minutes * 60.0, [&](SkyrendGameCore& core) {
            bots = core.Bots.size();
            for (PlayerEntity* player : core.Bots) {
                auto* bot = dynamic_cast<BotPlayerEntity*>(player);
                const auto* pawn =
                    bot != nullptr ? dynamic_cast<const PawnEntity*>(bot->ControlledEntity()) : nullptr;
                if (pawn == nullptr || !pawn->IsAlive()) continue;
                ++liveSteps;
                if (pawn->Velocity().SquareMagnitude() > MovingSpeed * MovingSpeed) ++movingSteps;
                if (const AIEngine* engine = bot->Engine(); engine != nullptr && engine->Target() != nullptr)
                    ++targetingSteps;
            }
        });
        result = soak.Result();
    }
    if (result.Exceptions > 0 || bots == 0) {
        state.SkipWithError(result.LogLines.empty() ? "the room threw or held no bots"
                                                    : result.LogLines.front().c_str());
        return;
    }
    std::int64_t kills = 0;
    std::int64_t shots = 0;
    std::int64_t hits = 0;
    for (const PlayerResult& player : result.Players) {
        kills += player.Kills;
        shots += player.ShotsFired;
        hits += player.Hits;
    }
    const double live = std::max<double>(1.0, double(liveSteps));
    state.counters["kills_per_bot_per_min"] = double(kills) / double(bots) / Minutes;
    state.counters["shots_fired"] = double(shots);
    state.counters["hits"] = double(hits);
    state.counters["moving_fraction"] = double(movingSteps) / live;
    state.counters["targeting_fraction"] = double(targetingSteps) / live;
    state.counters["bots"] = double(bots);
}
BENCHMARK(BM_TeamDeathmatch16BotsFight)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

struct LongCase {
    const char* Name;
    std::int32_t ModeID;
    std::int32_t MapID;
};

constexpr LongCase LongCases[] = {
    {"FreeForAll/Skyline", 1, 3},     {"FreeForAll/Stadium", 1, 9},      {"TeamDeathmatch/Skyline", 2, 3},
    {"TeamDeathmatch/Stadium", 2, 9}, {"TeamDeathmatch/Bastion", 2, 20}, {"BattleBall/Stadium", 3, 9},
    {"FuelFrenzy/Bastion", 4, 20},    {"Survival/Bastion", 7, 20},
};
constexpr std::int32_t SurvivalModeID = 7;

// Four a side; Survival's defenders are stand-ins for humans who joined Team1 and left in play.
SoakResult Play(const LongCase& c, std::int32_t seed, double seconds) {
    const std::int32_t pilots = c.ModeID == SurvivalModeID ? 4 : 0;
    return MatchSoak(SoakSettings{.MapID = c.MapID,
                                  .ModeID = c.ModeID,
                                  .TeamSize = 4,
                                  .Pilots = pilots,
                                  .Seed = seed,
                                  .SimulatedSeconds = seconds})
        .Run();
}

void BM_MatchSoakTenMinutes(benchmark::State& state) {
    const LongCase& c = LongCases[state.range(0)];
    state.SetLabel(c.Name);
    SoakResult result;
    const double cpuBefore = bench::ProcessCpuSeconds();
    for (auto _ : state) result = Play(c, 99, 600.0);
    const double cpu = bench::ProcessCpuSeconds() - cpuBefore;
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
    state.counters["cpu_ms_per_simulated_s"] =
        cpu * 1000.0 / result.SimulatedSeconds / double(state.iterations());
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

// The outcome digest of the seeded one-minute soak of each mode on each shipped arena (the soak tests' seed),
// to compare builds: the same code plays the same matches.
void BM_SoakOutcomeDigest(benchmark::State& state) {
    const LongCase& c = LongCases[state.range(0)];
    SoakResult result;
    for (auto _ : state) result = Play(c, 1234, 60.0);
    state.SetLabel(std::string(c.Name) + " digest " + std::to_string(result.OutcomeDigest()));
    state.counters["kills"] = result.Kills;
}
BENCHMARK(BM_SoakOutcomeDigest)
    ->DenseRange(0, static_cast<int>(std::size(LongCases)) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace skyrend::game::soak
