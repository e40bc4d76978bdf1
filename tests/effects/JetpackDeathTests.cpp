#include "effects/JetpackDeath.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/physics/PhysicsWorld.h"

namespace skyrend::effects {
namespace {

constexpr float Step = 1.0f / 30.0f;

// A projectile object with its anchor, and a pilot's body (no gravity, as in a jetpack death) below it.
class JetpackDeathTest : public ::testing::Test {
protected:
    // Declared first: it outlives the anchor's body.
    engine::PhysicsWorld world{{0.0f, -9.81f, 0.0f}};
    std::unique_ptr<engine::Engine> engine;
    JetpackDeath* link = nullptr;
    engine::RigidBody* body = nullptr;

    void SetUp() override {
        engine::EngineConfig config;
        config.backend =
            std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Options{64, 64, true});
        engine = std::make_unique<engine::Engine>(std::move(config));
        engine::GameObject& projectile = engine::GameObject::Create("projectile");
        projectile.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
        link = &projectile.AddComponent<JetpackDeath>();
        link->MakeAnchor(world);
        engine::RigidBodyDesc desc;
        desc.halfExtents = {0.2f, 0.4f, 0.1f};
        desc.mass = 0.8f;
        body = &world.CreateBody(desc);
        body->SetUseGravity(false);
    }
    // The projectile flies on at `velocity` for `steps` frames: each one the physics step, then the
    // projectile drawn further on and the anchor pulled after it.
    void Fly(engine::Vector3 velocity, int steps) {
        engine::Transform& t = link->Transform();
        for (int i = 0; i < steps; ++i) {
            world.Step(Step);
            t.SetPosition(t.GetPosition() + velocity * Step);
            link->PullAnchor(velocity);
        }
    }
};

TEST_F(JetpackDeathTest, AHungBodyKeepsItsPlaceUnderTheFlyingProjectileUntilItIsLetGo) {
    ASSERT_NE(link->Joint(), nullptr);
    EXPECT_FALSE(link->Joint()->Connected());
    link->Hang(*body);
    const engine::Vector3 velocity{6.0f, 3.0f, 0.0f};
    Fly(velocity, 45);
    // Hanging one unit below, at the projectile's pace.
    const engine::Vector3 projectile = link->Transform().GetPosition();
    EXPECT_NEAR(body->Position().x, projectile.x, 0.05f);
    EXPECT_NEAR(body->Position().y, projectile.y - 1.0f, 0.05f);
    EXPECT_NEAR(body->Velocity().x, velocity.x, 0.1f);

    link->LetGo();
    EXPECT_FALSE(link->Joint()->Connected());
    EXPECT_EQ(link->Joint()->ConnectedBody(), nullptr);
    const engine::Vector3 released = body->Position();
    Fly({0.0f, 20.0f, 0.0f}, 15);
    // It drifts on at its own speed; the projectile's turn upward no longer drags it.
    EXPECT_NEAR(body->Position().y, released.y + 3.0f * 15 * Step, 0.05f);
}

// A joint that still named the body would be destroyed with it, leaving the link a dangling joint.
TEST_F(JetpackDeathTest, TheJointOutlivesABodyThatWasLetGo) {
    link->Hang(*body);
    link->LetGo();
    const std::size_t joints = world.JointCount();
    world.DestroyBody(*body);
    EXPECT_EQ(world.JointCount(), joints);
    engine::RigidBody& next = world.CreateBody({});
    link->Hang(next);
    EXPECT_TRUE(link->Joint()->Connected());
    EXPECT_EQ(link->Joint()->ConnectedBody(), &next);
}

TEST_F(JetpackDeathTest, TheAnchorGoesWithItsProjectile) {
    const std::size_t bodies = world.BodyCount();
    engine::Object::DestroyImmediate(link->GetGameObject());
    engine->Step(Step);
    EXPECT_EQ(world.BodyCount(), bodies - 1);
    EXPECT_EQ(world.JointCount(), 0u);
}

}  // namespace
}  // namespace skyrend::effects
