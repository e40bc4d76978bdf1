/*
 * Exercises an animator built from JSON controllers. The tests change parameters or call Play,
 * then advance the animation system by a chosen time and read back the state, the animated
 * transforms, the bound values and the fired events. One update moves time forward, takes
 * transitions, applies curves, runs event handlers and ends with the look-at and hand targets, and
 * the tests keep their steps small enough to tell these effects apart. The fixture shares one door
 * controller; the speed, blend and malformed-controller tests define controllers of their own.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <limits>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "support/EngineTestSupport.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// Idle <-> Walk on "Speed" (cross-fade in, cut out), Idle -> Open on the trigger "Open",
// Open -> Idle at its end, any state -> Stunned while "Mode" is 2.
const char* DoorController = R"({
  "parameters": [{"name": "Open", "type": "Trigger"}, {"name": "Speed", "type": "Float"},
                 {"name": "Grounded", "type": "Bool", "default": true}, {"name": "Mode", "type": "Int"}],
  "clips": [
    {"name": "Idle", "length": 1, "loop": true,
     "curves": [{"path": "Panel", "property": "localPosition.x", "keys": [[0, 0], [1, 0]]}]},
    {"name": "Walk", "length": 1, "loop": true,
     "curves": [{"path": "Panel", "property": "localPosition.x", "keys": [[0, 10], [1, 10]]},
                {"path": "Panel", "property": "material._Fade", "keys": [[0, 0], [1, 1, 1, 1]]}]},
    {"name": "Open", "length": 0.5,
     "curves": [{"path": "Panel/Hinge", "property": "localEulerAngles.z", "keys": [[0, 0, 180, 180], [0.5, 90, 180, 180]]}],
     "events": [{"time": 0.25, "function": "AE_SetTrigger", "string": "Sparkle"},
                {"time": 0.5, "function": "AE_SequenceOver", "int": 3, "float": 1.5}]},
    {"name": "Stunned", "length": 1}
  ],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "clip": "Idle", "transitions": [
       {"to": "Walk", "duration": 0.5, "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.1}]},
       {"to": "Open", "conditions": [{"parameter": "Open", "mode": "If"}]}]},
    {"name": "Walk", "clip": "Walk", "transitions": [
       {"to": "Idle", "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.1}]}]},
    {"name": "Open", "clip": "Open", "transitions": [{"to": "Idle", "exitTime": 1.0}]},
    {"name": "Stunned", "clip": "Stunned", "transitions": [
       {"to": "Idle", "conditions": [{"parameter": "Mode", "mode": "NotEqual", "threshold": 2}]}]}
  ],
  "anyState": [{"to": "Stunned", "conditions": [{"parameter": "Mode", "mode": "Equals", "threshold": 2}]}],
  "ik": {"lookAt": "Head", "leftHand": "Panel/Hinge"}
})";

// Builds the object tree that the door controller's curve paths refer to, with a running animator
// on its root.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = &GameObject::Create("Door");
        // Curve paths are object names relative to the animator's object, so the names and the
        // parenting have to spell "Panel" and "Panel/Hinge" exactly.
        panel = &GameObject::Create("Panel").GetTransform();
        panel->SetParent(&root->GetTransform());
        hinge = &GameObject::Create("Hinge").GetTransform();
        hinge->SetParent(panel);
        head = &GameObject::Create("Head").GetTransform();
        head->SetParent(&root->GetTransform());
        controller = AnimatorController::FromJson(nlohmann::json::parse(DoorController));
        animator = &root->AddComponent<Animator>(&system);
        // A property that is not part of a transform reaches the test through this binding. It is
        // made before the controller that animates the property is set.
        animator->BindFloat("Panel", "material._Fade", [this](float v) { fade = v; });
        animator->SetController(controller);
        // Added after SetController, so entering the default state Idle is not recorded and
        // "entered" starts with the first real transition.
        animator->AddStateEnteredHandler([this](int hash) { entered.push_back(hash); });
    }
    // State names are compared by hash; 0 stands for no state at all.
    int State() const { return animator->GetCurrentStateInfo().nameHash; }
    // Passes the same time as scaled and unscaled, so the update mode makes no difference to tests
    // that use it.
    void Step(float dt) { system.Update(dt, dt); }

    LogCapture log;  // first: outlives the engine's shutdown logs
    Engine engine;
    // Declared after the engine and therefore destroyed before it.
    AnimationSystem system;
    GameObject* root = nullptr;
    Transform* panel = nullptr;
    Transform* hinge = nullptr;
    Transform* head = nullptr;
    std::shared_ptr<AnimatorController> controller;
    Animator* animator = nullptr;
    // A value the fade curve does not produce, so an untouched binding can be recognised.
    float fade = -1.0f;
    std::vector<int> entered;
};

// The rows are one continuous run, not separate cases: each starts from the state, clip time and
// parameters that the row before it left behind.
TEST_F(AnimatorTest, ParameterChangesDriveStatesAndCrossFades) {
    const int idle = Animator::StringToHash("Idle");
    const int walk = Animator::StringToHash("Walk");
    const int open = Animator::StringToHash("Open");
    const int speed = Animator::StringToHash("Speed");
    struct Row {
        const char* what;
        // Runs just before the step, so the update of the same row is the first to see the new
        // parameter.
        std::function<void()> change;
        float dt;
        int state;
        bool inTransition;
        float weight;
        float panelX;
    };
    // The step that notices Speed starts the fade at weight 0. After 0.25 of 0.5 s the weight is
    // 0.5 and the panel is at 0.5 * 0 + 0.5 * 10 = 5. Until the fade is done the current state is
    // still Idle. Open is left once 0.25 + 0.3 s has passed its 0.5 s length.
    const Row rows[] = {
        {"idle holds", [] {}, 0.1f, idle, false, 0.0f, 0.0f},
        {"speed starts the fade", [&] { animator->SetFloat(speed, 1.0f); }, 0.1f, idle, true, 0.0f, 0.0f},
        {"half way", [] {}, 0.25f, idle, true, 0.5f, 5.0f},
        {"fade done", [] {}, 0.25f, walk, false, 0.0f, 10.0f},
        {"cut back", [&] { animator->SetFloat(speed, 0.0f); }, 0.1f, idle, false, 0.0f, 0.0f},
        {"trigger opens", [&] { animator->SetTrigger("Open"); }, 0.1f, open, false, 0.0f, 0.0f},
        {"opening", [] {}, 0.25f, open, false, 0.0f, 0.0f},
        {"exit time", [] {}, 0.3f, idle, false, 0.0f, 0.0f},
        {"trigger was consumed", [] {}, 0.1f, idle, false, 0.0f, 0.0f},
    };
    for (const Row& row : rows) {
        row.change();
        Step(row.dt);
        EXPECT_EQ(State(), row.state) << row.what;
        EXPECT_EQ(animator->IsInTransition(), row.inTransition) << row.what;
        EXPECT_NEAR(animator->TransitionWeight(), row.weight, 1e-4f) << row.what;
        EXPECT_NEAR(panel->GetLocalPosition().x, row.panelX, 1e-3f) << row.what;
    }
    EXPECT_FALSE(animator->GetBool("Open"));
    // Entries are reported once per state, in order; a cross-fade does not report its target
    // twice.
    EXPECT_THAT(entered, ElementsAre(walk, idle, open, idle));
}

TEST_F(AnimatorTest, TriggersAreConsumedOnceAndCanBeReset) {
    animator->SetTrigger("Open");
    // A trigger is a flag and not a counter: if the second set were remembered, the door would
    // open again after it returned to Idle.
    animator->SetTrigger("Open");
    Step(0.1f);
    EXPECT_EQ(State(), Animator::StringToHash("Open"));
    Step(0.5f);  // back to Idle at the end of Open
    Step(0.1f);
    EXPECT_EQ(State(), Animator::StringToHash("Idle"));

    animator->SetTrigger("Open");
    EXPECT_TRUE(animator->GetBool("Open"));
    // Cleared before any update has seen it, so the transition to Open is not taken.
    animator->ResetTrigger("Open");
    Step(0.1f);
    EXPECT_EQ(State(), Animator::StringToHash("Idle"));

    animator->SetInteger("Mode", 2);  // any-state transition
    Step(0.1f);
    EXPECT_EQ(State(), Animator::StringToHash("Stunned"));
    // The condition Mode = 2 still holds during this step. The any-state transition must not
    // restart the state it leads to, so Stunned is entered once.
    Step(0.1f);  // no re-entry while it holds
    EXPECT_EQ(std::count(entered.begin(), entered.end(), Animator::StringToHash("Stunned")), 1);
    // Stunned is left by its own NotEqual condition; the any-state transition no longer matches
    // and cannot pull it back.
    animator->SetInteger("Mode", 0);
    Step(0.1f);
    EXPECT_EQ(State(), Animator::StringToHash("Idle"));
}

TEST_F(AnimatorTest, EventsFireWithTheirArgumentsAndRunTimeEventsAtTheEnd) {
    std::vector<std::string> fired;
    animator->AddEventHandler(
        "AE_SetTrigger", [&](const AnimationEvent& e) { fired.push_back("trigger:" + e.stringParameter); });
    // The returned id is what RemoveEventHandler needs later on.
    const int sequence = animator->AddEventHandler("AE_SequenceOver", [&](const AnimationEvent& e) {
        fired.push_back("over:" + std::to_string(e.intParameter) + ":" + std::to_string(e.floatParameter));
    });
    animator->AddEventHandler("PopupAnimationComplete",
                              [&](const AnimationEvent&) { fired.push_back("popup"); });
    AnimationClip* clip = controller->FindClip("Open");
    ASSERT_NE(clip, nullptr);
    // The animator plays the controller's own clip, so an event added here takes effect without
    // setting the controller again. It shares its time, 0.5 s, with the clip's last event and is
    // expected after it.
    clip->AddEvent({clip->length, "PopupAnimationComplete", 0, 0.0f, ""});
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().length, 1.0f);

    // Play changes the state at once; the clip length on the next line is already that of Open,
    // with no update in between.
    animator->Play("Open");
    EXPECT_FLOAT_EQ(animator->CurrentClipLength(), 0.5f);
    // 0.2 s lies short of the event at 0.25 s, and the next step to 0.3 s crosses it.
    Step(0.2f);
    EXPECT_TRUE(fired.empty());
    Step(0.1f);
    EXPECT_THAT(fired, ElementsAre("trigger:Sparkle"));
    // The hinge turns 90 degrees in 0.5 s at a steady 180 per second, so 0.3 s gives 54.
    EXPECT_NEAR(hinge->GetLocalEulerAngles().z, 54.0f, 1e-3f);  // the hinge curve at 0.3 s
    Step(0.3f);                                                 // past the end: both end events, once
    EXPECT_THAT(fired, ElementsAre("trigger:Sparkle", "over:3:1.500000", "popup"));

    animator->RemoveEventHandler(sequence);
    EXPECT_EQ(log.Count(LogType::Warning), 0u);
    // 0.9 of 0.5 s is 0.45 s, beyond the 0.25 s event, which must therefore not be made up for.
    // AE_SequenceOver has lost its handler and leaves a warning, so one popup brings the total to
    // 4.
    animator->Play("Open", 0.9f);  // from 90%: only the end events
    Step(0.1f);
    Step(0.1f);
    EXPECT_EQ(fired.back(), "popup");
    EXPECT_EQ(fired.size(), 4u);
    EXPECT_EQ(log.Count(LogType::Warning), 1u);  // the unhandled event, once
}

// Handlers run while the animator is going through a clip's events, and here they replace the
// controller that owns that clip. The update must neither read the old clip afterwards nor carry
// on with its events.
TEST_F(AnimatorTest, AHandlerMayRemoveOrSwapTheControllerMidUpdate) {
    animator->AddEventHandler("AE_SetTrigger",
                              [this](const AnimationEvent&) { animator->SetController(nullptr); });
    animator->Play("Open");
    // With this reference gone, SetController(nullptr) inside the handler drops the last one the
    // test knows of, so the clip may be freed in the middle of the update.
    controller.reset();  // the animator holds the last reference
    Step(0.3f);
    EXPECT_EQ(animator->Controller(), nullptr);
    // An update with no controller has to pass quietly.
    Step(0.1f);

    animator->SetController(AnimatorController::FromJson(nlohmann::json::parse(DoorController)));
    animator->AddEventHandler("AE_SequenceOver", [this](const AnimationEvent&) {
        animator->SetController(AnimatorController::FromJson(nlohmann::json::parse(DoorController)));
    });
    animator->Play("Open", 0.9f);
    // The handler for AE_SetTrigger from the first half is still registered and would clear the
    // controller. A controller that is still set after the step proves that this event was not
    // run.
    animator->Controller()->FindClip("Open")->AddEvent({0.5f, "AE_SetTrigger", 0, 0.0f, ""});
    Step(0.1f);  // AE_SequenceOver swaps first; the old clip's remaining events do not run
    EXPECT_NE(animator->Controller(), nullptr);
    EXPECT_EQ(State(), Animator::StringToHash("Idle"));
}

TEST_F(AnimatorTest, UnscaledModeRunsUnderTimeScaleZero) {
    GameObject& other = GameObject::Create("Other");
    // A second animator in the same system keeps the default mode, so one update shows both clocks
    // side by side.
    Animator& scaled = other.AddComponent<Animator>(&system);
    scaled.SetController(controller);
    animator->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);

    Time::SetTimeScale(0.0f);
    engine.Step(0.1f);
    engine.Step(0.25f);
    ASSERT_FLOAT_EQ(Time::DeltaTime(), 0.0f);
    // Only the deltas of the last engine step are passed on: 0 scaled and 0.25 s unscaled. Over
    // Idle's length of 1 s that is a normalized time of 0.25.
    system.Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
    EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(scaled.GetCurrentStateInfo().normalizedTime, 0.0f);
    // Time scale is global, so it is restored for the tests that follow.
    Time::SetTimeScale(1.0f);
}

TEST_F(AnimatorTest, DisabledKeepsStateSpeedZeroPausesStopHoldsAndSwapResets) {
    animator->SetFloat("Speed", 1.0f);
    Step(0.1f);
    // The first step starts the fade and this one outlasts its 0.5 s, so the state is Walk and no
    // longer a blend.
    Step(0.6f);
    ASSERT_EQ(State(), Animator::StringToHash("Walk"));
    const float walked = animator->GetCurrentStateInfo().normalizedTime;

    animator->SetEnabled(false);
    // A disabled animator neither advances nor forgets: state, clip time and parameters are as
    // before once it is enabled again.
    Step(1.0f);
    animator->SetEnabled(true);
    EXPECT_EQ(State(), Animator::StringToHash("Walk"));
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, walked);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.0f);

    animator->SetSpeed(0.0f);
    Step(1.0f);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, walked);
    // Speed multiplies the step: 0.1 s at speed 2 moves a clip of 1 s by 0.2.
    animator->SetSpeed(2.0f);
    Step(0.1f);
    EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, walked + 0.2f, 1e-5f);

    // Stop freezes the clip where it is, and the speed of 2 does not matter until Play, which
    // clears the stop and starts from 0.
    animator->Stop();
    Step(1.0f);
    EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, walked + 0.2f, 1e-5f);
    animator->Play("Walk");
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.0f);
    EXPECT_FALSE(animator->IsStopped());
    Step(0.25f);                       // at speed 2: half way through the loop
    // Half way, the rise from 0 to 1 contributes 0.5, and the end tangent of 1 takes off 0.125,
    // which leaves 0.375.
    EXPECT_NEAR(fade, 0.375f, 1e-4f);  // the bound material value follows its curve

    // A new controller resets the parameters to their declared defaults: Speed falls from 1 to 0
    // and Grounded is true. It also enters its default state.
    animator->SetController(AnimatorController::FromJson(nlohmann::json::parse(DoorController)));
    EXPECT_EQ(State(), Animator::StringToHash("Idle"));
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.0f);
    EXPECT_TRUE(animator->GetBool("Grounded"));
}

TEST(AnimatorSpeedParameterTest, AStatePlaysAtItsSpeedTimesItsParameterAndNotBackwards) {
    LogCapture log;
    Engine engine;
    AnimationSystem system;
    auto controller = AnimatorController::FromJson(nlohmann::json::parse(R"({
      "parameters": [{"name": "Rate", "type": "Float", "default": 1}],
      "clips": [{"name": "Run", "length": 1, "loop": true}],
      "states": [{"name": "Run", "clip": "Run", "speed": 2, "speedParameter": "Rate"}]})"));
    Animator& animator = GameObject::Create("Runner").AddComponent<Animator>(&system);
    animator.SetController(controller);
    // Returns how far one step of 0.1 s moved the clip. The difference holds only while the loop
    // does not wrap; the four calls add up to 0.2 + 0.25 + 0.15 + 0 = 0.6, which is short of 1.
    const auto advanced = [&](float rate) {
        animator.SetFloat("Rate", rate);
        const float before = animator.GetCurrentStateInfo().normalizedTime;
        system.Update(0.1f, 0.1f);
        return animator.GetCurrentStateInfo().normalizedTime - before;
    };
    EXPECT_NEAR(advanced(1.0f), 0.2f, 1e-5f);
    EXPECT_NEAR(advanced(1.25f), 0.25f, 1e-5f);
    EXPECT_NEAR(advanced(0.75f), 0.15f, 1e-5f);
    // A negative product is held at zero, so the clip stands still.
    EXPECT_FLOAT_EQ(advanced(-1.0f), 0.0f) << "held, never rewound";
}

// A blend value yields the indices of two motions and the share of the upper one. Between
// thresholds 1 and 3, the value 2.5 gives (2.5 - 1) / 2 = 0.75. Outside the range, and for a value
// that is not a number, both indices name the same motion.
TEST(AnimatorBlendTest, WeightsComeFromTheTwoNeighbouringThresholds) {
    const std::vector<BlendMotion> motions = {{0, 0.0f}, {1, 1.0f}, {2, 1.0f}, {3, 3.0f}};
    const struct {
        float value;
        BlendWeights expected;
    } cases[] = {
        {-2.0f, {0, 0, 0.0f}},   // below the first: all the first
        {0.0f, {0, 0, 0.0f}},    //
        {0.25f, {0, 1, 0.25f}},  // between the first two
        {1.0f, {2, 3, 0.0f}},    // equal thresholds: the later takes over
        {2.5f, {2, 3, 0.75f}},   // between the last two
        {3.0f, {3, 3, 0.0f}},    // at and above the last: all the last
        {9.0f, {3, 3, 0.0f}},    //
        {std::numeric_limits<float>::quiet_NaN(), {0, 0, 0.0f}},
    };
    for (const auto& c : cases) {
        const BlendWeights w = Blend1D(motions, c.value);
        EXPECT_EQ(w.lower, c.expected.lower) << c.value;
        EXPECT_EQ(w.upper, c.expected.upper) << c.value;
        EXPECT_FLOAT_EQ(w.upperWeight, c.expected.upperWeight) << c.value;
    }
    // With one motion there is no neighbour, so both indices are 0 whatever the value is.
    const BlendWeights single = Blend1D({{0, 2.0f}}, 5.0f);
    EXPECT_EQ(single.lower, 0);
    EXPECT_EQ(single.upper, 0);
}

// The clips differ in length, 1 s and 0.5 s, yet are mixed at the same fraction of their cycles.
TEST(AnimatorBlendTest, ABlendStateMixesItsClipsByItsParameterInStep) {
    LogCapture log;
    Engine engine;
    AnimationSystem system;
    // Slow moves the panel steadily from 0 to 4 over 1 s; Fast holds it at 10 and fades a value only it
    // animates.
    auto controller = AnimatorController::FromJson(nlohmann::json::parse(R"({
      "parameters": [{"name": "Speed", "type": "Float"}],
      "clips": [
        {"name": "Slow", "length": 1, "loop": true,
         "curves": [{"path": "Panel", "property": "localPosition.x", "keys": [[0, 0, 4, 4], [1, 4, 4, 4]]}]},
        {"name": "Fast", "length": 0.5, "loop": true,
         "curves": [{"path": "Panel", "property": "localPosition.x", "keys": [[0, 10], [0.5, 10]]},
                    {"path": "Panel", "property": "glow", "keys": [[0, 1], [0.5, 1]]}]}],
      "states": [{"name": "Move", "blend": {"parameter": "Speed", "motions": [
        {"clip": "Slow", "threshold": 0}, {"clip": "Fast", "threshold": 2}]}}]})"));
    GameObject& root = GameObject::Create("Body");
    Transform& panel = GameObject::Create("Panel").GetTransform();
    panel.SetParent(&root.GetTransform());
    Animator& animator = root.AddComponent<Animator>(&system);
    float glow = -1.0f;
    // The last argument, 0.5, is the rest value that stands in for a clip with no curve for this
    // property.
    animator.BindFloat(
        "Panel", "glow", [&](float v) { glow = v; }, 0.5f);
    animator.SetController(controller);
    EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo().length, 1.0f) << "the first motion's length";

    const struct {
        float speed;
        float x;
        float glow;
    } cases[] = {{0.0f, 1.0f, 0.5f}, {0.5f, 3.25f, 0.625f}, {2.0f, 10.0f, 1.0f}, {5.0f, 10.0f, 1.0f}};
    // At 0.25 of the cycle Slow is at 1. Speed 0.5 between thresholds 0 and 2 gives Fast a share
    // of 0.25, so x is 0.75 * 1 + 0.25 * 10 = 3.25 and glow is 0.75 * 0.5 + 0.25 * 1 = 0.625.
    // Speed 5 is above the last threshold and plays Fast alone.
    for (const auto& c : cases) {
        animator.SetFloat("Speed", c.speed);
        // Restarts the state from 0, so each case measures the same point of the cycle.
        animator.Play("Move");
        system.Update(0.25f, 0.25f);  // a quarter through Slow's cycle, so through Fast's too
        EXPECT_NEAR(panel.GetLocalPosition().x, c.x, 1e-4f) << c.speed;
        // At speed 0 Fast, the one clip with a glow curve, has no share, so glow is left
        // unchecked.
        if (c.speed > 0.0f) {
            EXPECT_NEAR(glow, c.glow, 1e-4f) << "mixed with its rest value at " << c.speed;
        }
    }
}

// The controller's "ik" entry maps the look-at target to Head and the left hand to Panel/Hinge.
// Targets and weights are set inside the callback, which the update calls.
TEST_F(AnimatorTest, IkPassAimsTheHeadAndPullsTheHand) {
    head->SetLocalPosition({0, 0, 0});
    animator->onAnimatorIK = [](Animator& a) {
        a.SetLookAtPosition({0, 5, 0});
        a.SetLookAtWeight(1.0f);
        a.SetIKPosition(AvatarIKGoal::LeftHand, {4, 0, 0});
        a.SetIKPositionWeight(AvatarIKGoal::LeftHand, 0.5f);
    };
    Step(0.1f);
    // The target lies straight up from the origin, and the head's x axis is turned towards it: 90
    // degrees about z.
    EXPECT_NEAR(head->GetEulerAngles().z, 90.0f, 1e-3f);
    // A weight of 0.5 moves the hand half of the way from 0 to 4.
    EXPECT_NEAR(hinge->GetPosition().x, 2.0f, 1e-4f);  // hinge rests at the origin
}

TEST_F(AnimatorTest, AControllerWithoutStatesPlaysNothing) {
    // A controller made in code skips the check in FromJson that rejects an empty list of states,
    // so the animator has to cope with having nothing to enter.
    animator->SetController(std::make_shared<AnimatorController>());  // built in code, no states
    Step(0.1f);
    EXPECT_EQ(State(), 0);
    animator->SetController(AnimatorController::FromJson(nlohmann::json::parse(DoorController)));
    EXPECT_NE(State(), 0) << "a real controller still enters its default state";
}

// Each text breaks one rule that loading has to enforce: at least one state, known clips, targets
// and parameters, a known parameter type, a clip length above 0, Float parameters for speed and
// blending, rising thresholds, at least one motion, and not both a clip and a blend in one state.
TEST(AnimatorControllerTest, MalformedControllersNameTheirFault) {
    const char* bad[] = {
        R"({"states": []})",
        R"({"states": [{"name": "A", "clip": "Missing"}]})",
        R"({"states": [{"name": "A", "transitions": [{"to": "B"}]}]})",
        R"({"parameters": [{"name": "P", "type": "Colour"}], "states": [{"name": "A"}]})",
        R"({"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "Q", "mode": "If"}]}]}]})",
        R"({"clips": [{"name": "C", "length": 0}], "states": [{"name": "A"}]})",
        R"({"states": [{"name": "A", "speedParameter": "Rate"}]})",
        R"({"parameters": [{"name": "On", "type": "Bool"}], "states": [{"name": "A", "speedParameter": "On"}]})",
        R"({"parameters": [{"name": "On", "type": "Bool"}], "clips": [{"name": "C"}],
            "states": [{"name": "A", "blend": {"parameter": "On", "motions": [{"clip": "C", "threshold": 0}]}}]})",
        R"({"parameters": [{"name": "S", "type": "Float"}], "clips": [{"name": "C"}],
            "states": [{"name": "A", "blend": {"parameter": "S", "motions": [{"clip": "D", "threshold": 0}]}}]})",
        R"({"parameters": [{"name": "S", "type": "Float"}], "clips": [{"name": "C"}],
            "states": [{"name": "A", "blend": {"parameter": "S", "motions": [
              {"clip": "C", "threshold": 1}, {"clip": "C", "threshold": 0}]}}]})",
        R"({"parameters": [{"name": "S", "type": "Float"}], "clips": [{"name": "C"}],
            "states": [{"name": "A", "blend": {"parameter": "S", "motions": []}}]})",
        R"({"parameters": [{"name": "S", "type": "Float"}], "clips": [{"name": "C"}],
            "states": [{"name": "A", "clip": "C", "blend": {"parameter": "S", "motions": [{"clip": "C", "threshold": 0}]}}]})",
    };
    for (const char* text : bad) {
        // Parsing happens inside the expectation as well. A JSON syntax error has another
        // exception type, so a mistyped text fails here instead of passing as a rejected
        // controller.
        EXPECT_THROW(AnimatorController::FromJson(nlohmann::json::parse(text)), std::invalid_argument)
            << text;
    }
}

}  // namespace
}  // namespace engine::test
