/*
 * Drives VireoFlameFacade through the life of a flame: which effect it picks, where its light
 * hangs, and how it takes itself apart. Spawn adds a flame entity to the match, hands a fresh
 * facade its three templates and delivers the first snapshot, so effect and light can be read as
 * soon as it returns. From there the tests move time on by calling engine.Frame(). The local
 * player has to be set before Spawn, since the effect's side is already settled when Spawn
 * returns.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Prefab.h"
#include "engine/Transform.h"
#include "game/entities/FlameEntity.h"
#include "game/entities/PlayerEntity.h"
#include "game/netstate/ActorEntityNetState.h"
#include "presentation/projectiles/TrailTestSupport.h"
#include "presentation/robots/FlameFacade.h"
#include "presentation/world/ClientMatch.h"
#include "rendering/Lights.h"

namespace skyrend::presentation::test {
namespace {

// A short burst of fire: its particles live a tenth of a second.
void Fire(engine::GameObject& root) {
    auto& system = root.AddComponent<engine::ParticleSystem>();
    // Equal bounds give all particles the same life, which lets the despawn test put a limit on
    // the number of frames until the last one dies. At 120 a second and 0.1 s of life, about 12
    // are alive at once.
    system.startLifetimeMin = system.startLifetimeMax = 0.1f;
    system.rateOverTime = 120.0f;
    system.useAutoRandomSeed = false;
}

class FlameFacadeTest : public ::testing::Test {
protected:
    // The templates are set before SetEntity and Deliver, because the snapshot makes the effect
    // and the light from them. The returned reference belongs to the scene and ends with the
    // facade, so a test that outlives it needs an ObjectRef.
    VireoFlameFacade& Spawn(std::uint16_t ownerID, float x = 2.0f, float y = 3.0f) {
        game::FlameEntity& flame = match.Add<game::FlameEntity>();
        auto& facade = engine::GameObject::Create("flame").AddComponent<VireoFlameFacade>();
        facade.FriendlyFlameTemplate = &friendly;
        facade.EnemyFlameTemplate = &enemy;
        facade.FlameLightTemplate = &light;
        facade.SetEntity(flame);
        game::ActorEntityNetState state;
        state.OwnerID = ownerID;
        state.SetPosX(x);
        state.SetPosY(y);
        // An empty previous state together with true marks this as the entity's first snapshot.
        Deliver(facade, flame, std::optional<game::ActorEntityNetState>{}, state, true);
        return facade;
    }

    // Members are built in this order and destroyed in reverse, so the engine is up before the
    // match and the prefabs and goes down after them.
    TrailFixture engine;
    ClientMatch match;
    // Both templates burn the same way, so only the clone's name shows which one was chosen.
    const engine::Prefab friendly{"FriendlyFlame", Fire};
    const engine::Prefab enemy{"EnemyFlame", Fire};
    const engine::Prefab light{"FlameLight",
                               [](engine::GameObject& root) { root.AddComponent<AnimatedPointLight>(); }};
};

TEST_F(FlameFacadeTest, ExactlyTheFlameEntity) {
    const auto& facade = engine::GameObject::Create("flame").AddComponent<VireoFlameFacade>();
    EXPECT_TRUE(facade.SupportsEntityType(typeid(game::FlameEntity)));
    EXPECT_FALSE(facade.SupportsEntityType(typeid(game::PlayerEntity)));
}

TEST_F(FlameFacadeTest, OwnAndTeamMatesFlamesAreFriendly) {
    match.AddPlayer(1, game::GameTeam::Team1);  // local
    match.AddPlayer(2, game::GameTeam::Team1);
    match.AddPlayer(3, game::GameTeam::Team2);
    match.AddPlayer(4, game::GameTeam::None);
    match.AddPlayer(5, game::GameTeam::None);
    struct Case {
        std::optional<std::uint16_t> Local;
        std::uint16_t Owner;
        const char* Expected;
    };
    // With local player 1 on Team1, owner 3 on Team2 gives the enemy effect. Owner 9 is not among
    // the players added above, so there is no team to share.
    const std::vector<Case> cases = {
        {1, 1, "FriendlyFlame(Clone)"},
        {1, 2, "FriendlyFlame(Clone)"},
        {1, 3, "EnemyFlame(Clone)"},
        // All players on team None: only one's own flames are friendly.
        {4, 4, "FriendlyFlame(Clone)"},
        {4, 5, "EnemyFlame(Clone)"},
        // A spectator, and a flame whose owner has left.
        {std::nullopt, 1, "EnemyFlame(Clone)"},
        {1, 9, "EnemyFlame(Clone)"},
    };
    for (const Case& c : cases) {
        // A spectator is printed as 0, an ID that no player of this test has.
        SCOPED_TRACE(std::to_string(c.Local.value_or(0)) + " sees the flame of " + std::to_string(c.Owner));
        if (c.Local)
            match.Core->SetLocalPlayer(*c.Local);
        else
            match.Core->ClearLocalPlayer();
        const VireoFlameFacade& facade = Spawn(c.Owner);
        ASSERT_NE(facade.Effect(), nullptr);
        EXPECT_EQ(facade.Effect()->GetGameObject().GetName(), c.Expected);
        EXPECT_TRUE(facade.Effect()->IsPlaying());
    }
}

TEST_F(FlameFacadeTest, TheLightStandsAboveTheFlameAndTheFacadeFollowsIt) {
    VireoFlameFacade& facade = Spawn(1, 2.0f, 3.0f);
    const engine::Vector3 at = facade.GetTransform().GetPosition();
    EXPECT_FLOAT_EQ(at.x, 2.0f);
    EXPECT_FLOAT_EQ(at.y, 3.0f);
    ASSERT_NE(facade.Light(), nullptr);
    EXPECT_EQ(facade.Light()->GetTransform().GetParent(), &facade.GetTransform());
    EXPECT_FLOAT_EQ(facade.Light()->GetTransform().GetLocalPosition().y, 1.5f);
    EXPECT_TRUE(facade.Light()->Blending()) << "lit on spawn";

    // The entity is moved directly, without a snapshot, so the next frame must read the position
    // from the entity itself.
    facade.Entity()->SetPosition({5.0f, 1.0f});
    engine.Frame();
    EXPECT_FLOAT_EQ(facade.GetTransform().GetPosition().x, 5.0f);
    for (int i = 0; i < 30; ++i) engine.Frame();
    EXPECT_NE(facade.Light(), nullptr) << "a burning flame keeps its light (no automatic hiding)";
}

TEST_F(FlameFacadeTest, AfterTheDespawnTheParticlesFinishAndThenEverythingGoes) {
    VireoFlameFacade& facade = Spawn(1);
    for (int i = 0; i < 10; ++i) engine.Frame();
    // These references turn false once their object is destroyed, so they can still be tested
    // after the facade, effect and light are gone.
    const engine::ObjectRef<VireoFlameFacade> ref = &facade;
    const engine::ObjectRef<engine::ParticleSystem> effect = facade.Effect();
    const engine::ObjectRef<AnimatedPointLight> lamp = facade.Light();
    ASSERT_GT(effect->ParticleCount(), 0);

    facade.OnEntityDespawned();
    EXPECT_EQ(facade.Entity(), nullptr);
    EXPECT_FALSE(effect->IsEmitting());
    EXPECT_TRUE(lamp->Blending()) << "the light fades out";
    engine.Frame();
    EXPECT_TRUE(ref) << "live particles finish first";
    EXPECT_GT(effect->ParticleCount(), 0);

    // Counting starts at 1 because one frame has already run since the despawn. The limit of 60
    // ends the loop if the facade never goes.
    int frames = 1;
    while (ref && frames < 60) {
        engine.Frame();
        ++frames;
    }
    EXPECT_FALSE(ref);
    EXPECT_FALSE(effect);
    EXPECT_FALSE(lamp);
    EXPECT_LE(frames, 10) << "gone within a frame of the last particle (0.1 s of life)";
}

}  // namespace
}  // namespace skyrend::presentation::test
