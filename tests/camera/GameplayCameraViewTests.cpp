/*
 * Moves a pawn under a real camera controller and checks that a reveal trigger, which knows only
 * the shared slot, sees the move. The fixture's steps drive the trigger, which tests the
 * controller's player target against its rectangle: (0.5, 0.5) lies inside it, (5, 0) outside.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "camera/FollowingCamera.h"
#include "engine/Mesh.h"
#include "rendering/GameplayCameraView.h"
#include "rendering/RenderingTestSupport.h"
#include "rendering/RevealTrigger.h"

namespace skyrend::presentation {
namespace {

TEST(GameplayCameraViewTest, ARevealTriggerFollowsThePlayerTargetOfTheControllerInTheSlotUntilItLeaves) {
    test::RenderingFixture fixture;
    auto slot = std::make_shared<GameplayCameraSlot>();
    std::optional<test::FollowingCamera> camera{std::in_place};
    slot->Attach(camera->Controller());

    engine::GameObject& object = engine::GameObject::Create("Cover");
    auto& mesh = object.AddComponent<engine::MeshRenderer>();
    auto& trigger = object.AddComponent<RevealTrigger>();
    trigger._meshToHide = &mesh;
    trigger._triggerRect = {-1.0f, -1.0f, 2.0f, 2.0f};
    trigger.Camera = slot;
    const auto run = [&] {
        for (int i = 0; i < 20; ++i) fixture.Step(0.05f);
    };

    camera->At = {0.5f, 0.5f, 0.0f};
    run();
    ASSERT_NE(slot->PlayerTargetPosition(), std::nullopt);
    EXPECT_TRUE(trigger.WasVisible()) << "the local pilot stands inside";
    camera->At = {5.0f, 0.0f, 0.0f};
    run();
    EXPECT_FALSE(trigger.WasVisible()) << "the local pilot left";

    // The camera object owns the controller, so the controller leaves the slot before reset()
    // destroys it; the later slot query then finds no controller.
    slot->Detach(camera->Controller());
    camera.reset();
    run();
    EXPECT_EQ(slot->PlayerTargetPosition(), std::nullopt);
    EXPECT_TRUE(trigger.WasVisible()) << "without a gameplay camera the cover stays revealed";
}

}  // namespace
}  // namespace skyrend::presentation
