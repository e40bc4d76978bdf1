// Sweeps and path searches against a shipped arena (Skyline): rays and circle sweeps across the arena,
// and path searches between its spawn areas, each reported per second.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "BuildPaths.h"
#include "foundation/logging/NullCoreLogger.h"
#include "game/arena/Arena.h"
#include "game/arena/CollisionUtils.h"
#include "game/arena/PlayerSpawnAnchor.h"

namespace {

using namespace skyrend::game;

// Loads the arena on the first call and hands the same instance to every benchmark, so file
// reading and preparation happen once, before any timed loop. The logger is declared first because
// the arena is constructed with it, and statics are destroyed in reverse order.
Arena& Skyline() {
    static zarvo::NullCoreLogger logger;
    static Arena arena(logger);
    // If the lambda throws, this static stays uninitialised and the next call runs the load again.
    static const bool loaded = [] {
        const char* dir = std::getenv("SKYREND_CONTENT_DIR");
        // The environment variable, when set, takes precedence over the directory compiled in
        // through the macro of the same name.
        const std::filesystem::path path =
            std::filesystem::path(dir != nullptr ? dir : SKYREND_CONTENT_DIR) / "Arena" / "Skyline.dat";
        std::ifstream in(path, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        // A file that cannot be opened and an empty one both give no bytes and end here.
        if (bytes.empty()) throw std::runtime_error("cannot read " + path.string());
        arena.LoadSceneInfo(bytes);
        arena.PrepareArena();
        return true;
    }();
    (void)loaded;
    return arena;
}

// Segments across the arena: from high on one side down through platforms and floors to the other.
std::vector<std::pair<Vector2D, Vector2D>> Segments() {
    std::vector<std::pair<Vector2D, Vector2D>> segments;
    for (int i = 0; i < 64; ++i) {
        // Start x runs from -48 to 46.5 in steps of 1.5, and the end lies at minus half of it: i =
        // 0 goes from (-48, 35) to (24, -5), while i = 32 drops straight down at x = 0. The slopes
        // therefore vary across the set.
        const float x = -48.0f + 1.5f * static_cast<float>(i);
        segments.emplace_back(Vector2D(x, 35), Vector2D(-x * 0.5f, -5));
    }
    return segments;
}

// One query per iteration over the segments in turn.
template <class Query>
void QueryAcross(benchmark::State& state, Query query) {
    Arena& arena = Skyline();
    const auto segments = Segments();
    std::size_t i = 0;
    for (auto _ : state) {
        RayHit2D hit;
        // Wraps after 64 queries, so the reported time is an average over steep and shallow
        // segments rather than the cost of one.
        const auto& [from, to] = segments[i++ % segments.size()];
        benchmark::DoNotOptimize(query(arena, from, to, hit));
    }
    // One item per iteration makes the items rate read as queries per second.
    state.SetItemsProcessed(state.iterations());
}

void BM_Raycast(benchmark::State& state) {
    QueryAcross(state, [](Arena& arena, const Vector2D& from, const Vector2D& to, RayHit2D& hit) {
        return arena.Raycast(from, to, CollisionUtils::MaskAll, hit);
    });
}
BENCHMARK(BM_Raycast);

void BM_SweepCircle(benchmark::State& state) {
    QueryAcross(state, [](Arena& arena, const Vector2D& from, const Vector2D& to, RayHit2D& hit) {
        // Same segments and mask as the raycast, so the two figures differ only by the query used,
        // here with a radius of 0.5.
        return arena.SweepCircle(from, to, 0.5f, CollisionUtils::MaskAll, hit);
    });
}
BENCHMARK(BM_SweepCircle);

void BM_FindPathBetweenSpawns(benchmark::State& state) {
    Arena& arena = Skyline();
    std::vector<PlayerSpawnAnchor*> spawns;
    arena.FindAnchorsOfType(spawns);
    // Kept outside the loop so that one vector serves all searches.
    std::vector<PathWaypoint> path;
    std::size_t i = 0;
    for (auto _ : state) {
        const Vector2D from = spawns[i % spawns.size()]->Position;
        // Pairs each spawn with the one half the list further on, wrapping round: with 8 spawns, 3
        // goes to 7 and 6 goes to 2.
        const Vector2D to = spawns[(i + spawns.size() / 2) % spawns.size()]->Position;
        ++i;
        benchmark::DoNotOptimize(arena.FindPath(from, to, path, {}, 0.6f, {}));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindPathBetweenSpawns);

}  // namespace
