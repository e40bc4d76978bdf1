/*
 * Exercises the counter panel above a pawn, built in code without any animators. In that form the
 * panel object itself is switched on and off from two inputs, the number of cells and
 * invisibility, and both have to allow it. Once animators are assigned, invisibility goes to their
 * parameters instead and the panel stays on. Team colours also decide the drawing order and
 * height, which differ for the local player's own panel.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/GameObject.h"
#include "hud/overlay/CellCounter.h"
#include "hud/state/HudStateTestSupport.h"
#include "support/AnimatorTestSupport.h"

namespace skyrend::hud {
namespace {

class CellCounterTest : public ::testing::Test {
protected:
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    engine::GameObject& pawn = engine::GameObject::Create("Pawn");
    CellCounter& counter = CellCounter::Build(pawn.GetTransform());

    // Makes an animator with the parameters of both roles, so the same helper serves the fuel
    // count and the effects.
    engine::Animator& Animator(const char* name) {
        auto& animator = engine::GameObject::Create(name).AddComponent<engine::Animator>();
        animator.SetController(
            skyrend::test::ControllerWith({{"Visible", engine::AnimatorParameterType::Bool},
                                           {"Add", engine::AnimatorParameterType::Trigger},
                                           {"Count", engine::AnimatorParameterType::Int},
                                           {"Change", engine::AnimatorParameterType::Trigger}}));
        // No state machine has to run: the tests only read back the parameters, and a trigger that
        // was raised is read with GetBool.
        animator.SetEnabled(false);
        return animator;
    }
};

TEST_F(CellCounterTest, ThePanelShowsTheCountWhileThePawnCarriesCellsAndItIsSeen) {
    EXPECT_FALSE(counter.PanelShown());
    counter.SetNumCells(3);
    EXPECT_TRUE(counter.PanelShown());
    EXPECT_EQ(counter._counterText->GetText(), "3");
    counter.SetInvisible(true);
    EXPECT_FALSE(counter.PanelShown());  // no controllers: the panel itself hides the count
    // A new count while unseen must not bring the panel back; it shows again only once
    // invisibility ends.
    counter.SetNumCells(4);
    EXPECT_FALSE(counter.PanelShown());
    counter.SetInvisible(false);
    EXPECT_TRUE(counter.PanelShown());
    counter.SetNumCells(0);
    EXPECT_FALSE(counter.PanelShown());
}

TEST_F(CellCounterTest, WithItsControllersInvisibilityAndTheCountDriveTheirParameters) {
    engine::Animator& fuel = Animator("fuel");
    engine::Animator& effects = Animator("effects");
    counter._fuelCountAnimator = &fuel;
    counter._effectsAnimator = &effects;

    // A count of 0 still raises Change on the effects but not Add on the fuel count, which needs
    // cells.
    counter.SetNumCells(0);
    EXPECT_FALSE(fuel.GetBool("Add"));
    EXPECT_TRUE(effects.GetBool("Change"));
    EXPECT_EQ(effects.GetInteger("Count"), 0);

    counter.SetNumCells(3);
    EXPECT_TRUE(fuel.GetBool("Add"));
    EXPECT_EQ(effects.GetInteger("Count"), 3);
    EXPECT_TRUE(fuel.GetBool("Visible"));
    counter.SetInvisible(true);
    // The panel stays on so that the animators can play the hiding themselves through Visible.
    EXPECT_TRUE(counter.PanelShown());
    EXPECT_FALSE(fuel.GetBool("Visible"));
    EXPECT_FALSE(effects.GetBool("Visible"));
}

TEST_F(CellCounterTest, TheLocalPlayersPanelDrawsOnTopAndIsRaisedOnce) {
    engine::Transform& panel = counter._canvas->GetTransform();
    // The starting height is taken before any colour is set, so every later height is compared
    // with it.
    const float y = panel.GetLocalPosition().y;
    counter.SetTeamColor(true, false);
    EXPECT_EQ(counter._canvas->sortingOrder, 0);
    EXPECT_FLOAT_EQ(panel.GetLocalPosition().y, y);
    counter.SetTeamColor(true, true);
    // Applied twice on purpose: adding the offset on each call would raise the panel by twice the
    // offset.
    counter.SetTeamColor(true, true);
    EXPECT_EQ(counter._canvas->sortingOrder, 1);
    EXPECT_FLOAT_EQ(panel.GetLocalPosition().y, y + counter._ownPlayerVerticalOffset);
    // Colours applied to a pawn that is no longer the local player's put the panel back in its place.
    counter.SetTeamColor(true, false);
    EXPECT_FLOAT_EQ(panel.GetLocalPosition().y, y);
    counter.SetTeamColor(true, true);
    EXPECT_FLOAT_EQ(panel.GetLocalPosition().y, y + counter._ownPlayerVerticalOffset);
}

}  // namespace
}  // namespace skyrend::hud
