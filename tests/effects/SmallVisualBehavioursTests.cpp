/*
 * Steps small, independent visual components frame by frame and reads back what each leaves on its
 * object: an angle or position, a shader property, an animator parameter, an image colour or a
 * sound. A test builds its own object, fills in the component's fields and calls Frame, which
 * advances the fixture's engine by a sixtieth of a second unless given another length. Durations
 * are therefore checked as frame counts, with some frames of margin round a change.
 */
#include "effects/SmallVisualBehaviours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "presentation/projectiles/TrailTestSupport.h"
#include "support/QuietAudio.h"

namespace skyrend::effects {
namespace {

class SmallVisualBehavioursTest : public ::testing::Test, public presentation::test::TrailFixture {
protected:
    // The controller has one state, no clips and no transitions. Nothing consumes a trigger, so
    // one that was set stays readable through GetBool until it is reset.
    engine::Animator& AnimatorWith(engine::GameObject& object, nlohmann::json parameters) {
        auto& animator = object.AddComponent<engine::Animator>();
        animator.SetController(engine::AnimatorController::FromJson({{"parameters", std::move(parameters)},
                                                                     {"clips", nlohmann::json::array()},
                                                                     {"defaultState", "Idle"},
                                                                     {"states", {{{"name", "Idle"}}}}}));
        return animator;
    }
    static nlohmann::json Parameter(const char* name, const char* type) {
        return {{"name", name}, {"type", type}};
    }
};

TEST_F(SmallVisualBehavioursTest, ASwaySwingsFifteenDegreesEachWayOncePerSecond) {
    auto& sway = engine::GameObject::Create("Sway").AddComponent<Sway>();
    float low = 0.0f;
    float high = 0.0f;
    // 120 frames are two seconds, long enough to pass both extremes; the tolerance of 0.6 degrees
    // covers a peak that falls between two frames.
    for (int i = 0; i < 120; ++i) {
        Frame();
        low = std::min(low, sway.Angle());
        high = std::max(high, sway.Angle());
        if (i == 29) {
            EXPECT_NEAR(sway.Angle(), 0.0f, 1.0f);  // half a second: the middle of the first swing
        }
    }
    EXPECT_NEAR(low, -15.0f, 0.6f);
    EXPECT_NEAR(high, 15.0f, 0.6f);
}

TEST_F(SmallVisualBehavioursTest, ABurningDeathDissolvesForOneSecondAndKeepsItsLastAmount) {
    auto& object = engine::GameObject::Create("Body");
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    auto& burning = object.AddComponent<BurningDeath>();
    burning._renderer = &renderer;
    // A result of -1 marks a property that was never written, which the checks can tell from a
    // written 0.
    const auto amount = [&] {
        const engine::PropertyValue* value =
            renderer.PropertyBlock()->Sheet().Find(BurningDeath::DissolveAmount);
        return value != nullptr ? std::get<float>(*value) : -1.0f;
    };
    burning.StartBurningDeath();
    for (int i = 0; i < 30; ++i) Frame();
    // The first frame writes 0 and the elapsed time shows from the second on, so 30 frames give 29
    // frame times.
    EXPECT_NEAR(amount(), 29.0f * FrameTime, 1e-4f);
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_FALSE(burning.Burning());
    // The burn ends after about 60 frames without being forced to 1, so the last amount may be 59
    // / 60 = 0.983.
    EXPECT_GT(amount(), 0.98f);
    // The reset writes 0 at once, with no frame in between.
    burning.ResetBurningDeath();
    EXPECT_FLOAT_EQ(amount(), 0.0f);
}

TEST_F(SmallVisualBehavioursTest, TheMenuBackgroundResetsItsLastTriggerAndFallsBackToHome) {
    auto& object = engine::GameObject::Create("Background");
    auto& animator = AnimatorWith(object, {Parameter("Home", "Trigger"), Parameter("Store", "Trigger")});
    auto& background = object.AddComponent<MenuBackground>();
    background._animator = &animator;
    background.SetTrigger("Store");
    EXPECT_TRUE(animator.GetBool("Store"));
    background.SetTrigger("");
    // Store was still set from the first call, as no transition took it; the second call has to
    // reset it or both triggers would be waiting.
    EXPECT_FALSE(animator.GetBool("Store"));
    EXPECT_TRUE(animator.GetBool("Home"));
}

TEST_F(SmallVisualBehavioursTest, APedestalAlreadyShowingTheStateDoesNotSwapAgain) {
    auto& object = engine::GameObject::Create("Pedestal");
    auto& animator = AnimatorWith(
        object, {Parameter("Rarity", "Int"), Parameter("Offline", "Bool"), Parameter("Swap", "Trigger")});
    auto& pedestal = object.AddComponent<AvatarPedestal>();
    pedestal._animator = &animator;
    pedestal.InitPedestal(0, false, false);  // rarity 0 counts as common
    EXPECT_EQ(animator.GetInteger("Rarity"), 1);
    EXPECT_TRUE(animator.GetBool("Swap"));
    // Swap is reset by hand so that the next check sees only a swap asked for by the second call.
    // That call repeats the shown state, since rarity 0 was stored as 1.
    animator.ResetTrigger("Swap");
    pedestal.InitPedestal(1, false, false);
    EXPECT_FALSE(animator.GetBool("Swap"));
    pedestal.LockPedestalUpdates();
    // While locked, both calls leave the animator as it was: neither rarity 3 nor Offline gets
    // through. The same DisablePedestalEffect works once updates are unlocked.
    pedestal.InitPedestal(3, true, false);
    pedestal.DisablePedestalEffect();
    EXPECT_EQ(animator.GetInteger("Rarity"), 1);
    EXPECT_FALSE(animator.GetBool("Offline"));
    pedestal.UnlockPedestalUpdates();
    pedestal.DisablePedestalEffect();
    EXPECT_TRUE(animator.GetBool("Offline"));
    EXPECT_EQ(AvatarPedestal::RarityName(4), "Legendary");
    EXPECT_EQ(AvatarPedestal::RarityName(5), "");
}

TEST_F(SmallVisualBehavioursTest, AVisorAlternatesItsTriggersAfterItsRandomTimes) {
    auto& object = engine::GameObject::Create("Visor");
    auto& animator =
        AnimatorWith(object, {Parameter("VisorOn", "Trigger"), Parameter("VisorOff", "Trigger")});
    auto& visor = object.AddComponent<ToggleAvatarVisor>();
    visor._animator = &animator;
    // Equal minimum and maximum take the chance out of the random times: off for 30 frames, on for
    // 15.
    visor._minOffDuration = visor._maxOffDuration = 0.5f;
    visor._minOnDuration = visor._maxOnDuration = 0.25f;
    visor._onTrigger = "VisorOn";
    visor._offTrigger = "VisorOff";
    Frame();
    // 29 frames in, the visor is still off; at 33 it has turned on, and at 49 it is off again,
    // well before the next change due near 75.
    for (int i = 0; i < 28; ++i) Frame();
    EXPECT_FALSE(visor.On());
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_TRUE(visor.On());
    EXPECT_TRUE(animator.GetBool("VisorOn"));
    for (int i = 0; i < 16; ++i) Frame();
    EXPECT_FALSE(visor.On());
    EXPECT_TRUE(animator.GetBool("VisorOff"));
}

TEST_F(SmallVisualBehavioursTest, ATextureScrollerMovesItsTextureWithGameTime) {
    auto& object = engine::GameObject::Create("Scroller");
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    auto& scroller = object.AddComponent<TextureScroller>();
    scroller._textureParameters = {0.5f, -2.0f, 3.0f, 4.0f};
    for (int i = 0; i < 60; ++i) Frame();
    const engine::PropertyValue* value =
        renderer.PropertyBlock()->Sheet().Find(TextureScroller::TextureParameters);
    ASSERT_NE(value, nullptr);
    const engine::Vector4 parameters = std::get<engine::Vector4>(*value);
    // The offsets follow the absolute game time, so the expected values read the same clock. At 1
    // s, x would be 0.5 and y -2, while z and w pass through unchanged.
    const float time = engine::Time::ScaledTime();
    EXPECT_FLOAT_EQ(parameters.x, 0.5f * time);
    EXPECT_FLOAT_EQ(parameters.y, -2.0f * time);
    EXPECT_FLOAT_EQ(parameters.z, 3.0f);
    EXPECT_FLOAT_EQ(parameters.w, 4.0f);
}

TEST_F(SmallVisualBehavioursTest, ATraceLeavingTheBoxRestsTwoSecondsAndRestartsInside) {
    auto& object = engine::GameObject::Create("Trace");
    auto& trace = object.AddComponent<Trace>();
    // A fixed seed makes the walk repeat, and the cap of 20000 frames turns a trace that never
    // leaves into a failure and not a hang.
    trace.SetSeed(3);
    trace._speed = 0.01f;
    int frames = 0;
    while (!trace.Waiting() && frames < 20000) {
        Frame();
        ++frames;
        const engine::Vector3 at = object.GetTransform().GetLocalPosition();
        if (!trace.Waiting()) {
            // Legs are axis-aligned and on the grid; it is inside the box until it leaves.
            EXPECT_LE(std::abs(at.x), 32.0f + 7.0f);
            EXPECT_LE(std::abs(at.y), 18.0f + 7.0f);
        }
    }
    ASSERT_TRUE(trace.Waiting());
    const engine::Vector3 left = object.GetTransform().GetLocalPosition();
    EXPECT_TRUE(std::abs(left.x) > 32.0f || std::abs(left.y) > 18.0f);
    for (int i = 0; i < 110; ++i) Frame();  // under 2 s
    EXPECT_TRUE(trace.Waiting());
    EXPECT_EQ(object.GetTransform().GetLocalPosition(), left);
    int rest = 110;
    // The count goes on from the 110 frames already waited; 2 s is 120 frames, and the limit of
    // 140 ends the loop if the trace stays at rest.
    while (trace.Waiting() && rest < 140) {
        Frame();
        ++rest;
    }
    EXPECT_NEAR(static_cast<float>(rest) * FrameTime, 2.0f, 2.0f * FrameTime);
    // Placed anew on the grid within -20..19 by -10..9.
    const engine::Vector3 restarted = object.GetTransform().GetLocalPosition();
    EXPECT_LE(std::abs(restarted.x), 20.0f);
    EXPECT_LE(std::abs(restarted.y), 10.0f);
}

TEST_F(SmallVisualBehavioursTest, ASheenRestsThenSlidesItsOffsetInOnePassAndRestsAgain) {
    auto& object = engine::GameObject::Create("Sheen");
    auto& rect = engine::ui::EnsureRectTransform(object);
    rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});  // the pass works on the anchored position under any anchors
    rect.SetAnchoredPosition({5.0f, 2.0f});
    auto& sheen = object.AddComponent<SheenEffect>();
    sheen._delay = 0.5f;
    sheen._speed = 2.0f;  // half a second per pass, a quarter second of rest
    sheen._offSet = 10.0f;
    sheen._sheenObject = &rect;
    const auto stepFor = [&](float seconds) {
        // Rounding is needed because the float quotient 0.25 / 0.05 may land just under 5, and a
        // plain cast would then run a step too few.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.05f)); ++i) Frame(0.05f);
    };
    stepFor(0.25f);
    EXPECT_EQ(sheen.State(), SheenEffect::AnimationState::Delay);
    EXPECT_EQ(rect.GetAnchoredPosition().x, 5.0f);
    stepFor(0.05f);  // the rest is over
    EXPECT_EQ(sheen.State(), SheenEffect::AnimationState::Scroll);
    stepFor(0.25f);  // half way across
    // Half of the 10 units, added to the start at 5, is 10; a step of 0.05 s moves 10 * 0.05 / 0.5
    // = 1, so the tolerance allows one step either way.
    EXPECT_NEAR(rect.GetAnchoredPosition().x, 10.0f, 1.01f);
    EXPECT_EQ(rect.GetAnchoredPosition().y, 2.0f);
    // 0.6 s into a pass of 0.5 s, the offset has stopped exactly at 5 + 10 = 15, and the 0.25 s
    // rest isn't over yet.
    stepFor(0.35f);  // past the end: back to resting at the far side
    EXPECT_EQ(sheen.State(), SheenEffect::AnimationState::Delay);
    EXPECT_EQ(rect.GetAnchoredPosition().x, 15.0f);
}

