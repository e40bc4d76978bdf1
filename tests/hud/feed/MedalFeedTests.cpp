// The medal feed: awarded medals show at once in a row, the first showcased; the row shifts one place per
// presentation, and the points of the medals not yet handed on reach the kill feed as one medal bonus at
// the first shift. Game over hides the row.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/staticdata/DataService.h"
#include "data/staticdata/Medal.h"
#include "data/staticdata/StaticData.h"
#include "engine/GameObject.h"
#include "engine/Texture.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/RectTransform.h"
#include "foundation/util/Tweeners.h"
#include "hud/feed/FeedInstaller.h"
#include "hud/feed/MedalFeed.h"
#include "hud/state/HudStateTestSupport.h"
#include "support/RecordingLog.h"

namespace skyrend::hud {
namespace {

using game::AwardMedalType;

// Fires medal signals at an AwardManager in a headless engine and checks both the row it builds
// and what it fires back. The fixture gives the feed medal records and matching sprites, then
// listens on the same award signal the feed sends its bonus through, so handed-on points land in
// handedOn. Time moves only through Step, which advances the engine and then ticks the feed. The
// three types here have both a record and a sprite; the tests index them, so their order sets the
// expected places.
constexpr AwardMedalType Drawn[] = {AwardMedalType::KillingSpree, AwardMedalType::DoubleKill,
                                    AwardMedalType::FirstBlood};

class MedalFeedTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The variable shares its name with the namespace, but a name before :: is looked up only
        // among namespaces and types, so data::Medal below still resolves.
        auto data = std::make_shared<data::StaticData>();
        // Creates the empty list that the push_backs below need.
        data->Medals.emplace();
        auto atlas = std::make_shared<engine::SpriteAtlas>();
        for (AwardMedalType type : Drawn) {
            auto medal = std::make_shared<data::Medal>();
            medal->ID = static_cast<std::int32_t>(type);
            // A title that reads as markup is shown as written.
            medal->Name = type == AwardMedalType::KillingSpree ? "<b>spree</b>" : "medal.title";
            medal->Asset = "Medal" + std::to_string(medal->ID);
            data->Medals->push_back(medal);
            auto sprite =
                engine::Sprite::Create(std::make_shared<engine::Texture2D>(1, 1), {0.0f, 0.0f, 1.0f, 1.0f});
            // The sprite carries the record's Asset string, which ties a medal to its art; the
            // bare medal's "Missing" matches no sprite in this atlas.
            sprite->name = medal->Asset;
            atlas->Add(sprite);
        }
        // A medal with data but no badge art.
        auto bare = std::make_shared<data::Medal>();
        bare->ID = static_cast<std::int32_t>(AwardMedalType::Longshot);
        bare->Asset = "Missing";
        data->Medals->push_back(bare);
        auto service = std::make_shared<data::DataService>(log);
        service->Configure(data);

        engine::GameObject& row = engine::GameObject::Create("MedalRow");
        engine::ui::EnsureRectTransform(row);
        badges->Initialize();
        feed =
            std::make_unique<AwardManager>(&row.GetTransform(), nullptr, nullptr, std::vector<AwardAudio>{},
                                           Present, End, Start, std::make_shared<app::MedalsAtlas>(atlas));
        feed->Logger = log;
        feed->DataService = service;
        feed->GameKilledAward = awards;
        feed->GameMedalSignal = medals;
        feed->GameStateChangedSignal = states;
        feed->AwardFactory = badges;
        // A fixed delta makes each Tick worth one Frame, however fast the test runs.
        feed->DeltaTime = [] { return Frame; };
        feed->Initialize();
        // Registered on the very signal given to the feed as GameKilledAward, so the test hears
        // the bonus as another listener would.
        awards->Register(this, &MedalFeedTest::OnAward);
        rowObject = &row;
    }
    void TearDown() override {
        // The fixture is the listener, so it leaves the signal before it is destroyed.
        awards->UnRegister(this, &MedalFeedTest::OnAward);
        feed->Dispose();
    }
    void OnAward(const game::AwardActionType& kind, const std::int32_t& points, const std::int32_t& victim) {
        handedOn.push_back({kind, points, victim});
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine->Step(Frame);
            feed->Tick();
        }
    }
    static float X(const AwardMedal* badge) {
        return badge->GetGameObject().GetComponent<engine::ui::RectTransform>()->GetAnchoredPosition().x;
    }

    struct Award {
        game::AwardActionType Kind;
        std::int32_t Points;
        std::int32_t Victim;
    };
    // A quarter second is exact in binary floating point, so two frames add up to exactly the 0.5
    // of Start and the frame counts in the tests don't hinge on rounding.
    static constexpr float Frame = 0.25f;
    static constexpr float Present = 1.0f;
    static constexpr float End = 1.0f;
    static constexpr float Start = 0.5f;
    // Declared before the other non-static members, so it is built before the badge template below
    // is asked for and destroyed after all of them.
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    std::shared_ptr<online::GameKillAwardSignal> awards = std::make_shared<online::GameKillAwardSignal>();
    std::shared_ptr<online::GameMedalSignal> medals = std::make_shared<online::GameMedalSignal>();
    std::shared_ptr<online::GameStateChangedSignal> states =
        std::make_shared<online::GameStateChangedSignal>();
    std::shared_ptr<AwardMedalFactory> badges =
        std::make_shared<AwardMedalFactory>(&FeedInstaller::MedalTemplate());
    std::unique_ptr<AwardManager> feed;
    engine::GameObject* rowObject = nullptr;
    std::vector<Award> handedOn;
};

