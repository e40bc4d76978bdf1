// The kill feed: paced lines, at most three on screen, the running score counting the burst's total, the
// medal bonus leaving the counter to the medal feed, the feed hidden while the local pawn is dead, and the
// game-over flush.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "foundation/util/PlayerText.h"
#include "foundation/util/Tweeners.h"
#include "game/entities/PlayerEntity.h"
#include "hud/feed/FeedInstaller.h"
#include "hud/feed/KillFeed.h"
#include "hud/state/HudStateTestSupport.h"

namespace skyrend::hud {
namespace {

using game::AwardActionType;

constexpr std::int32_t LocalID = 4;

// The local pawn as the feed reads it: its deaths and respawns.
using FeedPawn = test::FakePawn;

class KillFeedTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto victim = std::make_unique<game::PlayerEntity>();
        victim->PlayerID = 9;
        victim->PlayerName = "<b>ann</b>";
        victim->Team = game::GameTeam::Team2;
        client->PlayerList.push_back(victim.get());
        players.push_back(std::move(victim));

        engine::GameObject& feedObject = engine::GameObject::Create("KillFeed");
        engine::ui::EnsureRectTransform(feedObject);
        group = &feedObject.AddComponent<engine::ui::CanvasGroup>();
        engine::GameObject& scoreObject = engine::GameObject::Create("AwardScore");
        engine::ui::EnsureRectTransform(scoreObject);
        score = &scoreObject.AddComponent<AwardScore>();
        score->CanvasGroup = &scoreObject.AddComponent<engine::ui::CanvasGroup>();
        score->_text = &scoreObject.AddComponent<engine::ui::Text>();
        score->ScaleTween = std::make_shared<zarvo::Vector3Tweener>();
        score->Fade = std::make_shared<zarvo::FloatTweener>();
        score->PositionTween = std::make_shared<zarvo::Vector3Tweener>();
        score->ScoreTweener = std::make_shared<zarvo::IntTweener>();
        score->Initialize();

        lines->Initialize();
        feed = std::make_unique<KillManager>(&feedObject.GetTransform(), score, group, nullptr);
        feed->Client = client;
        feed->KillFactory = lines;
        feed->CustomColors = colours;
        feed->GameKilledAward = awards;
        feed->GameStateChangedSignal = states;
        feed->LocalPlayerCreatedSignal = created;
        feed->DeltaTime = [] { return Frame; };
        feed->Initialize();
        pawn = &engine::GameObject::Create("Pawn").AddComponent<FeedPawn>();
        pawn->Player = LocalID;
        pawn->OwnersTeam = game::GameTeam::Team1;
        client->LocalPawn = pawn;
        created->Fire(static_cast<online::IClientPawn*>(pawn));
        pawn->Respawn();
    }
    void TearDown() override { feed->Dispose(); }

    // One frame of the feed and its counter.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine->Step(Frame);
            feed->Tick();
            score->Tick();
        }
    }
    int ActiveLines() const {
        int n = 0;
        for (AwardKill* line : lines->Objects())
            if (line->Active()) ++n;
        return n;
    }

    static constexpr float Frame = 0.05f;
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    std::shared_ptr<const zarvo::CustomColors> colours =
        std::make_shared<const zarvo::CustomColors>(zarvo::CustomColors::Load());
    // The match's players (the victim) and the local pawn, as the client knows them.
    std::shared_ptr<online::test::FakeClientService> client =
        std::make_shared<online::test::FakeClientService>();
    std::vector<std::unique_ptr<game::PlayerEntity>> players;
    std::shared_ptr<online::GameKillAwardSignal> awards = std::make_shared<online::GameKillAwardSignal>();
    std::shared_ptr<online::GameStateChangedSignal> states =
        std::make_shared<online::GameStateChangedSignal>();
    std::shared_ptr<online::LocalPawnCreatedSignal> created =
        std::make_shared<online::LocalPawnCreatedSignal>();
    std::shared_ptr<AwardKillFactory> lines =
        std::make_shared<AwardKillFactory>(&FeedInstaller::AwardLineTemplate());
    engine::ui::CanvasGroup* group = nullptr;
    AwardScore* score = nullptr;
    std::unique_ptr<KillManager> feed;
    FeedPawn* pawn = nullptr;
};

