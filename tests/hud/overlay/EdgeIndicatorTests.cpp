// The screen-edge arrow: where it sits for a target off screen, and which target it points at.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/ui/Graphic.h"
#include "foundation/util/MathUtility.h"
#include "hud/gameplay/HudLayouts.h"
#include "hud/overlay/EdgeIndicator.h"
#include "hud/state/HudStateTestSupport.h"
#include "support/AnimatorTestSupport.h"

namespace skyrend::hud {
namespace {

using game::GameTeam;

// The bounds are centred on the origin, 16 to each side and 9 up and down, so the corners lie at a
// slope of 9/16, about 0.56. A steeper line to the target leaves through the top or bottom border,
// a shallower one through a side.
const ScreenBounds Screen{-16.0f, -9.0f, 16.0f, 9.0f};

// Places four targets outside the bounds, two steeper and two shallower than the corner slope, and
// checks both the angle and the point where the line from the centre crosses the border.
TEST(EdgePlacementTest, TheArrowSitsOnTheBorderAlongTheLineToTheTarget) {
    struct Case {
        const char* name;
        engine::Vector2 Target;
        bool OnTop;  // else on the side the x places it
    };
    // Worked through: (10, 40) has slope 4, so y stops at 9 and x is 9 / 4 = 2.25. (40, 10) has
    // slope 0.25, so x stops at 16 and y is 4. (-10, -40) gives (-2.25, -9), and (-40, 5) gives
    // (-16, 2).
    const std::vector<Case> cases{
        {"up and right, steep: the top border", {10.0f, 40.0f}, true},
        {"up and right, shallow: the right border", {40.0f, 10.0f}, false},
        {"down and left beyond the bottom: the bottom border", {-10.0f, -40.0f}, true},
        {"left, shallow: the left border", {-40.0f, 5.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EdgePlacement placed = PlaceOnEdge(c.Target, Screen);
        // The expected free coordinate comes from the returned angle, not from the target. That
        // keeps the position checks tight while the angle itself may differ from atan2 by up to
        // 0.01. The tangent repeats every half turn, so the sign of the chosen edge is what picks
        // the quadrant.
        const float t = zarvo::MathUtility::Tan(placed.Angle);
        EXPECT_NEAR(placed.Angle, std::atan2(c.Target.y, c.Target.x), 0.01f);
        if (c.OnTop) {
            const float edgeY = c.Target.y > 0.0f ? Screen.yMax : Screen.yMin;
            EXPECT_FLOAT_EQ(placed.Position.y, edgeY);
            EXPECT_FLOAT_EQ(placed.Position.x, edgeY / t);
        } else {
            const float edgeX = c.Target.x > 0.0f ? Screen.xMax : Screen.xMin;
            EXPECT_FLOAT_EQ(placed.Position.x, edgeX);
            EXPECT_FLOAT_EQ(placed.Position.y, edgeX * t);
        }
    }
}

// Wires a bare arrow and its controller by hand, without the layout. The tests change the targets
// member, call Tick and read the arrow's layout, position and animator flags.
class EdgeIndicatorControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject& arrowObject = engine::GameObject::Create("arrow");
        // The object stays inactive while its component and animator are put together, and is
        // activated once both are complete.
        arrowObject.SetActive(false);
        arrow = &arrowObject.AddComponent<EdgeIndicator>();
        arrow->Animator = &arrowObject.AddComponent<engine::Animator>();
        arrow->Animator->SetController(
            skyrend::test::ControllerWith({{"Show", engine::AnimatorParameterType::Trigger},
                                           {"Red", engine::AnimatorParameterType::Bool},
                                           {"Blue", engine::AnimatorParameterType::Bool}}));
        arrowObject.SetActive(true);
        controller = &engine::GameObject::Create("controller").AddComponent<EdgeIndicatorController>();
        controller->Arrow = arrow;
        controller->Bounds = Screen;
        // The controller asks for the targets through this function, so an edit to the member is
        // seen at the next Tick without wiring it again.
        controller->Targets = [this] { return targets; };
        // World and screen coordinates are the same here, so a target's numbers can be compared
        // directly with the bounds. The result always holds a value: no target is reported as
        // impossible to project.
        controller->ToScreen = [](engine::Vector2 world) -> std::optional<engine::Vector2> { return world; };
        targets.HasLocalPlayer = true;
        targets.LocalTeam = GameTeam::Team1;
    }

    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    EdgeIndicator* arrow = nullptr;
    EdgeIndicatorController* controller = nullptr;
    EdgeTargets targets;
};

// Follows one arrow through three ticks: an enemy capture point, an enemy carrier that takes over
// from it, and nothing left to point at.
TEST_F(EdgeIndicatorControllerTest, TheFirstTrackerWithAnOffScreenTargetPlacesTheArrow) {
    // The local pilot carries the bomb: the first enemy capture point off screen, in spawn order.
    targets.LocalCarrierTeam = GameTeam::Team1;
    targets.BombCarriers = {{{0.0f, 0.0f}, GameTeam::Team1}};  // on screen: skipped
    targets.LooseBomb = engine::Vector2{0.0f, 0.0f};
    // The first point is off screen but belongs to the local team, so it is passed over. Of the
    // two enemy points the one listed first wins: (50, 0) puts the arrow at x = 16, while (0, -50)
    // would put it on the bottom border.
    targets.CapturePoints = {{{-50.0f, 0.0f}, GameTeam::Team1},
                             {{50.0f, 0.0f}, GameTeam::Team2},
                             {{0.0f, -50.0f}, GameTeam::Team2}};
    controller->Tick();
    EXPECT_EQ(arrow->Layout(), EdgeIndicatorLayout::CapturePoint);
    EXPECT_FLOAT_EQ(arrow->GetTransform().GetLocalPosition().x, Screen.xMax)
        << "the enemy point spawned first";
    EXPECT_TRUE(arrow->Animator->GetBool("Blue"));

    // An enemy carrier off screen comes first, in the enemy colour.
    targets.BombCarriers.push_back({{0.0f, 30.0f}, GameTeam::Team2});
    controller->Tick();
    // The enemy capture points are still off screen at this tick, so the change of layout shows
    // that a carrier ranks before them.
    EXPECT_EQ(arrow->Layout(), EdgeIndicatorLayout::Pawn);
    EXPECT_TRUE(arrow->Animator->GetBool("Red"));

    // Everything back on screen: the arrow hides in that frame.
    targets.BombCarriers.back().World = {1.0f, 1.0f};
    targets.CapturePoints.clear();
    controller->Tick();
    EXPECT_EQ(arrow->Layout(), EdgeIndicatorLayout::None);
    EXPECT_FALSE(arrow->GetGameObject().ActiveSelf());
}

// Two rules of the lower-ranked targets: the capture point needs a local carrier, and the survival
// base takes its colour from whether enemies are entering.
TEST_F(EdgeIndicatorControllerTest,
       ThePilotWithoutAPawnNeverSeesTheCapturePointAndTheBaseTurnsRedWhileEntered) {
    // An enemy point well off screen, but LocalCarrierTeam is left unset, so it is no target for
    // this pilot.
    targets.CapturePoints = {{{50.0f, 0.0f}, GameTeam::Team2}};
    controller->Tick();
    EXPECT_EQ(arrow->Layout(), EdgeIndicatorLayout::None);

    targets.SurvivalBase = engine::Vector2{0.0f, -40.0f};
    controller->Tick();
    EXPECT_EQ(arrow->Layout(), EdgeIndicatorLayout::SurvivalBase);
    EXPECT_TRUE(arrow->Animator->GetBool("Blue"));
    // The base has not moved, so the switch from Blue to Red comes from this call alone. Both
    // flags are checked because they are separate animator bools, and the old one has to be
    // cleared.
    controller->OnEnemyEntering(true);
    controller->Tick();
    EXPECT_TRUE(arrow->Animator->GetBool("Red"));
    EXPECT_FALSE(arrow->Animator->GetBool("Blue"));
}

// The shipped arrow (its layout): hidden until its first target, then shown in that same frame with the
// target's icon upright in its own colours and the pointer's picture.
TEST(EdgeIndicatorLayoutTest, TheShippedArrowShowsOnItsFirstTargetWithThatTargetsIcon) {
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    engine::GameObject& canvas = engine::GameObject::Create("Canvas");
    engine::GameObject* holder =
        HudLayouts::Own()->Instantiate(EdgeIndicatorInstaller::Layout, canvas.GetTransform());
    ASSERT_NE(holder, nullptr);
    auto* controller = holder->GetComponent<EdgeIndicatorController>();
    ASSERT_NE(controller, nullptr);
    EdgeIndicator* arrow = controller->Arrow;
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(arrow->FixedImage, nullptr);
    ASSERT_NE(arrow->RotatingImage, nullptr);
    EXPECT_FALSE(arrow->GetGameObject().ActiveSelf());
    // The layout names the skin's pictures, which the published content holds; these stand in for them.
    controller->PointerSprite = std::make_shared<engine::Sprite>();
    // Each picture is its own object, so comparing the shared pointers later tells exactly which
    // one the controller chose. They have to be set before the case table below copies them.
    controller->BombSprite = std::make_shared<engine::Sprite>();
    controller->CapturePointSprite = std::make_shared<engine::Sprite>();
    controller->SurvivalBaseSprite = std::make_shared<engine::Sprite>();

    EdgeTargets targets;
    targets.HasLocalPlayer = true;
    targets.LocalTeam = GameTeam::Team1;
    controller->Bounds = Screen;
    // The lambda reads the local variable by reference, so what a case's Set writes is what the
    // following Tick sees.
    controller->Targets = [&targets] { return targets; };
    controller->ToScreen = [](engine::Vector2 world) -> std::optional<engine::Vector2> { return world; };
    struct Case {
        const char* Target;
        std::function<void()> Set;
        EdgeIndicatorLayout Layout;
        std::shared_ptr<engine::Sprite> Icon;
    };
    // The cases run in order and build on each other. The loose bomb is still off screen when the
    // carrier appears, and the survival base when the capture point does, so the second and fourth
    // cases also check which target ranks first. Bomb and carrier share an icon, and only the
    // layout tells them apart.
    const std::vector<Case> cases{
        {"loose bomb",
         [&] {
             targets.LooseBomb = engine::Vector2{40.0f, 0.0f};
         },
         EdgeIndicatorLayout::Bomb, controller->BombSprite},
        {"enemy carrier",
         [&] {
             targets.BombCarriers = {{{0.0f, 30.0f}, GameTeam::Team2}};
         },
         EdgeIndicatorLayout::Pawn, controller->BombSprite},
        {"survival base",
         [&] {
             // Clears the bomb and the carrier, which would otherwise keep the arrow. The reset
             // also drops the local player, so that is set again.
             targets = {};
             targets.HasLocalPlayer = true;
             targets.SurvivalBase = engine::Vector2{0.0f, -40.0f};
         },
         EdgeIndicatorLayout::SurvivalBase, controller->SurvivalBaseSprite},
        {"enemy capture point",
         [&] {
             targets.LocalCarrierTeam = GameTeam::Team1;
             targets.CapturePoints = {{{-50.0f, 0.0f}, GameTeam::Team2}};
         },
         EdgeIndicatorLayout::CapturePoint, controller->CapturePointSprite},
    };
    for (const Case& c : cases) {
        c.Set();
        // The image is darkened before each tick, so a red value of 1 afterwards proves that this
        // tick wrote the colour.
        arrow->FixedImage->color = engine::Color{0.2f, 0.2f, 0.2f, 1.0f};
        controller->Tick();
        EXPECT_EQ(arrow->Layout(), c.Layout) << c.Target;
        EXPECT_TRUE(arrow->GetGameObject().ActiveInHierarchy()) << c.Target << ": shown in the same frame";
        EXPECT_EQ(arrow->FixedImage->sprite, c.Icon) << c.Target;
        EXPECT_FLOAT_EQ(arrow->FixedImage->color.r, 1.0f) << c.Target << ": the icon in its own colours";
        EXPECT_EQ(arrow->RotatingImage->sprite, controller->PointerSprite) << c.Target;
    }
}

}  // namespace
}  // namespace skyrend::hud
