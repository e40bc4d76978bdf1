#include <gtest/gtest.h>

#include <map>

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
            ASSERT_NE(pick, last) << "seed " << seed << " pick " << i;
            ++seen[*pick];
            last = pick;
        }
        EXPECT_EQ(seen.size(), 3u);
    }
}

TEST(TipPicker, OneTipRepeatsAndNoTipsGiveNone) {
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
    EXPECT_EQ(picker.Keys(), (std::vector<std::string>{"tips/tip01", "tips/tip99"}));
}

}  // namespace
}  // namespace skyrend::localization::test