TEST_F(SmallVisualBehavioursTest, AMaterialPivotPublishesTheImagesScreenCentreAndRepublishesWhenItMoves) {
    engine::GameObject* cameraObject = engine::GameObject::Find("Main Camera");
    ASSERT_NE(cameraObject, nullptr);
    cameraObject->SetTag("MainCamera");
    auto& object = engine::GameObject::Create("Glow");
    auto& rect = engine::ui::EnsureRectTransform(object);
    rect.SetSizeDelta({4.0f, 2.0f});
    auto& image = object.AddComponent<engine::ui::Image>();
    auto material = std::make_shared<engine::Material>("UI/Default");
    auto& pivot = object.AddComponent<SetMaterialPivot>();
    pivot.rect = &rect;
    pivot.image = &image;
    pivot.material = material;
    Frame();
    EXPECT_NEAR(material->GetFloat(SetMaterialPivot::Aspect), 1280.0f / 720.0f, 1e-4f);
    // Centred on the camera's axis: the middle of the screen.
    EXPECT_NEAR(image.color.b, 0.5f, 1e-4f);
    EXPECT_NEAR(image.color.a, 0.5f, 1e-4f);
    // The centre travels in the image's colour, blue for x and alpha for y as shares of the
    // screen, while red stays 1.
    EXPECT_EQ(image.color.r, 1.0f);
    object.GetTransform().SetPosition({20.0f, -10.0f, 0.0f});
    Frame();
    const engine::Vector3 screen = engine::Camera::Main()->WorldToScreenPoint({20.0f, -10.0f, 0.0f});
    EXPECT_NEAR(image.color.b, screen.x / 1280.0f, 1e-4f);
    EXPECT_NEAR(image.color.a, screen.y / 720.0f, 1e-4f);
    EXPECT_GT(image.color.b, 0.5f);
}

