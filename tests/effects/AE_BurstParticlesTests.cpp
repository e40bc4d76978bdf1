// The animation events' particle bursts: what each of the four events emits from which group and where,
// the sound after each burst, the counts truncated toward zero, the events that a disabled component or a
// missing group ignores, and the events of the animator it listens to.

#include "effects/AE_BurstParticles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/audio/AudioEvent.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "support/RecordingSounds.h"

namespace skyrend::effects {
namespace {

using skyrend::test::RecordingSounds;

// The int parameter carries the index of the effects group and the float the count, which for
// EmitParticles is the new rate.
engine::AnimationEvent Event(const char* function, int index, float count) {
    engine::AnimationEvent event;
    event.functionName = function;
    event.intParameter = index;
    event.floatParameter = count;
    return event;
}

// Puts the component, the feet and both particle systems at four different places, so the position
// of a particle or a sound tells which of them it was taken from.
class AE_BurstParticlesTest : public ::testing::Test {
protected:
    AE_BurstParticlesTest() {
        engine::GameObject& object = engine::GameObject::Create("Footstep");
        object.GetTransform().SetPosition({2.0f, 3.0f, 0.0f});
        burst = &object.AddComponent<AE_BurstParticles>();
        feet = &engine::GameObject::Create("Feet").GetTransform();
        feet->SetPosition({5.0f, -1.0f, 0.0f});
        dust = &System("Dust", {10.0f, 0.0f, 0.0f});
        spare = &System("Spare", {20.0f, 0.0f, 0.0f});
        // The second group has no Location.
        burst->_effectsGroups = {{dust, feet}, {spare, nullptr}};
        thud._name = "thud";
        // The component gets a shared copy, so later changes to `thud` would not reach it.
        burst->_audio = std::make_shared<const app::AudioEvent>(thud);
        // The true comes back as Local on each recorded play.
        burst->Initialize(sounds, true);
    }

    static engine::ParticleSystem& System(const char* name, engine::Vector3 at) {
        engine::GameObject& object = engine::GameObject::Create(name);
        object.GetTransform().SetPosition(at);
        auto& system = object.AddComponent<engine::ParticleSystem>();
        // The system must not start by itself, or its own particles would mix with the counted
        // bursts.
        system.playOnAwake = false;
        // The starting rate that the tests compare with: a value other than 1 means EmitParticles
        // got through.
        system.rateOverTime = 1.0f;
        // With no radius all particles of a burst start at exactly the same point, which lets
        // AllAt compare positions without a tolerance.
        system.radius = 0.0f;
        return system;
    }
    // Picks the handler by the event's function name, as the tables of names below need; a name
    // that matches none calls nothing.
    void Call(const engine::AnimationEvent& event) {
        const std::string& f = event.functionName;
        if (f == AE_BurstParticles::BurstParticlesEvent) burst->BurstParticles(event);
        if (f == AE_BurstParticles::BurstParticlesStaticEvent) burst->BurstParticlesStatic(event);
        if (f == AE_BurstParticles::EmitParticlesEvent) burst->EmitParticles(event);
        if (f == AE_BurstParticles::EmitNoParamsEvent) burst->EmitNoParams(event);
    }
    // Where every live particle of `system` is, when all are at one place; none otherwise.
    static std::optional<engine::Vector3> AllAt(const engine::ParticleSystem& system) {
        // Sized to the live count beforehand, so that GetParticles has room for every particle.
        std::vector<engine::Particle> particles(static_cast<std::size_t>(system.ParticleCount()));
        system.GetParticles(particles);
        // No particles gives nullopt, which is what the cases that emit none expect.
        if (particles.empty()) return std::nullopt;
        for (const engine::Particle& p : particles)
            if (p.position != particles.front().position) return std::nullopt;
        return particles.front().position;
    }

