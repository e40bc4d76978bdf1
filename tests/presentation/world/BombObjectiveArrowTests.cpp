// The objective arrow over frames: hidden, held at its start point, or sliding towards the enemy capture
// point with its line, as the match it reads changes.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "foundation/logging/GlobalLogger.h"
#include "presentation/world/BombObjectiveArrow.h"
#include "support/RecordingLog.h"

namespace skyrend::presentation::test {
namespace {

using game::GameTeam;

// A local Team1 pilot at the origin, alive in a running round, its own capture point far left, the enemy's
// at (10, 0), a spawner above; everything on screen unless a test says otherwise.
class FakeObjectiveMatch final : public IBombObjectiveMatch {
public:
    std::vector<ObjectiveCapturePoint> Points{{GameTeam::Team1, false, {-30.0f, 0.0f}},
                                              {GameTeam::Team2, false, {10.0f, 0.0f}}};
    std::vector<engine::Vector2> Bombs;
    std::vector<ObjectiveCarrier> Carriers;
    std::vector<engine::Vector2> Spawners{{0.0f, 5.0f}};
    ObjectiveScene State{
        .HasLocalPawn = true, .PawnAlive = true, .RoundInProgress = true, .PawnTeam = GameTeam::Team1};
    bool OnScreen = true;

    const ObjectiveScene& Scene(bool isLocalPlayer) override {
        _scene = State;
        _scene.IsLocalPlayer = isLocalPlayer;
        _scene.CapturePoints = Points;
        _scene.Bombs = Bombs;
        _scene.Carriers = Carriers;
        _scene.Spawners = Spawners;
        return _scene;
    }
    GameTeam LocalPlayerTeam() const override { return GameTeam::Team1; }
    std::optional<engine::Vector2> ViewportPoint(engine::Vector2) const override {
        return OnScreen ? engine::Vector2{0.5f, 0.5f} : engine::Vector2{1.5f, 0.5f};
    }

private:
    ObjectiveScene _scene;
};

class BombObjectiveArrowTest : public ::testing::Test {
protected:
    BombObjectiveArrowTest() {
        engine::GameObject& effects = engine::GameObject::Create("Effects");
        effects.SetActive(false);
        arrow = &effects.AddComponent<BombObjectiveArrow>();
        engine::GameObject& pivot = Child(effects, "Pivot");
        engine::GameObject& head = Child(pivot, "Arrow");
        head.GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
        engine::GameObject& line = Child(effects, "Line");
        arrow->_arrowPivot = &pivot.GetTransform();
        arrow->_arrow = &head.GetTransform();
        arrow->_lineSprite = &line.GetTransform();
        arrow->Match = match;
        arrow->IsLocalPlayer = true;
        effects.SetActive(true);
    }
    static engine::GameObject& Child(engine::GameObject& parent, const char* name) {
        engine::GameObject& child = engine::GameObject::Create(name);
        child.GetTransform().SetParent(&parent.GetTransform(), false);
        return child;
    }
    engine::Transform& Head() const { return *arrow->_arrow.Get(); }
    engine::Transform& Line() const { return *arrow->_lineSprite.Get(); }
    bool HeadShown() const { return Head().GetGameObject().ActiveSelf(); }
    bool LineShown() const { return Line().GetGameObject().ActiveSelf(); }
    float HeadX() const { return Head().GetPosition().x; }

