/*
 * Plays the floating damage number and the XP icon flash frame by frame and checks their timing,
 * colours and completion. The damage tests start DamageTakenRoutine on a coroutine host and step
 * frames while a release callback counts the number's return. The flash test builds its own world
 * and follows the image colour instead.
 */
#include "effects/DamageNumberAnimation.h"

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/di/Installers.h"
#include "foundation/util/Tweeners.h"
#include "presentation/projectiles/TrailTestSupport.h"

namespace skyrend::effects {
namespace {

class DamageNumberTest : public ::testing::Test, public presentation::test::TrailFixture {
protected:
    DamageNumberTest() {
        parts.Number = &number.GetTransform();
        parts.Label = &number.AddComponent<engine::ui::Text>();
        parts.Tweener = &tweener;
        // Release just counts here, so the object and its label stay in place and the next Run can
        // use the same parts again.
        parts.Release = [this] { ++released; };
        host = &engine::GameObject::Create("Host").AddComponent<zarvo::CoroutineStarter>();
    }

    // Frames until the number went back to its pool (at most `limit`).
    int Run(int damage, int limit = 200) {
        parts.Scale = {2.0f, 2.0f, 1.0f};
        host->StartCoroutine(
            DamageTakenRoutine(parts, {0.0f, 0.0f}, {0.0f, 6.0f}, damage, {1.0f, 0.5f, 0.0f, 0.3f}));
        int frames = 0;
        // released is not cleared here: a caller that runs twice must zero it first, or the loop
        // ends at once and returns 0. A number that is not given back in time makes this return
        // limit.
        while (released == 0 && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }

    engine::GameObject& number = engine::GameObject::Create("Number");
    zarvo::Vector2Tweener tweener;
    DamageNumberParts parts;
    zarvo::CoroutineStarter* host = nullptr;
    int released = 0;
};

TEST_F(DamageNumberTest, TheDurationFollowsTheDamage) {
    struct Case {
        int damage;
        float seconds;
    };
    // The values sit on both sides of the steps at 50 and 100: 49 still gives 0.5 s, 50 and 99
    // give 0.75 s, 100 gives 1 s.
    for (const Case c : {Case{49, 0.5f}, Case{50, 0.75f}, Case{99, 0.75f}, Case{100, 1.0f}}) {
        SCOPED_TRACE(c.damage);
        EXPECT_FLOAT_EQ(DamageNumberParts::TweenTimeFor(c.damage), c.seconds);
        released = 0;
        const int frames = Run(c.damage);
        EXPECT_NEAR(static_cast<float>(frames) * FrameTime, c.seconds, 2.5f * FrameTime);
        EXPECT_EQ(released, 1);
        EXPECT_FALSE(parts.Label->IsEnabled());
        EXPECT_FLOAT_EQ(parts.Label->color.a, 0.0f);
    }
}

TEST_F(DamageNumberTest, TheNumberPopsInAtTwiceItsSizeShrinksOverTheFirstThirdAndFades) {
    Frame();  // the show operation runs inside a frame
    parts.Scale = {2.0f, 2.0f, 1.0f};
    host->StartCoroutine(
        DamageTakenRoutine(parts, {0.0f, 0.0f}, {0.0f, 6.0f}, 120, {1.0f, 0.5f, 0.0f, 0.3f}));
    // No frame has passed since StartCoroutine, so the routine must set scale, text and colour
    // before its first wait.
    EXPECT_EQ(number.GetTransform().GetLocalScale(), (engine::Vector3{2.0f, 2.0f, 1.0f}));
    EXPECT_EQ(parts.Label->GetText(), "120");
    EXPECT_FLOAT_EQ(parts.Label->color.a, 1.0f);  // the given alpha is not used
    float lastY = 0.0f;
    for (int i = 0; i < 21; ++i) {  // just past a third of the 1 s flight
        Frame();
        EXPECT_GE(number.GetTransform().GetPosition().y, lastY);
        lastY = number.GetTransform().GetPosition().y;
    }
    EXPECT_FLOAT_EQ(number.GetTransform().GetLocalScale().x, 1.0f);
    // The fade runs evenly over the whole second, not just the shrinking third, so about two
    // thirds of the alpha is left here.
    EXPECT_NEAR(parts.Label->color.a, 1.0f - 21.0f * FrameTime, 1e-3f);
    EXPECT_FLOAT_EQ(parts.Label->color.g, 0.5f);
}

TEST(XPIconTest, AParticleArrivingDuringAFlashRestartsNothing) {
    presentation::test::TrailFixture world;
    auto& object = engine::GameObject::Create("XP");
    auto& image = object.AddComponent<engine::ui::Image>();
    image.color = {0.2f, 0.2f, 0.2f, 1.0f};
    auto& icon = object.AddComponent<XPIcon>();
    icon._image = &image;
    world.Frame();
    icon.PlayAnimation();
    world.Frame();
    world.Frame();
    EXPECT_TRUE(icon.Playing());
    const engine::Color midFlash = image.color;
    EXPECT_GT(midFlash.r, 0.2f);
    icon.PlayAnimation();  // ignored: no restart from the start colour
    // Compared before another frame runs, so a jump back to the start colour would show.
    EXPECT_EQ(image.color, midFlash);
    // Two frames before the second call and these five make seven, past the four needed.
    for (int i = 0; i < 5; ++i) world.Frame();  // 0.1 s at 1.5 x game time is 4 frames
    EXPECT_FALSE(icon.Playing());
    EXPECT_EQ(image.color, (engine::Color{0.2f, 0.2f, 0.2f, 1.0f}));
}

}  // namespace
}  // namespace skyrend::effects
