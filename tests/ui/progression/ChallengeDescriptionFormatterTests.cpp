// The challenge description formatter over static data and terms that give their key with the parameters
// appended: the requirement highlighted as the parameter (never by replacing its digits elsewhere), the
// condition tokens replaced by highlighted value lists, the token scan, and the empty texts of every fault.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/staticdata/DataService.h"
#include "data/staticdata/StaticData.h"
#include "foundation/util/ILocalization.h"
#include "support/RecordingLog.h"
#include "ui/progression/ChallengeDescriptionFormatter.h"

namespace skyrend::ui {
namespace {

using data::ChallengeConditionType;

// Terms: a known key gives its text with "{0}" replaced by the parameter; an unknown key gives nothing.
class Terms final : public zarvo::ILocalization {
public:
    std::string Translate(std::string_view key, const std::vector<std::string>& parameters) const override {
        static const std::vector<std::pair<std::string, std::string>> texts{
            {"challenge.kills", "Get {0} kills on {Map}"},
            {"challenge.fifteen", "Win 15 rounds and {0} more"},
            {"challenge.brace", "Score {0} on {Map} in a row}"},
            {"challenge.badcase", "Kill {0} on {map}"},
            {"challenge.powerup", "Kill {0} with {IsPowerUpActive}"},
            {"challenge.fuel", "Fly {0} with {JetFuelMax} fuel"},
            {"map.One", "Bastion"},
            {"map.Two", "Harbor"},
            {"game.doubledamage", "Double Damage"},
        };
        for (const auto& [k, text] : texts)
            if (k == key) {
                std::string out = text;
                const auto at = out.find("{0}");
                // Replaces the first "{0}", 3 being the length of that mark. With no parameters
                // the text keeps its mark, so the map and power-up names pass through unchanged.
                if (at != std::string::npos && !parameters.empty()) out.replace(at, 3, parameters[0]);
                return out;
            }
        // The empty string stands for a missing term; the "challenge.missing" case needs it to
        // reach the formatter's null-or-empty message.
        return {};
    }
};

struct FormatterRig {
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    std::shared_ptr<data::DataService> data = std::make_shared<data::DataService>(log);
    ChallengeDescriptionFormatter formatter;
    // Map ids 3 and 7 resolve in two steps: static data gives the name key, such as "map.One", and
    // Terms turns that into "Bastion". The data service and the formatter write to one log, so a
    // test finds a message from either in the same place.
    FormatterRig() {
        data->Configure(data::ParseRecord<data::StaticData>(
            R"({"maps": [{"id": 3, "name": "map.One"}, {"id": 7, "name": "map.Two"}]})"));
        formatter.DataService = data;
        formatter.Localization = std::make_shared<Terms>();
        formatter.Logger = log;
    }
};

data::Challenge Make(std::string description, int requirement,
                     std::vector<data::ChallengeCondition> conditions = {}) {
    data::Challenge challenge;
    // The expected log messages name this ID, so changing it breaks the "ID 12" texts below.
    challenge.ID = 12;
    challenge.Description = std::move(description);
    challenge.Requirement = requirement;
    challenge.Conditions = std::move(conditions);
    return challenge;
}

// The highlight wraps one value at a time; the "/" between two values stays outside the color
// tags.
std::string H(const std::string& text) {
    return "<color=#FFFFFFFF>" + text + "</color>";
}

TEST(ChallengeDescriptionFormatterTest, FormatsTheRequirementAndTheConditionTokens) {
    FormatterRig rig;
    const data::ChallengeCondition maps{ChallengeConditionType::Map, {3, 7}};
    // Rows with a null Logged check the text alone. A token that can't be resolved is cut out of
    // the text: "{map}" fails on its case, "{Map}" fails when the challenge has no Map condition,
    // and "{JetFuelMax}" fails on two values, leaving two spaces before "fuel". An unknown
    // power-up is milder: values 0 and 4 give "Double Damage", the separator and an empty
    // highlight.
    const struct {
        data::Challenge Challenge;
        std::string Text;
        const char* Logged;
    } cases[] = {
        {Make("challenge.kills", 5, {maps}),
         "Get " + H("5") + " kills on " + H("Bastion") + "/" + H("Harbor"), nullptr},
        // The requirement is the parameter: the 5 inside 15 stays as it is.
        {Make("challenge.fifteen", 5), "Win 15 rounds and " + H("5") + " more", nullptr},
        // A lone "}" later adds the longer token from the same "{", which no longer occurs once replaced.
        {Make("challenge.brace", 2, {maps}),
         "Score " + H("2") + " on " + H("Bastion") + "/" + H("Harbor") + " in a row}", nullptr},
        {Make("challenge.badcase", 3, {maps}), "Kill " + H("3") + " on ",
         "Invalid condition string in description for challenge with ID 12"},
        {Make("challenge.kills", 3), "Get " + H("3") + " kills on ",
         "Invalid condition string in description for challenge with ID 12"},
        {Make("challenge.powerup", 1, {{ChallengeConditionType::IsPowerUpActive, {0, 4}}}),
         "Kill " + H("1") + " with " + H("Double Damage") + "/" + H(""),
         "Invalid powerup ID 4 for challenge with ID 12"},
        {Make("challenge.fuel", 1, {{ChallengeConditionType::JetFuelMax, {40}}}),
         "Fly " + H("1") + " with " + H("40") + " fuel", nullptr},
        {Make("challenge.fuel", 1, {{ChallengeConditionType::JetFuelMax, {40, 50}}}),
         "Fly " + H("1") + " with  fuel",
         "Challenge with ID 12 has an invalid number of values for Condition JetFuelMax"},
        {Make("challenge.missing", 1), "",
         "Formatted challenge description for challenge 12 is null or empty. Ensure that you're passing a "
         "valid "
         "loc string."},
    };
    for (const auto& c : cases) {
        // Two neighboring rows expect the same message, so without this the second could pass on
        // what the first one logged.
        rig.log->Clear();
        EXPECT_EQ(rig.formatter.FormatDescription(c.Challenge), c.Text) << c.Challenge.Description;
        if (c.Logged != nullptr) {
            EXPECT_TRUE(rig.log->Contains(c.Logged)) << c.Logged;
        }
    }
}

TEST(ChallengeDescriptionFormatterTest, AValueWithoutARecordLeavesAnEmptyPlaceBetweenSeparators) {
    FormatterRig rig;
    // The callback stands in for a static data lookup that has no record for 9. The missing value
    // adds no highlight, but both its separators stay, hence "//" between 3 and 7.
    const std::string list =
        rig.formatter.ConstructConditionList({3, 9, 7}, [&](std::int32_t v) -> std::optional<std::string> {
            if (v == 9) return std::nullopt;
            return std::to_string(v);
        });
    EXPECT_EQ(list, H("3") + "//" + H("7"));
    EXPECT_TRUE(rig.log->Contains("Null item from static data in ConstructConditionList"));
    // Each "}" closes a token that begins at the last "{" seen, so the second one yields the
    // longer "{Map} b }". The tail " c" has no closing brace and gives nothing.
    EXPECT_EQ(ChallengeDescriptionFormatter::Tokens("a {Map} b } c"),
              (std::vector<std::string>{"{Map}", "{Map} b }"}));
    // A condition type can be given as digits as well as by name. Names are case-sensitive, which
    // is why the "challenge.badcase" text fails above.
    EXPECT_EQ(ChallengeDescriptionFormatter::ParseConditionType("5"), ChallengeConditionType::WeaponType);
    EXPECT_EQ(ChallengeDescriptionFormatter::ParseConditionType("map"), std::nullopt);
}

}  // namespace
}  // namespace skyrend::ui
