/*
 * Checks the small rules that pick a term or shape a text from a value. The first test compares
 * keys and needs no package. The wave variants and the language choice need loaded terms and use
 * the fixture. The cut of the hold-to-start text works on the string it is given.
 */
#include <gtest/gtest.h>

#include "localization/LocalizationFixture.h"
#include "localization/catalogue/LocKeys.h"
#include "localization/texts/TermPicks.h"

namespace skyrend::localization::test {
namespace {

TEST(TermPicks, KeysChosenByValue) {
    const std::pair<int, std::string_view> ordinals[] = {{0, "ordinal_other"},
                                                         {1, "ordinal_first"},
                                                         {2, "ordinal_second"},
                                                         {3, "ordinal_third"},
                                                         {4, "ordinal_other"}};
    // Placements 1 to 3 have their own keys; 0 and 4 show that both sides of that range fall back
    // to the general one.
    for (const auto& [placement, key] : ordinals)
        EXPECT_EQ(TermPicks::OrdinalKey(placement), key) << placement;
    EXPECT_EQ(TermPicks::PowerUpKey(1), Loc::Key::game_invisibility);
    EXPECT_EQ(TermPicks::PowerUpKey(3), std::nullopt);
    // Pack tiers count from 0, so 2 is the third and 3 is past the end. Pack items are numbered
    // differently: there 4 is the first tier and 7 gives none.
    EXPECT_EQ(TermPicks::PackTitleKey(2), Loc::Key::pack_tier3);
    EXPECT_EQ(TermPicks::PackTitleKey(3), std::nullopt);
    EXPECT_EQ(TermPicks::PackItemTitleKey(4), Loc::Key::pack_tier1);
    EXPECT_EQ(TermPicks::PackItemTitleKey(7), std::nullopt);
    // The larger first number is a win for Alpha, the larger second one for Bravo, and equal
    // numbers are a draw.
    EXPECT_EQ(TermPicks::OutroKey(3, 1), Loc::Key::outro_alphawins);
    EXPECT_EQ(TermPicks::OutroKey(1, 3), Loc::Key::outro_bravowins);
    EXPECT_EQ(TermPicks::OutroKey(2, 2), Loc::Key::outro_draw);
    // Both edges of the range that shows when the player was last online. 0 seconds counts as
    // plain offline, and so does 5184000, which is 60 days of 86400 seconds; one second less is
    // still inside.
    const std::pair<std::int64_t, std::string_view> offline[] = {{0, Loc::Key::playerstatus_offline},
                                                                 {1, Loc::Key::playerstatus_lastonline},
                                                                 {5183999, Loc::Key::playerstatus_lastonline},
                                                                 {5184000, Loc::Key::playerstatus_offline}};
    for (const auto& [seconds, key] : offline)
        EXPECT_EQ(TermPicks::OfflineStatusKey(seconds), key) << seconds;
    EXPECT_EQ(TermPicks::SeasonContentKey(Loc::Key::seasons::description_season7),
              Loc::Key::seasons::description_season7content);
    // Both occurrences must change, not just the first.
    EXPECT_EQ(TermPicks::AliasAsName("That alias is taken; pick another alias."),
              "That name is taken; pick another name.");
}

class TermPicksTexts : public LocalizationFixture {
protected:
    void SetUp() override {
        LocalizationFixture::SetUp();
        Load(
            "@language en\n"
            "mutators/variant.Incendiary = Incendiary\n"
            "mutators/variant.Gooey = Gooey\n"
            "mutators/variant.Speedy = Speedy\n"
            "mutators/variant.Stunning = Stunning\n");
    }
};

TEST_F(TermPicksTexts, WaveVariantsJoinTheSetFlagsInOrder) {
    EXPECT_EQ(TermPicks::WaveVariantsText(0), "");
    // The value is a set of bits: 3 is 1 + 2, the first two variants, and 12 is 4 + 8, the last
    // two. The names are joined by two blanks, and 0 gives an empty text, not a missing one.
    EXPECT_EQ(TermPicks::WaveVariantsText(3), "Incendiary  Gooey");
    EXPECT_EQ(TermPicks::WaveVariantsText(12), "Speedy  Stunning");
}

TEST_F(TermPicksTexts, HoldToStartCutsAtItsOnePlaceholder) {
    const auto parts = TermPicks::SplitHoldToStart("Hold {[0]}   to start");
    ASSERT_TRUE(parts.has_value());
    // The blank before the placeholder is kept, while the blanks after it are dropped from the
    // second part.
    EXPECT_EQ(parts->first, "Hold ");
    EXPECT_EQ(parts->second, "to start");
    // With no placeholder there is nowhere to cut, and with two the place is not clear, so both
    // give nothing.
    for (const std::string_view malformed : {"Hold to start", "Hold {[0]} or {[0]}"}) {
        EXPECT_EQ(TermPicks::SplitHoldToStart(malformed), std::nullopt);
    }
}

class LanguageChoiceTest : public LocalizationFixture {};

TEST_F(LanguageChoiceTest, EachLanguageInItsOwnNameTheCurrentOneSelected) {
    Load("@language en\nsettings.localizedlanguagename = English\n");
    Load("@language de\nsettings.localizedlanguagename = Deutsch\n");
    // Has no name of its own. It must still take a slot with an empty name, so that positions in
    // Names match the package's languages.
    Load("@language xx\n");
    ASSERT_TRUE(package.SetCurrentLanguage("de"));
    const LanguageChoice choice = LanguageChoice::FromPackage(package);
    EXPECT_EQ(choice.Names, (std::vector<std::string>{"English", "Deutsch", ""}));
    // An index into Names, counted from 0: de was loaded second.
    EXPECT_EQ(choice.Selected, 1u);
}

}  // namespace
}  // namespace skyrend::localization::test
