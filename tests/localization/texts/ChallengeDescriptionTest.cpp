/*
 * Checks how a challenge's description is put together from its term. The requirement fills {[0]},
 * and each condition fills the placeholder named after its type, with the values set in a colour
 * tag. Map and mode ids go through FakeRecords to a term key and from there through the fixture's
 * package to a text, while times and pick-ups are formed without a record.
 */
#include <gtest/gtest.h>

#include <vector>

#include "localization/LocalizationFixture.h"
#include "localization/texts/ChallengeDescription.h"

namespace skyrend::localization::test {
namespace {

class FakeRecords final : public IChallengeRecordNames {
public:
    // Answers for two maps and one mode; for other pairs it returns nullopt, as for a record that
    // does not exist.
    std::optional<std::string> NameKey(std::string_view type, std::int32_t id) const override {
        if (type == "Map" && id == 1) return "maps/Beach";
        if (type == "Map" && id == 2) return "maps/Moon";
        if (type == "GameMode" && id == 2) return "gamemodes/name.deathmatch";
        return std::nullopt;
    }
};

class ChallengeDescriptionTest : public LocalizationFixture {
protected:
    void SetUp() override {
        LocalizationFixture::SetUp();
        Load(
            "@language en\n"
            "maps/Beach = Beach\n"
            "maps/Moon = Moon\n"
            "gamemodes/name.deathmatch = Team Deathmatch\n"
            "game.doubledamage = Double Damage\n"
            "time.minutesinitial = m\n"
            "time.secondsinitial = s\n"
            "challenges/description.KillMap = Get {[0]} kills on {Map} in {GameMode}{GameState}\n"
            "challenges/description.WinTime = Win {[0]} times within {TimeElapsedMax}\n"
            "challenges/description.Powerups = Grab {[0]} {PickUpType} pick-ups {Unknown}{Fuel {x}\n");
    }

    // Adds the test's own records and colour to the call. The colour must stay the same as in Open
    // below, or no expected text matches.
    std::string Fill(std::string_view key, std::int32_t requirement,
                     const std::vector<ChallengeConditionValues>& conditions) {
        return ChallengeDescription::Fill(key, requirement, conditions, records, "#ffcc33");
    }

    FakeRecords records;
};

constexpr std::string_view Open = "<color=#ffcc33>";

TEST_F(ChallengeDescriptionTest, RequirementAndRecordConditionsAreHighlightedAndJoined) {
    const std::int32_t maps[] = {1, 2};
    const std::int32_t modes[] = {2};
    const std::int32_t states[] = {3};
    const std::string text = Fill("challenges/description.KillMap", 5,
                                  {{"Map", maps}, {"GameMode", modes}, {"GameState", states}});
    // Each map gets its own pair of tags and the slash stands outside them. GameState yields
    // nothing, not even empty tags, so the text ends right after the mode.
    EXPECT_EQ(text, std::string("Get ") + std::string(Open) + "5</color> kills on " + std::string(Open) +
                        "Beach</color>/" + std::string(Open) + "Moon</color> in " + std::string(Open) +
                        "Team Deathmatch</color>");
}

TEST_F(ChallengeDescriptionTest, MissingConditionsAndUnsupportedTypesShowNothing) {
    // A placeholder without a condition disappears but the blanks around it stay, hence the two
    // blanks between "on" and "in".
    EXPECT_EQ(Fill("challenges/description.KillMap", 3, {}),
              std::string("Get ") + std::string(Open) + "3</color> kills on  in ");
    // A time limit is shown for a single value; with two, the placeholder is left empty.
    const std::int32_t two[] = {60, 70};
    EXPECT_EQ(Fill("challenges/description.WinTime", 2, {{"TimeElapsedMax", two}}),
              std::string("Win ") + std::string(Open) + "2</color> times within ");
    // A key without a text gives an empty string, not the key.
    EXPECT_EQ(Fill("challenges/description.NoText", 2, {}), "");
}

TEST_F(ChallengeDescriptionTest, TimesAndPowerUpsUseTheirOwnForms) {
    // 95 seconds are 1 x 60 + 35, shown as 1m 35s with the unit letters taken from the package.
    const std::int32_t seconds[] = {95};
    EXPECT_EQ(Fill("challenges/description.WinTime", 4, {{"TimeElapsedMax", seconds}}),
              std::string("Win ") + std::string(Open) + "4</color> times within " + std::string(Open) +
                  "1m 35s</color>");
    // Type 0 is Double Damage. Type 7 has no text but still gets its slash and an empty pair of
    // tags, unlike an unsupported condition. In the rest of the term {Unknown} and {x} vanish,
    // while "{Fuel " stays because another brace opens before it closes.
    const std::int32_t pickups[] = {0, 7};
    EXPECT_EQ(Fill("challenges/description.Powerups", 9, {{"PickUpType", pickups}}),
              std::string("Grab ") + std::string(Open) + "9</color> " + std::string(Open) +
                  "Double Damage</color>/" + std::string(Open) + "</color> pick-ups {Fuel ");
}

}  // namespace
}  // namespace skyrend::localization::test
