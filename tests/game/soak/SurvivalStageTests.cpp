// Survival on the shipped stages' arenas: each stage's map plays its waves against the base with defenders,
// every pawn finds a spawn point by the base, and the local game's bots wait beside the player in the
// warm-up instead of fighting each other.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/entities/PawnEntity.h"
#include "game/modes/GameModeSurvival.h"
#include "game/soak/MatchSoak.h"

namespace skyrend::game::soak {
namespace {

constexpr std::int32_t SurvivalModeID = 7;

bool HasLivingPawn(const PlayerEntity& player) {
    const auto* pawn = dynamic_cast<const PawnEntity*>(player.ControlledEntity());
    return pawn != nullptr && pawn->IsAlive();
}

// The most Team2 pawns alive at once in a survival match.
struct EnemyWatch {
    std::int32_t Seen = 0;

    void operator()(SkyrendGameCore& core) {
        const auto alive = std::ranges::count_if(core.Players(), [](const PlayerEntity* p) {
            return p->Team == GameTeam::Team2 && HasLivingPawn(*p);
        });
        Seen = std::max(Seen, static_cast<std::int32_t>(alive));
    }
};

std::string Describe(const SoakResult& r) {
    std::string text = "state " + std::to_string(int(r.LastState)) + ", waves cleared " +
                       std::to_string(r.WavesCleared) + ", kills " + std::to_string(r.Kills);
    for (const std::string& line : r.LogLines) text += "\n  " + line;
    return text;
}

struct StageMap {
    const char* Name;
    std::int32_t MapID;
};

void PrintTo(const StageMap& c, std::ostream* out) {
    *out << c.Name;
}

class SurvivalStageMapTest : public ::testing::TestWithParam<StageMap> {};

// Thirty seconds of play on a stage's map with four defenders: the wave's enemies come one after another
// and are fought, and nobody ever lacks a spawn point by the base.
TEST_P(SurvivalStageMapTest, TheWaveArrivesAndIsFoughtWithASpawnPointForEveryone) {
    const SoakSettings settings{.MapID = GetParam().MapID,
                                .ModeID = SurvivalModeID,
                                .TeamSize = 4,
                                .Pilots = 4,
                                .Seed = 77,
                                .SimulatedSeconds = GameModeSurvival().StartingDuration() + 30.0};
    EnemyWatch enemies;
    const SoakResult r = MatchSoak(settings).Run(std::ref(enemies));
    SCOPED_TRACE(Describe(r));
    EXPECT_EQ(r.Exceptions, 0);
    EXPECT_TRUE(r.PilotsLeft);
    EXPECT_GE(enemies.Seen, 2) << "the wave's enemies did not come";
    EXPECT_GT(r.Kills, 0) << "nobody fought";
    EXPECT_EQ(r.Warnings, 0) << "a spawn point was missing";
}

// The local game: the player stays, the room is filled with bots and warms up before the host starts.
TEST_P(SurvivalStageMapTest, TheLocalGamesFillBotsWaitOnThePlayersSideAndTheWaveBringsTheEnemies) {
    const SoakSettings settings{.MapID = GetParam().MapID,
                                .ModeID = SurvivalModeID,
                                .TeamSize = 4,
                                .Pilots = 1,
                                .PilotsStay = true,
                                .FillBots = true,
                                .WarmUpSeconds = 5.0,
                                .Seed = 1234,
                                .SimulatedSeconds = 12.0};
    std::int32_t warmUpEnemies = 0, warmUpDeaths = 0, enemies = 0, warmUpBots = 0;
    const SoakResult r = MatchSoak(settings).Run([&](SkyrendGameCore& core) {
        const IGameMode* mode = core.GameMode();
        if (mode == nullptr) return;
        for (const PlayerEntity* player : core.Players()) {
            if (mode->State() == GameState::Skirmish) {
                warmUpEnemies += player->Team == GameTeam::Team2;
                warmUpDeaths += player->Deaths;
            } else if (GameStateExtensions::IsInProgress(mode->State())) {
                enemies += player->Team == GameTeam::Team2 && HasLivingPawn(*player);
            }
        }
        if (mode->State() == GameState::Skirmish)
            warmUpBots = std::max(warmUpBots, static_cast<std::int32_t>(core.Bots.size()));
    });
    SCOPED_TRACE(Describe(r));
    EXPECT_EQ(r.Exceptions, 0);
    EXPECT_GT(warmUpBots, 0) << "the room was not filled";
    EXPECT_EQ(warmUpEnemies, 0) << "a fill bot stood against the player in the warm-up";
    EXPECT_EQ(warmUpDeaths, 0);
    EXPECT_GT(enemies, 0) << "the first wave brought no enemy";
    EXPECT_EQ(r.Warnings, 0);
}

INSTANTIATE_TEST_SUITE_P(Stages, SurvivalStageMapTest,
                         ::testing::Values(StageMap{"Bastion", 20}, StageMap{"Bunker", 21},
                                           StageMap{"Crater", 22}, StageMap{"Fortress", 23}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace skyrend::game::soak
