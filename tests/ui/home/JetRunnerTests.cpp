#include "ui/home/JetRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BuildPaths.h"

namespace skyrend::ui {
namespace {

JetRunnerLayout Empty() {
    return JetRunnerLayout(100, 0);
}

// A layout with blocks at the given cells (row from the top, column).
JetRunnerLayout WithBlocks(std::initializer_list<std::pair<int, int>> cells) {
    JetRunnerLayout layout = Empty();
    for (const auto& [row, column] : cells) layout[static_cast<std::size_t>(row * 10 + column)] = 1;
    return layout;
}

TEST(JetRunnerLayouts, DigitsMakeLayoutsRowByRowAndTheRestIsSkipped) {
    const struct {
        const char* what;
        std::string text;
        std::size_t layouts;
    } cases[] = {
        {"one layout of 2 x 2", "10\n01\n", 1},
        {"two layouts and a partial one", "1001 0110 11", 2},
        {"letters and blanks skipped", "1a0\tb0-1", 1},
        {"nothing", "no digits here", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto layouts = ParseJetRunnerLayouts(c.text, 2, 2);
        ASSERT_EQ(layouts.size(), c.layouts);
        if (c.layouts > 0) {
            EXPECT_EQ(layouts[0].size(), 4u);
        }
    }
    EXPECT_EQ(ParseJetRunnerLayouts("1001", 2, 2)[0], (JetRunnerLayout{1, 0, 0, 1}));
    EXPECT_EQ(ParseJetRunnerLayouts("2901", 2, 2)[0], (JetRunnerLayout{2, 9, 0, 1}));

    // The shipped layouts: whole 10 x 10 layouts, at least two of each kind.
    for (const char* file : {"JetRunnerEasy.txt", "JetRunnerHard.txt"}) {
        std::ifstream in(std::filesystem::path(SKYREND_CONTENT_DIR) / "Data" / "JetRunner" / file);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_GE(ParseJetRunnerLayouts(text.str(), 10, 10).size(), 2u) << file;
    }
}

TEST(JetRunnerLayouts, BoxesTouchingAtAnEdgeOrCornerIntersect) {
    const struct {
        engine::Vector2 min, max;
        bool hit;
    } boxes[] = {{{1, 0}, {2, 1}, true},
                 {{1, 1}, {2, 2}, true},
                 {{1.01f, 0}, {2, 1}, false},
                 {{0.5f, 0.5f}, {0.6f, 0.6f}, true},
                 {{-1, -1}, {-0.01f, 2}, false}};
    for (const auto& b : boxes) EXPECT_EQ(JetRunnerIntersects({0, 0}, {1, 1}, b.min, b.max), b.hit);
}

struct Runner {
    float best = 0.0f;
    int draws = 0;
    std::vector<int> picks;
    JetRunnerSimulation game;

    explicit Runner(std::vector<JetRunnerLayout> easy = {Empty(), Empty()},
                    std::vector<JetRunnerLayout> hard = {Empty(), Empty()}, std::vector<int> script = {})
        : game(JetRunnerTunables{}, std::move(easy), std::move(hard),
               {[this, script](int) {
                    const int pick = draws < static_cast<int>(script.size()) ? script[draws] : draws % 2;
                    ++draws;
                    picks.push_back(pick);
                    return pick;
                },
                [this] { return best; }, [this](float score) { best = score; }}) {
        game.Reset(0.0f);
    }
};

TEST(JetRunnerSimulationTest, ChunksComeOncePerSecondFirstEmptyThenEasyThenHard) {
    // Easy layouts have a block in the top-left cell, hard ones in the top-right: which one a chunk got
    // shows in its blocks. A draw equal to the previous pick is drawn again.
    Runner runner({WithBlocks({{0, 0}}), WithBlocks({{0, 1}})}, {WithBlocks({{0, 9}}), WithBlocks({{0, 8}})},
                  {0, 0, 1, 0, 1, 1, 0});
    const auto& chunks = runner.game.Chunks();
    ASSERT_EQ(chunks.size(), 5u);
    EXPECT_TRUE(chunks[0].Blocks.empty());
    for (int n = 1; n <= 3; ++n) {
        ASSERT_EQ(chunks[static_cast<std::size_t>(n)].Blocks.size(), 1u) << n;
        EXPECT_LE(static_cast<int>(chunks[static_cast<std::size_t>(n)].Blocks[0].x) - n * 10, 1) << n;
        EXPECT_EQ(chunks[static_cast<std::size_t>(n)].Blocks[0].y, 9.0f) << n;
    }
    EXPECT_GE(static_cast<int>(chunks[4].Blocks[0].x) - 40, 8);
    // Easy 0, 0 (drawn again), 1, 0, then hard 1.
    EXPECT_EQ(runner.picks, (std::vector<int>{0, 0, 1, 0, 1}));

    // 10 units a second: one chunk generated per second, the oldest record reused.
    int generated = runner.game.LastChunkGenerated();
    EXPECT_EQ(generated, 4);
    // The pilot hovers around the middle, below the top row's blocks.
    for (int frame = 1; frame <= 60 * 3 + 1; ++frame)
        runner.game.Step(1.0f / 60.0f, runner.game.PlayerY() < 5.0f);
    ASSERT_FALSE(runner.game.Resetting());
    EXPECT_EQ(runner.game.LastChunkGenerated(), 4 + 2);
    EXPECT_EQ(runner.game.Chunks().front().Number, 2);
}

TEST(JetRunnerSimulationTest, ThrustReplacesGravityAndIsStrongerWhileFalling) {
    const struct {
        float velocity;
        bool thrust;
        float change;
    } steps[] = {
        {-5.0f, true, 30.0f * 1.3f / 60.0f}, {3.0f, true, 30.0f / 60.0f}, {3.0f, false, -20.0f / 60.0f}};
    for (const auto& s : steps) {
        Runner runner;
        // Fall (no thrust) until the velocity is reached, then the frame under test.
        while (runner.game.VelocityY() > s.velocity + 0.34f) runner.game.Step(1.0f / 60.0f, false);
        const float before = runner.game.VelocityY();
        runner.game.Step(1.0f / 60.0f, s.thrust);
        EXPECT_NEAR(runner.game.VelocityY() - before, s.change, 1e-4f) << s.velocity << " " << s.thrust;
        EXPECT_EQ(runner.game.Jetpacking(), s.thrust);
    }
}

TEST(JetRunnerSimulationTest, TouchingIsAHitAtBlocksFloorAndCeiling) {
    // With padding 0.1 the pilot's box spans its centre +- 0.4: the floor is hit with the centre at 0.3
    // or below, the ceiling at 9.7 or above (a playfield 10 high). A block's edge touching the box is a
    // hit (padding 1/8, so that the edges meet exactly).
    JetRunnerTunables exact;
    exact.CollisionPadding = 0.125f;
    const std::vector<JetRunnerChunk> block{{1, {{10.0f, 5.0f}}}};
    const struct {
        const char* what;
        float padding;
        engine::Vector2 pilot;
        float trackX;
        bool hit;
    } cases[] = {
        {"floor", 0.1f, {0.0f, 0.2999f}, 0.0f, true},
        {"above the floor", 0.1f, {0.0f, 0.3001f}, 0.0f, false},
        {"ceiling", 0.1f, {0.0f, 9.7001f}, 0.0f, true},
        {"below the ceiling", 0.1f, {0.0f, 9.6999f}, 0.0f, false},
        {"a block's left edge touching", 0.125f, {9.625f, 5.5f}, 0.0f, true},
        {"just short of the block", 0.125f, {9.62f, 5.5f}, 0.0f, false},
        {"a block's top edge touching", 0.125f, {10.5f, 6.375f}, 0.0f, true},
        {"above the block", 0.125f, {10.5f, 6.38f}, 0.0f, false},
        {"the track moved the block onto the pilot", 0.1f, {2.0f, 5.5f}, -8.0f, true},
    };
    for (const auto& c : cases) {
        JetRunnerTunables tunables;
        tunables.CollisionPadding = c.padding;
        EXPECT_EQ(JetRunnerCrashes(tunables, c.pilot, c.trackX, block), c.hit) << c.what;
    }
}

TEST(JetRunnerSimulationTest, ACrashKeepsTheBestTimeAndRestartsAfterASecondIgnoringThrust) {
    const struct {
        float best;
        float stored;  // after the crash
    } cases[] = {{0.5f, -1.0f}, {100.0f, 100.0f}};
    for (const auto& c : cases) {
        Runner runner;
        runner.best = c.best;
        // No thrust: the pilot falls from 7.5 to the floor.
        int frames = 0;
        while (!runner.game.Resetting() && frames < 600) {
            runner.game.Step(1.0f / 60.0f, false);
            ++frames;
        }
        ASSERT_TRUE(runner.game.Resetting());
        const float survived = runner.game.Time();
        EXPECT_NEAR(survived, frames / 60.0f, 1e-3f);
        EXPECT_EQ(runner.best, c.stored < 0.0f ? survived : c.stored);
        // Holding the button through the restart changes nothing; the new run starts at (0, 3).
        for (int i = 0; i < 59; ++i) runner.game.Step(1.0f / 60.0f, true);
        EXPECT_TRUE(runner.game.Resetting());
        runner.game.Step(1.0f / 60.0f + 1e-4f, true);
        EXPECT_FALSE(runner.game.Resetting());
        EXPECT_EQ(runner.game.VelocityY(), 3.0f);
        EXPECT_EQ(runner.game.PlayerY(), 7.5f);
        EXPECT_EQ(runner.game.Time(), 0.0f);
    }
}

}  // namespace
}  // namespace skyrend::ui
