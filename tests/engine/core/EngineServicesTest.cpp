/*
 * Runs real engine frames with services plugged in and checks at which point of the frame each
 * does its work. A probe component samples the services in its callbacks, and the tests compare
 * what one callback saw with what a later one saw. Fixed steps, collisions and fixed-update
 * routines also write to one shared trace, whose order is checked. The first test plugs in input,
 * animation, physics and audio, the second physics alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/animation/AnimationSlot.h"
#include "engine/audio/AudioSlot.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/input/InputSlot.h"
#include "engine/physics/PhysicsSlot.h"
#include "support/EngineTestSupport.h"

namespace engine::test {
namespace {

constexpr float FrameDt = 0.02f;  // one fixed step per frame

// A fade from 0 to 1 over one second on a bound (non-transform) value.
const char* FadeController = R"({
  "parameters": [],
  "clips": [{"name": "Fade", "length": 1,
             "curves": [{"path": "Panel", "property": "material._Fade", "keys": [[0, 0, 1, 1], [1, 1, 1, 1]]}]}],
  "defaultState": "Fade",
  "states": [{"name": "Fade", "clip": "Fade", "transitions": []}]
})";

// Reads every service from the component callbacks and records what it saw.
class Probe final : public MonoBehaviour {
public:
    // Keeps references, so whatever is passed in must live as long as the probe is being called.
    Probe(Trace& trace, InputSystem& input, AudioSystem& audio, RigidBody& body, Transform& heard,
          const float& fade)
        : _trace(trace), _input(input), _audio(audio), _body(body), _heard(heard), _fade(fade) {}

    // The fade runs from 0 to 1, so -1 marks a callback that has not run yet.
    float fadeInUpdate = -1.0f;
    float fadeInLateUpdate = -1.0f;
    bool spaceDownInUpdate = false;
    bool leftButtonDownInUpdate = false;
    Vector2 mouseInUpdate{};
    Vector3 listenerInUpdate{};
    Vector3 listenerInLateUpdate{};
    float bodyYInFixedUpdate = 0.0f;
    float bodyYAfterFixedStep = 0.0f;

protected:
    void Start() override { StartCoroutine(AfterFixedSteps()); }
    void FixedUpdate() override {
        // Read before this frame's physics step, so it is the height the previous step left.
        bodyYInFixedUpdate = _body.Position().y;
        _trace.push_back("FixedUpdate");
    }
    void Update() override {
        spaceDownInUpdate = _input.GetKeyDown(KeyCode::Space);
        leftButtonDownInUpdate = _input.GetMouseButtonDown(0);
        mouseInUpdate = _input.MousePosition();
        fadeInUpdate = _fade;
        listenerInUpdate = _audio.Listener().Position();
    }
    void LateUpdate() override {
        fadeInLateUpdate = _fade;
        listenerInLateUpdate = _audio.Listener().Position();
        // The audio update after LateUpdate carries this to the listener.
        _heard.SetPosition({static_cast<float>(Time::FrameCount()) + 1.0f, 0, 0});
    }

private:
    // Loops for as long as the component lives, and takes up again after each fixed step to record
    // the height that step produced.
    Routine AfterFixedSteps() {
        for (;;) {
            co_yield WaitForFixedUpdate{};
            bodyYAfterFixedStep = _body.Position().y;
            _trace.push_back("WaitForFixedUpdate");
        }
    }

    Trace& _trace;
    InputSystem& _input;
    AudioSystem& _audio;
    RigidBody& _body;
    Transform& _heard;
    const float& _fade;
};

// The defaults suit events without a key or a position; for mouse buttons, key carries the button
// number.
PlatformEvent Event(PlatformEvent::Type type, int key = 0, float x = 0, float y = 0) {
    PlatformEvent event;
    event.type = type;
    event.key = key;
    event.x = x;
    event.y = y;
    return event;
}

TEST(EngineServicesTest, EachServiceRunsInItsSlotOfTheRealFrameLoop) {
    // The services are the game's: declared before the engine, so they outlive it.
    Trace trace;
    InputSystem input;
    AnimationSystem animation;
    PhysicsWorld physics;
    AudioSystem audio(std::make_unique<NullAudioDevice>(), AudioMixerDesc::Default(), 4);

    auto headless = std::make_unique<HeadlessBackend>(HeadlessBackend::Options{.fakeClock = true});
    // Taken before the pointer is moved into the config. The move changes the owner, not the
    // object's address, so the reference holds while that owner lives.
    HeadlessBackend& backend = *headless;
    // Input and audio reach the engine through its backend, physics and animation through the
    // config.
    backend.SetInputDevices(std::make_unique<InputSystemSlot>(input));
    backend.SetAudioOutput(std::make_unique<AudioSystemSlot>(audio));
    EngineConfig config(FrameDt);
    config.backend = std::move(headless);
    config.physics = std::make_unique<PhysicsWorldSlot>(physics);
    config.animation = std::make_unique<AnimationSystemSlot>(animation);
    Engine engine(std::move(config));

    // A ball just above a floor whose top is at y = 0: it lands within a few steps.
    const EdgeSegment floor[] = {{{-5, 0}, {5, 0}}};
    physics.AddStaticEdges(floor, 2.0f, 0.1f);
    RigidBodyDesc ball;
    ball.shape = ColliderShape::Sphere;
    ball.position = {0, 0.7f, 0};
    // With its centre at 0.7 and a radius of 0.5, the ball's lowest point starts 0.2 above the
    // floor.
    ball.radius = 0.5f;
    RigidBody& body = physics.CreateBody(ball);
    body.onCollisionEnter = [&trace](const Collision&) { trace.push_back("collision"); };

    GameObject& door = GameObject::Create("Door");
    GameObject::Create("Panel").GetTransform().SetParent(&door.GetTransform());
    float fade = -1.0f;
    Animator& animator = door.AddComponent<Animator>(&animation);
    // The clip's path is looked up below the object that holds the animator, which is why Panel
    // was made a child of Door. The property is not a transform value, so it arrives through this
    // callback, in the variable the probe reads.
    animator.BindFloat("Panel", "material._Fade", [&fade](float v) { fade = v; });
    animator.SetController(AnimatorController::FromJson(nlohmann::json::parse(FadeController)));

    GameObject& ear = GameObject::Create("Ear");
    audio.Listener().Follow(&ear.GetTransform());
    Probe& probe =
        GameObject::Create("Probe").AddComponent<Probe>(trace, input, audio, body, ear.GetTransform(), fade);

    // A first frame without events gives the baseline that the key check after the events is
    // compared with.
    engine.Step(FrameDt);
    EXPECT_FALSE(probe.spaceDownInUpdate);

    // Scripted events reach the input system through the frame loop, in the frame they are polled.
    backend.QueueEvent(Event(PlatformEvent::Type::KeyDown, KeyCodes::Space));
    backend.QueueEvent(Event(PlatformEvent::Type::MouseMove, 0, 100, 50));
    // The platform numbers mouse buttons from 1 and the input system from 0, so this press is read
    // back as button 0.
    backend.QueueEvent(Event(PlatformEvent::Type::MouseDown, 1, 100, 50));
    engine.Step(FrameDt);
    EXPECT_TRUE(probe.spaceDownInUpdate);
    EXPECT_TRUE(probe.leftButtonDownInUpdate);
    EXPECT_EQ(probe.mouseInUpdate, (Vector2{100, 50}));
    // No KeyUp was queued, so the key stays held in later frames, while GetKeyDown answers for the
    // frame of the press alone.
    EXPECT_TRUE(input.GetKey(KeyCode::Space));
    engine.Step(FrameDt);
    EXPECT_FALSE(probe.spaceDownInUpdate) << "down lasts one frame";
    EXPECT_TRUE(input.GetKey(KeyCode::Space));

    // Three frames have run, and 33 frames of 0.02 s make 0.66 s, short of the one-second fade.
    // The value is therefore still rising in each of these frames, which the strict comparison
    // below needs.
    for (int frame = 0; frame < 30; ++frame) {
        // Both are read before the step, as they are the values the coming Update must still see.
        const float lateBefore = probe.fadeInLateUpdate;
        const Vector3 earBefore = ear.GetTransform().GetPosition();
        engine.Step(FrameDt);
        // Animators run between Update and LateUpdate.
        EXPECT_FLOAT_EQ(probe.fadeInUpdate, lateBefore) << "frame " << frame;
        EXPECT_GT(probe.fadeInLateUpdate, probe.fadeInUpdate) << "frame " << frame;
        // Audio runs after LateUpdate: LateUpdate still hears the previous frame's place.
        EXPECT_EQ(probe.listenerInUpdate, earBefore) << "frame " << frame;
        EXPECT_EQ(probe.listenerInLateUpdate, earBefore) << "frame " << frame;
        // When Step returns, audio has caught up with the place that LateUpdate set in this same
        // frame.
        EXPECT_EQ(audio.Listener().Position(), ear.GetTransform().GetPosition()) << "frame " << frame;
    }

    // Physics steps after FixedUpdate; its collision arrives before the fixed-update routines.
    EXPECT_LT(probe.bodyYAfterFixedStep, 0.7f);
    const auto hit = std::find(trace.begin(), trace.end(), "collision");
    // The neighbours of the collision entry show the order within one fixed step. These checks
    // keep hit - 1 and hit + 1 inside the trace.
    ASSERT_NE(hit, trace.end());
    ASSERT_NE(hit, trace.begin());
    EXPECT_EQ(*(hit - 1), "FixedUpdate");
    ASSERT_NE(hit + 1, trace.end());
    EXPECT_EQ(*(hit + 1), "WaitForFixedUpdate");
    // The ball stays in contact after landing, so no second enter is reported.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "collision"), 1);
}

TEST(EngineServicesTest, BodyMovesBetweenFixedUpdateAndTheFixedUpdateRoutines) {
    Trace trace;
    // Input and audio are not plugged into this engine; they are here because the probe's
    // constructor wants them.
    InputSystem input;
    PhysicsWorld physics;
    AudioSystem audio(std::make_unique<NullAudioDevice>(), AudioMixerDesc::Default(), 1);
    EngineConfig config(FrameDt);
    config.physics = std::make_unique<PhysicsWorldSlot>(physics);
    Engine engine(std::move(config));

    RigidBodyDesc ball;
    ball.shape = ColliderShape::Sphere;
    // This world has no floor, so the ball is still falling in the last frame and its height
    // differs before and after the step.
    ball.position = {0, 10, 0};
    RigidBody& body = physics.CreateBody(ball);
    const float fade = 0.0f;
    Probe& probe = GameObject::Create("Probe").AddComponent<Probe>(
        trace, input, audio, body, GameObject::Create("Ear").GetTransform(), fade);
    for (int frame = 0; frame < 3; ++frame) {
        engine.Step(FrameDt);
    }
    // Both heights come from the third frame, one read before its step and one after.
    EXPECT_LT(probe.bodyYAfterFixedStep, probe.bodyYInFixedUpdate) << "the step falls in between";
}

}  // namespace
}  // namespace engine::test
