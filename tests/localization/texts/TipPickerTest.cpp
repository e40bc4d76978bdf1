/*
 * Checks how loading tips are picked in turn from a list of keys. The picker draws either from a
 * seed or from a function handed to it; the second form makes the sequence exact enough to trace.
 * It remembers its last pick between calls, which is how it avoids showing the same tip twice
 * running.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "localization/LocalizationFixture.h"
#include "localization/texts/TipPicker.h"

namespace skyrend::localization::test {
namespace {

TEST(TipPicker, NeverRepeatsThePreviousPickAndReachesEveryTip) {
    for (const std::uint64_t seed : {1u, 7u, 12345u}) {
        TipPicker picker({"tips/tip01", "tips/tip02", "tips/tip03"}, seed);
        std::map<std::string_view, int> seen;
        std::optional<std::string_view> last;
        for (int i = 0; i < 300; ++i) {
            const auto pick = picker.Next();
            ASSERT_TRUE(pick.has_value());
            // Before the first pick last is empty, so that comparison cannot fail.
            ASSERT_NE(pick, last) << "seed " << seed << " pick " << i;
            ++seen[*pick];
            last = pick;
        }
        EXPECT_EQ(seen.size(), 3u);
    }
}

// Each draw is among one position fewer than the list, the last pick's skipped: the first can never give
// the last key, and a draw at or past the last pick moves one on.
TEST(TipPicker, DrawsAmongAllButOnePositionAndSkipsTheLastPick) {
    std::vector<std::size_t> limits;
    // One draw for each call to Next below; the function takes from the front, so more calls would
    // find the list empty. With three keys, 1 gives b; 1 again is at the last pick and moves on to
    // c; 0 gives a; 0 again moves on to b; 7 is held to 1 and moves on to c.
    std::vector<std::size_t> draws = {1, 1, 0, 0, 7};
    TipPicker picker({"a", "b", "c"}, [&](std::size_t maxInclusive) {
        limits.push_back(maxInclusive);
        const std::size_t draw = draws.front();
        draws.erase(draws.begin());
        return draw;
    });
    std::vector<std::string> picks;
    for (int i = 0; i < 5; ++i) picks.emplace_back(*picker.Next());
    EXPECT_EQ(picks, (std::vector<std::string>{"b", "c", "a", "b", "c"}))
        << "a draw past the range is held in it";
    EXPECT_EQ(limits, (std::vector<std::size_t>{1, 1, 1, 1, 1}));
}

TEST(TipPicker, OneTipRepeatsAndNoTipsGiveNone) {
    // With a single key there is no other position to draw, so it has to repeat.
    TipPicker one({"tips/tip01"}, 3);
    EXPECT_EQ(one.Next(), "tips/tip01");
    EXPECT_EQ(one.Next(), "tips/tip01");
    TipPicker none({}, 3);
    EXPECT_EQ(none.Next(), std::nullopt);
}

class TipPickerPackage : public LocalizationFixture {};

TEST_F(TipPickerPackage, FollowsTheTipsThePackageHolds) {
    Load(
        "@language en\ntips/tip01 = Boost to dodge.\ntips/tip99 = A tip only the data knows.\ntipster.a = "
        "no\n");
    const TipPicker picker = TipPicker::FromPackage(package, 5);
    // The list comes from the package's tips category, so tip99 is included although no code names
    // it, and tipster.a is not.
    EXPECT_EQ(picker.Keys(), (std::vector<std::string>{"tips/tip01", "tips/tip99"}));
}

}  // namespace
}  // namespace skyrend::localization::test
