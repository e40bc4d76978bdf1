/*
 * Checks how the in-match challenge panel picks daily challenges for its three rows and when it
 * shows, updates and hides them. The fixture supplies user data, server time, match info and two
 * signals, and leaves Initialize to each test. Progress signals only collect changes; the phase
 * signal for the loadout choice brings them to the rows, which then appear one after another as
 * frames pass.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "hud/controls/GameplayChallengeView.h"
#include "hud/state/HudStateTestSupport.h"
#include "support/RecordingLog.h"

namespace skyrend::hud {
namespace {

constexpr std::int64_t Now = 1'700'000'000;

std::shared_ptr<data::Challenge> MakeChallenge(std::int32_t id, std::int32_t duration, std::int64_t expires,
                                               std::int32_t progress = 0, std::int32_t requirement = 5) {
    auto challenge = std::make_shared<data::Challenge>();
    challenge->ID = id;
    challenge->Description = "challenge " + std::to_string(id);
    challenge->Duration = duration;
    // The expiry is stored in 32 bits; Now + 100 = 1,700,000,100 stays below the limit of
    // 2,147,483,647.
    challenge->ExpirationTime = static_cast<std::int32_t>(expires);
    challenge->Progress = progress;
    challenge->Requirement = requirement;
    return challenge;
}

class UpperFormatter final : public IChallengeDescriptionFormatter {
public:
    std::string FormatDescription(const data::Challenge& c) const override {
        return "[" + c.Description + "]";
    }
};

class GameplayChallengeViewTest : public ::testing::Test {
protected:
    static constexpr float Dt = 0.05f;
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    std::shared_ptr<data::PlayerCache> cache = std::make_shared<data::PlayerCache>();
    // The function passed in returns a constant 0, so running frames brings no elapsed time into
    // the server time.
    std::shared_ptr<data::ServerTime> serverTime = std::make_shared<data::ServerTime>([] { return 0.0f; });
    std::shared_ptr<online::test::FakeClientService> match =
        std::make_shared<online::test::FakeClientService>();
    std::shared_ptr<GameplayUIStateChangeSignal> phase = std::make_shared<GameplayUIStateChangeSignal>();
    std::shared_ptr<online::ChallengeProgressGameplaySignal> progress =
        std::make_shared<online::ChallengeProgressGameplaySignal>();
    GameplayChallengeView* view = nullptr;
    std::vector<GameplayChallengeListEntry*> rows;

    void SetUp() override {
        serverTime->SetServerTimestamp(Now);
        match->Info.HasSession = true;
        cache->UserData = std::make_shared<data::UserData>();
        // Duration 1 marks a daily and 7 a weekly. Challenge 1 is skipped as weekly and 3 as
        // expired, so the three rows take 2, 4 and 5, and 6 finds no row. Being complete does not
        // cost 5 its place.
        cache->UserData->Challenges = std::vector<std::shared_ptr<data::Challenge>>{
            MakeChallenge(1, 7, Now + 100),                                            // weekly
            MakeChallenge(2, 1, Now + 100, 4),     MakeChallenge(3, 1, Now - 1),       // expired
            MakeChallenge(4, 1, Now + 100, 0, 10), MakeChallenge(5, 1, Now + 100, 5),  // already complete
            MakeChallenge(6, 1, Now + 100),                                            // beyond the rows
        };
        engine::GameObject& panel = engine::GameObject::Create("panel");
        view = &panel.AddComponent<GameplayChallengeView>();
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& row = engine::GameObject::Create("row");
            engine::ui::EnsureRectTransform(row);
            rows.push_back(&row.AddComponent<GameplayChallengeListEntry>());
        }
        view->ChallengeEntries = rows;
        view->Logger = log;
        view->PlayerCache = cache;
        view->ServerTime = serverTime;
        view->Match = match;
        view->ChallengeDescriptionFormatter = std::make_shared<UpperFormatter>();
        view->GameplayUIStateChange = phase;
        view->ChallengeProgress = progress;
        // The dependencies are in place before this first frame. Initialize is not called here, so
        // a test can still change the user data, match or server time that it reads.
        engine->Step(Dt);
    }
    // Runs before the fixture's members are destroyed, while view still points to a live
    // component. One test has already disposed the view by then, so Dispose must bear repeated
    // calls.
    void TearDown() override { view->Dispose(); }

    // A row without a challenge gives 0, an ID that no challenge in the fixture has.
    std::vector<std::int32_t> ShownIDs() const {
        std::vector<std::int32_t> ids;
        for (const auto* row : rows) ids.push_back(row->Challenge() ? row->Challenge()->ID : 0);
        return ids;
    }
    std::vector<bool> Visible() const {
        std::vector<bool> v;
        for (const auto* row : rows) v.push_back(row->VisibleFlag());
        return v;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(Dt);
    }
};

TEST_F(GameplayChallengeViewTest, TheUnexpiredDailiesFillTheRowsInUserDataOrder) {
    view->Initialize();
    EXPECT_EQ(ShownIDs(), (std::vector<std::int32_t>{2, 4, 5}));
    EXPECT_EQ(rows[1]->ProgressText(), "0 / 10");
    EXPECT_EQ(rows[2]->ProgressText(), "challenges.complete");
    EXPECT_TRUE(rows[2]->CompleteFlag());
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error), 0);
}

TEST_F(GameplayChallengeViewTest, ACustomGameOrAMatchWithoutASessionLeavesThePanelInert) {
    // The first pass has a session but is custom, the second is not custom but has no session, so
    // each condition alone must keep the panel inert. The signals are fired to show that the view
    // does not react to them.
    for (bool custom : {true, false}) {
        SCOPED_TRACE(custom ? "custom game" : "no session");
        match->Info.HasSession = custom;
        match->Info.IsCustomSession = custom;
        view->Initialize();
        progress->Fire(2, 1);
        phase->Fire(GameplayUIState::SelectLoadout);
        Frames(10);
        EXPECT_EQ(ShownIDs(), (std::vector<std::int32_t>{0, 0, 0}));
        EXPECT_FALSE(view->ShowFlag());
        view->Dispose();
    }
}

// The rows are not filled in part: two dailies for three rows give one error, and the panel's own
// object goes inactive.
TEST_F(GameplayChallengeViewTest, TooFewDailiesDeactivateThePanel) {
    cache->UserData->Challenges->resize(4);  // dailies 2 and 4 are left
    view->Initialize();
    EXPECT_EQ(
        log->Count(zarvo::LogLevel::Error, "Player only has 2 daily challenges, and need 3 to display!"), 1);
    EXPECT_FALSE(view->GetGameObject().ActiveSelf());
}

// With no server timestamp the expiry check cannot be made, so expired challenge 3 takes a row and
// pushes 5 out. The weekly one is still left out, and an error is logged.
TEST_F(GameplayChallengeViewTest, WithoutServerTimeEveryDailyCountsAsCurrent) {
    view->ServerTime = std::make_shared<data::ServerTime>([] { return 0.0f; });  // never authenticated
    view->Initialize();
    EXPECT_EQ(ShownIDs(), (std::vector<std::int32_t>{2, 3, 4}));
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error,
                         "Unable to fetch servertime in GameplayChallengesView, showing first three dailies "
                         "received (might be outdated!)"),
              1);
}

TEST_F(GameplayChallengeViewTest, AChallengeCompletedInTheMatchPlaysItsCompletionOnceAtTheNextLoadoutChoice) {
    view->Initialize();
    progress->Fire(2, 1);                         // 4 of 5 + 1
    progress->Fire(99, 3);                        // not shown: ignored
    EXPECT_EQ(rows[0]->ProgressText(), "4 / 5");  // nothing changes until the panel shows

    phase->Fire(GameplayUIState::SelectLoadout);
    EXPECT_TRUE(view->ShowFlag());
    EXPECT_EQ(rows[0]->ProgressText(), "challenges.complete");
    EXPECT_FLOAT_EQ(rows[0]->ProgressFraction(), 1.0f);
    // The text and bar already show the end result, but the flag waits for the row's completion to
    // play during the reveal.
    EXPECT_FALSE(rows[0]->CompleteFlag());
    EXPECT_EQ(Visible(), (std::vector<bool>{true, false, false}));  // rows appear one by one
    // At 0.05 seconds a frame, the second row is visible after 0.15 seconds, and the third by 0.65
    // seconds.
    Frames(3);
    EXPECT_EQ(Visible(), (std::vector<bool>{true, true, false}));
    Frames(10);
    EXPECT_EQ(Visible(), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(rows[0]->CompleteFlag());
    EXPECT_EQ(rows[1]->ProgressText(), "0 / 10");

    // The panel has to leave the loadout choice and come back to show again; the completion was
    // used up by the first showing.
    phase->Fire(GameplayUIState::Ghosted);
    phase->Fire(GameplayUIState::SelectLoadout);
    EXPECT_TRUE(rows[0]->CompleteFlag());  // set directly, nothing left to play
}

TEST_F(GameplayChallengeViewTest, LeavingTheLoadoutChoiceHidesThePanelAndSwitchesItsAnimatorOffASecondLater) {
    view->Initialize();
    phase->Fire(GameplayUIState::SelectLoadout);
    Frames(1);
    phase->Fire(GameplayUIState::Spawned);
    EXPECT_FALSE(view->ShowFlag());
    EXPECT_TRUE(view->AnimatorOn());
    // 19 frames make 0.95 seconds, just short of the one-second delay; three more make 1.1
    // seconds, past it with room for rounding. An unstopped reveal would have shown all the rows
    // by then.
    Frames(19);
    EXPECT_TRUE(view->AnimatorOn());
    Frames(3);
    EXPECT_FALSE(view->AnimatorOn());
    // The stopped reveal leaves the rows as they were.
    EXPECT_EQ(Visible(), (std::vector<bool>{true, false, false}));
}

}  // namespace
}  // namespace skyrend::hud
