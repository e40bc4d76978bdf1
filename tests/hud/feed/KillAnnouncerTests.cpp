// The kill announcer per mode: the remaining-kills (or cells) lines only above the highest score so far,
// the lead taken or lost, and the tie only with a goal of at most 10; duel skips the remaining line when
// the lead one played.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "hud/feed/KillAnnouncer.h"
#include "hud/state/HudStateTestSupport.h"

namespace skyrend::hud {
namespace {

using game::GameTeam;
using zarvo::GameModeType;

// One score change: the team that scored and both scores after it.
struct Change {
    GameTeam Team;
    std::int32_t Team1;
    std::int32_t Team2;
};

struct AnnouncerCase {
    const char* Name;
    GameModeType Mode;
    std::int32_t Goal;
    std::vector<Change> Changes;
    std::vector<std::string> Expected;  // the sounds of every change, "|" between changes
};

void PrintTo(const AnnouncerCase& c, std::ostream* os) {
    *os << c.Name;
}

std::shared_ptr<const app::AudioEvent> Sound(const char* name) {
    auto event = std::make_shared<app::AudioEvent>();
    event->_name = name;
    return event;
}

class KillAnnouncerTable : public ::testing::TestWithParam<AnnouncerCase> {
protected:
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
};

TEST_P(KillAnnouncerTable, AnnouncesWhatTheModeCallsFor) {
    const AnnouncerCase& c = GetParam();
    auto match = std::make_shared<online::test::FakeClientService>();
    match->Info.InRoom = true;
    match->Info.HasGameMode = true;
    match->Info.HasSession = true;
    match->Info.ModeType = c.Mode;
    match->Info.GoalLimit = c.Goal;
    match->Info.LocalPlayerTeam = GameTeam::Team1;
    auto signal = std::make_shared<online::TeamScoreChangedSignal>();

    auto& announcer = engine::GameObject::Create("Announcer").AddComponent<KillAnnouncer>();
    announcer._oneKillRemainingAudio = Sound("1kill");
    announcer._twoKillsRemainingAudio = Sound("2kills");
    announcer._threeKillsRemainingAudio = Sound("3kills");
    announcer._oneCellRemainingAudio = Sound("1cell");
    announcer._twoCellsRemainingAudio = Sound("2cells");
    announcer._threeCellsRemainingAudio = Sound("3cells");
    announcer._leadTakenAudio = Sound("taken");
    announcer._leadTiedAudio = Sound("tied");
    announcer._leadLostAudio = Sound("lost");
    announcer.Match = match;
    announcer.TeamScoreChangedSignal = signal;
    std::vector<std::string> played;
    announcer.Played = [&played](const app::AudioEvent& sound) { played.push_back(sound._name); };
    announcer.Initialize();

    for (const Change& change : c.Changes) {
        match->Info.Team1Score = change.Team1;
        match->Info.Team2Score = change.Team2;
        signal->Fire(change.Team, change.Team == GameTeam::Team1 ? change.Team1 : change.Team2);
        played.push_back("|");
    }
    EXPECT_EQ(played, c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, KillAnnouncerTable,
    ::testing::Values(
        // 17, 18, 19 of 20 each announce; the other side reaching 17 later is not above the highest.
        AnnouncerCase{"TeamDeathmatchRemaining",
                      GameModeType::TeamDeathmatch,
                      20,
                      {{GameTeam::Team2, 0, 17},
                       {GameTeam::Team2, 0, 18},
                       {GameTeam::Team2, 0, 19},
                       {GameTeam::Team1, 17, 19}},
                      {"3kills", "lost", "|", "2kills", "|", "1kill", "|", "|"}},
        // Taking the lead and three from the goal in one change.
        AnnouncerCase{"TeamDeathmatchLeadAndRemaining",
                      GameModeType::TeamDeathmatch,
                      20,
                      {{GameTeam::Team1, 17, 16}},
                      {"3kills", "taken", "|"}},
        // Duel to 5: the tie plays and nothing else; the lead change skips its remaining line and the
        // highest score is not raised.
        AnnouncerCase{"DuelTieAndLead",
                      GameModeType::Duel,
                      5,
                      {{GameTeam::Team2, 2, 3},
                       {GameTeam::Team1, 3, 3},
                       {GameTeam::Team1, 4, 3},
                       {GameTeam::Team2, 4, 4}},
                      {"lost", "|", "tied", "|", "taken", "|", "tied", "|"}},
        AnnouncerCase{"NoTieAboveAGoalOfTen",
                      GameModeType::TeamDeathmatch,
                      25,
                      {{GameTeam::Team1, 1, 0}, {GameTeam::Team2, 1, 1}},
                      {"taken", "|", "|"}},
        AnnouncerCase{"FuelFrenzyCellsOnly",
                      GameModeType::FuelFrenzy,
                      10,
                      {{GameTeam::Team1, 7, 0}, {GameTeam::Team2, 7, 8}},
                      {"3cells", "|", "2cells", "|"}},
        AnnouncerCase{"BattleBallResetIsSilent",
                      GameModeType::BattleBall,
                      5,
                      {{GameTeam::Team2, 0, 1}, {GameTeam::Team1, 0, 0}},
                      {"lost", "|", "|"}},
        AnnouncerCase{"SurvivalIsSilent", GameModeType::Survival, 5, {{GameTeam::Team1, 4, 0}}, {"|"}},
        AnnouncerCase{"OtherModesOnlyWarn", GameModeType::Infected, 5, {{GameTeam::Team1, 4, 0}}, {"|"}}),
    [](const ::testing::TestParamInfo<AnnouncerCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace skyrend::hud
