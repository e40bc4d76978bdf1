#include <gtest/gtest.h>

#include "localization/LocalizationFixture.h"
#include "localization/catalogue/LocKeys.h"
#include "localization/texts/TermPicks.h"

namespace skyrend::localization::test {
namespace {

TEST(TermPicks, KeysChosenByValue) {
    const std::pair<int, std::string_view> ordinals[] = {
        {0, "ordinal_other"}, {1, "ordinal_first"}, {2, "ordinal_second"}, {3, "ordinal_third"}, {4, "ordinal_other"}};
    for (const auto& [placement, key] : ordinals) EXPECT_EQ(TermPicks::OrdinalKey(placement), key) << placement;
    EXPECT_EQ(TermPicks::PowerUpKey(1), Loc::Key::game_invisibility);
    EXPECT_EQ(TermPicks::PowerUpKey(3), std::nullopt);
    EXPECT_EQ(TermPicks::PackTitleKey(2), Loc::Key::pack_tier3);
    EXPECT_EQ(TermPicks::PackTitleKey(3), std::nullopt);
    EXPECT_EQ(TermPicks::AliasAsName("That alias is taken; pick another alias."),
              "That name is taken; pick another name.");
}

class TermPicksTexts : public LocalizationFixture {
protected:
    void SetUp() override {
        LocalizationFixture::SetUp();
        Load("@language en\n"
             "mutators/variant.Incendiary = Incendiary\n"
             "mutators/variant.Gooey = Gooey\n"
             "mutators/variant.Speedy = Speedy\n"
             "mutators/variant.Stunning = Stunning\n");
    }
};

TEST_F(TermPicksTexts, WaveVariantsJoinTheSetFlagsInOrder) {
    EXPECT_EQ(TermPicks::WaveVariantsText(0), "");
    EXPECT_EQ(TermPicks::WaveVariantsText(3), "Incendiary  Gooey");
    EXPECT_EQ(TermPicks::WaveVariantsText(12), "Speedy  Stunning");
}

TEST_F(TermPicksTexts, HoldToStartCutsAtItsOnePlaceholder) {
    const auto parts = TermPicks::SplitHoldToStart("Hold {[0]}   to start");
    ASSERT_TRUE(parts.has_value());
    EXPECT_EQ(parts->first, "Hold ");
    EXPECT_EQ(parts->second, "to start");
    EXPECT_TRUE(log.entries.empty());
    for (const std::string_view malformed : {"Hold to start", "Hold {[0]} or {[0]}"}) {
        EXPECT_EQ(TermPicks::SplitHoldToStart(malformed), std::nullopt);
    }
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[0], "Error: Malformed localization for Cozy Bar hold to start text: Hold to start");
}

}  // namespace
}  // namespace skyrend::localization::test