TEST_F(SmallVisualBehavioursTest, AMaskOverrideOpensOnlyItsOwnLabelsStencil) {
    // Both labels start from one material, so an override that wrote to the shared one would show
    // up on the other label as well.
    const auto shared = std::make_shared<engine::Material>("UI/Default");
    auto& masked = engine::GameObject::Create("Masked");
    engine::ui::EnsureRectTransform(masked);
    auto& label = masked.AddComponent<engine::ui::Text>();
    auto& other = engine::GameObject::Create("Other");
    engine::ui::EnsureRectTransform(other);
    auto& otherLabel = other.AddComponent<engine::ui::Text>();
    label.SetMaterial(shared);
    otherLabel.SetMaterial(shared);
    masked.AddComponent<UIMaskOverride>();
    Frame();
    EXPECT_EQ(label.MaterialForRendering().GetFloat(UIMaskOverride::Stencil), 255.0f);
    EXPECT_EQ(label.MaterialForRendering().GetFloat(UIMaskOverride::StencilReadMask), 255.0f);
    EXPECT_FALSE(otherLabel.MaterialForRendering().HasProperty(UIMaskOverride::Stencil));
}

// The audio outlives the engine's objects, which hold the service.
class ParticleSoundTest : public ::testing::Test,
                          public skyrend::test::QuietAudio,
                          public presentation::test::TrailFixture {};

TEST_F(ParticleSoundTest, AParticleSoundPlaysOnlyWhenTheEmitterGainsParticles) {
    auto& object = engine::GameObject::Create("Sparks");
    auto& system = object.AddComponent<engine::ParticleSystem>();
    system.playOnAwake = false;
    // With a rate of 0 the particles come only from Emit, so the count goes 0, 3, 3 over the
    // checked frames and only the rise from 0 to 3 starts a sound.
    system.rateOverTime = 0.0f;
    auto& sound = object.AddComponent<Audio_Particle>();
    const app::AudioEvent crackle = Sound("crackle");
    sound._particleSfxAudioEvent = &crackle;
    sound._parentParticleSystem = &system;
    sound.AudioService = service;
    Frame();
    EXPECT_EQ(service->ActiveCount(), 0);
    system.Play();
    system.Emit(3);
    Frame();
    EXPECT_EQ(service->ActiveCount(), 1);
    Frame();  // as many as before: nothing more
    EXPECT_EQ(service->ActiveCount(), 1);
}

}  // namespace
}  // namespace skyrend::effects
