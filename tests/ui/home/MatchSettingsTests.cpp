/*
 * Feeds game mode records to a MatchSettingsEditor and checks the pickers it fills and the
 * DynamicSessionParameters it builds from them. SetDefaultSessionParameters turns a mode into
 * preset choices, a caller may then change an index or flag, and Parameters reads the current
 * choices out. A recording log catches the complaint about a time limit that the picker does not
 * offer.
 */
#include "ui/home/MatchSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/staticdata/GameMode.h"
#include "data/staticdata/Mutator.h"
#include "support/RecordingLog.h"

namespace skyrend::ui {
namespace {

using game::GameModeType;

// The time limit is given in minutes, whereas the editor's record holds seconds: 10 here becomes a
// duration of 600.
data::GameMode Mode(const char* key, std::int32_t timeLimitMinutes, std::int32_t goalLimit) {
    data::GameMode mode;
    mode.Key = key;
    mode.TimeLimit = timeLimitMinutes;
    mode.GoalLimit = goalLimit;
    return mode;
}

// The log is declared first because the editor is built with it. Without localization the editor
// returns plain keys, which is what the text expectations compare with.
struct Editor {
    std::shared_ptr<test::RecordingLog> log = std::make_shared<test::RecordingLog>();
    MatchSettingsEditor editor{nullptr, log};
};

// Each setting in the record comes with a Has flag, and a setting the mode does not use must have
// its flag off and its value at 0.
TEST(MatchSettingsEditorTest, EachModePresetsItsSettingsAndTheRecordCarriesThem) {
    struct Case {
        const char* key;
        std::int32_t timeLimit, goalLimit;
        bool hasDuration;
        std::int32_t duration;
        bool hasFuelCap;
        std::int32_t fuelCap;
        game::PowerupSetting powerups;
        bool hasGoal;
        std::int32_t goal;
        const char* objectiveLabel;
    };
    using P = game::PowerupSetting;
    // FF shows that the mode type outweighs the record: it has a 5 minute limit but gets no
    // duration, and a fuel cap of 25 instead. SV likewise carries a goal of 50 that never reaches
    // the parameters.
    const Case cases[] = {
        {"TDM", 10, 50, true, 600, false, 0, P::AllOn, true, 50, "scoreboard.kills:"},
        {"FF", 5, 10, false, 0, true, 25, P::DefensiveOnly, true, 10, "customgame.fuelcells"},
        {"BB", 3, 3, true, 180, false, 0, P::DefensiveOnly, true, 3, "scoreboard.captures:"},
        {"DUEL", 3, 5, true, 180, false, 0, P::DefensiveOnly, true, 5, "scoreboard.kills:"},
        // A goal the table lacks is offered as the mode's own.
        {"FFA", 8, 25, true, 480, false, 0, P::AllOn, true, 25, "scoreboard.kills:"},
        // Modes whose matches read no goal limit: no goal row and none in the record, whatever the record
        // of the mode says; practice has no time limit either.
        {"SV", 0, 50, false, 0, false, 0, P::AllOff, false, 0, ""},
        {"INF", 5, 0, true, 300, false, 0, P::AllOn, false, 0, ""},
        {"FTUE", 2, 0, true, 120, false, 0, P::AllOn, false, 0, ""},
        {"PR", 0, 0, false, 0, false, 0, P::AllOn, false, 0, ""},
    };
    for (const Case& c : cases) {
        Editor e;
        // Set before the preset is applied, so the FillBots check below also proves that applying
        // a mode leaves this choice alone.
        e.editor.FillBots = true;
        const data::GameMode mode = Mode(c.key, c.timeLimit, c.goalLimit);
        e.editor.SetDefaultSessionParameters(&mode);
        const game::DynamicSessionParameters p = e.editor.Parameters();
        EXPECT_EQ(p.HasDurationSeconds, c.hasDuration) << c.key;
        EXPECT_EQ(p.DurationSeconds, c.duration) << c.key;
        EXPECT_EQ(p.HasFuelCap, c.hasFuelCap) << c.key;
        EXPECT_EQ(p.FuelCap, c.fuelCap) << c.key;
        EXPECT_TRUE(p.HasPowerupSetting) << c.key;
        EXPECT_EQ(p.PowerupSetting, c.powerups) << c.key;
        EXPECT_EQ(p.HasGoalLimit, c.hasGoal) << c.key;
        EXPECT_EQ(p.GoalLimit, c.goal) << c.key;
        // No mutator is still an explicit choice: the flag is on and the value is None.
        EXPECT_TRUE(p.HasMutatorType && p.MutatorType == game::MutatorType::None) << c.key;
        EXPECT_TRUE(p.HasFillBots && p.FillBots) << c.key;
        EXPECT_FALSE(p.PauseOnDisconnect || p.HasMaxRounds || p.HasSeed) << c.key;
        EXPECT_EQ(e.editor.ObjectiveLabel(), c.objectiveLabel) << c.key;
        EXPECT_EQ(e.editor.ObjectiveShown, c.hasGoal) << c.key;
        EXPECT_EQ(e.editor.DurationShown, c.hasDuration) << c.key;
        // The streamed message is evaluated only when the check fails, that is, when there is a
        // line, so front() is not called on an empty log.
        EXPECT_TRUE(e.log->Lines().empty()) << c.key << ": " << e.log->Lines().front();
    }
}

// The two limits are treated differently: an unknown time is refused and logged, while an unknown
// goal is added to the list.
TEST(MatchSettingsEditorTest, AnUnofferedTimeLimitIsLoggedAndKeepsThePreviousChoice) {
    Editor e;
    const data::GameMode tdm = Mode("TDM", 4, 30);
    e.editor.SetDefaultSessionParameters(&tdm);
    EXPECT_TRUE(e.log->Lines().empty());
    // 11 minutes is not on offer, so the earlier 4 minutes stay selected as 240 seconds. The goal
    // of 55 is inserted in order between 50 and 60 and selected.
    const data::GameMode odd = Mode("FFA", 11, 55);
    e.editor.SetDefaultSessionParameters(&odd);
    const game::DynamicSessionParameters p = e.editor.Parameters();
    EXPECT_EQ(p.DurationSeconds, 240);
    EXPECT_EQ(p.GoalLimit, 55);
    EXPECT_EQ(e.editor.ObjectiveTexts(),
              (std::vector<std::string>{"10", "20", "30", "40", "50", "55", "60", "70", "80", "90", "100"}));
    const std::vector<std::string> lines = e.log->Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Could not find time limit of 11"), std::string::npos) << lines[0];
    // A null mode is accepted and leaves the mode type from the previous call in place.
    e.editor.SetDefaultSessionParameters(nullptr);
    EXPECT_EQ(e.editor.ModeType(), GameModeType::FreeForAll);
}

TEST(MatchSettingsEditorTest, TheMutatorChoiceStartsWithNoneAndFollowsTheGivenOrder) {
    Editor e;
    EXPECT_EQ(e.editor.MutatorTexts(), std::vector<std::string>{"customgame.mutatornone"});
    auto mutator = [](std::int32_t id, const char* name) {
        auto row = std::make_shared<data::Mutator>();
        row->ID = id;
        row->Name = name;
        return std::shared_ptr<const data::Mutator>(row);
    };
    // The ids run against the list order on purpose. Index 0 is "none", so index 2 is the second
    // row with id 1 and index 1 is the first row with id 3, which shows that the record takes the
    // row's id and not its position.
    e.editor.SetMutators({mutator(3, "mutator.lowgravity"), mutator(1, "mutator.instagib")});
    EXPECT_EQ(e.editor.MutatorTexts(),
              (std::vector<std::string>{"customgame.mutatornone", "mutator.lowgravity", "mutator.instagib"}));
    e.editor.MutatorIndex = 2;
    EXPECT_EQ(e.editor.Parameters().MutatorType, game::MutatorType::Instagib);
    e.editor.MutatorIndex = 1;
    EXPECT_EQ(static_cast<int>(e.editor.Parameters().MutatorType), 3);
}

TEST(MatchSettingsEditorTest, PickerTexts) {
    struct Case {
        std::int32_t seconds;
        const char* shown;
    };
    // Minutes are not carried into hours, so 3605 seconds read "60:05", and 0 means no limit.
    for (const Case& c :
         {Case{90, "1:30"}, Case{600, "10:00"}, Case{3605, "60:05"}, Case{0, "general.unlimited"}})
        EXPECT_EQ(MatchSettingsEditor::GetTimeDisplayString(c.seconds, nullptr), c.shown) << c.seconds;
    Editor e;
    EXPECT_EQ(e.editor.DurationTexts().front(), "1:00");
    EXPECT_EQ(e.editor.DurationTexts().back(), "10:00");
    EXPECT_EQ(e.editor.PowerupTexts()[3], "powerupsettings.alloff");
    EXPECT_EQ(e.editor.FuelCapTexts(), (std::vector<std::string>{"3", "5", "10", "20", "25"}));
    // The objective list is empty until a mode has been set. DUEL then offers 5 to 20, and its
    // goal of 15 selects index 2.
    EXPECT_TRUE(e.editor.ObjectiveTexts().empty());
    const data::GameMode duel = Mode("DUEL", 5, 15);
    e.editor.SetDefaultSessionParameters(&duel);
    EXPECT_EQ(e.editor.ObjectiveTexts(), (std::vector<std::string>{"5", "10", "15", "20"}));
    EXPECT_EQ(e.editor.ObjectiveIndex, 2);
    EXPECT_EQ(MatchSettingsEditor::ToObjectiveString(GameModeType::FTUE, nullptr), "");
}

}  // namespace
}  // namespace skyrend::ui
