#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "hud/controls/MoveRing.h"

namespace skyrend::hud::test {
namespace {

// A ring with its arrow on a child object, bound to a movement stick with both dead zones 0.4.
struct Ring {
    Ring() {
        auto& arrowObject = engine::GameObject::Create("Arrow");
        arrowObject.GetTransform().SetParent(&ringObject.GetTransform(), false);
        arrow = &arrowObject.AddComponent<engine::SpriteRenderer>();
        ring.Arrow = arrow;
        ring.JetpackOffColor = engine::Color::White();
        ring.JetpackOnColor = engine::Color::Red();
        ring.SetJoystick(&stick, 0.4f, 0.4f);
        ring.SetActive(true);
    }
    void Push(float x, float y) { stick.ValueChanged.Invoke({x, y, 0.0f}); }
    // Where the arrow, drawn pointing up, points.
    engine::Vector3 Pointing() const {
        return arrow->GetTransform().GetLocalRotation() * engine::Vector3{0.0f, 1.0f, 0.0f};
    }

    // Outlives the engine, whose teardown destroys the ring.
    input::Joystick stick{1.0f, true, [] { return 0.0f; }};
    engine::Engine engine;
    engine::GameObject& ringObject = engine::GameObject::Create("Ring");
    MoveRing& ring = ringObject.AddComponent<MoveRing>();
    engine::SpriteRenderer* arrow = nullptr;
};

TEST(MoveRingTest, TheArrowPointsAlongTheStickSnappedToEightDirectionsAndShowsTheJetpack) {
    struct Case {
        float x, y;
        engine::Vector2 direction;
        bool jetpack;
    };
    const float d = 0.70710678f;
    const Case cases[] = {
        {0.3f, 0.3f, {0.0f, 1.0f}, false},  // past the dead zone (0.42) but neither axis: up, off colour
        {0.0f, 0.5f, {0.0f, 1.0f}, true},    {-0.6f, 0.6f, {-d, d}, true},
        {-0.9f, 0.0f, {-1.0f, 0.0f}, false}, {-0.6f, -0.6f, {-d, -d}, false},
        {0.0f, -1.0f, {0.0f, -1.0f}, false}, {0.6f, -0.6f, {d, -d}, false},
        {1.0f, 0.0f, {1.0f, 0.0f}, false},   {0.6f, 0.6f, {d, d}, true},
    };
    for (const Case& c : cases) {
        Ring r;
        r.Push(c.x, c.y);
        EXPECT_TRUE(r.ring.InUse()) << c.x << "," << c.y;
        EXPECT_TRUE(r.arrow->IsEnabled());
        const engine::Vector3 pointing = r.Pointing();
        EXPECT_NEAR(pointing.x, c.direction.x, 1e-4f) << c.x << "," << c.y;
        EXPECT_NEAR(pointing.y, c.direction.y, 1e-4f) << c.x << "," << c.y;
        EXPECT_EQ(r.arrow->color, c.jetpack ? engine::Color::Red() : engine::Color::White())
            << c.x << "," << c.y;
        // Half the way to the stick's place on the ring per update.
        const engine::Vector3 at = r.arrow->GetTransform().GetLocalPosition();
        EXPECT_NEAR(at.x, 0.5f * c.x * MoveRing::RingMaxRadius, 1e-5f);
        EXPECT_NEAR(at.y, 0.5f * c.y * MoveRing::RingMaxRadius, 1e-5f);
    }
}

TEST(MoveRingTest, ShownOnlyWhileActiveAndDeflectedAndRecentredAtRest) {
    Ring r;
    EXPECT_FALSE(r.arrow->IsEnabled()) << "hidden until the stick is pushed";
    r.Push(0.0f, 1.0f);
    r.Push(0.0f, 1.0f);
    EXPECT_NEAR(r.arrow->GetTransform().GetLocalPosition().y, 0.75f * MoveRing::RingMaxRadius, 1e-5f);
    r.ring.SetActive(false);
    EXPECT_FALSE(r.arrow->IsEnabled());
    r.ring.SetActive(true);
    EXPECT_TRUE(r.arrow->IsEnabled());

    r.Push(0.39f, 0.0f);  // inside the dead zone
    EXPECT_FALSE(r.ring.InUse());
    EXPECT_FALSE(r.arrow->IsEnabled());
    EXPECT_EQ(r.arrow->GetTransform().GetLocalPosition(), engine::Vector3{});
    r.Push(0.0f, 1.0f);
    r.stick.InputTouchUp.Invoke();  // a release recentres it
    EXPECT_FALSE(r.arrow->IsEnabled());
    EXPECT_EQ(r.arrow->GetTransform().GetLocalPosition(), engine::Vector3{});

    // Destroyed, the ring no longer hears the stick.
    engine::Object::DestroyImmediate(r.ringObject);
    r.Push(0.0f, 1.0f);
    r.stick.InputTouchUp.Invoke();
    EXPECT_EQ(r.stick.ValueChanged.Count(), 0u);
}

}  // namespace
}  // namespace skyrend::hud::test