TEST_F(KillFeedTest, AtMostThreeLinesShowAndEachLeavesAtTheThirdPresentationAfterItsOwn) {
    for (int i = 0; i < 8; ++i) awards->Fire(AwardActionType::Assist, 10, 0);
    // Each presentation moves every line up a place: the list always reads top place first, newest last,
    // so a line leaves exactly at the third presentation after its own.
    for (int frame = 0; frame < 40; ++frame) {
        Step();
        const auto& shown = feed->Lines();
        ASSERT_LE(shown.size(), static_cast<std::size_t>(AwardKill::MaxNotifs));
        EXPECT_EQ(ActiveLines(), static_cast<int>(shown.size()));
        for (std::size_t k = 0; k < shown.size(); ++k)
            EXPECT_EQ(shown[k]->Place(), static_cast<int>(shown.size() - 1 - k)) << "frame " << frame;
    }
    ASSERT_EQ(feed->Lines().size(), 3u);
    // The newest at place 0, the oldest still shown at place 2.
    EXPECT_EQ(feed->Lines()[0]->Place(), 2);
    EXPECT_EQ(feed->Lines()[2]->Place(), 0);
    // 2.5 s after the last line every line leaves and the pool has them all back.
    Step(static_cast<int>(KillManager::ExitDelay / Frame) + 2);
    EXPECT_TRUE(feed->Lines().empty());
    EXPECT_EQ(ActiveLines(), 0);
}

TEST_F(KillFeedTest, TheCounterCountsTheBurstsTotalAndStartsAgainFromZero) {
    awards->Fire(AwardActionType::Kill, 10, 9);
    awards->Fire(AwardActionType::Assist, 20, 0);
    awards->Fire(AwardActionType::Savior, 30, 0);
    Step(20);
    EXPECT_EQ(score->TargetScore(), 60);
    Step(30);  // the count runs a second on the unscaled clock
    EXPECT_EQ(score->CurrentScore(), 60);
    EXPECT_EQ(score->_text->GetText(), "60");
    // The burst ends, the counter grows and fades out; its totals reset with the fade.
    Step(static_cast<int>((KillManager::ExitDelay + KillManager::TweenTime) / Frame) + 4);
    EXPECT_FALSE(score->Visible());
    EXPECT_EQ(score->TargetScore(), 0);
    awards->Fire(AwardActionType::Assist, 5, 0);
    Step(4);
    EXPECT_EQ(score->TargetScore(), 5);
}

TEST_F(KillFeedTest, AKillLineNamesTheEscapedVictimInItsColourAndAMedalBonusLeavesTheCounterAlone) {
    awards->Fire(AwardActionType::Kill, 100, 9);
    Step(4);
    ASSERT_EQ(feed->Lines().size(), 1u);
    const std::string text = feed->Lines()[0]->_description->GetText();
    const std::string victim = Coloured(colours->Red(), zarvo::PlayerText::Name("<b>ann</b>"));
    EXPECT_NE(text.find(victim), std::string::npos) << text;
    EXPECT_EQ(text.find("<b>ann"), std::string::npos) << text;
    EXPECT_NE(text.find("+100"), std::string::npos) << text;
    EXPECT_EQ(score->TargetScore(), 100);

    awards->Fire(AwardActionType::MedalBonus, 40, 0);
    awards->Fire(static_cast<AwardActionType>(42), 7, 0);
    Step(8);
    EXPECT_EQ(score->TargetScore(), 107);
    ASSERT_EQ(feed->Lines().size(), 3u);
    EXPECT_EQ(feed->Lines()[2]->_description->GetText().rfind("Invalid ", 0), 0u);
}

TEST_F(KillFeedTest, TheFeedIsTransparentWhileTheLocalPawnIsDeadAndAwardsStillQueue) {
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    pawn->Die();
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    awards->Fire(AwardActionType::Assist, 10, 0);
    Step(4);
    EXPECT_EQ(feed->Lines().size(), 1u);
    pawn->Respawn();
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
}

TEST_F(KillFeedTest, GameOverDropsTheQueuedAwardsHidesTheCounterAtOnceAndTheLinesLeaveAfterTheLinger) {
    awards->Fire(AwardActionType::Assist, 10, 0);
    Step(4);
    awards->Fire(AwardActionType::Assist, 20, 0);
    awards->Fire(AwardActionType::Assist, 30, 0);
    states->Fire(game::GameState::GameOver);
    Step(1);
    EXPECT_EQ(feed->PendingEvents(), 0u);
    EXPECT_FALSE(score->Visible());
    EXPECT_EQ(feed->Lines().size(), 1u);
    Step(static_cast<int>(KillManager::ExitDelay / Frame) + 2);
    EXPECT_TRUE(feed->Lines().empty());
    EXPECT_EQ(score->TargetScore(), 0);
}

}  // namespace
}  // namespace skyrend::hud
