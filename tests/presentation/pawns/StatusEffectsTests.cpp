#include "presentation/pawns/StatusEffects.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/staticdata/RoomConfig.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/SpriteRenderer.h"
#include "engine/animation/AnimatorController.h"
#include "presentation/projectiles/TrailTestSupport.h"

namespace skyrend::presentation::test {
namespace {

class StatusEffectsTest : public ::testing::Test {
protected:
    engine::SpriteRenderer& RendererWith(const char* shader) {
        auto& renderer = engine::GameObject::Create(shader).AddComponent<engine::SpriteRenderer>();
        renderer.SetSharedMaterial(std::make_shared<engine::Material>(shader));
        return renderer;
    }

    TrailFixture engine;
};

TEST_F(StatusEffectsTest, TheStencilGoesOnEachRenderersOwnMaterialWhereItsShaderHasIt) {
    engine::SpriteRenderer& stencilled = RendererWith("Custom/ColorWithStencil");
    engine::SpriteRenderer& plain = RendererWith("Sprites/Default");
    const std::shared_ptr<engine::Material> shared = stencilled.GetSharedMaterial();
    auto& container = engine::GameObject::Create("Effects").AddComponent<PlayerEffectsContainer>();
    container._renderers = {&stencilled, &plain};

    container.SetStencilInfo(10, 3);  // the blackout's look: reference 10, compare Equal
    EXPECT_FLOAT_EQ(stencilled.GetMaterial().GetFloat("_StencilRefValue"), 10.0f);
    EXPECT_FALSE(stencilled.GetMaterial().HasProperty("_CompareFunction"))
        << "its shader has no such property";
    EXPECT_FLOAT_EQ(shared->GetFloat("_StencilRefValue"), 1.0f) << "the shared material is left alone";
    EXPECT_FALSE(plain.GetMaterial().HasProperty("_StencilRefValue"));

    container.Show(false);
    EXPECT_FALSE(stencilled.IsEnabled());
    EXPECT_FALSE(plain.IsEnabled());
    container.Show(true);
    EXPECT_TRUE(plain.IsEnabled());
}

TEST_F(StatusEffectsTest, AFlameShowsOnceAndHidesAndSitsAboveItsParent) {
    engine::GameObject& object = engine::GameObject::Create("Flame");
    auto& flame = object.AddComponent<FlameEffect>();
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.SetEnabled(false);
    auto& animator = object.AddComponent<engine::Animator>();
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->states.push_back({"Burn", SpriteStatusEffect::AnimationState, -1, 1.0f, {}});
    animator.SetController(controller);
    animator.Stop();
    flame._renderer = &renderer;
    flame._animator = &animator;

    flame.Display(true);
    EXPECT_TRUE(renderer.IsEnabled());
    EXPECT_FALSE(animator.IsStopped());
    const bool mirrored = renderer.flipX;
    for (int i = 0; i < 20; ++i) flame.Display(true);
    EXPECT_EQ(renderer.flipX, mirrored) << "showing a shown flame changes nothing";
    flame.Display(false);
    EXPECT_FALSE(renderer.IsEnabled());
    EXPECT_TRUE(animator.IsStopped());

    flame.ChangeAlpha(40.0f);
    EXPECT_FLOAT_EQ(renderer.color.a, 0.4f);

    engine::GameObject& pilot = engine::GameObject::Create("Pilot");
    pilot.GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
    flame.Parent(&pilot.GetTransform());
    EXPECT_FLOAT_EQ(object.GetTransform().GetPosition().y, 1.0f);
    EXPECT_FLOAT_EQ(object.GetTransform().GetPosition().x, 3.0f);
}

TEST_F(StatusEffectsTest, TheShieldsAlphaIsItsShareOfTheFullShield) {
    engine::GameObject& object = engine::GameObject::Create("Shield");
    auto& shield = object.AddComponent<ShieldEffect>();
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    shield._spriteRenderer = &renderer;
    shield.ChangeAlpha(25.0f);
    EXPECT_FLOAT_EQ(renderer.color.a, 1.0f) << "nothing without the room's configuration";
    auto room = std::make_shared<data::RoomConfig>();
    room->ShieldMax = 50.0f;
    shield.RoomConfig = room;
    shield.ChangeAlpha(25.0f);
    EXPECT_FLOAT_EQ(renderer.color.a, 0.5f);
    room->ShieldMax = 0.0f;
    shield.ChangeAlpha(10.0f);
    EXPECT_FLOAT_EQ(renderer.color.a, 0.5f) << "no full shield: no share to show";
}

}  // namespace
}  // namespace skyrend::presentation::test
