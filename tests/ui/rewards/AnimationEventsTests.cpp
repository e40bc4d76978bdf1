// Two of the reward animations' event components on real engine objects: a material property written into
// the renderer's own block between its two ends, and a random variant picked each time a state is entered.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/SpriteRenderer.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "ui/animationevents/AnimationEvents.h"
#include "ui/showcase/ShowcaseTestSupport.h"

namespace skyrend::ui {
namespace {

// The value is a fraction of the way from start to end: 0.25 gives 2 + 0.25 * (6 - 2) = 3.
// Fractions outside 0 to 1 are clamped, so 1.5 gives 6 and -1 gives 2.
TEST(AnimationEventsTest, ALerpedMaterialPropertyGoesIntoTheRenderersBlockClampedAndLeavesTheMaterial) {
    const auto engine = test::MakeHeadlessEngine();
    engine::GameObject& object = engine::GameObject::Create("Glow");
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    // Taken before the component runs, so the comparison at the end would notice the renderer
    // being switched to another material.
    const std::shared_ptr<engine::Material> shared = renderer.GetSharedMaterial();
    auto& lerp = object.AddComponent<AE_LerpMaterialProperty>();
    lerp._renderer = &renderer;
    lerp._materialAttrubute = "_Glow";
    lerp._startValue = 2.0f;
    lerp._endValue = 6.0f;
    for (const auto& [value, expected] :
         {std::pair{0.25f, 3.0f}, {1.0f, 6.0f}, {1.5f, 6.0f}, {-1.0f, 2.0f}}) {
        lerp.value = value;
        engine->Step(1.0f / 60.0f);
        ASSERT_NE(renderer.PropertyBlock(), nullptr);
        EXPECT_EQ(engine::AsFloat(renderer.PropertyBlock()->Sheet().Find("_Glow")), expected) << value;
    }
    EXPECT_EQ(renderer.GetSharedMaterial(), shared);
    // The renderer may have no shared material here; then the pointer comparison above is the
    // whole check.
    if (shared) {
        EXPECT_FALSE(shared->Sheet().Has("_Glow")) << "the shared material is left alone";
    }
}

// Idle loops until Go fires. Cheer lasts 0.2 seconds and returns to Idle at its end, so each
// trigger gives one fresh entry of the watched state.
TEST(AnimationEventsTest, EnteringTheWatchedStatePicksAVariantAtOrBelowTheThresholdAndNoneAbove) {
    const auto engine = test::MakeHeadlessEngine();
    engine::AnimationSystem system;
    engine::GameObject& object = engine::GameObject::Create("Reveal");
    auto& animator = object.AddComponent<engine::Animator>(&system);
    animator.SetController(engine::AnimatorController::FromJson(nlohmann::json::parse(R"({
      "parameters": [{"name": "Go", "type": "Trigger"}, {"name": "Variant", "type": "Float"}],
      "clips": [{"name": "Idle", "length": 1, "loop": true}, {"name": "Cheer", "length": 0.2}],
      "defaultState": "Idle",
      "states": [
        {"name": "Idle", "clip": "Idle", "transitions": [{"to": "Cheer", "conditions": [{"parameter": "Go", "mode": "If"}]}]},
        {"name": "Cheer", "clip": "Cheer", "transitions": [{"to": "Idle", "exitTime": 1.0}]}
      ]})")));
    auto& random = object.AddComponent<AE_PlayRandomAnimation>();
    random._animator = &animator;
    random._state = "Cheer";
    random._parameter = "Variant";
    random._animCount = 3;
    random._threshold = 0.5f;
    // One draw for each entry below: 0.5 equals the threshold and still picks a variant, 0.9 lies
    // above it and gives 0, and 0.0 picks again. The list must not run short, because front() on
    // an empty vector is undefined.
    std::vector<float> draws = {0.5f, 0.9f, 0.0f};
    random.Random = [&draws] {
        const float r = draws.front();
        draws.erase(draws.begin());
        return r;
    };
    // Returning the count itself makes a picked variant 3, which cannot be mistaken for the 0 that
    // means none.
    random.Pick = [](std::int32_t count) { return count; };
    engine->Step(1.0f / 60.0f);
    // Neither outcome writes -1, so any write made while Idle plays would be seen.
    animator.SetFloat("Variant", -1.0f);
    system.Update(0.5f, 0.5f);  // back in Idle: nothing drawn
    EXPECT_EQ(animator.GetFloat("Variant"), -1.0f);
    // The short update enters Cheer and the long one outlasts its 0.2 seconds. Without the second,
    // the next trigger would find the animator still in Cheer and there would be no new entry.
    for (const float expected : {3.0f, 0.0f, 3.0f}) {
        animator.SetTrigger("Go");
        system.Update(0.05f, 0.05f);
        EXPECT_EQ(animator.GetFloat("Variant"), expected);
        system.Update(0.5f, 0.5f);
    }
    EXPECT_TRUE(draws.empty()) << "one draw per entry of the state";
}

}  // namespace
}  // namespace skyrend::ui
