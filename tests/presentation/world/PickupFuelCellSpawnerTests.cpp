/*
 * Checks the two visible effects of a fuel cell spawner: the wind-up value it writes to its
 * renderer and the particle burst when a cell comes out. Spawn times reach the entity as a
 * serialized message, and the clock is a fixture field that tests move by hand. A frame then lets
 * the facade update the renderer, from which the value is read back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/ParticleSystem.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "game/modes/FuelCellSpawnerEntity.h"
#include "presentation/projectiles/TrailTestSupport.h"
#include "presentation/world/ClientMatch.h"
#include "presentation/world/PickupFuelCellSpawner.h"
#include "support/BitStreamTestUtil.h"

namespace skyrend::presentation::test {
namespace {

class FuelCellSpawnerFacadeTest : public ::testing::Test {
protected:
    FuelCellSpawnerFacadeTest() {
        engine::GameObject& object = engine::GameObject::Create("FuelCellSpawner");
        object.GetTransform().SetPosition({0.0f, 0.0f, 2.0f});
        _renderer = &object.AddComponent<engine::SpriteRenderer>();
        engine::GameObject& burst = engine::GameObject::Create("Burst");
        burst.GetTransform().SetParent(&object.GetTransform(), false);
        _burst = &burst.AddComponent<engine::ParticleSystem>();
        _burst->playOnAwake = false;
        // Kept silent from the start, so that a playing system later can only be the facade's
        // doing.
        _burst->Stop();
        _facade = &object.AddComponent<FuelCellSpawnerFacade>();
        _facade->_renderer = _renderer;
        _facade->_emitOnSpawn = _burst;
        // Reads the field at each call, so assigning _now moves the facade's clock.
        _facade->NetworkTime = [this] { return _now; };
        _facade->Initialize();
        _entity->SetPosition({7.0f, -3.0f});
        _facade->SetEntity(*_entity);
        _facade->OnEntitySpawned();
    }

    // Writes the time as bytes and feeds them to the entity's message handler, so the decoding is
    // exercised too.
    void Schedule(double time) {
        const auto bytes = vireo::test::WrittenBytes([time](vireo::IDataWriter& w) { w.WriteDouble(time); });
        _entity->HandleMsgScheduleFuelCellSpawn(*vireo::test::ReaderOver(bytes));
    }
    float Animate() {
        _engine.Frame();
        engine::MaterialPropertyBlock block;
        _renderer->GetPropertyBlock(block);
        // A missing value becomes NAN, which fails every comparison, so it cannot pass for a
        // wind-up of 0.
        return engine::AsFloat(block.Sheet().Find("_Animate")).value_or(NAN);
    }

    TrailFixture _engine;
    ClientMatch _match;
    // Its initializer uses _match, so it must stay declared after it.
    game::FuelCellSpawnerEntity* _entity = &_match.Add<game::FuelCellSpawnerEntity>();
    engine::SpriteRenderer* _renderer = nullptr;
    engine::ParticleSystem* _burst = nullptr;
    FuelCellSpawnerFacade* _facade = nullptr;
    double _now = 200.0;
};

TEST_F(FuelCellSpawnerFacadeTest, TheWindUpRunsOverTheLastThreeSecondsWithoutAnUpperClamp) {
    EXPECT_FLOAT_EQ(Animate(), 0.0f) << "nothing scheduled";
    const engine::Vector3 at = _facade->GetTransform().GetPosition();
    EXPECT_FLOAT_EQ(at.x, 7.0f);
    EXPECT_FLOAT_EQ(at.y, -3.0f);
    EXPECT_FLOAT_EQ(at.z, 2.0f);

    Schedule(210.0);
    const struct {
        double now;
        float animate;
    } moments[] = {{205.0, 0.0f}, {207.0, 0.0f}, {208.5, 0.5f}, {210.0, 1.0f}, {211.5, 1.5f}};
    for (const auto& m : moments) {
        _now = m.now;
        EXPECT_NEAR(Animate(), m.animate, 1e-5) << "at " << m.now;
    }
}

TEST_F(FuelCellSpawnerFacadeTest, ADueCellBurstsTheParticles) {
    Schedule(210.0);
    EXPECT_FALSE(_burst->IsPlaying());
    Schedule(220.0);  // a new time before the first was reached: that cell came out
    // The clock is still at 200 and no frame has run, so the burst comes from the second message
    // and not from time passing.
    EXPECT_TRUE(_burst->IsPlaying());
}

TEST(FuelCellSpawnerAnimateTest, AZeroWindUpJumpsAtTheSpawnTime) {
    EXPECT_FLOAT_EQ(FuelCellSpawnerFacade::AnimateValue(10.0, 9.9, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(FuelCellSpawnerFacade::AnimateValue(10.0, 10.0, 0.0f), 1.0f);
    // A spawn time of 0 means nothing is scheduled; the plain formula would give about 4.33 here.
    EXPECT_FLOAT_EQ(FuelCellSpawnerFacade::AnimateValue(0.0, 10.0, 3.0f), 0.0f);
}

}  // namespace
}  // namespace skyrend::presentation::test
