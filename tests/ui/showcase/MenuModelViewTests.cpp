// The menu model's spin: drag inertia in degrees per frame, the speed cap, idle spin and weave, and the
// returns to rest (a snap within the call, a drag stopping a return where it is, the timed return's event),
// the fitting into a display box (once and following a box) and the locked grey-out.

#include <gtest/gtest.h>

#include <cmath>

#include "ShowcaseTestSupport.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/SpriteRenderer.h"
#include "engine/physics/BoxCollider.h"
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

TEST(MenuModelView, AModelFitsItsDisplayBoxCentredOnItAndFollowsABoxAndGreysOutWhenLocked) {
    auto engine = MakeHeadlessEngine();
    engine::GameObject& parent = engine::GameObject::Create("List");
    parent.GetTransform().SetPosition({-3.0f, 1.0f, 0.0f});
    engine::GameObject& object = engine::GameObject::Create("Model");
    object.GetTransform().SetParent(&parent.GetTransform(), false);
    auto& model = object.AddComponent<MenuModelView>();
    model.StorePlacement.EulerRotation = {};  // a flat drawing shown face on
    // A drawing 0.4 wide and 0.2 high, off the model's origin.
    engine::GameObject& drawing = engine::GameObject::Create("Drawing");
    drawing.GetTransform().SetParent(&object.GetTransform(), false);
    drawing.GetTransform().SetLocalPosition({0.5f, 0.0f, 0.0f});
    auto& renderer = drawing.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(engine::Sprite::Create(std::make_shared<engine::Texture2D>(40, 20), {0, 0, 40, 20}));
    model.ModelRenderer = &renderer;

    // A box 4 by 4: the width limits the scale (the drawing's depth of 0 does not).
    model.ShowScaledToBounds({{10.0f, 5.0f, 0.0f}, {2.0f, 2.0f, 2.0f}});
    EXPECT_TRUE(model.Shown());
    engine::Bounds drawn = renderer.GetBounds();
    EXPECT_NEAR(drawn.center.x, 10.0f, 1e-4f);
    EXPECT_NEAR(drawn.center.y, 5.0f, 1e-4f);
    EXPECT_NEAR(drawn.extents.x, 2.0f, 1e-4f) << "as wide as the box";
    EXPECT_NEAR(drawn.extents.y, 1.0f, 1e-4f);
    EXPECT_EQ(object.GetTransform().GetParent(), &parent.GetTransform()) << "back under its parent";

    // Following a box: where it goes, the model goes, after the frame's updates.
    engine::GameObject& boxObject = engine::GameObject::Create("Box");
    auto& box = boxObject.AddComponent<engine::BoxCollider>();
    box.size = {1.0f, 4.0f, 1.0f};
    model.ScaleMultiplier = 0.5f;
    model.ShowAutoScaleToBounds(&box);
    boxObject.GetTransform().SetPosition({-1.0f, 2.0f, 0.0f});
    engine->Step(0.016f);
    drawn = renderer.GetBounds();
    EXPECT_NEAR(drawn.center.x, -1.0f, 1e-4f);
    EXPECT_NEAR(drawn.center.y, 2.0f, 1e-4f);
    EXPECT_NEAR(drawn.extents.x, 0.25f, 1e-4f) << "half the box's width";

    engine::GameObject& effects = engine::GameObject::Create("Effects");
    model.WeaponEffects = &effects;
    model.SetLockedColor({0.2f, 0.3f, 0.4f, 1.0f});
    ASSERT_NE(renderer.PropertyBlock(), nullptr);
    const engine::PropertySheet& sheet = renderer.PropertyBlock()->Sheet();
    ASSERT_TRUE(sheet.Has("_Color") && sheet.Has("_GrayScalePercentage"));
    EXPECT_EQ(std::get<engine::Color>(*sheet.Find("_Color")), (engine::Color{0.2f, 0.3f, 0.4f, 1.0f}));
    EXPECT_EQ(std::get<float>(*sheet.Find("_GrayScalePercentage")), 1.0f);
    EXPECT_FALSE(effects.ActiveSelf()) << "a locked model shows no effects";
}

}  // namespace
}  // namespace skyrend::ui::test
