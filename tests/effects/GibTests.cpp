#include <gtest/gtest.h>

#include <memory>

#include "effects/Gib.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/physics/PhysicsWorld.h"

namespace skyrend::effects {
namespace {

class GibTest : public ::testing::Test {
protected:
    // Declared first: it outlives the gibs' bodies.
    engine::PhysicsWorld world{{0.0f, 0.0f, 0.0f}};
    std::unique_ptr<engine::Engine> engine;

    void SetUp() override {
        engine::EngineConfig config;
        config.backend =
            std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Options{64, 64, true});
        engine = std::make_unique<engine::Engine>(std::move(config));
    }
    Gib3d& MakeGib(engine::SpriteRenderer** drawing = nullptr) {
        engine::GameObject& object = engine::GameObject::Create("gib");
        Gib3d& gib = object.AddComponent<Gib3d>();
        auto& renderer = object.AddComponent<engine::SpriteRenderer>();
        gib._renderers.push_back(&renderer);
        if (drawing != nullptr) *drawing = &renderer;
        engine::RigidBodyDesc desc;
        desc.halfExtents = {0.1f, 0.1f, 0.1f};
        gib.CreateBody(world, desc);
        return gib;
    }
};

TEST_F(GibTest, OnlyContactsFasterThanFiveAgainstAnArenaEdgeAreReported) {
    const engine::EdgeSegment floor[] = {{{-5.0f, 0.0f}, {5.0f, 0.0f}}};
    ASSERT_EQ(world.AddStaticEdges(floor, 2.0f, 0.1f), 1u);
    struct Case {
        float speed;
        int reports;
    };
    for (const Case c : {Case{5.0f, 0}, Case{5.1f, 1}, Case{12.0f, 1}}) {
        SCOPED_TRACE(c.speed);
        Gib3d& gib = MakeGib();
        int reports = 0;
        engine::Vector3 point, normal;
        gib.CollidedEvent().Add([&](engine::Vector3 p, engine::Vector3 n) {
            ++reports;
            point = p;
            normal = n;
        });
        gib.Place({0.0f, 1.0f, 0.0f}, engine::Quaternion::Identity());
        gib.ApplyForce({0.0f, -c.speed, 0.0f}, {});
        for (int i = 0; i < 50; ++i) world.Step(0.02f);
        EXPECT_EQ(reports, c.reports);
        if (reports > 0) {
            EXPECT_NEAR(normal.y, 1.0f, 1e-3f);
            // On the edge's top (0.05), give or take the contact margins.
            EXPECT_NEAR(point.y, 0.15f, 0.15f);
        }
        // At rest on the edge, idled, then gone before the next case.
        engine::Object::DestroyImmediate(gib.GetGameObject());
    }
    EXPECT_EQ(world.BodyCount(), 0u);
}

TEST_F(GibTest, AThrownGibLivesTwoSecondsFadesOverOneAndThenReportsItsDespawnOnce) {
    engine::SpriteRenderer* drawing = nullptr;
    Gib3d& gib = MakeGib(&drawing);
    int despawns = 0;
    gib.DespawnCompleteEvent().Add([&](Gib3d&) { ++despawns; });
    // Seconds since the throw at which the fade and the despawn are first seen, in 0.125 s frames.
    const auto run = [&](float& fadeStart, float& despawnAt) {
        fadeStart = despawnAt = -1.0f;
        const int before = despawns;
        for (int frame = 1; frame <= 40 && despawnAt < 0.0f; ++frame) {
            gib.Advance(0.125f);
            const float t = static_cast<float>(frame) * 0.125f;
            if (fadeStart < 0.0f && gib.IsDespawning()) fadeStart = t;
            if (despawnAt < 0.0f && despawns > before) despawnAt = t;
        }
    };
    gib.ApplyForce({}, {});
    float fadeStart = 0.0f, despawnAt = 0.0f;
    run(fadeStart, despawnAt);
    // Life counts up while at most 2 s, so the fade starts on the frame after it passes 2 s.
    EXPECT_FLOAT_EQ(fadeStart, 2.25f);
    EXPECT_FLOAT_EQ(despawnAt, 3.375f);
    EXPECT_EQ(despawns, 1);
    EXPECT_FALSE(gib.IsAlive());
    EXPECT_FLOAT_EQ(drawing->color.a, 0.0f);
    for (int i = 0; i < 20; ++i) gib.Advance(0.125f);
    EXPECT_EQ(despawns, 1);

    // Thrown again, the gib is opaque at once although it has no emitters.
    gib.ApplyForce({}, {});
    EXPECT_TRUE(gib.IsAlive());
    EXPECT_FLOAT_EQ(drawing->color.a, 1.0f);
    run(fadeStart, despawnAt);
    EXPECT_FLOAT_EQ(despawnAt, 3.375f);
    EXPECT_EQ(despawns, 2);
}

TEST_F(GibTest, MidFadeTheDrawingIsHalfTransparent) {
    engine::SpriteRenderer* drawing = nullptr;
    Gib3d& gib = MakeGib(&drawing);
    gib.ApplyForce({}, {});
    for (int i = 0; i < 17; ++i) gib.Advance(0.125f);  // life 2.125 s: the next frame starts the fade
    EXPECT_FLOAT_EQ(drawing->color.a, 1.0f);
    for (int i = 0; i < 5; ++i) gib.Advance(0.125f);  // fade frames at 0, 0.125, ..., 0.5
    EXPECT_FLOAT_EQ(drawing->color.a, 0.5f);
}

}  // namespace
}  // namespace skyrend::effects
