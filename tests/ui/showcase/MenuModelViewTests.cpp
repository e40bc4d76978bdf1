// The menu model's spin: drag inertia in degrees per frame, the speed cap, idle spin and weave, and the
// returns to rest (a snap within the call, a drag stopping a return where it is, the timed return's event).

#include <gtest/gtest.h>

#include <cmath>

#include "ShowcaseTestSupport.h"
#include "engine/GameObject.h"
#include "ui/showcase/MenuModelView.h"

namespace skyrend::ui::test {
namespace {

// The turn from rest in degrees (every turn here is about the vertical axis).
float Yaw(const engine::Transform& t) {
    return engine::Quaternion::Angle(t.GetLocalRotation(), engine::Quaternion::Identity());
}

TEST(ModelSpin, ADragOfAHundredPixelsInASixteenMillisecondFrameTurnsMinusThreePointTwoThenDecays) {
    ModelSpin spin;
    spin.Drag(100.0f, 0.016f);
    EXPECT_FLOAT_EQ(spin.Speed(), -3.2f);
    EXPECT_FLOAT_EQ(spin.Step(0.0f), -3.2f);
    EXPECT_FLOAT_EQ(spin.Speed(), -2.88f);
    EXPECT_FLOAT_EQ(spin.Step(0.0f), -2.88f);

    // Once the speed reaches the cap, further drag adds nothing until it has decayed below it.
    spin.SetSpeed(-10.0f);
    spin.Drag(100.0f, 0.016f);
    EXPECT_FLOAT_EQ(spin.Speed(), -10.0f);
    spin.Step(0.0f);
    spin.Drag(100.0f, 0.016f);
    EXPECT_FLOAT_EQ(spin.Speed(), -9.0f - 3.2f);

    // Below the stop speed it halts.
    spin.SetSpeed(0.049f);
    EXPECT_EQ(spin.Step(0.0f), 0.0f);
    EXPECT_EQ(spin.Speed(), 0.0f);
}

TEST(ModelSpin, AFlickEndsTheIdleSpinForGoodAndTheWeaveSwingsAtMostATenthOfADegree) {
    ModelSpin spin;
    spin.IdleSpinning = true;
    EXPECT_FLOAT_EQ(spin.Step(0.0f), 0.1f);
    spin.SetSpeed(1.0f);
    spin.Step(0.0f);
    EXPECT_FALSE(spin.IdleSpinning);
    while (spin.Speed() != 0.0f) spin.Step(0.0f);
    EXPECT_EQ(spin.Step(0.0f), 0.0f) << "no idle spin after the flick";

    spin.Weaving = true;
    float seen = 0.0f;
    for (int frame = 0; frame < 400; ++frame) {
        const float turn = spin.Step(frame * 0.016f);
        EXPECT_LE(std::abs(turn), 0.1f);
        seen = std::max(seen, std::abs(turn));
    }
    EXPECT_GT(seen, 0.09f);
}

struct Model {
    std::unique_ptr<engine::Engine> engine = MakeHeadlessEngine();
    engine::GameObject& object = engine::GameObject::Create("Model");
    MenuModelView& view = object.AddComponent<MenuModelView>();
    int completed = 0;
    Model() {
        view.OnRotationResetComplete.Add([this] { ++completed; });
        object.GetTransform().SetLocalRotation(engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
    }
};

TEST(MenuModelView, ForceResetWithNoDurationSnapsWithinTheCallWithoutTheEvent) {
    Model m;
    m.view.ForceResetRotation(0.0f, 0.0f);
    EXPECT_NEAR(Yaw(m.object.GetTransform()), 0.0f, 1e-3f);
    EXPECT_FALSE(m.view.Resetting());
    EXPECT_EQ(m.completed, 0);
}

TEST(MenuModelView, ADragStopsAReturnWhereItIsAndATimedReturnArrivesWithItsEvent) {
    Model m;
    m.view.UpdateReleaseTime(0.0f, 1.0f);
    m.view.ResetModelToDefaultRotation();
    for (int i = 0; i < 30; ++i) m.engine->Step(0.0167f);  // about half way
    const float halfWay = Yaw(m.object.GetTransform());
    EXPECT_GT(halfWay, 10.0f);
    EXPECT_LT(halfWay, 80.0f);
    m.view.BeginVisualRotation({});
    m.engine->Step(0.0167f);
    EXPECT_FALSE(m.view.Resetting());
    EXPECT_NEAR(Yaw(m.object.GetTransform()), halfWay, 1e-3f) << "stopped where it was, no snap";
    EXPECT_EQ(m.completed, 0);

    m.view.ResetModelToDefaultRotation();
    for (int i = 0; i < 80; ++i) m.engine->Step(0.0167f);
    EXPECT_EQ(m.completed, 1);
    EXPECT_NEAR(Yaw(m.object.GetTransform()), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace skyrend::ui::test