TEST_F(MedalFeedTest, ThreeMedalsShowAtOnceAndTheirSumIsHandedOnAtTheFirstShift) {
    medals->Fire(Drawn[0], 10);
    medals->Fire(Drawn[1], 20);
    medals->Fire(Drawn[2], 30);
    ASSERT_EQ(feed->GetMedalListCount(), 3);
    EXPECT_FLOAT_EQ(X(feed->Medals()[0]), 0.0f);
    EXPECT_FLOAT_EQ(X(feed->Medals()[1]), 100.0f);
    EXPECT_FLOAT_EQ(X(feed->Medals()[2]), 200.0f);
    // Drawn[0] is the medal named "<b>spree</b>"; even parsed with markup on, its title must stay
    // one piece.
    EXPECT_EQ(engine::RichText::Parse(feed->Medals()[0]->Title->GetText(), true).size(), 1u);
    EXPECT_TRUE(handedOn.empty());

    // The start delay (two frames), then the first shift.
    Step(2);
    EXPECT_TRUE(handedOn.empty());
    // The third frame makes the shift: 10 + 20 + 30 arrives as one award of 60, and the row drops
    // from three medals to two.
    Step(1);
    ASSERT_EQ(handedOn.size(), 1u);
    EXPECT_EQ(handedOn[0].Kind, game::AwardActionType::MedalBonus);
    EXPECT_EQ(handedOn[0].Points, 60);
    EXPECT_EQ(handedOn[0].Victim, 0);
    EXPECT_EQ(feed->GetMedalListCount(), 2);
    EXPECT_EQ(feed->Medals()[0]->QueuePosition(), 0);

    // The later shifts have nothing left to hand on.
    Step(40);
    EXPECT_EQ(handedOn.size(), 1u);
    EXPECT_EQ(feed->GetMedalListCount(), 0);
}

TEST_F(MedalFeedTest, AMedalWithoutArtIsNotShownButItsPointsCount) {
    // The record is found but its sprite isn't, so the error is logged on firing and the row stays
    // empty while the 15 points wait.
    medals->Fire(AwardMedalType::Longshot, 15);
    EXPECT_EQ(feed->GetMedalListCount(), 0);
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error, "No MedalSprite DataFound"), 1);
    medals->Fire(AwardMedalType::Rampage, 5);  // no data at all
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error, "No Medal DataFound"), 1);
    // The same three frames as with a filled row: the hand-on needs no visible medal, and 15 + 5
    // arrives as one award of 20.
    Step(3);
    ASSERT_EQ(handedOn.size(), 1u);
    EXPECT_EQ(handedOn[0].Points, 20);
}

TEST_F(MedalFeedTest, GameOverHidesTheRowAndHandsNothingOn) {
    medals->Fire(Drawn[0], 10);
    states->Fire(game::GameState::GameOver);
    EXPECT_FALSE(rowObject->ActiveSelf());
    // Five seconds, far past the half-second start delay at which the 10 points would otherwise
    // have been handed on.
    Step(20);
    EXPECT_TRUE(handedOn.empty());
}

}  // namespace
}  // namespace skyrend::hud
