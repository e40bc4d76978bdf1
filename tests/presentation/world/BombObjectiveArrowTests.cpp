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
#include "presentation/world/BombFacade.h"
#include "presentation/world/BombObjectiveArrow.h"
#include "presentation/world/BombObjectivesFacades.h"
#include "support/RecordingLog.h"
#include "support/online/FakeClientService.h"

namespace skyrend::presentation::test {
namespace {

using game::GameTeam;

// A local Team1 pilot at the origin, alive in a running round, its own capture point far left, the enemy's
// at (10, 0), a spawner above; everything on screen unless a test says otherwise.
class FakeObjectiveScene final : public online::IViewportProjection {
public:
    // The own point comes first, so code that took the first point without looking at the team
    // would send the arrow left instead of to (10, 0).
    std::vector<ObjectiveCapturePoint> Points{{GameTeam::Team1, false, {-30.0f, 0.0f}},
                                              {GameTeam::Team2, false, {10.0f, 0.0f}}};
    std::vector<engine::Vector2> Bombs;
    std::vector<ObjectiveCarrier> Carriers;
    std::vector<engine::Vector2> Spawners{{0.0f, 5.0f}};
    // Only the flags and the team matter here: Scene overwrites the lists and IsLocalPlayer, so
    // values put in State for those would be lost.
    ObjectiveScene State{
        .HasLocalPawn = true, .PawnAlive = true, .RoundInProgress = true, .PawnTeam = GameTeam::Team1};
    bool OnScreen = true;

    // Copies the fields into one stored scene and returns a reference to it, so a later call
    // overwrites what an earlier caller still holds. Reading the fields on every call lets a test
    // change them between frames.
    const ObjectiveScene& Scene(bool isLocalPlayer) {
        _scene = State;
        _scene.IsLocalPlayer = isLocalPlayer;
        _scene.CapturePoints = Points;
        _scene.Bombs = Bombs;
        _scene.Carriers = Carriers;
        _scene.Spawners = Spawners;
        return _scene;
    }
    // The point asked for is ignored. Viewport coordinates run from 0 to 1, so x = 1.5 lies past
    // the right edge, while 0.5 is the centre.
    std::optional<game::Vector2D> ViewportPoint(game::Vector2D) const override {
        return OnScreen ? game::Vector2D{0.5f, 0.5f} : game::Vector2D{1.5f, 0.5f};
    }

private:
    ObjectiveScene _scene;
};

class BombObjectiveArrowTest : public ::testing::Test {
protected:
    // Builds the arrow on an inactive object and activates it only once the transforms are
    // assigned, so that waking finds them. The head's local offset of 1 along x gives the radius
    // of 1 that the first test checks.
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
    // One late frame over the fake's scene, seen by the local Team1 player.
    void Step(float deltaTime) const {
        // The scene is rebuilt for each frame with the arrow's current IsLocalPlayer, and the same
        // fake also serves as the viewport projection.
        arrow->Step(match->Scene(arrow->IsLocalPlayer), GameTeam::Team1, *match, deltaTime);
    }

