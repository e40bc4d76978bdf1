// The HUD's combat feed, kill log and scoreboard in a steady match, as the gameplay HUD composes them (on a
// headless engine, the match read through the client service's interface from eight players): a kill every
// second and a half (a kill award for the feed, a death for the log, a score change for the scoreboard), the
// scoreboard held open. Counters: heap allocations per frame over all frames, and over the frames between the
// events (the steady state: the score counting, the feed lingering, the log's rows fading, the scoreboard
// refreshed every frame); the first EventFrames frames of each event (the award's line presented and laid
// out) are not steady.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "CountingAllocator.h"
#include "engine/GameObject.h"
#include "foundation/di/Container.h"
#include "foundation/util/CustomColors.h"
#include "game/entities/PlayerEntity.h"
#include "hud/feed/FeedInstaller.h"
#include "hud/scoreboard/ScoreboardInstaller.h"
#include "hud/scoreboard/ScoreboardViewV2.h"
#include "hud/state/HudStateTestSupport.h"
#include "input/DesktopInputDevice.h"
#include "online/client/GameSignals.h"
#include "support/online/FakeClientService.h"

namespace {

using namespace skyrend;
using namespace skyrend::hud;

constexpr int Players = 8;
constexpr int EventEvery = 90;
constexpr int EventFrames = 10;

void BM_CombatFeedLogAndScoreboard(benchmark::State& state) {
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    zarvo::Container container;
    container.Bind<zarvo::CustomColors>().AsSingle(
        std::make_shared<zarvo::CustomColors>(zarvo::CustomColors::Load()));
    container.BindSelf<online::GameKillAwardSignal>();
    container.BindSelf<online::PawnKilledSignal>();
    container.BindSelf<online::GameStateChangedSignal>();
    container.BindSelf<input::ActivateScoreboardSignal>();
    // The match as the client service holds it: eight players, the first the local one.
    auto source = std::make_shared<online::test::FakeClientService>();
    source->Info.InRoom = source->Info.HasGameMode = true;
    source->Info.State = game::GameState::Progress;
    source->Info.MaxPlayers = Players;
    std::vector<std::unique_ptr<game::PlayerEntity>> players;
    for (int i = 0; i < Players; ++i) {
        auto player = std::make_unique<game::PlayerEntity>();
        player->PlayerID = static_cast<std::uint16_t>(i + 1);
        player->PlayerName = "pilot" + std::to_string(i + 1);
        player->Team = i % 2 == 0 ? game::GameTeam::Team1 : game::GameTeam::Team2;
        source->PlayerList.push_back(player.get());
        players.push_back(std::move(player));
    }
    source->Local = players[0].get();
    engine::GameObject& root = engine::GameObject::Create("GameplayHUD");
    const FeedObjects feed = FeedInstaller::Build(root);
    FeedInstaller::InstallBindings(container, feed);
    ScoreboardInstaller::InstallBindings(container, ScoreboardInstaller::Build(root), source);
    container.CreateNoNLazyObjects();
    container.Get<input::ActivateScoreboardSignal>()->Fire(true);
    auto awards = container.Get<online::GameKillAwardSignal>();
    auto deaths = container.Get<online::PawnKilledSignal>();

    int frame = 0;
    const auto step = [&] {
        if (frame % EventEvery == 0) {
            const int victim = 1 + (frame / EventEvery) % (Players - 1);
            awards->Fire(game::AwardActionType::Kill, 100, victim + 1);
            deaths->Fire(players[static_cast<std::size_t>(victim)].get(), players[0].get(),
                         online::KillInfo{});
            players[0]->Score += 100;
            players[0]->Kills += 1;
            source->Info.Team1Score += 1;
        }
        engine->Step(1.0f / 60.0f);
        ++frame;
    };
    // Warm: every pool at its high-water mark, every label laid out once.
    for (int i = 0; i < EventEvery * 12; ++i) step();

    std::int64_t allocated = 0, steadyAllocated = 0;
    long frames = 0, steadyFrames = 0;
    for (auto _ : state) {
        // The award, its line presented a few frames later and laid out, the log's new row.
        const bool event = frame % EventEvery < EventFrames;
        const std::int64_t made = bench::AllocationsDuring(step);
        allocated += made;
        ++frames;
        if (!event) {
            steadyAllocated += made;
            ++steadyFrames;
        }
    }
    state.counters["allocs_per_frame"] = double(allocated) / double(frames);
    state.counters["steady_allocs_per_frame"] =
        steadyFrames > 0 ? double(steadyAllocated) / double(steadyFrames) : 0.0;
    container.Dispose();
}
BENCHMARK(BM_CombatFeedLogAndScoreboard)->Iterations(1800)->Unit(benchmark::kMicrosecond);

}  // namespace