    // Declared first, so it is destroyed last, after the other members.
    engine::Engine engine;
    std::shared_ptr<RecordingSounds> sounds = std::make_shared<RecordingSounds>();
    app::AudioEvent thud;
    // This pointer and the three below do not own their objects, which live in the engine's scene.
    // Once a test has destroyed one and stepped the engine, it must not use that pointer again.
    AE_BurstParticles* burst = nullptr;
    engine::Transform* feet = nullptr;
    engine::ParticleSystem* dust = nullptr;
    engine::ParticleSystem* spare = nullptr;
};

TEST_F(AE_BurstParticlesTest, EachEventEmitsFromItsGroupAsItSaysWithTheCountTruncatedTowardZero) {
    // Rate is the system's rate after the call, and Sounds tells whether a play must be recorded.
    // At is empty when no particle is expected.
    struct Case {
        const char* Function;
        float Count;
        int Emitted;
        std::optional<engine::Vector3> At;
        float Rate;
        bool Sounds;
    };
    // Truncation takes 2.9 to 2 and 7.8 to 7, and -2.7 to -2 where rounding down would give -3. In
    // the last case 0.9 becomes 0, so nothing is emitted, yet the sound still plays: it does not
    // depend on the count.
    const Case cases[] = {
        // At the group's Location, not where its system is.
        {AE_BurstParticles::BurstParticlesEvent, 3.0f, 3, engine::Vector3{5.0f, -1.0f, 0.0f}, 1.0f, true},
        // Where the system is.
        {AE_BurstParticles::BurstParticlesStaticEvent, 2.9f, 2, engine::Vector3{10.0f, 0.0f, 0.0f}, 1.0f,
         true},
        {AE_BurstParticles::EmitNoParamsEvent, 4.6f, 4, engine::Vector3{10.0f, 0.0f, 0.0f}, 1.0f, true},
        // The rate only, silently; toward zero, not down.
        {AE_BurstParticles::EmitParticlesEvent, 7.8f, 0, std::nullopt, 7.0f, false},
        {AE_BurstParticles::EmitParticlesEvent, -2.7f, 0, std::nullopt, -2.0f, false},
        {AE_BurstParticles::BurstParticlesEvent, 0.9f, 0, std::nullopt, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Function) + " " + std::to_string(c.Count));
        // Particles, rate and recorded plays all carry over from one call to the next, so each
        // case starts by resetting them.
        dust->Clear();
        dust->rateOverTime = 1.0f;
        sounds->Plays.clear();
        Call(Event(c.Function, 0, c.Count));
        EXPECT_EQ(dust->ParticleCount(), c.Emitted);
        EXPECT_EQ(AllAt(*dust), c.At);
        EXPECT_FLOAT_EQ(dust->rateOverTime, c.Rate);
        EXPECT_EQ(spare->ParticleCount(), 0) << "only the event's group";
        // An ASSERT, because the lines after the `continue` read the first play and would run past
        // an empty list.
        ASSERT_EQ(sounds->Plays.size(), c.Sounds ? 1u : 0u);
        if (!c.Sounds) continue;
        EXPECT_EQ(sounds->Plays[0].Name, "thud");
        EXPECT_EQ(sounds->Plays[0].Position, (engine::Vector3{2.0f, 3.0f, 0.0f})) << "at the component";
        EXPECT_TRUE(sounds->Plays[0].Local) << "on the output Initialize chose";
    }
    // The second group by its index; a NaN count is none.
    Call(Event(AE_BurstParticles::BurstParticlesStaticEvent, 1, 2.0f));
    // Converting NaN to an integer with a plain cast is undefined in C++, so it cannot be left to
    // the truncation. The total stays at the 2 of the call before.
    Call(Event(AE_BurstParticles::BurstParticlesStaticEvent, 1, std::nanf("")));
    EXPECT_EQ(spare->ParticleCount(), 2);
}

TEST_F(AE_BurstParticlesTest,
       WithoutItsGroupOrWhileDisabledAnEventEmitsNothingAndOnlyEmitNoParamsStillSounds) {
    const char* functions[] = {AE_BurstParticles::BurstParticlesEvent,
                               AE_BurstParticles::BurstParticlesStaticEvent,
                               AE_BurstParticles::EmitParticlesEvent, AE_BurstParticles::EmitNoParamsEvent};
    // Destruction is completed by the next step. The step lasts zero seconds, so no time passes
    // for anything else.
    engine::Object::Destroy(spare->GetGameObject());
    engine.Step(0.0f);
    // The group reads as empty once its system is destroyed; the index 1 cases below rely on that.
    ASSERT_FALSE(burst->_effectsGroups[1].particleSystem);
    // Beyond the groups either way, and a group whose system is gone.
    for (const int index : {-1, 2, 1}) {
        for (const char* function : functions) {
            SCOPED_TRACE(std::string(function) + " " + std::to_string(index));
            sounds->Plays.clear();
            Call(Event(function, index, 3.0f));
            EXPECT_EQ(dust->ParticleCount(), 0);
            EXPECT_FLOAT_EQ(dust->rateOverTime, 1.0f);
            // EmitNoParams plays its sound before or regardless of finding a group, whereas the
            // other three stay silent without one.
            EXPECT_EQ(sounds->Plays.size(), std::string(function) == "EmitNoParams" ? 1u : 0u);
        }
    }
    // A group without a Location bursts nowhere, and says nothing.
    burst->_effectsGroups[0].Location = nullptr;
    Call(Event(AE_BurstParticles::BurstParticlesEvent, 0, 3.0f));
    EXPECT_EQ(dust->ParticleCount(), 0);
    // Put back, since the bursts at the end of this test need a Location again.
    burst->_effectsGroups[0].Location = feet;

    // Disabled, the three that ask for it do nothing; EmitNoParams bursts and sounds.
    burst->SetEnabled(false);
    sounds->Plays.clear();
    // Calls all four on the same group. Had each bursting event worked, dust would hold 9
    // particles; the 3 come from one call.
    for (const char* function : functions) Call(Event(function, 0, 3.0f));
    EXPECT_EQ(dust->ParticleCount(), 3);
    EXPECT_EQ(AllAt(*dust), (engine::Vector3{10.0f, 0.0f, 0.0f})) << "EmitNoParams's own burst";
    // An EmitParticles that got through would have set the rate to 3.
    EXPECT_FLOAT_EQ(dust->rateOverTime, 1.0f);
    EXPECT_EQ(sounds->Plays.size(), 1u);

    // Without a sound, or without a service to play it, a burst is silent.
    burst->SetEnabled(true);
    burst->_audio.reset();
    // Adds one particle without a sound, as there is no audio event.
    Call(Event(AE_BurstParticles::BurstParticlesEvent, 0, 1.0f));
    burst->_audio = std::make_shared<const app::AudioEvent>(thud);
    // The audio event is back but there is no service to play it, so the next burst must still
    // emit and not fail on the null.
    burst->Initialize(nullptr, false);
    Call(Event(AE_BurstParticles::BurstParticlesEvent, 0, 1.0f));
    EXPECT_EQ(sounds->Plays.size(), 1u);
    // 3 from EmitNoParams, then 1 for each of the two silent bursts. The one recorded play is
    // still that of EmitNoParams.
    EXPECT_EQ(dust->ParticleCount(), 5);
}

TEST_F(AE_BurstParticlesTest, TheEventsOfTheAnimatorItListensToReachItUntilItListensToAnotherOrGoes) {
    // One clip calling each operation once, a tenth of a second apart.
    const auto controller = engine::AnimatorController::FromJson(nlohmann::json::parse(R"({
      "clips": [{"name": "Run", "length": 1, "loop": true, "events": [
        {"time": 0.1, "function": "BurstParticles", "int": 0, "float": 2},
        {"time": 0.2, "function": "BurstParticlesStatic", "int": 0, "float": 1},
        {"time": 0.3, "function": "EmitParticles", "int": 0, "float": 5},
        {"time": 0.4, "function": "EmitNoParams", "int": 1, "float": 4}]}],
      "states": [{"name": "Run", "clip": "Run"}]})"));
    // Both animators run the same controller and so raise the same events; which one the component
    // hears depends on ListenTo alone.
    const auto animated = [&controller](const char* name) -> engine::Animator& {
        auto& animator = engine::GameObject::Create(name).AddComponent<engine::Animator>(nullptr);
        animator.SetController(controller);
        return animator;
    };
    engine::Animator& body = animated("Body");
    engine::Animator& other = animated("Other");
    burst->ListenTo(body);
    // 0.45 s passes all four events: dust gets 2 + 1, its rate becomes 5 and spare gets 4.
    // EmitParticles is silent, hence three sounds. The animator is advanced by hand, so the new
    // rate gets no frame in which to add particles.
    body.Update(0.45f);
    EXPECT_EQ(dust->ParticleCount(), 3);
    EXPECT_FLOAT_EQ(dust->rateOverTime, 5.0f);
    EXPECT_EQ(spare->ParticleCount(), 4);
    EXPECT_EQ(sounds->Plays.size(), 3u);

    burst->ListenTo(other);
    // From 0.45 to 1.45 the looping clip passes all four events again; if still heard, they would
    // raise dust to 6.
    body.Update(1.0f);
    EXPECT_EQ(dust->ParticleCount(), 3) << "the animator it left";
    // 0.15 s passes only the event at 0.1, whose 2 particles make 5.
    other.Update(0.15f);
    EXPECT_EQ(dust->ParticleCount(), 5);

    engine::Object::Destroy(burst->GetGameObject());
    // Completes the destruction before the animator moves again.
    engine.Step(0.0f);
    // From 0.15 to 1.15 the clip passes the events at 0.2, 0.3 and 0.4 and, after looping, the one
    // at 0.1. A listener left behind would be called on a destroyed component, and dust would
    // reach 8.
    other.Update(1.0f);
    EXPECT_EQ(dust->ParticleCount(), 5) << "a destroyed component hears nothing";
}

}  // namespace
}  // namespace skyrend::effects
