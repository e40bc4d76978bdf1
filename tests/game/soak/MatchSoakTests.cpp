/*
 * Plays seeded bot matches through MatchSoak, one case per mode and arena, and checks that
 * something happened in them and that they repeat. Each case becomes a SoakSettings that two
 * separate MatchSoak objects run in turn. The two results are compared with each other, which
 * catches play that varies between runs, and the first is then compared with the digest held in
 * the case table, which catches a change that both runs share.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ostream>

#include "game/soak/MatchSoak.h"

namespace skyrend::game::soak {
namespace {

// These two IDs switch on the extra checks in the test, so they must equal the ModeID column of
// the case table: rows with 3 must score, rows with 7 must clear a wave.
constexpr std::int32_t BattleBallModeID = 3;
constexpr std::int32_t SurvivalModeID = 7;

struct SoakCase {
    const char* Name;
    std::int32_t ModeID;
    std::int32_t MapID;
    // What the seed played when the match code was last known good; a change of behaviour changes it.
    std::uint64_t Digest;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in SoakCase's namespace;
// without it a failing case is printed as raw bytes.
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
// its snapshots, with no exception, and that replays the same way from the same seed.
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
    // An assertion, not an expectation: the counts below and the second run mean little for a room
    // that stopped early.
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
    EXPECT_GT(first.SnapshotBytes, 0u);
    if (c.ModeID == BattleBallModeID) {
        EXPECT_GT(first.Team1Score + first.Team2Score, 0) << "no bomb was scored";
    }
    if (survival) {
        EXPECT_GT(first.WavesCleared, 0) << "no wave was cleared";
    }

    const SoakResult second = MatchSoak(settings).Run();
    EXPECT_TRUE(first.SameOutcome(second)) << "the second run: " << Describe(second);
    // A deliberate change of play fails here even though both runs agree; the row's Digest then
    // has to take the new OutcomeDigest.
    EXPECT_EQ(first.OutcomeDigest(), c.Digest) << "the seed no longer plays the match it played";
}

// The digests need the ull suffix, since one such as 17012030180829424339 is above the signed
// 64-bit limit of about 9.22e18. Names must be unique and made of letters, digits or underscores,
// because they become part of the test names.
INSTANTIATE_TEST_SUITE_P(ShippedArenas, MatchSoakTest,
                         ::testing::Values(SoakCase{"FreeForAllSkyline", 1, 3, 17012030180829424339ull},
                                           SoakCase{"FreeForAllStadium", 1, 9, 15769193314592285612ull},
                                           SoakCase{"TeamDeathmatchSkyline", 2, 3, 1512989789812925962ull},
                                           SoakCase{"TeamDeathmatchStadium", 2, 9, 6711896685938621258ull},
                                           SoakCase{"TeamDeathmatchBastion", 2, 20, 987226066823064465ull},
                                           SoakCase{"BattleBallStadium", 3, 9, 2275218555322745454ull},
                                           SoakCase{"FuelFrenzyBastion", 4, 20, 8333611889291449167ull},
                                           SoakCase{"SurvivalBastion", 7, 20, 8792259585279252158ull}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace skyrend::game::soak
