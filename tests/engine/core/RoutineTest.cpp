/*
 * Checks coroutine routines at two levels: the Routine type stepped by hand with MoveNext, and
 * routines that an engine schedules through StartCoroutine. Starting a routine runs its body up to
 * the first yield at once; the yielded value then decides at which point of which frame it goes
 * on. Helper routines write labels with the current frame number into a trace, so the expected
 * lists show both order and timing. Frames count from 0, and work done before the first Step also
 * reads frame 0. FrameGuard locals count released frames, which shows that a stopped, finished or
 * orphaned routine is freed exactly once.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <stdexcept>
#include <string>

#include "support/EngineTestSupport.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// Counts destroyed routine frames: a local of this type lives in the frame.
class FrameGuard {
public:
    explicit FrameGuard(int* destroyed) : _destroyed(destroyed) {}
    // A copy would count the same frame twice, so the guard can only be built in place.
    FrameGuard(const FrameGuard&) = delete;
    FrameGuard& operator=(const FrameGuard&) = delete;
    ~FrameGuard() { ++*_destroyed; }

private:
    int* _destroyed;
};

// The vector is taken by value and so lives in the coroutine frame; a reference to the caller's
// temporary would dangle after the first suspension.
Routine YieldValues(std::vector<std::any> values) {
    for (const std::any& value : values) {
        co_yield value;
    }
}

// The counter goes up before the first yield, so a value of 1 after the failure shows that the
// body was not started over.
Routine Throwing(int* steps) {
    ++*steps;
    co_yield WaitForNextFrame{};
    throw std::runtime_error("routine failed");
}

// Writes nothing before the wait, so its single entry marks the moment of resumption.
Routine YieldThenRecord(std::any wait, Trace* trace, std::string label) {
    co_yield wait;
    trace->push_back(label);
}

// Writes one entry per step and a closing one. Started with frames = 2 and label "h", it gives
// h0@0 inside StartCoroutine, h1@0 in the first step and hend@1 in the second. The trace and the
// counter are held by pointer and must outlive the routine.
Routine RecordFrames(Trace* trace, std::string label, int frames, int* destroyed = nullptr) {
    // Optional, because a guard is wanted only when the caller passes a counter; emplace builds it
    // inside the frame without a copy.
    std::optional<FrameGuard> guard;
    if (destroyed != nullptr) {
        guard.emplace(destroyed);
    }
    for (int i = 0; i < frames; ++i) {
        trace->push_back(label + std::to_string(i) + "@" + std::to_string(Time::FrameCount()));
        co_yield nullptr;
    }
    trace->push_back(label + "end@" + std::to_string(Time::FrameCount()));
}

// ---- the Routine type ---------------------------------------------------------------------

TEST(RoutineTypeTest, StepsFromOutsideAndKeepsExactYieldTypes) {
    Routine routine = YieldValues({std::any(WaitForSeconds{2.0f}), std::any(42), std::any()});
    EXPECT_FALSE(routine.Done());
    EXPECT_FALSE(routine.Current().has_value());  // the body has not run yet

    // MoveNext returns true when the body stopped at a yield and false once it has ended, also on
    // further calls.
    ASSERT_TRUE(routine.MoveNext());
    ASSERT_EQ(routine.Current().type(), typeid(WaitForSeconds));
    EXPECT_FLOAT_EQ(std::any_cast<WaitForSeconds>(routine.Current()).seconds, 2.0f);
    ASSERT_TRUE(routine.MoveNext());
    EXPECT_EQ(std::any_cast<int>(routine.Current()), 42);
    ASSERT_TRUE(routine.MoveNext());
    // An empty value is a valid yield: MoveNext returned true, so emptiness does not mean the end.
    EXPECT_FALSE(routine.Current().has_value());
    EXPECT_FALSE(routine.MoveNext());
    EXPECT_TRUE(routine.Done());
    EXPECT_FALSE(routine.MoveNext());
}

TEST(RoutineTypeTest, NestedRoutineIsCarriedAsNestedRoutine) {
    Trace trace;
    // The lambda takes the trace as a parameter instead of capturing it. Parameters are copied
    // into the coroutine frame, while captures belong to the closure, a temporary that is gone
    // after this line. The other lambdas used as routines below follow the same rule.
    auto outer = [](Trace* t) -> Routine { co_yield RecordFrames(t, "inner", 1); }(&trace);
    ASSERT_TRUE(outer.MoveNext());
    const auto* nested = std::any_cast<NestedRoutine>(&outer.Current());
    ASSERT_NE(nested, nullptr);
    ASSERT_NE(nested->routine, nullptr);
    // Yielding a routine only hands it over; running it is up to whoever steps the outer one.
    EXPECT_FALSE(nested->routine->Done());
}

TEST(RoutineTypeTest, ExceptionLeavesMoveNextAndFinishes) {
    int steps = 0;
    Routine routine = Throwing(&steps);
    EXPECT_TRUE(routine.MoveNext());
    // The exception reaches the caller of MoveNext, and the routine counts as finished afterwards.
    EXPECT_THROW(routine.MoveNext(), std::runtime_error);
    EXPECT_TRUE(routine.Done());
    EXPECT_EQ(steps, 1);
}

TEST(RoutineTypeTest, DestroyingOrMovingReleasesTheFrameOnce) {
    int destroyed = 0;
    Trace trace;
    {
        Routine routine = RecordFrames(&trace, "r", 3, &destroyed);
        // The body has to run to its first yield, otherwise no guard exists and the count would
        // stay 0.
        routine.MoveNext();
        Routine moved = std::move(routine);
        // The moved-from routine owns no frame and reports itself done; only the new owner
        // releases the frame when the block ends.
        EXPECT_TRUE(routine.Done());
        EXPECT_FALSE(moved.Done());
    }
    EXPECT_EQ(destroyed, 1);
}

// ---- scheduling ---------------------------------------------------------------------------

class Host : public MonoBehaviour {};

class RoutineTest : public ::testing::Test {
protected:
    Host& NewHost(const std::string& name = "Host") { return GameObject::Create(name).AddComponent<Host>(); }
    void Steps(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) {
            engine.Step(dt);
        }
    }

    // Routines keep a pointer to this, so it is declared before the engine and destroyed after it.
    Trace trace;
    Engine engine{EngineConfig{0.02f, 8}};
};

// One way of waiting and the frame in which it should end. The name becomes part of the test name,
// so it must be unique and made of letters, digits or underscores. The wait is a function, so its
// value is built inside the running test.
struct WaitCase {
    const char* name;
    std::function<std::any()> wait;
    float timeScale;
    std::optional<int> resumedInFrame;  // nullopt: not within ten frames
};

class WaitKindTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

// Leaves the optional empty if the wait never ends, which matches the nullopt cases.
Routine ResumeRecorder(std::any wait, std::optional<int>* resumedInFrame) {
    co_yield wait;
    *resumedInFrame = static_cast<int>(Time::FrameCount());
}

TEST_P(WaitKindTest, ResumesInTheExpectedFrame) {
    const WaitCase& c = GetParam();
    Time::SetTimeScale(c.timeScale);
    std::optional<int> resumed;
    Coroutine handle = NewHost().StartCoroutine(ResumeRecorder(c.wait(), &resumed));
    EXPECT_TRUE(handle.IsRunning());
    Steps(10);
    EXPECT_EQ(resumed, c.resumedInFrame);
    EXPECT_EQ(handle.IsDone(), c.resumedInFrame.has_value());
}

// Each step adds 0.1 s of real time, and 0.1 times the time scale of game time. A wait of 0.25 s
// is over when the third step reaches 0.3, which is frame 2. At half speed a step adds 0.05, so
// 0.22 s takes five steps, ending in frame 4. At scale 0 game time stands still, so scaled and
// fixed-update waits never end, while the realtime one still ends in frame 2. Values that are not
// a known wait count as waiting for the next frame.
INSTANTIATE_TEST_SUITE_P(
    Cases, WaitKindTest,
    ::testing::Values(
        WaitCase{"NextFrame", [] { return std::any(WaitForNextFrame{}); }, 1.0f, 0},
        WaitCase{"EmptyValue", [] { return std::any(); }, 1.0f, 0},
        WaitCase{"Nullptr", [] { return std::any(nullptr); }, 1.0f, 0},
        WaitCase{"UnknownValue", [] { return std::any(std::string("soon")); }, 1.0f, 0},
        WaitCase{"Seconds", [] { return std::any(WaitForSeconds{0.25f}); }, 1.0f, 2},
        WaitCase{"SecondsAtHalfSpeed", [] { return std::any(WaitForSeconds{0.22f}); }, 0.5f, 4},
        WaitCase{"SecondsWhilePaused", [] { return std::any(WaitForSeconds{0.05f}); }, 0.0f, std::nullopt},
        WaitCase{"RealtimeWhilePaused", [] { return std::any(WaitForSecondsRealtime{0.25f}); }, 0.0f, 2},
        WaitCase{"Until", [] { return std::any(WaitUntil{[] { return Time::FrameCount() >= 3; }}); }, 1.0f,
                 3},
        WaitCase{"While", [] { return std::any(WaitWhile{[] { return Time::FrameCount() < 5; }}); }, 1.0f, 5},
        WaitCase{"EndOfFrame", [] { return std::any(WaitForEndOfFrame{}); }, 1.0f, 0},
        WaitCase{"FixedUpdate", [] { return std::any(WaitForFixedUpdate{}); }, 1.0f, 0},
        WaitCase{"FixedUpdateWhilePaused", [] { return std::any(WaitForFixedUpdate{}); }, 0.0f,
                 std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, EachWaitResumesAtItsPointInTheFrame) {
    Host& host = NewHost();
    auto& probe = host.GetGameObject().AddComponent<Probe>(trace, "P");
    (void)probe;
    engine.SetGizmosEnabled(true);
    // Started in a different order from the one in which they resume, so the order in the trace
    // comes from the kind of wait.
    host.StartCoroutine(YieldThenRecord(WaitForEndOfFrame{}, &trace, "R:EndOfFrame"));
    host.StartCoroutine(YieldThenRecord(WaitForNextFrame{}, &trace, "R:NextFrame"));
    host.StartCoroutine(YieldThenRecord(WaitForFixedUpdate{}, &trace, "R:FixedUpdate"));
    trace.clear();

    // One step of exactly the fixed period gives a single FixedUpdate.
    engine.Step(0.02f);
    EXPECT_THAT(trace, ElementsAre("P:Start", "P:FixedUpdate", "R:FixedUpdate", "P:Update", "R:NextFrame",
                                   "P:LateUpdate", "P:OnDrawGizmos", "R:EndOfFrame"));
}

TEST_F(RoutineTest, FirstStepRunsAtStartAndYieldingInALoopNeverSpins) {
    int endOfFrameSteps = 0;
    int untilSteps = 0;
    Host& host = NewHost();
    host.StartCoroutine([](int* n) -> Routine {
        for (;;) {
            ++*n;
            co_yield WaitForEndOfFrame{};
        }
    }(&endOfFrameSteps));
    host.StartCoroutine([](int* n) -> Routine {
        for (;;) {
            ++*n;
            // The condition already holds, yet the routine may go on only once per frame; resuming
            // it again within the same pass would never finish.
            co_yield WaitUntil{[] { return true; }};
        }
    }(&untilSteps));
    EXPECT_EQ(endOfFrameSteps, 1);
    EXPECT_EQ(untilSteps, 1);
    Steps(3);
    // One run at the start plus one for each of the three steps.
    EXPECT_EQ(endOfFrameSteps, 4);
    EXPECT_EQ(untilSteps, 4);
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
    Host& host = NewHost();
    Coroutine parent = host.StartCoroutine([](Trace* t) -> Routine {
        t->push_back("parent@" + std::to_string(Time::FrameCount()));
        co_yield RecordFrames(t, "inner", 2);
        t->push_back("parent-after@" + std::to_string(Time::FrameCount()));
    }(&trace));
    Steps(1);
    EXPECT_TRUE(parent.IsRunning());
    Steps(2);
    // The nested routine starts inside StartCoroutine, hence inner0@0 before any step. The parent
    // goes on in the same frame in which the nested one ends, without losing a frame.
    EXPECT_THAT(trace, ElementsAre("parent@0", "inner0@0", "inner1@0", "innerend@1", "parent-after@1"));
    EXPECT_TRUE(parent.IsDone());
}

TEST_F(RoutineTest, WaitingOnAHandleResumesWhenThatRoutineEnds) {
    Host& host = NewHost();
    Coroutine worker = host.StartCoroutine(RecordFrames(&trace, "w", 2));
    // This label carries no frame number, so the trace shows only that the waiter follows the
    // worker's end.
    host.StartCoroutine(YieldThenRecord(worker, &trace, "waiter@"));
    Steps(3);
    EXPECT_THAT(trace, ElementsAre("w0@0", "w1@0", "wend@1", "waiter@"));
    EXPECT_TRUE(worker.IsDone());
}

TEST_F(RoutineTest, StoppingEndsTheRoutineAndDestroysItsFrame) {
    Host& host = NewHost();
    int destroyed = 0;
    Coroutine one = host.StartCoroutine(RecordFrames(&trace, "a", 5, &destroyed));
    Coroutine copy = one;
    host.StartCoroutine(RecordFrames(&trace, "b", 5, &destroyed));
    Steps(1);
    // Handles are compared by the routine they refer to: stopping through the copy also ends the
    // original, and the frame is released before the call returns.
    host.StopCoroutine(copy);
    EXPECT_TRUE(one.IsDone());
    EXPECT_EQ(destroyed, 1);
    host.StopAllCoroutines();
    EXPECT_EQ(destroyed, 2);
    trace.clear();
    Steps(2);
    EXPECT_TRUE(trace.empty());
}

TEST_F(RoutineTest, StoppingAParentStopsItsNestedRoutine) {
    Host& host = NewHost();
    int destroyed = 0;
    Coroutine parent = host.StartCoroutine(
        [](Trace* t, int* d) -> Routine { co_yield RecordFrames(t, "inner", 5, d); }(&trace, &destroyed));
    // No step is needed first: the nested routine has already run to its first yield, so its guard
    // exists and is counted here.
    host.StopCoroutine(parent);
    EXPECT_EQ(destroyed, 1);
    trace.clear();
    Steps(2);
    EXPECT_TRUE(trace.empty());
}

TEST_F(RoutineTest, RoutinesEndWhenTheirObjectIsDestroyedOrDeactivated) {
    Host& doomed = NewHost("Doomed");
    GameObject& parent = GameObject::Create("Parent");
    Host& child = NewHost("Child");
    child.GetTransform().SetParent(&parent.GetTransform());
    int destroyed = 0;
    Coroutine a = doomed.StartCoroutine(RecordFrames(&trace, "a", 5, &destroyed));
    Coroutine b = child.StartCoroutine(RecordFrames(&trace, "b", 5, &destroyed));

    // Destroy waits for the end of the frame, so this routine is checked after the step.
    // Deactivating the parent ends the child's routine at once, although the child's own flag is
    // unchanged.
    Object::Destroy(doomed.GetGameObject());
    parent.SetActive(false);
    EXPECT_TRUE(b.IsDone());
    Steps(1);
    EXPECT_TRUE(a.IsDone());
    EXPECT_EQ(destroyed, 2);
    trace.clear();
    // Reactivating does not bring ended routines back.
    parent.SetActive(true);
    Steps(2);
    EXPECT_TRUE(trace.empty());
}

TEST_F(RoutineTest, RoutinesEndedOrStartedByAResumedOneCountAtOnce) {
    // One pass resumes each routine that was waiting when it began, once: a routine ended meanwhile is
    // skipped, one started meanwhile waits for the next pass.
    Host& killer = NewHost("Killer");
    Host& victim = NewHost("Victim");
    Host& bystander = NewHost("Bystander");
    killer.StartCoroutine([](Trace* t, Host* doomed, Host* other) -> Routine {
        co_yield nullptr;
        Object::DestroyImmediate(doomed->GetGameObject());
        other->StartCoroutine(RecordFrames(t, "late", 1));
        t->push_back("killed@" + std::to_string(Time::FrameCount()));
    }(&trace, &victim, &bystander));
    Coroutine doomed = victim.StartCoroutine(RecordFrames(&trace, "v", 5));
    bystander.StartCoroutine(RecordFrames(&trace, "b", 2));
    Steps(3);
    // The killer was started first and so resumes first: v1 never appears. The late routine takes
    // its first step inside StartCoroutine, so late0@0 stands before killed@0, and its next step
    // waits until frame 1.
    EXPECT_THAT(trace, ElementsAre("v0@0", "b0@0", "late0@0", "killed@0", "b1@0", "bend@1", "lateend@1"));
    EXPECT_TRUE(doomed.IsDone());
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectRunsNothing) {
    LogCapture log;
    Host& host = NewHost();
    host.GetGameObject().SetActive(false);
    Coroutine handle = host.StartCoroutine(RecordFrames(&trace, "a", 1));
    // The caller still gets a usable handle, one that is already done, and the body is never
    // entered.
    EXPECT_TRUE(handle.IsDone());
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(log.Contains(LogType::Error, "inactive"));
}

TEST_F(RoutineTest, ExceptionEndsOnlyTheFailingRoutine) {
    LogCapture log;
    Host& host = NewHost();
    int steps = 0;
    Coroutine failing = host.StartCoroutine(Throwing(&steps));
    Coroutine healthy = host.StartCoroutine(RecordFrames(&trace, "h", 2));
    Steps(3);
    EXPECT_TRUE(failing.IsDone());
    EXPECT_TRUE(log.Contains(LogType::Exception, "routine failed"));
    // The healthy routine was started after the failing one, so h1@0 shows that the pass went on
    // after the exception, which is logged instead of leaving Step.
    EXPECT_THAT(trace, ElementsAre("h0@0", "h1@0", "hend@1"));
    EXPECT_TRUE(healthy.IsDone());
}

// A coroutine may be destroyed only while it is suspended, so a routine that ends itself still
// runs on to its next yield, and its frame is released after that. The failure lines behind that
// yield would be reached only by a wrong resume, and the count of 2 shows that each frame was
// freed once.
TEST_F(RoutineTest, RoutineMayDestroyItsOwnObjectOrStopItself) {
    Host& selfDestroying = NewHost("A");
    Host& selfStopping = NewHost("B");
    int destroyed = 0;
    Coroutine a = selfDestroying.StartCoroutine([](Host* host, int* d) -> Routine {
        FrameGuard guard{d};
        co_yield nullptr;
        Object::DestroyImmediate(host->GetGameObject());
        co_yield nullptr;
        ADD_FAILURE() << "resumed after its object was destroyed";
    }(&selfDestroying, &destroyed));
    Coroutine b = selfStopping.StartCoroutine([](Host* host, int* d) -> Routine {
        FrameGuard guard{d};
        co_yield nullptr;
        host->StopAllCoroutines();
        co_yield nullptr;
        ADD_FAILURE() << "resumed after stopping itself";
    }(&selfStopping, &destroyed));
    Steps(3);
    EXPECT_TRUE(a.IsDone());
    EXPECT_TRUE(b.IsDone());
    EXPECT_EQ(destroyed, 2);
}

}  // namespace
}  // namespace engine::test