    // Members are built before the constructor body runs, so the engine exists by the time the
    // body creates its game objects.
    engine::Engine engine;
    std::shared_ptr<FakeObjectiveScene> match = std::make_shared<FakeObjectiveScene>();
    BombObjectiveArrow* arrow = nullptr;
};

TEST_F(BombObjectiveArrowTest, WakesHiddenWithItsRadiusAndHidesWheneverThePilotCannotPlay) {
    EXPECT_FLOAT_EQ(arrow->OffsetRadius(), 1.0f);
    EXPECT_FALSE(HeadShown());
    struct Case {
        const char* Name;
        void (*Spoil)(FakeObjectiveScene&, BombObjectiveArrow&);
    };
    const Case cases[] = {
        {"no local pawn", [](FakeObjectiveScene& m, BombObjectiveArrow&) { m.State.HasLocalPawn = false; }},
        {"not the local pilot", [](FakeObjectiveScene&, BombObjectiveArrow& a) { a.IsLocalPlayer = false; }},
        {"ghosted", [](FakeObjectiveScene& m, BombObjectiveArrow&) { m.State.PawnGhosted = true; }},
        {"dead", [](FakeObjectiveScene& m, BombObjectiveArrow&) { m.State.PawnAlive = false; }},
        {"round not running",
         [](FakeObjectiveScene& m, BombObjectiveArrow&) { m.State.RoundInProgress = false; }},
    };
    // The cases share one arrow, so each first brings head and line back and only then makes its
    // single change. Without the asserts between the two steps, an arrow that never appeared would
    // pass as hidden.
    for (const Case& c : cases) {
        // Resets the whole fake, lists and flags included. IsLocalPlayer lives on the arrow, so it
        // needs its own reset below.
        SCOPED_TRACE(c.Name);
        *match = FakeObjectiveScene{};
        arrow->IsLocalPlayer = true;
        match->State.CarryingBomb = true;
        Step(0.15f);
        ASSERT_TRUE(HeadShown());
        ASSERT_TRUE(LineShown());
        c.Spoil(*match, *arrow);
        Step(0.15f);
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
    // A frame adds 0.15 / 0.6 = 0.25 to the phase, so the fourth wraps to 0 and the fifth repeats
    // the first. The head goes to x = 3.05, 5.1, 7.15, 1 and 3.05. The slide ends at 9.2 because
    // it stops 0.8 short of the point at 10.
    for (float phase : phases) {
        Step(0.15f);
        SCOPED_TRACE(phase);
        EXPECT_EQ(arrow->LastObjective(), BombObjective::CapturePoint);
        EXPECT_NEAR(arrow->Phase(), phase, 1e-4f);
        EXPECT_NEAR(HeadX(), 1.0f + 8.2f * phase, 1e-4f);
        EXPECT_TRUE(LineShown());
        // The line does not travel with the head: its centre stays at the midpoint (1 + 9.2) / 2 =
        // 5.1 and its x scale is the full length, 9.2 - 1 = 8.2.
        EXPECT_NEAR(Line().GetPosition().x, 5.1f, 1e-4f);
        EXPECT_NEAR(Line().GetLocalScale().x, 8.2f, 1e-4f);
    }
    EXPECT_NEAR(Head().GetEulerAngles().z, 0.0f, 1e-3f);

    // The loop left the phase at 0.25, so the 0 expected here shows a reset and not a pause.
    match->OnScreen = false;
    Step(0.15f);
    EXPECT_TRUE(HeadShown());
    EXPECT_FLOAT_EQ(HeadX(), 1.0f) << "off screen it waits at the start point";
    EXPECT_FLOAT_EQ(arrow->Phase(), 0.0f);
    EXPECT_FALSE(LineShown());
}

TEST_F(BombObjectiveArrowTest, OtherObjectivesAreHeldAtTheStartAndAChangeRestartsTheSlide) {
    match->State.CarryingBomb = true;
    Step(0.15f);
    Step(0.15f);
    ASSERT_NEAR(arrow->Phase(), 0.5f, 1e-4f);

    // Dropped: the loose bomb above the pilot.
    match->State.CarryingBomb = false;
    // Straight up from the pivot, which gives 90 degrees and a start one radius away at (0, 1).
    // The spawner at (0, 5) lies in the same direction, so only the objective check tells the two
    // apart.
    match->Bombs = {{0.0f, 4.0f}};
    Step(0.15f);
    EXPECT_EQ(arrow->LastObjective(), BombObjective::Bomb);
    EXPECT_FLOAT_EQ(arrow->Phase(), 0.0f);
    EXPECT_NEAR(Head().GetPosition().y, 1.0f, 1e-4f);
    EXPECT_NEAR(Head().GetPosition().x, 0.0f, 1e-4f);
    EXPECT_NEAR(Head().GetEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_FALSE(LineShown());

    // Picked up again: the slide starts over.
    match->Bombs.clear();
    match->State.CarryingBomb = true;
    // Had the earlier slide gone on from 0.5, this frame would give 0.75.
    Step(0.15f);
    EXPECT_NEAR(arrow->Phase(), 0.25f, 1e-4f);

    // Too close to bother: the arrow goes, the objective stays.
    match->State.CarryingBomb = false;
    // With no bomb loose or carried, the choice falls to the spawner. Its distance of 1.2 is less
    // than the radius plus the gap kept before an objective, 1 + 0.8 = 1.8, which leaves no room
    // for the arrow.
    match->Spawners = {{1.2f, 0.0f}};
    Step(0.15f);
    EXPECT_EQ(arrow->LastObjective(), BombObjective::Spawner);
    EXPECT_FALSE(HeadShown());
    EXPECT_FALSE(LineShown());
}

TEST_F(BombObjectiveArrowTest, NothingToPointAtKeepsTheArrowAndACarrierWithoutAModelIsReported) {
    match->State.CarryingBomb = true;
    Step(0.15f);
    const float x = HeadX();
    // Leaves only the pilot's own point, which is no goal for the bomb it carries. The head must
    // stay at x = 3.05 instead of sliding on to 5.1.
    match->Points = {{GameTeam::Team1, false, {-30.0f, 0.0f}}};
    Step(0.15f);
    EXPECT_TRUE(HeadShown());
    EXPECT_FLOAT_EQ(HeadX(), x) << "no enemy point: left as it was";
    EXPECT_EQ(arrow->LastObjective(), BombObjective::CapturePoint);

    skyrend::test::RecordingLog log;
    // The global logger is handed a pointer to a local, so it has to be cleared before the test
    // returns.
    zarvo::GlobalLogger::Set(&log);
    match->State.CarryingBomb = false;
    // Pawn 7 comes first but has no position, so it is logged and passed over. Pawn 8 at (0, -6)
    // then turns the arrow down, with its start at (0, -1).
    match->Carriers = {{7, GameTeam::Team2, std::nullopt},
                       {8, GameTeam::Team2, engine::Vector2{0.0f, -6.0f}}};
    Step(0.15f);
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
    // A pawn is logged when it begins to lack a model, not on each frame. Pawn 9 joining in the
    // fourth frame logs only itself. Pawn 7 is gone in the fifth and has a model in the sixth, so
    // lacking one in the seventh counts as new.
    const std::vector<Frame> frames{
        {{without7}, {missing7}},           {{without7}, {}}, {{without7}, {}},
        {{without7, without9}, {missing9}}, {{without9}, {}}, {{with7}, {}},
        {{without7}, {missing7}},
    };
    skyrend::test::RecordingLog log;
    zarvo::GlobalLogger::Set(&log);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        match->Carriers = frames[i].carriers;
        // The log keeps growing over the frames, so only the texts past this count belong to the
        // current one.
        const std::size_t before = log.Texts().size();
        Step(0.15f);
        const std::vector<std::string> texts = log.Texts();
        EXPECT_EQ(std::vector<std::string>(texts.begin() + std::ptrdiff_t(before), texts.end()),
                  frames[i].logged)
            << "frame " << i;
    }
    zarvo::GlobalLogger::ClearIfCurrent(&log);
}

// The running game's path: the arrow reads the client game service's facade lists. Outside a room no pawn
// plays, so it stays hidden; a frame's lists are read afresh.
TEST(ObjectiveSceneReaderTest, ReadsTheServicesBombsAndSpawnersAndHidesTheArrowWithoutAPlayingPawn) {
    engine::Engine engine;
    auto service = std::make_shared<online::test::FakeClientService>();
    engine::GameObject& bombObject = engine::GameObject::Create("Bomb");
    bombObject.GetTransform().SetPosition({3.0f, 4.0f, 0.0f});
    auto& bomb = bombObject.AddComponent<BombFacade>();
    engine::GameObject& spawnerObject = engine::GameObject::Create("Spawner");
    spawnerObject.GetTransform().SetPosition({-2.0f, 1.0f, 0.0f});
    auto& spawner = spawnerObject.AddComponent<BombSpawnerFacade>();
    online::test::InertFacade other;
    // The second entry is no BombFacade and must be filtered out by type; counting entries alone
    // would give two bombs.
    service->BombFacadeList = {{nullptr, &bomb}, {nullptr, &other}};
    service->BombSpawnerFacadeList = {{nullptr, &spawner}};

    ObjectiveSceneReader reader;
    const ObjectiveScene& scene = reader.Read(*service, true);
    EXPECT_TRUE(scene.IsLocalPlayer);
    EXPECT_FALSE(scene.HasLocalPawn) << "no local pawn facade";
    EXPECT_FALSE(scene.RoundInProgress) << "no core";
    ASSERT_EQ(scene.Bombs.size(), 1u) << "only bomb facades count";
    EXPECT_FLOAT_EQ(scene.Bombs[0].x, 3.0f);
    EXPECT_FLOAT_EQ(scene.Bombs[0].y, 4.0f);
    ASSERT_EQ(scene.Spawners.size(), 1u);
    EXPECT_FLOAT_EQ(scene.Spawners[0].x, -2.0f);
    EXPECT_TRUE(scene.CapturePoints.empty());
    EXPECT_TRUE(scene.Carriers.empty());
    service->BombFacadeList.clear();
    // The same reader is used again, so an empty result shows that the bomb of the first read does
    // not linger.
    EXPECT_TRUE(reader.Read(*service, false).Bombs.empty());

    engine::GameObject& effects = engine::GameObject::Create("Effects");
    auto& arrow = effects.AddComponent<BombObjectiveArrow>();
    engine::GameObject& head = engine::GameObject::Create("Arrow");
    head.GetTransform().SetParent(&effects.GetTransform(), false);
    head.GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    // Pivot and line stay unassigned here, and the step has to hide the head without them.
    arrow._arrow = &head.GetTransform();
    arrow.IsLocalPlayer = true;
    arrow.Match = service;
    // Shown by hand first, so that the hidden head below can only be the work of Step.
    head.SetActive(true);
    arrow.Step(0.15f);
    EXPECT_FALSE(head.ActiveSelf());
    EXPECT_EQ(arrow.LastObjective(), BombObjective::None);
}

}  // namespace
}  // namespace skyrend::presentation::test
