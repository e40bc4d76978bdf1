#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "hud/controls/AimRing.h"

namespace skyrend::hud::test {
namespace {

// A ring with its arrow and fill on child objects, bound to two aim sticks (dead zones 0.4 and 0.3),
// shown with the crosshair on.
struct Ring {
    Ring() {
        arrow = &Child("Arrow").AddComponent<engine::SpriteRenderer>();
        fill = &Child("Fill").AddComponent<engine::SpriteRenderer>();
        ring.Arrow = arrow;
        ring.Fill = fill;
        ring.RingCooldownColor = engine::Color::Red();
        ring.RingReadyColor = engine::Color::White();
        ring.Start();
        ring.SetTouchJoystick(&primary, &secondary, 0.4f, 0.3f);
        ring.SetCrosshairVisibility(true);
        ring.SetActive(true, false);
    }
    engine::GameObject& Child(const char* name) {
        auto& child = engine::GameObject::Create(name);
        child.GetTransform().SetParent(&ringObject.GetTransform(), false);
        return child;
    }
    void Aim(input::Joystick& stick, float x, float y) { stick.ValueChanged.Invoke({x, y, 0.0f}); }
    bool Shown() const { return arrow->IsEnabled() && fill->IsEnabled(); }

    // Outlive the engine, whose teardown destroys the ring.
    input::Joystick primary{1.0f, true, [] { return 0.0f; }};
    input::Joystick secondary{1.0f, true, [] { return 0.0f; }};
    engine::Engine engine;
    engine::GameObject& ringObject = engine::GameObject::Create("AimRing");
    AimRing& ring = ringObject.AddComponent<AimRing>();
    engine::SpriteRenderer* arrow = nullptr;
    engine::SpriteRenderer* fill = nullptr;
};

TEST(AimRingTest, TheSticksPlaceTheRingPastTheirDeadZonesAndAPartialDeflectionShowsAFaintArrow) {
    struct Case {
        bool primaryStick, aimAssist;
        float x, y;
        bool inUse;
        float arrowAlpha;
    };
    const Case cases[] = {
        {true, false, 0.39f, 0.0f, false, 1.0f},  // inside the primary dead zone
        {false, false, 0.35f, 0.0f, true, 0.5f},  // past the secondary one
        {true, false, 0.0f, 0.5f, true, 0.5f},   {true, false, 0.0f, 0.99f, true, 1.0f},
        {true, true, 0.5f, 0.0f, true, 1.0f},
    };
    for (const Case& c : cases) {
        Ring r;
        r.ring.SetAimAssist(c.aimAssist);
        r.ring.SetWeaponOffset(0.2f);
        r.Aim(c.primaryStick ? r.primary : r.secondary, c.x, c.y);
        EXPECT_EQ(r.ring.InUse(), c.inUse) << c.x << "," << c.y;
        EXPECT_EQ(r.Shown(), c.inUse);
        EXPECT_EQ(r.ring.ShowsAmmoIndicator(), c.inUse);
        EXPECT_FLOAT_EQ(r.arrow->color.a, c.arrowAlpha);
        // Half the way per update to the stick's place on the ring, lifted by the weapon's offset.
        const engine::Vector3 expected =
            c.inUse ? engine::Vector3{0.5f * c.x * AimRing::RingMaxRadius,
                                      0.5f * (c.y * AimRing::RingMaxRadius + 0.2f), 0.0f}
                    : engine::Vector3{};
        for (const auto* sprite : {r.arrow, r.fill}) {
            EXPECT_NEAR(sprite->GetTransform().GetLocalPosition().x, expected.x, 1e-5f);
            EXPECT_NEAR(sprite->GetTransform().GetLocalPosition().y, expected.y, 1e-5f);
        }
    }

    Ring r;
    r.Aim(r.primary, 1.0f, 0.0f);
    r.primary.InputTouchUp.Invoke();  // a release recentres and hides
    EXPECT_FALSE(r.Shown());
    EXPECT_EQ(r.arrow->GetTransform().GetLocalPosition(), engine::Vector3{});
    r.ring.SetActive(true, true);  // forced use shows it without a stick
    EXPECT_TRUE(r.Shown());
    r.ring.SetCrosshairVisibility(false);
    EXPECT_FALSE(r.Shown());
}

TEST(AimRingTest, AFullChargeBlinksAndTheArcShowsTheBurstOrTheCooldownWhileAiming) {
    Ring r;
    std::vector<float> alphas;
    for (int i = 0; i < 11; ++i) {
        r.ring.SetCharge(true, 1.0f);
        alphas.push_back(r.ring.FillAlpha());
    }
    const float expected[] = {0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 1.0f, 0.9f};
    for (std::size_t i = 0; i < alphas.size(); ++i) EXPECT_NEAR(alphas[i], expected[i], 1e-4f) << i;
    EXPECT_FLOAT_EQ(r.ring.Arc(), 1.0f);
    r.ring.SetCharge(true, 0.4f);
    EXPECT_FLOAT_EQ(r.ring.FillAlpha(), 1.0f);
    EXPECT_EQ(r.fill->color, engine::Color::White());

    // Aiming with a partly used primary burst: the rest of the burst; a secondary fill is ignored.
    r.Aim(r.primary, 1.0f, 0.0f);
    r.ring.SetAmmo(true, 0.6f);
    r.ring.SetAmmo(false, 0.2f);
    r.ring.SetCharge(true, 0.1f);
    EXPECT_FLOAT_EQ(r.ring.Arc(), 0.6f);
    r.ring.SetCharge(false, 0.1f);
    EXPECT_FLOAT_EQ(r.ring.Arc(), 0.1f);

    // Aiming with nothing charged: the cooldown in its colour, following the cooldown as it fills, and
    // a secondary cooldown leaves the pending primary display alone.
    r.ring.SetAmmo(true, 1.0f);
    r.ring.SetReloadCooldown(true, 0.3f);
    r.ring.SetCharge(true, 0.0f);
    EXPECT_FLOAT_EQ(r.ring.Arc(), 0.3f);
    EXPECT_EQ(r.fill->color, engine::Color::Red());
    r.ring.SetReloadCooldown(false, 1.0f);
    EXPECT_FLOAT_EQ(r.ring.Arc(), 0.3f);
    EXPECT_TRUE(r.ring.ShowsAmmoIndicator());
    // Once full, the ring turns ready with an empty arc.
    r.ring.SetReloadCooldown(true, 1.0f);
    EXPECT_FALSE(r.ring.ShowsAmmoIndicator());
    EXPECT_FLOAT_EQ(r.ring.Arc(), 0.0f);
    EXPECT_EQ(r.fill->color, engine::Color::White());
}

}  // namespace
}  // namespace skyrend::hud::test
