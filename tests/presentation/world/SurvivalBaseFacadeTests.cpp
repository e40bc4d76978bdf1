/*
 * Feeds a survival base facade hand-made snapshots, spawns, moves and a despawn, and checks what
 * it announces, plays and draws. Signals and sounds write lines into one shared trace, so a test
 * compares both what happened and in which order. The health and alarm cases go through Snapshot,
 * which delivers each state against the one before it; the trail cases move the entity directly
 * and step engine frames.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/audio/AudioEvent.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Time.h"
#include "game/entities/SurvivalBaseEntity.h"
#include "game/netstate/SurvivalBaseEntityNetState.h"
#include "presentation/projectiles/TrailTestSupport.h"
#include "presentation/world/ClientMatch.h"
#include "presentation/world/SurvivalBaseFacade.h"
#include "presentation/world/WorldTestSupport.h"

namespace skyrend::presentation::test {
namespace {

using Trace = std::vector<std::string>;

class SurvivalBaseFacadeTest : public ::testing::Test {
protected:
    SurvivalBaseFacadeTest() {
        base = &match.Add<game::SurvivalBaseEntity>();
        facade = &engine::GameObject::Create("Base").AddComponent<SurvivalBaseFacade>();
        facade->_alarmSound = Sound("alarm");
        facade->_damagedSound = Sound("damaged");
        facade->AudioService = std::make_shared<skyrend::test::RecordingSounds>(trace);
        facade->HealthChanged = health;
        facade->EntityHealed = healed;
        facade->EnemyEntering = entering;
        facade->BombExploded = exploded;
        facade->_movingParticles =
            &engine::GameObject::Create("Trail").AddComponent<engine::ParticleSystem>();
        // The listeners go on before SetEntity, and the first test compares the trace without
        // clearing it, so an announcement made by SetEntity itself would show there.
        health->AddListener({this, &SurvivalBaseFacadeTest::OnHealth});
        healed->AddListener({this, &SurvivalBaseFacadeTest::OnHealed});
        entering->AddListener({this, &SurvivalBaseFacadeTest::OnEntering});
        exploded->AddListener({this, &SurvivalBaseFacadeTest::OnExploded});
        facade->SetEntity(*base);
    }
    ~SurvivalBaseFacadeTest() override {
        // The facade shares these signals, so they may outlive the fixture's own pointers. The
        // handlers come off while trace and base still exist.
        health->RemoveListener({this, &SurvivalBaseFacadeTest::OnHealth});
        healed->RemoveListener({this, &SurvivalBaseFacadeTest::OnHealed});
        entering->RemoveListener({this, &SurvivalBaseFacadeTest::OnEntering});
        exploded->RemoveListener({this, &SurvivalBaseFacadeTest::OnExploded});
    }

    void OnHealth(const std::int32_t& h, const std::int32_t& max) {
        trace.push_back("health " + std::to_string(h) + "/" + std::to_string(max));
    }
    void OnHealed(vireo::GameEntity* const& entity, const std::int32_t& amount) {
        // The suffix makes a whole-trace comparison fail when the heal names an entity other than
        // the fixture's base.
        trace.push_back("healed " + std::to_string(amount) + (entity == base ? "" : " (other)"));
    }
    void OnEntering(const bool& on) { trace.push_back(on ? "entering" : "clear"); }
    void OnExploded(const game::Vector2D& at) {
        trace.push_back("exploded at " + std::to_string(std::lround(at.X)) + "," +
                        std::to_string(std::lround(at.Y)));
    }

    void Snapshot(std::uint16_t h, std::uint16_t max = 100, bool enemyEntering = false) {
        game::SurvivalBaseEntityNetState next;
        next.Health = h;
        next.MaxHealth = max;
        next.EnemyEntering = enemyEntering;
        // The state carries the base's present position, so a health or alarm snapshot does not
        // also move it.
        next.SetPosX(base->Position().X);
        next.SetPosY(base->Position().Y);
        Deliver(*facade, *base, previous, next, !previous.has_value());
        previous = next;
    }

    TrailFixture engine;
    ClientMatch match;
    Trace trace;
    std::shared_ptr<SurvivalBaseHealthChangedSignal> health =
        std::make_shared<SurvivalBaseHealthChangedSignal>();
    std::shared_ptr<online::EntityHealedSignal> healed = std::make_shared<online::EntityHealedSignal>();
    std::shared_ptr<SurvivalBaseEnemyEnteringSignal> entering =
        std::make_shared<SurvivalBaseEnemyEnteringSignal>();
    std::shared_ptr<online::BombExplodedSignal> exploded = std::make_shared<online::BombExplodedSignal>();
    game::SurvivalBaseEntity* base = nullptr;
    SurvivalBaseFacade* facade = nullptr;
    // Empty until the first Snapshot, which is how that delivery is marked as the first.
    std::optional<game::SurvivalBaseEntityNetState> previous;
};

TEST_F(SurvivalBaseFacadeTest, HealthEdgesAnnounceDamageAndHeals) {
    Snapshot(100);
    EXPECT_EQ(trace, (Trace{"health 100/100", "clear"}))
        << "the first snapshot: once each, no heal or damage";
    trace.clear();
    Snapshot(80);
    Snapshot(95);
    Snapshot(95, 120);
    Snapshot(95, 120);
    // 100 to 80 is damage, 80 to 95 a heal of 15. Raising only the maximum to 120 announces health
    // with neither, and the repeated state adds nothing.
    EXPECT_EQ(trace, (Trace{"health 80/100", "play damaged", "health 95/100", "healed 15", "health 95/120"}));
}

TEST_F(SurvivalBaseFacadeTest, TheAlarmPlaysOnceWhileEnemiesEnterAndStopsWithTheBase) {
    Snapshot(100);
    trace.clear();
    Snapshot(100, 100, true);
    Snapshot(100, 100, true);
    EXPECT_EQ(trace, (Trace{"entering", "play alarm"}));
    Snapshot(100, 100, false);
    EXPECT_EQ(trace, (Trace{"entering", "play alarm", "clear", "stop 1"}));

    Snapshot(100, 100, true);
    // Drops the second alarm's start, which leaves only the despawn's lines. That alarm is stopped
    // as 2: clearing the trace does not restart the numbering.
    trace.clear();
    base->SetPosition({3.0f, 4.0f});
    facade->OnEntityDespawned();
    EXPECT_EQ(trace, (Trace{"exploded at 3,4", "stop 2"}));
    EXPECT_FALSE(facade->AlarmPlaying());
}

TEST_F(SurvivalBaseFacadeTest, AMoveLeavesATrailWhoseLengthGrowsWithTheDistance) {
    struct Case {
        float Distance;
        float TrailSeconds;
        bool Emits;
    };
    // The expected times fit 2 s plus distance / 40: 10 units give 2 + 0.25 = 2.25, and 0.5 units
    // give 2.0125. The shortest move still sets an end time but emits nothing.
    for (const Case& c : {Case{40.0f, 3.0f, true}, Case{10.0f, 2.25f, true}, Case{0.5f, 2.0125f, false}}) {
        SCOPED_TRACE(c.Distance);
        // One facade serves all the cases. Without the return to the origin, the 10-unit case
        // would start at 40 and cover 30.
        base->SetPosition({0.0f, 0.0f});
        facade->OnEntitySpawned();
        engine.Frame();
        base->SetPosition({c.Distance, 0.0f});
        engine.Frame();
        const float now = engine::Time::ScaledTime();
        EXPECT_NEAR(facade->ParticleMoveEndTime() - now, c.TrailSeconds, 1e-3f);
        EXPECT_EQ(facade->_movingParticles->emissionEnabled, c.Emits);
        EXPECT_FLOAT_EQ(facade->GetTransform().GetPosition().x, c.Distance);
    }
}

TEST_F(SurvivalBaseFacadeTest, TheTrailLeavesSlowlySidewaysAndEndsAtTheBase) {
    base->SetPosition({0.0f, 0.0f});
    facade->OnEntitySpawned();
    engine.Frame();
    // Equal x and y targets mean that a gap between them midway comes from the easing alone. The
    // move is about 14.14 units, so by the previous test's figures the trail lasts about 2.35 s.
    base->SetPosition({10.0f, 10.0f});
    engine.Frame();
    for (int i = 0; i < 30; ++i) engine.Frame();
    const engine::Vector3 mid = facade->_movingParticles->GetTransform().GetPosition();
    EXPECT_LT(mid.x, mid.y) << "x eases in, y eases out";
    for (int i = 0; i < 150; ++i) engine.Frame();
    const engine::Vector3 end = facade->_movingParticles->GetTransform().GetPosition();
    // The target borrows the trail's own z, so only the distance in the plane counts.
    EXPECT_LE(engine::Vector3::Distance(end, {10.0f, 10.0f, end.z}), 1.0f)
        << "it stops within a unit of the base";
    EXPECT_FALSE(facade->_movingParticles->emissionEnabled) << "arrived: no more trail";
}

}  // namespace
}  // namespace skyrend::presentation::test
