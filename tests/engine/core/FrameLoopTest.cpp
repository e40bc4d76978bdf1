/*
 * Fixes the order in which the engine calls components: within a frame, when objects change in the
 * middle of a pass, and at shutdown. The trace tests attach probes that append a label and
 * callback name to one shared list, run Step and compare the list with the exact sequence
 * expected. A probe's actions run inside the callback they are named after, which is how a test
 * disables, destroys or creates objects while a pass is under way. Further tests cover errors,
 * pause and quit, engine creation, fixed steps and the clock.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/Application.h"
#include "support/EngineTestSupport.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class FrameLoopTest : public ::testing::Test {
protected:
    // Hands over what was recorded and leaves the list empty, so each comparison covers only what
    // happened since the last call.
    Trace Drain() { return std::exchange(trace, {}); }

    Trace trace;  // declared first: shutdown callbacks still record into it
    // A long fixed step keeps FixedUpdate out of the traces unless a test steps that far.
    Engine engine{EngineConfig{0.5f, 8}};
};

TEST_F(FrameLoopTest, CallbacksRunInFrameOrder) {
    GameObject::Create("Pilot").AddComponent<Probe>(trace, "A");
    EXPECT_THAT(Drain(), ElementsAre("A:Awake", "A:OnEnable"));

    engine.SetGizmosEnabled(true);
    // 0.5 s is exactly one fixed step here, so FixedUpdate appears once, after Start and before
    // Update.
    engine.Step(0.5f);
    EXPECT_THAT(Drain(),
                ElementsAre("A:Start", "A:FixedUpdate", "A:Update", "A:LateUpdate", "A:OnDrawGizmos"));

    engine.SetGizmosEnabled(false);
    engine.Step(0.1f);  // no fixed step due yet
    EXPECT_THAT(Drain(), ElementsAre("A:Update", "A:LateUpdate"));
}

TEST_F(FrameLoopTest, ComponentAddedDuringAFrameStartsInTheNextFrame) {
    auto& spawner = GameObject::Create("Spawner").AddComponent<Probe>(trace, "S");
    spawner.actions["Update"] = [&](Probe& self) {
        GameObject::Create("Late").AddComponent<Probe>(trace, "L");
        // The action removes itself, so the second frame spawns nothing and shows just how L joins
        // in.
        self.actions.erase("Update");
    };
    engine.Step(0.01f);
    // L wakes at once, inside the spawner's Update, but it has not started and so gets neither
    // Update nor LateUpdate in this frame.
    EXPECT_THAT(Drain(), ElementsAre("S:Awake", "S:OnEnable", "S:Start", "S:Update", "L:Awake", "L:OnEnable",
                                     "S:LateUpdate"));

    engine.Step(0.01f);
    EXPECT_THAT(Drain(), ElementsAre("L:Start", "S:Update", "L:Update", "S:LateUpdate", "L:LateUpdate"));
}

TEST_F(FrameLoopTest, DisabledComponentStartsOnlyOnceEnabled) {
    auto& probe = GameObject::Create("Pilot").AddComponent<Probe>(trace, "A");
    // Awake and OnEnable already ran inside AddComponent. Start is what is left, and it waits
    // until the component is enabled.
    probe.SetEnabled(false);
    engine.Step(0.01f);
    EXPECT_THAT(Drain(), ElementsAre("A:Awake", "A:OnEnable", "A:OnDisable"));

    probe.SetEnabled(true);
    engine.Step(0.01f);
    // This is the second OnEnable, and it comes before the one Start; being enabled again does not
    // repeat Awake.
    EXPECT_THAT(Drain(), ElementsAre("A:OnEnable", "A:Start", "A:Update", "A:LateUpdate"));
}

TEST_F(FrameLoopTest, StartsWaitOnlyForEnabledComponentsAndRunInTheOrderTheyWereAdded) {
    // A pooled object that is never enabled waits for nothing; one enabled by another's Start starts before
    // the first Update, in the order the components were added.
    GameObject& pooled = GameObject::Create("Pooled");
    // Switched off before the probe is added, so P does not wake during the setup.
    pooled.SetActive(false);
    pooled.AddComponent<Probe>(trace, "P");
    auto& early = GameObject::Create("Early").AddComponent<Probe>(trace, "A");
    early.SetEnabled(false);
    auto& late = GameObject::Create("Late").AddComponent<Probe>(trace, "B");
    // A was added before B, but is still disabled when the starts begin. B's Start enables it, and
    // A must then still start in this frame, not in the next.
    late.actions["Start"] = [&](Probe&) { early.SetEnabled(true); };
    Drain();

    engine.Step(0.01f);
    // Although A started after B, its Update runs first, because the passes follow the order of
    // adding.
    EXPECT_THAT(Drain(), ElementsAre("B:Start", "A:OnEnable", "A:Start", "A:Update", "B:Update",
                                     "A:LateUpdate", "B:LateUpdate"));
    engine.Step(0.01f);
    EXPECT_THAT(Drain(), ElementsAre("A:Update", "B:Update", "A:LateUpdate", "B:LateUpdate"));

    // Enabled, disabled and enabled again before a frame: one Start.
    pooled.SetActive(true);
    pooled.SetActive(false);
    pooled.SetActive(true);
    engine.Step(0.01f);
    // Only Start is counted, since the switching on and off leaves other entries in the trace as
    // well.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "P:Start"), 1);
}

TEST_F(FrameLoopTest, ActivityInTheHierarchyFollowsEveryAncestorThroughReparenting) {
    GameObject& root = GameObject::Create("Root");
    GameObject& branch = GameObject::Create("Branch");
    GameObject& leaf = GameObject::Create("Leaf");
    GameObject& elsewhere = GameObject::Create("Elsewhere");
    branch.GetTransform().SetParent(&root.GetTransform());
    leaf.GetTransform().SetParent(&branch.GetTransform());
    // Asks root, branch and leaf in that order, afresh on each call.
    const auto active = [&] {
        return std::vector<bool>{root.ActiveInHierarchy(), branch.ActiveInHierarchy(),
                                 leaf.ActiveInHierarchy()};
    };
    EXPECT_EQ(active(), (std::vector<bool>{true, true, true}));

    root.SetActive(false);
    EXPECT_EQ(active(), (std::vector<bool>{false, false, false}));
    // Set while the root is already off, so nothing changes yet; it shows only when the root comes
    // back on.
    leaf.SetActive(false);
    root.SetActive(true);
    EXPECT_EQ(active(), (std::vector<bool>{true, true, false})) << "the leaf's own flag holds";
    leaf.SetActive(true);

    // Nothing changes the branch's or the leaf's own flag from here on. Their state follows from
    // where the branch hangs.
    elsewhere.SetActive(false);
    branch.GetTransform().SetParent(&elsewhere.GetTransform());
    EXPECT_FALSE(branch.ActiveInHierarchy());
    EXPECT_FALSE(leaf.ActiveInHierarchy()) << "a grandchild follows its new ancestor";
    branch.GetTransform().SetParent(nullptr);
    // Without a parent, the branch depends on its own flag alone, and that is still set, so the
    // leaf below it is active again.
    EXPECT_TRUE(leaf.ActiveInHierarchy());
}

TEST_F(FrameLoopTest, ObjectsAddedOrDestroyedDuringAPassAreSkippedSafely) {
    auto& first = GameObject::Create("First").AddComponent<Probe>(trace, "A");
    auto& victim = GameObject::Create("Second").AddComponent<Probe>(trace, "B");
    // A frame up front gets both Starts out of the way, so the next trace shows the pass alone.
    engine.Step(0.01f);
    Drain();

    // Runs while the Update pass stands at A. B lies ahead and must not be called any more; C is
    // added at the end, but has not started and has to wait.
    first.actions["Update"] = [&](Probe&) {
        // Immediate means that OnDisable and OnDestroy have run when this returns, so they precede
        // C's Awake in the trace.
        Object::DestroyImmediate(victim.GetGameObject());
        GameObject::Create("Third").AddComponent<Probe>(trace, "C");
    };
    engine.Step(0.01f);
    EXPECT_THAT(Drain(), ElementsAre("A:Update", "B:OnDisable", "B:OnDestroy", "C:Awake", "C:OnEnable",
                                     "A:LateUpdate"));
    // Only the address is passed on; the destroyed component must not be used through this
    // reference.
    EXPECT_FALSE(IsAlive(&victim));
}

TEST_F(FrameLoopTest, ComponentEnabledDuringAPassRunsInItWhenItComesLaterInTheOrder) {
    auto& a = GameObject::Create("A").AddComponent<Probe>(trace, "A");
    auto& b = GameObject::Create("B").AddComponent<Probe>(trace, "B");
    auto& c = GameObject::Create("C").AddComponent<Probe>(trace, "C");
    auto& d = GameObject::Create("D").AddComponent<Probe>(trace, "D");
    engine.Step(0.01f);
    // B is switched off by itself and D through its object, so both ways back into a running pass
    // are covered.
    b.SetEnabled(false);
    d.GetGameObject().SetActive(false);
    Drain();

    // C goes off and on before its turn: it runs once. B comes back behind C's turn and waits for the
    // next pass; D comes back ahead of its turn and runs in this one.
    a.actions["Update"] = [&](Probe& self) {
        c.SetEnabled(false);
        c.SetEnabled(true);
        self.actions.erase("Update");
    };
    c.actions["Update"] = [&](Probe& self) {
        b.SetEnabled(true);
        d.GetGameObject().SetActive(true);
        self.actions.erase("Update");
    };
    engine.Step(0.01f);
    // B misses this Update but gets LateUpdate, because that is a separate pass which begins after
    // B came back.
    EXPECT_THAT(Drain(),
                ElementsAre("A:Update", "C:OnDisable", "C:OnEnable", "C:Update", "B:OnEnable", "D:OnEnable",
                            "D:Update", "A:LateUpdate", "B:LateUpdate", "C:LateUpdate", "D:LateUpdate"));
}

// What C's Update does to the components the pass already called, and the whole frame it makes.
struct BehindThePassCase {
    const char* name;
    // Gets the three components at or before the pass's place. D, the one still ahead, is left out
    // because it must be unaffected.
    std::function<void(Probe& a, Probe& b, Probe& c)> action;
    // The complete trace of the frame, so a lost or repeated call anywhere in it fails the
    // comparison.
    std::vector<std::string> frame;
};

// Takes the engine and trace from FrameLoopTest and adds just the parameter interface, since
// TestWithParam would bring in a second Test base.
class BehindThePassTest : public FrameLoopTest, public ::testing::WithParamInterface<BehindThePassCase> {};

// Components leaving or coming back behind the pass's place neither cost the rest of the pass a call nor
// repeat one.
TEST_P(BehindThePassTest, ChangesBehindThePassLeaveTheRestOfItWhole) {
    auto& a = GameObject::Create("A").AddComponent<Probe>(trace, "A");
    auto& b = GameObject::Create("B").AddComponent<Probe>(trace, "B");
    auto& c = GameObject::Create("C").AddComponent<Probe>(trace, "C");
    GameObject::Create("D").AddComponent<Probe>(trace, "D");
    engine.Step(0.01f);
    Drain();

    c.actions["Update"] = [&](Probe& self) {
        // Removed first, so that the change happens in one Update only.
        self.actions.erase("Update");
        GetParam().action(a, b, c);
    };
    engine.Step(0.01f);
    EXPECT_EQ(Drain(), GetParam().frame);
}

// D:Update is the call at risk. With A, B, C and D at places 0 to 3, taking A out while C runs at
// place 2 moves D to place 2, and a pass that simply went on to place 3 would miss it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BehindThePassTest,
    ::testing::Values(
        BehindThePassCase{"OneDisabled",
                          [](Probe& a, Probe&, Probe&) { a.SetEnabled(false); },
                          {"A:Update", "B:Update", "C:Update", "A:OnDisable", "D:Update", "B:LateUpdate",
                           "C:LateUpdate", "D:LateUpdate"}},
        BehindThePassCase{"TwoDestroyed",
                          [](Probe& a, Probe& b, Probe&) {
                              // Two entries vanish at once, which would move D from place 3 to
                              // place 1.
                              Object::DestroyImmediate(a.GetGameObject());
                              Object::DestroyImmediate(b.GetGameObject());
                          },
                          {"A:Update", "B:Update", "C:Update", "A:OnDisable", "A:OnDestroy", "B:OnDisable",
                           "B:OnDestroy", "D:Update", "C:LateUpdate", "D:LateUpdate"}},
        BehindThePassCase{"ItselfAndOneDisabled",
                          [](Probe& a, Probe&, Probe& c) {
                              // C switches itself off during its own Update, so the pass has to go
                              // on from a place that has just disappeared.
                              c.SetEnabled(false);
                              a.GetGameObject().SetActive(false);
                          },
                          {"A:Update", "B:Update", "C:Update", "C:OnDisable", "A:OnDisable", "D:Update",
                           "B:LateUpdate", "D:LateUpdate"}},
        BehindThePassCase{"OneDisabledAndEnabledAgain",
                          [](Probe&, Probe& b, Probe&) {
                              // B had its Update before C ran. Coming back must not earn it a
                              // second one in this pass, but it does take part in LateUpdate.
                              b.SetEnabled(false);
                              b.SetEnabled(true);
                          },
                          {"A:Update", "B:Update", "C:Update", "B:OnDisable", "B:OnEnable", "D:Update",
                           "A:LateUpdate", "B:LateUpdate", "C:LateUpdate", "D:LateUpdate"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameLoopTest, ActivationsNestedInsideAPassEachWalkTheirOwnObjects) {
    // The Update pass, an activation started from it and another started from a woken component's
    // OnEnable walk at once: none may lose or repeat another's objects.
    auto& trigger = GameObject::Create("Trigger").AddComponent<Probe>(trace, "T");
    GameObject& squad = GameObject::Create("Squad");
    squad.SetActive(false);
    GameObject& flare = GameObject::Create("Flare");
    flare.SetActive(false);
    auto addChild = [&](GameObject& parent, const char* name, const char* label) -> Probe& {
        GameObject& child = GameObject::Create(name);
        // The child joins its inactive parent before it gets a component, so its probe does not
        // wake during the setup.
        child.GetTransform().SetParent(&parent.GetTransform());
        return child.AddComponent<Probe>(trace, label);
    };
    auto& leader = addChild(squad, "Leader", "X");
    addChild(squad, "Wingman", "Y");
    addChild(flare, "Spark", "W");
    // The parents' own probes are added after those of their children. Waking goes from parent to
    // child, while Start and Update follow the order of adding, so the two orders can be told
    // apart in the traces.
    flare.AddComponent<Probe>(trace, "Z");
    squad.AddComponent<Probe>(trace, "O");
    GameObject::Create("Bystander").AddComponent<Probe>(trace, "B");
    engine.Step(0.01f);
    Drain();

    // Starts a second activation while the one for the squad is still under way, between Leader
    // and Wingman.
    leader.actions["OnEnable"] = [&](Probe&) { flare.SetActive(true); };
    bool fired = false;
    trigger.actions["Update"] = [&](Probe&) {
        // The trigger updates in both frames, and the flag lets it activate the squad just once.
        if (!std::exchange(fired, true)) squad.SetActive(true);
    };
    engine.Step(0.01f);
    // The squad wakes O, then X. X's OnEnable sets off the flare, whose Z and W finish before the
    // squad's walk returns to Y. None of the five has started, so B is the only one left to
    // update.
    EXPECT_THAT(Drain(), ElementsAre("T:Update", "O:Awake", "O:OnEnable", "X:Awake", "X:OnEnable", "Z:Awake",
                                     "Z:OnEnable", "W:Awake", "W:OnEnable", "Y:Awake", "Y:OnEnable",
                                     "B:Update", "T:LateUpdate", "B:LateUpdate"));

    engine.Step(0.01f);
    // In the next frame all five start and update in the order they were added: X, Y, W, Z, O.
    // They come between T and B, which were added before and after them.
    EXPECT_THAT(Drain(), ElementsAre("X:Start", "Y:Start", "W:Start", "Z:Start", "O:Start", "T:Update",
                                     "X:Update", "Y:Update", "W:Update", "Z:Update", "O:Update", "B:Update",
                                     "T:LateUpdate", "X:LateUpdate", "Y:LateUpdate", "W:LateUpdate",
                                     "Z:LateUpdate", "O:LateUpdate", "B:LateUpdate"));
}

TEST_F(FrameLoopTest, ExceptionFromACallbackIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    auto& failing = GameObject::Create("Failing").AddComponent<Probe>(trace, "A");
    GameObject::Create("Healthy").AddComponent<Probe>(trace, "B");
    failing.actions["Update"] = [](Probe&) { throw std::runtime_error("jetpack exploded"); };
    engine.Step(0.01f);

    EXPECT_TRUE(log.Contains(LogType::Exception, "jetpack exploded"));
    // The exception ends that one callback. The component stays enabled and still gets its
    // LateUpdate in the same frame.
    EXPECT_EQ(failing.Count("LateUpdate"), 1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "B:Update"), 1);
}

TEST_F(FrameLoopTest, StepFromInsideAFrameIsRefused) {
    LogCapture log;
    auto& probe = GameObject::Create("Nested").AddComponent<Probe>(trace, "A");
    // The inner Step throws out of Update, so the refusal shows up as a logged exception and the
    // outer frame goes on.
    probe.actions["Update"] = [&](Probe&) { engine.Step(0.01f); };
    engine.Step(0.01f);
    EXPECT_TRUE(log.Contains(LogType::Exception, "inside a frame"));
    // The refused call must not have counted as a frame.
    EXPECT_EQ(Time::FrameCount(), 1);
}

TEST(EngineShutdownTest, SendsQuitThenDestroysEveryObject) {
    Trace trace;
    // Held in an optional so that the test can end the engine and still read the trace, which was
    // declared earlier and outlives it.
    std::optional<Engine> engine(std::in_place);
    GameObject::Create("Pilot").AddComponent<Probe>(trace, "A");
    auto& keeper = GameObject::Create("Keeper");
    keeper.AddComponent<Probe>(trace, "K");
    // Such an object outlives scene changes, but not the engine.
    Object::DontDestroyOnLoad(keeper);
    trace.clear();

    engine.reset();
    // Quit reaches every object before the first is destroyed, so a quit handler can still use the
    // others. The kept object goes last.
    EXPECT_THAT(trace, ElementsAre("A:OnApplicationQuit", "K:OnApplicationQuit", "A:OnDisable", "A:OnDestroy",
                                   "K:OnDisable", "K:OnDestroy"));
    EXPECT_EQ(Engine::Current(), nullptr);
}

TEST_F(FrameLoopTest, PauseReachesEveryAwakeComponent) {
    GameObject::Create("Pilot").AddComponent<Probe>(trace, "A");
    Drain();
    // No frame has run, so the probe is awake but not started; that is enough to receive the
    // pause.
    engine.SendApplicationPause(true);
    engine.SendApplicationPause(false);
    EXPECT_THAT(Drain(), ElementsAre("A:Pause", "A:Resume"));
}

TEST_F(FrameLoopTest, RunRealtimeStopsAfterTheFrameThatAskedToQuit) {
    auto& probe = GameObject::Create("Pilot").AddComponent<Probe>(trace, "A");
    probe.actions["Update"] = [](Probe& self) {
        // The count includes the call in progress, so the condition holds during the third Update.
        if (self.Count("Update") == 3) {
            Application::Quit();
        }
    };
    engine.RunRealtime(1000);
    EXPECT_EQ(probe.Count("Update"), 3);
    EXPECT_EQ(Time::FrameCount(), 3);
    // The end of the run is not the end of the engine, which still exists and still counts as
    // playing.
    EXPECT_TRUE(Application::IsPlaying());
}

TEST(EngineTest, OnlyOneEngineAtATime) {
    Engine first;
    EXPECT_EQ(Engine::Current(), &first);
    EXPECT_THROW(Engine second, std::logic_error);
    // The failed construction must not have replaced or cleared the current engine.
    EXPECT_EQ(Engine::Current(), &first);
}

TEST(EngineTest, InvalidConfigurationIsRefused) {
    // NaN needs its own row: every ordered comparison with it is false, so a check for step <= 0
    // alone would let it through.
    const std::pair<float, int> bad[] = {
        {0.0f, 8}, {-0.02f, 8}, {std::numeric_limits<float>::quiet_NaN(), 8}, {0.02f, 0}};
    for (const auto& [step, cap] : bad) {
        EXPECT_THROW(Engine(EngineConfig{step, cap}), std::invalid_argument) << step << " " << cap;
        // A refused engine must not stay registered, or no other could be built after it.
        EXPECT_EQ(Engine::Current(), nullptr);
    }
}

TEST(EngineTest, NothingRunsWithoutAnEngine) {
    EXPECT_FALSE(Application::IsPlaying());
    EXPECT_THROW(GameObject::Create("Orphan"), std::logic_error);
    // Creating an object without an engine throws, whereas this reading simply answers 0.
    EXPECT_EQ(Time::FrameCount(), 0);
}

// ---- fixed steps and clock ----------------------------------------------------------------

class FixedCounter : public MonoBehaviour {
public:
    int count = 0;
    // Each callback combines its own check with the earlier ones, so a single wrong state turns
    // this false for good.
    bool sawFixedState = true;

protected:
    void FixedUpdate() override {
        ++count;
        // Exact comparison is intended: inside a fixed step, the delta must be the fixed delta
        // itself, not a value close to it.
        sawFixedState =
            sawFixedState && Time::InFixedTimeStep() && Time::DeltaTime() == Time::FixedDeltaTime();
    }
    void Update() override { sawFixedState = sawFixedState && !Time::InFixedTimeStep(); }
};

struct FixedCase {
    const char* name;
    float timeScale;
    std::vector<float> frames;
    // One entry per frame: the number of FixedUpdate calls in that frame, not a running total.
    std::vector<int> expectedSteps;
};

// Does not build on FrameLoopTest, whose engine has a longer step; each case makes its own, and
// two cannot exist at once.
class FixedStepTest : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedStepTest, RunsOneFixedUpdatePerWholeScaledStep) {
    const FixedCase& c = GetParam();
    // Steps of 0.02 s, with at most 8 of them in one frame.
    Engine engine(EngineConfig{0.02f, 8});
    Time::SetTimeScale(c.timeScale);
    auto& counter = GameObject::Create("Counter").AddComponent<FixedCounter>();
    std::vector<int> steps;
    for (float dt : c.frames) {
        const int before = counter.count;
        engine.Step(dt);
        steps.push_back(counter.count - before);
    }
    EXPECT_EQ(steps, c.expectedSteps);
    EXPECT_TRUE(counter.sawFixedState);
}

// RemainderCarriesOver: 0.05 runs 2 steps and keeps 0.01; the next 0.05 makes 0.06, so 3 steps;
// the last 0.01 is too short for one. CapDropsTheExcess: 1.005 holds 50 steps, 8 run, and the next
// frame runs none because the other 42 are not made up later. HalfSpeed: 0.08 counts as 0.04, so 2
// steps.
INSTANTIATE_TEST_SUITE_P(
    Cases, FixedStepTest,
    ::testing::Values(FixedCase{"ExactMultiples", 1.0f, {0.04f, 0.04f}, {2, 2}},
                      FixedCase{"RemainderCarriesOver", 1.0f, {0.05f, 0.05f, 0.01f}, {2, 3, 0}},
                      FixedCase{"CapDropsTheExcess", 1.0f, {1.005f, 0.01f}, {8, 0}},
                      FixedCase{"HalfSpeed", 0.5f, {0.08f, 0.08f}, {2, 2}},
                      FixedCase{"Paused", 0.0f, {0.1f, 0.1f}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClockTest, ScaledAndRealTimeAdvanceFromTheStepTime) {
    Engine engine;
    LogCapture log;
    Time::SetTimeScale(0.5f);
    // Four frames of 0.1 s make 0.4 s of real time and, at half speed, 0.2 s of scaled time.
    for (int i = 0; i < 4; ++i) {
        engine.Step(0.1f);
    }
    engine.Step(-1.0f);  // counts as no time
    // The step with negative time adds nothing to the clocks, but it is still the fifth frame.
    EXPECT_EQ(Time::FrameCount(), 5);
    EXPECT_NEAR(Time::ScaledTime(), 0.2f, 1e-6f);
    EXPECT_NEAR(Time::UnscaledTime(), 0.4f, 1e-6f);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 0.4f, 1e-6f);
    // Belongs to the last step, the negative one, so it must be zero and not -0.5.
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.0f);

    Time::SetTimeScale(-1.0f);
    Time::SetFixedDeltaTime(0.0f);
    // One error for each refused value; the scale of 0.5 and the step of 0.02 stay in force.
    EXPECT_EQ(log.Count(LogType::Error), 2u);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.5f);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
}

}  // namespace
}  // namespace engine::test
