/*
 * Checks that ClientCameraMatch reads an ended projectile's explosion through its facade, and
 * gives an empty result for a null facade or one that has no entity yet.
 */
#include <gtest/gtest.h>

#include <memory>

#include "camera/ClientCameraMatch.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "game/entities/ProjectileEntity.h"
#include "presentation/projectiles/ProjectileFacade.h"

namespace skyrend::presentation::test {
namespace {

TEST(ClientCameraMatchTest, AnEndedProjectileIsReadFromItsFacadeWhileTheFacadeHasItsEntity) {
    game::ProjectileEntity entity;  // outlives the facade, which lets go of it when destroyed
    engine::Engine engine;
    // ExplosionOf has to work from the facade alone, so the match is built with a null argument.
    ClientCameraMatch match(nullptr);
    auto& facade = engine::GameObject::Create("Shot").AddComponent<ProjectileFacade>();
    EXPECT_FALSE(match.ExplosionOf(nullptr));
    EXPECT_FALSE(match.ExplosionOf(&facade)) << "a facade without its projectile tells nothing";

    entity.SetInstigatorID(7);
    facade.SetEntity(entity);
    facade.GetTransform().SetLocalPosition({3.0f, -2.0f, 0.0f});
    const auto explosion = match.ExplosionOf(&facade);
    ASSERT_TRUE(explosion);
    // The position comes from the facade's transform and the instigator from the entity, while
    // radius and knockback must equal what the facade itself returns.
    EXPECT_EQ(explosion->Position, (engine::Vector3{3.0f, -2.0f, 0.0f}));
    EXPECT_EQ(explosion->InstigatorID, 7);
    EXPECT_FLOAT_EQ(explosion->DamageRadius, facade.DamageRadius());
    EXPECT_FLOAT_EQ(explosion->HitKnockback, facade.HitKnockback());
}

}  // namespace
}  // namespace skyrend::presentation::test
