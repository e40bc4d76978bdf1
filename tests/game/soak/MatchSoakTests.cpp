#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ostream>

#include "game/soak/MatchSoak.h"

namespace skyrend::game::soak {
namespace {

constexpr std::int32_t FreeForAllModeID = 1;
constexpr std::int32_t BattleBallModeID = 3;
constexpr std::int32_t SurvivalModeID = 7;

struct SoakCase {
    const char* Name;
    std::int32_t ModeID;
    std::int32_t MapID;
};

void PrintTo(const SoakCase& c, std::ostream* out) {
    *out << c.Name;
}

std::string Describe(const SoakResult& r) {
    std::string text = "state " + std::to_string(int(r.LastState)) + ", " +
                       std::to_string(r.SimulatedSeconds) + " s simulated, " + std::to_string(r.BotCount) +
                       " bots, kills " + std::to_string(r.Kills) + ", scores " +
                       std::to_string(r.Team1Score) + ":" + std::to_string(r.Team2Score) + ", waves " +
                       std::to_string(r.WavesCleared) + ", snapshot bytes " + std::to_string(r.SnapshotBytes);
    for (const std::string& line : r.LogLines) text += "\n  " + line;
    return text;
}

// About a minute of play of one mode on one arena: a full room of bots that fight through the real room and
// its snapshots (they take aim, fire, hit and kill; on both sides of a versus match), with no exception, and
// that replays the same way from the same seed. How much they fight is the bench's measure, not a pass mark.
class MatchSoakTest : public ::testing::TestWithParam<SoakCase> {};

TEST_P(MatchSoakTest, BotsPlayAMinuteWithoutFaultAndTheSeedReplaysTheMatch) {
    const SoakCase& c = GetParam();
    // Survival's defenders are stand-ins for humans who joined Team1 and left in play.
    const bool survival = c.ModeID == SurvivalModeID;
    const SoakSettings settings{.MapID = c.MapID,
                                .ModeID = c.ModeID,
                                .TeamSize = 4,
                                .Pilots = survival ? 4 : 0,
                                .Seed = 1234,
                                .SimulatedSeconds = 60.0};
    const SoakResult first = MatchSoak(settings).Run();
    SCOPED_TRACE(Describe(first));
    EXPECT_EQ(first.Exceptions, 0);
    ASSERT_FALSE(first.RoomEndedEarly);
    if (survival) {
        EXPECT_TRUE(first.PilotsLeft);
        EXPECT_EQ(std::ranges::count(first.Players, GameTeam::Team1, &PlayerResult::Team), settings.TeamSize);
        EXPECT_GT(std::ranges::count(first.Players, GameTeam::Team2, &PlayerResult::Team), 0);
    } else {
        EXPECT_EQ(first.Players.size(), 8u);
    }
    EXPECT_TRUE(GameStateExtensions::IsMapActive(first.LastState));
    EXPECT_GT(first.Kills, 0);
    const auto fired = [&](GameTeam team) {
        return std::ranges::any_of(first.Players, [team](const PlayerResult& p) {
            return p.Team == team && p.ShotsFired > 0 && p.Hits > 0;
        });
    };
    // Survival's attackers include robots, which are no players; every other side is a team of bots.
    if (c.ModeID != FreeForAllModeID) {
        EXPECT_TRUE(fired(GameTeam::Team1)) << "nobody on team 1 fired and hit";
    }
    if (c.ModeID != FreeForAllModeID && !survival) {
        EXPECT_TRUE(fired(GameTeam::Team2)) << "nobody on team 2 fired and hit";
    }
    // Most of a versus room takes part: at least half of its players fired (survival's drones carry no gun).
    if (!survival) {
        EXPECT_GE(
            2 * std::ranges::count_if(first.Players, [](const PlayerResult& p) { return p.ShotsFired > 0; }),
            static_cast<std::ptrdiff_t>(first.Players.size()));
    }
    EXPECT_GT(first.SnapshotBytes, 0u);
    if (c.ModeID == BattleBallModeID) {
        EXPECT_GT(first.Team1Score + first.Team2Score, 0) << "no bomb was scored";
    }
    if (survival) {
        EXPECT_GT(first.WavesCleared, 0) << "no wave was cleared";
    }

    const SoakResult second = MatchSoak(settings).Run();
    EXPECT_TRUE(first.SameOutcome(second)) << "the second run: " << Describe(second);
}

INSTANTIATE_TEST_SUITE_P(
    ShippedArenas, MatchSoakTest,
    ::testing::Values(SoakCase{"FreeForAllSkyline", 1, 3}, SoakCase{"FreeForAllStadium", 1, 9},
                      SoakCase{"TeamDeathmatchSkyline", 2, 3}, SoakCase{"TeamDeathmatchStadium", 2, 9},
                      SoakCase{"TeamDeathmatchBastion", 2, 20}, SoakCase{"BattleBallStadium", 3, 9},
                      SoakCase{"FuelFrenzyBastion", 4, 20}, SoakCase{"SurvivalBastion", 7, 20}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace skyrend::game::soak