    engine::Engine engine;
    std::shared_ptr<FakeObjectiveMatch> match = std::make_shared<FakeObjectiveMatch>();
    BombObjectiveArrow* arrow = nullptr;
};

TEST_F(BombObjectiveArrowTest, WakesHiddenWithItsRadiusAndHidesWheneverThePilotCannotPlay) {
    EXPECT_FLOAT_EQ(arrow->OffsetRadius(), 1.0f);
    EXPECT_FALSE(HeadShown());
    struct Case {
        const char* Name;
        void (*Spoil)(FakeObjectiveMatch&, BombObjectiveArrow&);
    };
    const Case cases[] = {
        {"no local pawn", [](FakeObjectiveMatch& m, BombObjectiveArrow&) { m.State.HasLocalPawn = false; }},
        {"not the local pilot", [](FakeObjectiveMatch&, BombObjectiveArrow& a) { a.IsLocalPlayer = false; }},
        {"ghosted", [](FakeObjectiveMatch& m, BombObjectiveArrow&) { m.State.PawnGhosted = true; }},
        {"dead", [](FakeObjectiveMatch& m, BombObjectiveArrow&) { m.State.PawnAlive = false; }},
        {"round not running",
         [](FakeObjectiveMatch& m, BombObjectiveArrow&) { m.State.RoundInProgress = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        *match = FakeObjectiveMatch{};
        arrow->IsLocalPlayer = true;
        match->State.CarryingBomb = true;
        arrow->Step(0.15f);
        ASSERT_TRUE(HeadShown());
        ASSERT_TRUE(LineShown());
        c.Spoil(*match, *arrow);
        arrow->Step(0.15f);
        EXPECT_FALSE(HeadShown());
        EXPECT_FALSE(LineShown());
        EXPECT_EQ(arrow->LastObjective(), BombObjective::None);
        EXPECT_FLOAT_EQ(arrow->Phase(), 0.0f);
    }
}

TEST_F(BombObjectiveArrowTest, ACarrierSeesTheArrowSlideToTheEnemyPointEverySixTenthsOnScreenOnly) {
    match->State.CarryingBomb = true;
    // Start (1, 0), end (9.2, 0): 8.2 units of slide.
    const float phases[] = {0.25f, 0.5f, 0.75f, 0.0f, 0.25f};
    for (float phase : phases) {
        arrow->Step(0.15f);
        SCOPED_TRACE(phase);
        EXPECT_EQ(arrow->LastObjective(), BombObjective::CapturePoint);
        EXPECT_NEAR(arrow->Phase(), phase, 1e-4f);
        EXPECT_NEAR(HeadX(), 1.0f + 8.2f * phase, 1e-4f);
        EXPECT_TRUE(LineShown());
        EXPECT_NEAR(Line().GetPosition().x, 5.1f, 1e-4f);
        EXPECT_NEAR(Line().GetLocalScale().x, 8.2f, 1e-4f);
    }
    EXPECT_NEAR(Head().GetEulerAngles().z, 0.0f, 1e-3f);

    match->OnScreen = false;
    arrow->Step(0.15f);
    EXPECT_TRUE(HeadShown());
    EXPECT_FLOAT_EQ(HeadX(), 1.0f) << "off screen it waits at the start point";
    EXPECT_FLOAT_EQ(arrow->Phase(), 0.0f);
    EXPECT_FALSE(LineShown());
}

TEST_F(BombObjectiveArrowTest, OtherObjectivesAreHeldAtTheStartAndAChangeRestartsTheSlide) {
    match->State.CarryingBomb = true;
    arrow->Step(0.15f);
    arrow->Step(0.15f);
    ASSERT_NEAR(arrow->Phase(), 0.5f, 1e-4f);

    // Dropped: the loose bomb above the pilot.
    match->State.CarryingBomb = false;
    match->Bombs = {{0.0f, 4.0f}};
    arrow->Step(0.15f);
    EXPECT_EQ(arrow->LastObjective(), BombObjective::Bomb);
    EXPECT_FLOAT_EQ(arrow->Phase(), 0.0f);
    EXPECT_NEAR(Head().GetPosition().y, 1.0f, 1e-4f);
    EXPECT_NEAR(Head().GetPosition().x, 0.0f, 1e-4f);
    EXPECT_NEAR(Head().GetEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_FALSE(LineShown());

    // Picked up again: the slide starts over.
    match->Bombs.clear();
    match->State.CarryingBomb = true;
    arrow->Step(0.15f);
    EXPECT_NEAR(arrow->Phase(), 0.25f, 1e-4f);

    // Too close to bother: the arrow goes, the objective stays.
    match->State.CarryingBomb = false;
    match->Spawners = {{1.2f, 0.0f}};
    arrow->Step(0.15f);
    EXPECT_EQ(arrow->LastObjective(), BombObjective::Spawner);
    EXPECT_FALSE(HeadShown());
    EXPECT_FALSE(LineShown());
}

TEST_F(BombObjectiveArrowTest, NothingToPointAtKeepsTheArrowAndACarrierWithoutAModelIsReported) {
    match->State.CarryingBomb = true;
    arrow->Step(0.15f);
    const float x = HeadX();
    match->Points = {{GameTeam::Team1, false, {-30.0f, 0.0f}}};
    arrow->Step(0.15f);
    EXPECT_TRUE(HeadShown());
    EXPECT_FLOAT_EQ(HeadX(), x) << "no enemy point: left as it was";
    EXPECT_EQ(arrow->LastObjective(), BombObjective::CapturePoint);

    skyrend::test::RecordingLog log;
    zarvo::GlobalLogger::Set(&log);
    match->State.CarryingBomb = false;
    match->Carriers = {{7, GameTeam::Team2, std::nullopt},
                       {8, GameTeam::Team2, engine::Vector2{0.0f, -6.0f}}};
    arrow->Step(0.15f);
    zarvo::GlobalLogger::ClearIfCurrent(&log);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"pawn 7 has the bomb but no bomb model"});
    EXPECT_EQ(arrow->LastObjective(), BombObjective::Pawn);
    EXPECT_NEAR(Head().GetPosition().y, -1.0f, 1e-4f);
}

TEST_F(BombObjectiveArrowTest, AHolderWithoutAModelIsReportedOnceWhileItStaysSo) {
    const ObjectiveCarrier without7{7, GameTeam::Team2, std::nullopt};
    const ObjectiveCarrier with7{7, GameTeam::Team2, engine::Vector2{0.0f, -6.0f}};
    const ObjectiveCarrier without9{9, GameTeam::Team2, std::nullopt};
    struct Frame {
        std::vector<ObjectiveCarrier> carriers;
        std::vector<std::string> logged;
    };
    const std::string missing7 = "pawn 7 has the bomb but no bomb model";
    const std::string missing9 = "pawn 9 has the bomb but no bomb model";
    const std::vector<Frame> frames{
        {{without7}, {missing7}},           {{without7}, {}}, {{without7}, {}},
        {{without7, without9}, {missing9}}, {{without9}, {}}, {{with7}, {}},
        {{without7}, {missing7}},
    };
    skyrend::test::RecordingLog log;
    zarvo::GlobalLogger::Set(&log);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        match->Carriers = frames[i].carriers;
        const std::size_t before = log.Texts().size();
        arrow->Step(0.15f);
        const std::vector<std::string> texts = log.Texts();
        EXPECT_EQ(std::vector<std::string>(texts.begin() + std::ptrdiff_t(before), texts.end()),
                  frames[i].logged)
            << "frame " << i;
    }
    zarvo::GlobalLogger::ClearIfCurrent(&log);
}

}  // namespace
}  // namespace skyrend::presentation::test
