// The profile's graph arithmetic and career texts.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "ui/profile/ProfileGraphs.h"
#include "ui/profile/ProfileView.h"

namespace skyrend::ui {
namespace {

// Nodes are the distance from the average divided by the largest distance on either side, so one
// scale serves both halves and values stay within -1 to 1. With average 2 and rounds 0, 3, 2, 1, 2
// the largest distance is 2: round 5 gives 0, round 4 gives -0.5, and round 1 gives -1 at the
// right end. A value equal to the average counts as positive.
TEST(KillDeathGraph, NodesAreScaledAroundTheAverageTheOldestRoundOnTheLeft) {
    const struct {
        const char* name;
        float middle;
        std::array<float, 5> rounds;  // round 1 (latest) first
        std::array<float, 5> nodes;   // left to right
        std::array<bool, 5> positive;
    } cases[] = {
        {"equal to the average", 1.0f, {1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, {true, true, true, true, true}},
        {"all above the average",
         1.0f,
         {2, 3, 5, 3, 2},
         {0.25f, 0.5f, 1.0f, 0.5f, 0.25f},
         {true, true, true, true, true}},
        // Spread 2 below and 1 above: the lower side takes the full half, the upper side the same scale.
        {"wider below", 2.0f, {0, 3, 2, 1, 2}, {0, -0.5f, 0, 0.5f, -1.0f}, {true, false, true, true, false}},
    };
    // The first two cases read the same in both directions, so it is the last one that pins the
    // reversal from latest-first input to oldest-first nodes. The first has no spread at all and
    // must still give 0, not a division by zero.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto graph = KillDeathGraphMath::Compute(c.middle, c.rounds);
        for (int i = 0; i < 5; ++i) {
            EXPECT_NEAR(graph.Values[static_cast<std::size_t>(i)], c.nodes[static_cast<std::size_t>(i)],
                        1e-5f)
                << i;
            EXPECT_EQ(graph.Positive[static_cast<std::size_t>(i)], c.positive[static_cast<std::size_t>(i)])
                << i;
        }
    }
}

// Each segment joins two neighbouring nodes and is drawn in the colour of the value it arrives at;
// here the arrivals are 0.5, -0.5, 0 and -1, so the lines alternate.
TEST(KillDeathGraph, SegmentsGoToTheLineOfTheirRightNodeCutShortAtBothEnds) {
    const std::array<engine::Vector2, 5> nodes{{{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}}};
    const auto [positive, negative] = KillDeathGraphMath::Segments(nodes, {0.0f, 0.5f, -0.5f, 0.0f, -1.0f});
    ASSERT_EQ(positive.size(), 4u) << "two points per segment";
    ASSERT_EQ(negative.size(), 4u);
    // Nodes are 100 apart and a gap of 7.5 is left at both ends, so the first segment runs from
    // 7.5 to 92.5.
    EXPECT_FLOAT_EQ(positive[0].x, 7.5f);
    EXPECT_FLOAT_EQ(positive[1].x, 92.5f);
    EXPECT_FLOAT_EQ(negative[0].x, 107.5f);
    EXPECT_FLOAT_EQ(positive[2].x, 207.5f);
    EXPECT_FLOAT_EQ(negative[3].x, 392.5f);
    const auto [equal, none] = KillDeathGraphMath::Segments(nodes, {0, 0, 0, 0, 0});
    EXPECT_EQ(equal.size(), 8u) << "equal values: four positive segments";
    EXPECT_TRUE(none.empty());
}

// The history has the latest round first while slots run left to right, so the text is cut to the
// slot count and reversed. "WLTWL" in four slots keeps W, L, T, W and drops the oldest L. An
// unknown letter gives None, which is distinct from the Tie of an empty slot.
TEST(WinLossGraph, TheLatestRoundIsRightmostAndSlotsWithoutHistoryShowATie) {
    using B = WinLossBar;
    const struct {
        std::string history;
        std::vector<B> slots;
    } cases[] = {
        {"", {B::Tie, B::Tie, B::Tie, B::Tie}},
        {"WL", {B::Tie, B::Tie, B::Loss, B::Win}},
        {"WLTWL", {B::Win, B::Tie, B::Loss, B::Win}},
        {"WX", {B::Tie, B::Tie, B::None, B::Win}},
    };
    for (const auto& c : cases) EXPECT_EQ(WinLossSlots::Compute(c.history, 4), c.slots) << c.history;
}

// The inputs 12.5, 13.5 and 0.125 are exact in binary, so they are true halves: 12.5 goes down to
// 12 and 13.5 up to 14. Completion takes a fraction, so 0.125 is 12.5 percent and shows 12%.
TEST(ProfileTexts, AccuracyAndCompletionRoundHalvesToEvenAndRatiosKeepOneDecimal) {
    EXPECT_EQ(ProfileTexts::Accuracy(12.5f), "12%");
    EXPECT_EQ(ProfileTexts::Accuracy(13.5f), "14%");
    EXPECT_EQ(ProfileTexts::Accuracy(13.4f), "13%");
    EXPECT_EQ(ProfileTexts::ArmoryCompletion(0.125f), "12%");
    EXPECT_EQ(ProfileTexts::ArmoryCompletion(0.0f), "0%");
    EXPECT_FLOAT_EQ(ProfileTexts::WinLossRatio(7, 0), 7.0f) << "0 losses: the win count";
    EXPECT_EQ(ProfileTexts::Ratio(ProfileTexts::WinLossRatio(5, 2)), "2.5");
    EXPECT_EQ(ProfileTexts::Ratio(1.0f / 3.0f), "0.3");
}

}  // namespace
}  // namespace skyrend::ui
