// Every shipped map in every mode the static data lists it for (survival aside: its stages have their own
// tests), started offline as a local game starts it and played for 30 s of stepped room time with a room
// full of bots: the room is made, every pilot finds a spawn point of the mode, the mode finds its objectives,
// play begins, every pilot moves away from its spawn point over the arena's navigation, and the bots score
// (a kill, or a point of the mode's objective) within the 30 s.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "game/entities/IMoveableEntity.h"
#include "game/soak/MatchSoak.h"

namespace skyrend::game::soak {
namespace {

// What a mode is expected to do in its first 30 s of play.
struct ModeExpectation {
    const char* Key;
    bool Starts;  // the room can be made at all
};

// A room of bots alone gives its bots the humans' average valor, 0, which is the tutorial difficulty: its
// bots hold their fire most of the time and seldom score in 30 s. The room's server console sets every bot
// to the hard difficulty instead (as it may in any room), so the bots fight as they do against able
// players. The tutorial mode has no match mode of its own (its static row names an asset no mode
// registers), so its room is refused.
constexpr ModeExpectation Expectations[] = {
    {"FFA", true},  {"TDM", true},   {"BB", true},  {"FF", true},
    {"DUEL", true}, {"FTUE", false}, {"INF", true}, {"PR", true},
};

// The bots' difficulty word of the room's server console.
constexpr const char* BotDifficulty = "hard";
// Room time before play begins (the start's countdown of 10 s, with a margin), and the play every case gets.
constexpr double StartSeconds = 10.5;
constexpr double PlaySeconds = 30.0;

struct MapCase {
    std::string Name;
    std::int32_t ModeID = 0;
    std::int32_t MapID = 0;
    ModeExpectation Expect{};
};

void PrintTo(const MapCase& c, std::ostream* out) {
    *out << c.Name;
}

// The table: every (map, mode) pair of the shipped static data but survival's, named "<mode>_<map>".
std::vector<MapCase> ShippedPairs() {
    const SoakContent& content = SoakContent::Shared();
    std::vector<MapCase> cases;
    for (const auto& mode : *content.Data->GameModes()) {
        if (mode->Key == "SV") continue;
        const auto* found = std::find_if(std::begin(Expectations), std::end(Expectations),
                                         [&](const ModeExpectation& e) { return mode->Key == e.Key; });
        // A mode added later is expected to start at least.
        const ModeExpectation expect = found != std::end(Expectations) ? *found : ModeExpectation{"", true};
        for (const std::int32_t mapID : mode->ParsedMapIDs) {
            const auto map = content.Data->GetMap(mapID);
            cases.push_back(
                {mode->Asset + "_" + (map ? map->Asset : std::to_string(mapID)), mode->ID, mapID, expect});
        }
    }
    return cases;
}

std::string Describe(const SoakResult& r) {
    std::ostringstream text;
    text << "state " << int(r.LastState) << ", " << r.SimulatedSeconds << " s, " << r.Players.size()
         << " players, kills " << r.Kills << ", scores " << r.Team1Score << ":" << r.Team2Score;
    for (const std::string& line : r.LogLines) text << "\n  " << line;
    return text.str();
}

class EveryMapTest : public ::testing::TestWithParam<MapCase> {};

TEST_P(EveryMapTest, StartsWithItsSpawnsAndObjectivesAndPlaysThirtySeconds) {
    const MapCase& c = GetParam();
    MatchSoak soak({.MapID = c.MapID,
                    .ModeID = c.ModeID,
                    .TeamSize = 4,  // the local game's room of eight
                    .BotDifficulty = BotDifficulty,
                    .Seed = 4321,
                    .SimulatedSeconds = StartSeconds + PlaySeconds});
    bool played = false;
    double seconds = 0.0, playBegan = -1.0;
    std::size_t mostInPlay = 0;
    // Where each pilot's pawn was first seen in play, and how far from there it got.
    std::map<const PlayerEntity*, std::pair<Vector2D, float>> moves;
    const SoakResult result = soak.Run([&](SkyrendGameCore& core) {
        seconds += MatchSoak::Step;
        if (core.GameMode() == nullptr || !GameStateExtensions::IsInProgress(core.GameMode()->State()))
            return;
        if (!played) playBegan = seconds;
        played = true;
        std::size_t inPlay = 0;
        for (const PlayerEntity* player : core.Players()) {
            const auto* pawn = dynamic_cast<const IMoveableEntity*>(player->ControlledEntity());
            if (pawn == nullptr) continue;
            ++inPlay;
            const auto [at, fresh] = moves.try_emplace(player, pawn->Position(), 0.0f);
            if (!fresh) {
                at->second.second =
                    std::max(at->second.second, (pawn->Position() - at->second.first).Magnitude());
            }
        }
        mostInPlay = std::max(mostInPlay, inPlay);
    });
    SCOPED_TRACE(Describe(result));
    const std::vector<std::string>& lines = result.LogLines;
    const auto logged = [&](std::string_view part) {
        return std::ranges::count_if(lines, [&](const std::string& l) { return l.find(part) != l.npos; });
    };
    if (!c.Expect.Starts) {
        EXPECT_TRUE(result.RoomEndedEarly);
        EXPECT_EQ(logged("Failed to find game mode template"), 1);
        return;
    }
    ASSERT_FALSE(result.RoomEndedEarly);
    EXPECT_EQ(result.Exceptions, 0);
    EXPECT_EQ(logged("Could not find map ID"), 0);
    EXPECT_EQ(logged("Failed to locate a spawn point"), 0);
    EXPECT_EQ(logged("Map has no spawns"), 0);
    EXPECT_EQ(logged("Could not find objective"), 0);
    EXPECT_EQ(logged("No fuel spawners found"), 0);
    EXPECT_EQ(logged("Capture point lookup table not set up"), 0);
    EXPECT_TRUE(played) << "play never began";
    ASSERT_FALSE(result.Players.empty());
    EXPECT_EQ(mostInPlay, result.Players.size()) << "a pilot never spawned";
    // The arena's navigation takes every pilot away from where it spawned.
    for (const auto& [player, move] : moves)
        EXPECT_GT(move.second, 3.0f) << player->PlayerName << " stood still";
    EXPECT_GE(seconds - playBegan, PlaySeconds - MatchSoak::Step) << "play began at " << playBegan << " s";
    // A kill, or a point of the mode's objective (a fuel frenzy scores by the cells brought in).
    EXPECT_TRUE(result.Kills > 0 || result.Team1Score + result.Team2Score > 0) << "no bot scored";
}

INSTANTIATE_TEST_SUITE_P(Shipped, EveryMapTest, ::testing::ValuesIn(ShippedPairs()),
                         [](const ::testing::TestParamInfo<MapCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace skyrend::game::soak
