/*
 * Checks particle emission, ageing, stopping and drawing. MakeSystem builds systems that emit
 * nothing by themselves and use a fixed seed, so each test turns on just what it examines. Time
 * advances in two ways: Simulate moves one system by a given number of seconds, while the
 * fixture's frames advance the whole scene.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ParticleSystem.h"
#include "engine/render/RenderTestSupport.h"

namespace engine {
namespace {

using test::RenderFixture;

// The rate is zero and playOnAwake is off, so particles come only from what a test asks for. The
// fixed seed makes two systems with equal settings draw equal values. The reference names a
// component on the new game object and is not the caller's to delete.
ParticleSystem& MakeSystem(const std::string& name, std::uint32_t seed) {
    auto& system = GameObject::Create(name).AddComponent<ParticleSystem>();
    system.useAutoRandomSeed = false;
    system.randomSeed = seed;
    system.playOnAwake = false;
    system.rateOverTime = 0.0f;
    system.startLifetimeMin = 1.0f;
    system.startLifetimeMax = 2.0f;
    system.startSpeedMin = 1.0f;
    system.startSpeedMax = 3.0f;
    return system;
}

TEST(ParticleSystemTest, SeededEmissionIsRepeatableAndCountsLiveParticles) {
    RenderFixture fixture;
    fixture.AddCamera();
    ParticleSystem& a = MakeSystem("a", 42);
    ParticleSystem& b = MakeSystem("b", 42);
    a.Emit(50);
    b.Emit(50);
    EXPECT_EQ(a.ParticleCount(), 50);
    // Larger than needed: GetParticles returns how many entries it filled, and the rest must not
    // be read as particles.
    std::vector<Particle> pa(64);
    std::vector<Particle> pb(64);
    ASSERT_EQ(a.GetParticles(pa), 50);
    ASSERT_EQ(b.GetParticles(pb), 50);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(pa[static_cast<std::size_t>(i)].velocity, pb[static_cast<std::size_t>(i)].velocity);
        EXPECT_GE(pa[static_cast<std::size_t>(i)].startLifetime, 1.0f);
        EXPECT_LE(pa[static_cast<std::size_t>(i)].startLifetime, 2.0f);
    }
    // After 1.5 s only those with more life than that remain; after 2 s none.
    a.Simulate(1.5f);
    int expected = 0;
    for (int i = 0; i < 50; ++i) {
        // Counts from b's lifetimes, copied before any time passed. This works for a because both
        // systems drew the same values from seed 42.
        expected += pb[static_cast<std::size_t>(i)].startLifetime > 1.5f ? 1 : 0;
    }
    EXPECT_EQ(a.ParticleCount(), expected);
    // The total is now 2.1 s, past the longest lifetime of 2 s.
    a.Simulate(0.6f);
    EXPECT_EQ(a.ParticleCount(), 0);

    // Drawn as one call of quads.
    const RenderFrame& frame = fixture.Frame();
    // System a is empty and adds no item; the single one is b's, with 50 particles of four
    // vertices each.
    ASSERT_EQ(frame.items.size(), 1u);
    EXPECT_EQ(frame.items[0].kind, DrawKind::Particles);
    EXPECT_EQ(frame.items[0].vertexCount, 200u);
}

TEST(ParticleSystemTest, PlayStopAndClearWithChildren) {
    RenderFixture fixture;
    ParticleSystem& parent = MakeSystem("Explosion", 7);
    ParticleSystem& child = MakeSystem("Sparks", 8);
    child.GetTransform().SetParent(&parent.GetTransform());
    parent.rateOverTime = 100.0f;
    child.rateOverTime = 100.0f;
    parent.Play();
    EXPECT_TRUE(parent.IsPlaying());
    EXPECT_TRUE(child.IsPlaying());
    for (int i = 0; i < 10; ++i) {
        fixture.Frame();
    }
    // Ten frames at 60 a second last about 0.167 s, which at 100 particles a second is about 16.
    // The shortest lifetime is 1 s, so none has died yet.
    EXPECT_GT(parent.ParticleCount(), 10);
    EXPECT_GT(child.ParticleCount(), 10);

    parent.Stop(true, ParticleSystemStopBehavior::StopEmitting);
    const int left = parent.ParticleCount();
    fixture.Frame();
    EXPECT_EQ(parent.ParticleCount(), left);  // no new ones, old ones still alive
    EXPECT_FALSE(parent.IsEmitting());
    // A system counts as playing while old particles remain, even after emission has ended.
    EXPECT_TRUE(parent.IsPlaying());

    parent.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(parent.ParticleCount(), 0);
    EXPECT_EQ(child.ParticleCount(), 0);
    EXPECT_FALSE(child.IsPlaying());
}

TEST(ParticleSystemTest, BurstsSubEmittersAlphaKeysAndWrites) {
    RenderFixture fixture;
    ParticleSystem& system = MakeSystem("Burst", 3);
    // Twenty particles at time 0 meet the maxParticles of 15 set below, so five are never created.
    system.bursts = {{0.0f, 20}};
    system.loop = false;
    system.duration = 1.0f;
    system.startLifetimeMin = system.startLifetimeMax = 0.5f;
    system.startLifetimeMultiplier = 2.0f;  // lives 1 s
    system.simulationSpeed = 2.0f;          // ... which passes in half a second
    ParticleSystem& smoke = MakeSystem("Smoke", 4);
    system.AddSubEmitter(smoke, SubEmitterType::Death, 2);
    system.alphaOverLifetime = {{1.0f, 0.0f}, {0.0f, 1.0f}};
    system.startColor.kind = StartColor::Kind::TwoColors;
    system.startColor.colorMin = Color::Red();
    system.startColor.colorMax = Color::Red();
    system.maxParticles = 15;
    system.Play(false);
    system.Simulate(0.01f);
    EXPECT_EQ(system.ParticleCount(), 15);  // capped
    // The two calls add up to 0.51 s, which at double speed is 1.02 s, just past the 1 s lifetime.
    system.Simulate(0.5f);
    EXPECT_EQ(system.ParticleCount(), 0);
    // Each of the 15 deaths emits two particles here. The five cut off by the cap never lived and
    // add none.
    EXPECT_EQ(smoke.ParticleCount(), 30);
    EXPECT_FALSE(system.IsPlaying());  // not looping, nothing left

    std::vector<Particle> written(3);
    written[1].position = {1, 2, 0};
    // Replaces the 30 particles with these three; it does not append.
    smoke.SetParticles(written);
    std::vector<Particle> read(8);
    ASSERT_EQ(smoke.GetParticles(read), 3);
    EXPECT_EQ(read[1].position, (Vector3{1, 2, 0}));
}

TEST(ParticleSystemTest, PlaysWhenItsObjectBecomesActive) {
    RenderFixture fixture;
    ParticleSystem& system = MakeSystem("Thruster", 1);
    // Set after the component was added, and still honoured in the next frame.
    system.playOnAwake = true;
    fixture.Frame();
    EXPECT_TRUE(system.IsPlaying());
    system.Stop();
    system.GetGameObject().SetActive(false);
    fixture.Frame();
    // Becoming active again restarts the system despite the explicit Stop, so playOnAwake applies
    // to each activation tested here, not just the first.
    system.GetGameObject().SetActive(true);
    fixture.Frame();
    EXPECT_TRUE(system.IsPlaying());
}

}  // namespace
}  // namespace engine
