/*
 * Runs a coin fountain through ParticleAttractor: particles, their number chosen by amount, leave
 * an origin, fly to a target and report progress through events and signals. The fixture puts an
 * emitter and a target under a fountain object and counts the callbacks in Counts, so a test
 * starts a fountain, steps the engine by Dt and compares the counts. Completion and the ended
 * signal have to come once per use, whether the particles arrive, the menu changes or the emitter
 * is stopped. After that the attractor is inactive and can be started again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "effects/ParticleAttractor.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/headless/HeadlessBackend.h"

namespace skyrend::presentation {
namespace {

using Type = ParticleAttractor::ParticleType;

// Handlers are bound to the address of this object, so a test resets it by assigning an empty
// value in place, which keeps the registrations valid.
struct Counts {
    int arrivals = 0;
    int firstDeaths = 0;
    int completions = 0;
    int started = 0;
    int ended = 0;
    void OnArrival(Type) { ++arrivals; }
    void OnFirstDeath(ParticleAttractor*) { ++firstDeaths; }
    void OnComplete(ParticleAttractor*) { ++completions; }
    void OnStarted() { ++started; }
    void OnEnded() { ++ended; }
};

class ParticleAttractorTest : public ::testing::Test {
protected:
    static constexpr float Dt = 0.05f;
    std::unique_ptr<engine::Engine> engine;
    engine::ParticleSystem* emitter = nullptr;
    engine::Transform* target = nullptr;
    ParticleAttractor* attractor = nullptr;
    Counts counts;
    std::shared_ptr<ParticleAttractor::ParticleLifetimeCompleteSignal> arrivals =
        std::make_shared<ParticleAttractor::ParticleLifetimeCompleteSignal>();
    std::shared_ptr<CoinFountainStartedSignal> started = std::make_shared<CoinFountainStartedSignal>();
    std::shared_ptr<CoinFountainEndedSignal> ended = std::make_shared<CoinFountainEndedSignal>();
    std::shared_ptr<RequestActiveMenuSignal> menu = std::make_shared<RequestActiveMenuSignal>();

    void SetUp() override {
        engine::EngineConfig config;
        config.backend =
            std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Options{64, 64, true});
        engine = std::make_unique<engine::Engine>(std::move(config));

        engine::GameObject& fountain = engine::GameObject::Create("fountain");
        engine::GameObject& emitterObject = engine::GameObject::Create("emitter");
        emitterObject.GetTransform().SetParent(&fountain.GetTransform(), false);
        emitter = &emitterObject.AddComponent<engine::ParticleSystem>();
        emitter->playOnAwake = false;
        emitter->loop = false;
        emitter->duration = 0.01f;
        // The emitter makes no particles of its own; those seen come from the attractor. With zero
        // speed they move only as the attractor moves them, and the 30 s lifetime far outlasts a
        // run of 80 frames, which is 4 s.
        emitter->emissionEnabled = false;
        emitter->startSpeedMin = emitter->startSpeedMax = 0.0f;
        emitter->startLifetimeMin = emitter->startLifetimeMax = 30.0f;
        engine::GameObject& targetObject = engine::GameObject::Create("target");
        targetObject.GetTransform().SetParent(&fountain.GetTransform(), false);
        target = &targetObject.GetTransform();

        attractor = &fountain.AddComponent<ParticleAttractor>();
        attractor->DefaultAttractor = target;
        ParticleAttractor::ParticleData coin;
        coin.Type = Type::Coin;
        coin.ParticleSystem = emitter;
        // Amounts 1 to 10 give 4 particles; the tests ask for 3, so four coins fly.
        coin.Tiers = {{1, 10, 4}};
        attractor->ParticleReferences.push_back(coin);
        attractor->ParticleLifetimeComplete = arrivals;
        attractor->CoinFountainStarted = started;
        attractor->CoinFountainEnded = ended;
        attractor->RequestActiveMenu = menu;
        arrivals->Register(&counts, &Counts::OnArrival);
        started->Register(&counts, &Counts::OnStarted);
        ended->Register(&counts, &Counts::OnEnded);
        engine->Step(Dt);
    }
    // The engine is the first member and would be destroyed last, after the counters and signals
    // its objects use. Resetting it here ends those objects while both still exist.
    void TearDown() override { engine.reset(); }

    // The event handlers are added again on each use, before the start, because they are dropped
    // when a use ends; the signals registered in SetUp stay for the whole test.
    void Begin(bool stopOnMenuChange = false) {
        attractor->Create();
        attractor->ParticleAttractorCompleteEvent().Add(&counts, &Counts::OnComplete);
        attractor->InitialParticleDeathEvent().Add(&counts, &Counts::OnFirstDeath);
        attractor->StartCoinFountain({0, 0, 0}, {4, 2, 0}, 3, Type::Coin, stopOnMenuChange);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(Dt);
    }
};

// Both ends of a tier are inclusive: 1, 5 and 6 fall in the tiers they bound. An amount of 7 lies
// in the last two tiers and takes the earlier one's 10, while 25 fits only the last and gives 12.
// Amounts outside the tiers, 0 and 500, give 15.
TEST(ParticleDataTest, TheFirstTierHoldingTheAmountGivesTheParticleCount) {
    ParticleAttractor::ParticleData data;
    data.Tiers = {{1, 5, 5}, {6, 20, 10}, {6, 30, 12}};
    struct Case {
        int amount;
        int particles;
    };
    for (const Case c :
         {Case{7, 10}, Case{500, 15}, Case{1, 5}, Case{5, 5}, Case{6, 10}, Case{25, 12}, Case{0, 15}}) {
        EXPECT_EQ(data.GetEmissionRate(c.amount), c.particles) << c.amount;
    }
}

TEST_F(ParticleAttractorTest, EveryParticleArrivesOnceAndTheFountainEndsOnceBackInItsPool) {
    Begin();
    EXPECT_EQ(counts.started, 1);
    EXPECT_EQ(emitter->ParticleCount(), 4);
    Frames(80);  // two phases of at most 1 s each, then the emitter has stopped
    EXPECT_EQ(counts.arrivals, 4);
    EXPECT_EQ(counts.firstDeaths, 1);
    EXPECT_EQ(counts.completions, 1);
    EXPECT_EQ(counts.ended, 1);
    EXPECT_FALSE(attractor->Active());
    EXPECT_FALSE(attractor->GetGameObject().ActiveSelf());
}

TEST_F(ParticleAttractorTest, AMovingTargetIsReachedWhereItIs) {
    attractor->StartCoinFountain({0, 0, 0}, target, 3, Type::Coin, false);
    // The target moves 0.1 a step until the first arrival, so the particles have to follow it and
    // not the place it had at the start.
    for (int i = 0; i < 80 && counts.arrivals == 0; ++i) {
        target->SetPosition({1.0f + 0.1f * static_cast<float>(i), -1.0f, 0.0f});
        engine->Step(Dt);
    }
    ASSERT_GT(counts.arrivals, 0);
    // Some particles must still be in flight, or the fountain could be over before the arrived
    // ones are read.
    ASSERT_LT(counts.arrivals, 4);
    target->SetPosition({9.0f, 3.0f, 0.0f});
    engine->Step(Dt);
    // Arrived particles are transparent and sit on the target wherever it has gone.
    std::vector<engine::Particle> particles(4);
    ASSERT_EQ(emitter->GetParticles(particles), 4);
    int arrived = 0;
    for (const engine::Particle& p : particles) {
        if (p.startColor.a != 0.0f) continue;
        ++arrived;
        EXPECT_NEAR(p.position.x, 9.0f, 1e-4);
        EXPECT_NEAR(p.position.y, 3.0f, 1e-4);
    }
    EXPECT_EQ(arrived, counts.arrivals);
}

TEST_F(ParticleAttractorTest, AMenuChangeStopsTheFountainOnlyWhenAskedAndAfterItsFirstLateTick) {
    struct Case {
        const char* name;
        bool stopOnMenuChange;
        bool afterFirstTick;
        bool stops;
    };
    const std::vector<Case> cases = {
        {"not asked", false, true, false},
        {"before its first late tick", true, false, false},
        {"after its first late tick", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        counts = {};
        Begin(c.stopOnMenuChange);
        if (c.afterFirstTick) Frames(1);
        // The request is ignored in the first two cases: one fountain did not ask for it, the
        // other has not had its first late tick. Both go on to 4 arrivals. In the third the
        // fountain completes by the next frame, and its flying particles do not count as arrivals.
        menu->Fire(app::ScreenTransitionType::Push, vireo::ScreenId::Home, nullptr);
        Frames(1);
        EXPECT_EQ(counts.completions, c.stops ? 1 : 0);
        Frames(80);
        EXPECT_EQ(counts.arrivals, c.stops ? 0 : 4);
        EXPECT_EQ(counts.completions, 1);
        EXPECT_EQ(counts.ended, 1);
        EXPECT_FALSE(attractor->Active());
    }
}

TEST_F(ParticleAttractorTest, AnEmitterThatStopsEarlyStillEndsTheFountainOnce) {
    Begin();
    Frames(3);
    // After 0.15 s nothing has arrived, so the cleared emitter alone has to bring the fountain to
    // its end, once.
    emitter->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    Frames(5);
    EXPECT_EQ(counts.arrivals, 0);
    EXPECT_EQ(counts.completions, 1);
    EXPECT_EQ(counts.ended, 1);
    EXPECT_FALSE(attractor->Active());
    // Released: the handlers are gone with the use.
    attractor->FireInitialParticleDeathEvent();
    EXPECT_EQ(counts.firstDeaths, 0);
}

TEST_F(ParticleAttractorTest, ALocalEmitterFliesInItsOwnSpaceAdvancedAndDrawnByTheUiWhileInFlight) {
    // A fountain of the menus: moved and scaled by its parents, its emitter simulating locally and switched
    // off as a renderer, so only the UI graphic advances and draws it.
    attractor->GetTransform().SetPosition({100.0f, 50.0f, 0.0f});
    attractor->GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
    emitter->useWorldSpace = false;
    emitter->SetEnabled(false);
    auto& drawn = emitter->GetGameObject().AddComponent<AttractorParticles>();
    drawn.Emitter = emitter;
    Begin();
    // The world target (4, 2) seen from the emitter, now at the world origin with scale 2.
    const engine::Vector3 local = emitter->GetTransform().InverseTransformPoint({4.0f, 2.0f, 0.0f});
    // The start is the world origin and the scale 2, so (4, 2) becomes (2, 1) in the emitter's
    // space, the space in which its particles hold their positions.
    ASSERT_NEAR(local.x, 2.0f, 1e-4);
    ASSERT_NEAR(local.y, 1.0f, 1e-4);
    // A drawn particle is a quad of four vertices, so this gives the number drawn.
    const auto quads = [&] {
        engine::ui::UiMesh mesh;
        drawn.PopulateMesh(mesh);
        return mesh.vertices.size() / 4;
    };
    EXPECT_EQ(quads(), 4u);
    for (int i = 0; i < 80 && counts.arrivals == 0; ++i) engine->Step(Dt);
    ASSERT_GT(counts.arrivals, 0);
    ASSERT_LT(counts.arrivals, 4);
    EXPECT_EQ(counts.firstDeaths, 1);
    std::vector<engine::Particle> particles(4);
    ASSERT_EQ(emitter->GetParticles(particles), 4);
    for (const engine::Particle& p : particles) {
        EXPECT_LT(p.remainingLifetime, 30.0f) << "advanced by the graphic";
        if (p.startColor.a != 0.0f) continue;
        EXPECT_NEAR(p.position.x, local.x, 1e-4);
        EXPECT_NEAR(p.position.y, local.y, 1e-4);
    }
    EXPECT_EQ(quads(), static_cast<std::size_t>(4 - counts.arrivals)) << "an arrived particle is not drawn";
    Frames(80);
    EXPECT_EQ(counts.arrivals, 4);
    EXPECT_EQ(counts.completions, 1);
    EXPECT_FALSE(attractor->Active());
    EXPECT_EQ(quads(), 0u);
}

}  // namespace
}  // namespace skyrend::presentation
