/*
 * Checks the two pure steps behind the arrow without an engine or game objects: choosing an
 * objective from a scene, and placing the arrow between a pivot and that objective. The choice
 * runs as a table in which each row alters a fresh default match, takes a snapshot of it and
 * compares the result. The placement is checked with plain coordinates, including the distances at
 * which no arrow fits.
 */
#include "presentation/world/BombObjective.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace skyrend::presentation::test {
namespace {

using Action = ObjectiveChoice::Action;
using game::GameTeam;

// A local Team1 pilot, alive in a running round, with two capture points (its own first), a spawner, and
// no bomb nor carrier unless a case adds one.
struct Match {
    // Rows rely on this order: the enemy point is the last element, which pop_back removes, and
    // has index 1.
    std::vector<ObjectiveCapturePoint> Points{{GameTeam::Team1, false, {-10.0f, 0.0f}},
                                              {GameTeam::Team2, false, {10.0f, 0.0f}}};
    std::vector<engine::Vector2> Bombs;
    std::vector<ObjectiveCarrier> Carriers;
    std::vector<engine::Vector2> Spawners{{0.0f, 5.0f}};
    ObjectiveScene Scene{.HasLocalPawn = true,
                         .IsLocalPlayer = true,
                         .PawnAlive = true,
                         .RoundInProgress = true,
                         .PawnTeam = GameTeam::Team1};

    // Builds a separate scene from the flags and the lists, so a row's change to a list counts
    // only if it is made before this call.
    ObjectiveScene View() {
        ObjectiveScene scene = Scene;
        scene.CapturePoints = Points;
        scene.Bombs = Bombs;
        scene.Carriers = Carriers;
        scene.Spawners = Spawners;
        return scene;
    }
};

TEST(BombObjectiveTest, TheArrowPointsAtWhatThePilotShouldGoForNext) {
    struct Case {
        const char* Name;
        void (*Arrange)(Match&);
        Action What;
        BombObjective Objective;
        engine::Vector2 Destination;
        GameTeam Team;
        bool Slides;
    };
    // The default match always has a spawner, so the bomb, carrier and carrying rows also show
    // that their objective wins over it. For Hide and Keep rows the columns after the action are
    // only fillers.
    const std::vector<Case> cases = {
        {"carrying: the enemy point, sliding",
         [](Match& m) { m.Scene.CarryingBomb = true; },
         Action::Point,
         BombObjective::CapturePoint,
         {10.0f, 0.0f},
         GameTeam::Team2,
         true},
        {"carrying without an enemy point keeps the arrow",
         [](Match& m) {
             // The pilot's own point is still in the list, so Keep also shows that it is not taken
             // as a substitute.
             m.Scene.CarryingBomb = true;
             m.Points.pop_back();
         },
         Action::Keep,
         BombObjective::None,
         {},
         GameTeam::None,
         false},
        {"a loose bomb",
         [](Match& m) {
             // Of the two bombs the row expects (3, 3), which is both first in the list and nearer
             // to the origin.
             m.Bombs = {{3.0f, 3.0f}, {4.0f, 4.0f}};
         },
         Action::Point,
         BombObjective::Bomb,
         {3.0f, 3.0f},
         GameTeam::None,
         false},
        {"a carrier's bomb, skipping one without a model",
         [](Match& m) {
             // Pawn 7 has no position, so its id goes to the callback and the search moves on to
             // pawn 8 at (2, 1).
             m.Carriers = {{7, GameTeam::Team2, std::nullopt}, {8, GameTeam::Team2, {{2.0f, 1.0f}}}};
         },
         Action::Point,
         BombObjective::Pawn,
         {2.0f, 1.0f},
         GameTeam::Team2,
         false},
        {"a bomb in a capture point hides",
         [](Match& m) { m.Points[1].HasBomb = true; },
         Action::Hide,
         BombObjective::None,
         {},
         GameTeam::None,
         false},
        {"else the spawner",
         [](Match&) {},
         Action::Point,
         BombObjective::Spawner,
         {0.0f, 5.0f},
         GameTeam::None,
         false},
        {"a ghosted pilot",
         [](Match& m) { m.Scene.PawnGhosted = true; },
         Action::Hide,
         BombObjective::None,
         {},
         GameTeam::None,
         false},
        {"a dead pilot",
         [](Match& m) { m.Scene.PawnAlive = false; },
         Action::Hide,
         BombObjective::None,
         {},
         GameTeam::None,
         false},
        {"a round not in progress",
         [](Match& m) { m.Scene.RoundInProgress = false; },
         Action::Hide,
         BombObjective::None,
         {},
         GameTeam::None,
         false},
        {"another pilot's arrow",
         [](Match& m) { m.Scene.IsLocalPlayer = false; },
         Action::Hide,
         BombObjective::None,
         {},
         GameTeam::None,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Match match;
        c.Arrange(match);
        std::vector<std::uint16_t> skipped;
        const ObjectiveChoice choice =
            ChooseBombObjective(match.View(), [&](std::uint16_t id) { skipped.push_back(id); });
        EXPECT_EQ(choice.What, c.What);
        // Hide and Keep carry no target, so the remaining fields are compared only for Point.
        if (c.What != Action::Point) continue;
        EXPECT_EQ(choice.Objective, c.Objective);
        EXPECT_FLOAT_EQ(choice.Destination.x, c.Destination.x);
        EXPECT_FLOAT_EQ(choice.Destination.y, c.Destination.y);
        EXPECT_EQ(choice.Team, c.Team);
        EXPECT_EQ(choice.Slides, c.Slides);
        // The Pawn row is the only one with a carrier lacking a model, so id 7 is expected there
        // and an empty list for the other Point rows.
        EXPECT_EQ(skipped, c.Objective == BombObjective::Pawn ? std::vector<std::uint16_t>{7}
                                                              : std::vector<std::uint16_t>{});
    }
}

TEST(BombObjectiveTest, TheArrowRunsFromItsRadiusToShortOfTheObjective) {
    // The objective is 5 straight up, hence 90 degrees. The start is the radius away from the
    // pivot, 1 + 0.5 = 1.5, and the end stops the gap short of the objective, 6 - 0.8 = 5.2.
    const ArrowPlacement far = PlaceObjectiveArrow({1.0f, 1.0f}, {1.0f, 6.0f}, 0.5f, 0.8f);
    EXPECT_FLOAT_EQ(far.Angle, 90.0f);
    EXPECT_FLOAT_EQ(far.Start.y, 1.5f);
    EXPECT_FLOAT_EQ(far.End.y, 5.2f);
    EXPECT_FALSE(far.TooClose);

    // A distance of 1 is less than radius plus gap, 0.5 + 0.8 = 1.3, so the start would lie beyond
    // the end.
    EXPECT_TRUE(PlaceObjectiveArrow({0.0f, 0.0f}, {1.0f, 0.0f}, 0.5f, 0.8f).TooClose);
    EXPECT_TRUE(PlaceObjectiveArrow({2.0f, 2.0f}, {2.0f, 2.0f}, 0.5f, 0.8f).TooClose)
        << "an objective on the pivot has no direction";
}

}  // namespace
}  // namespace skyrend::presentation::test
