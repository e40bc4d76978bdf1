/*
 * Checks how coroutines started through a behaviour stop, return a value and end with their
 * object, and how its log helpers reach the console. Each test gets a host component on a fresh
 * game object and moves time forward by stepping the engine, one second per frame by default. The
 * routine handles are inspected between steps.
 */
#include "foundation/di/ZarvoBehaviour.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/WaitInstructions.h"

namespace zarvo {
namespace {

class Host : public ZarvoBehaviour {};

// Copies each message, because a string view need not outlive the call, and puts the level name in
// front.
struct RecordingConsole : engine::ILogHandler {
    std::vector<std::string> lines;
    void LogFormat(engine::LogType type, const engine::Object*, std::string_view message) override {
        lines.push_back(std::string(engine::ToString(type)) + ": " + std::string(message));
    }
    void LogException(const std::exception& e, const engine::Object*) override { lines.push_back(e.what()); }
};

struct Base {
    int value = 0;
};
struct Derived : Base {};

class ZarvoBehaviourTest : public ::testing::Test {
protected:
    void SetUp() override { host = &engine::GameObject::Create("host").AddComponent<Host>(); }
    void Frames(int n, float dt = 1.0f) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
    engine::Engine engine;
    Host* host = nullptr;
};

TEST_F(ZarvoBehaviourTest, StopDuringAWaitLetsTheWaitFinishButNeverAdvancesTheRoutine) {
    int steps = 0;
    // The lambda stays in a named local because a coroutine reads its captures through the closure
    // object, which must live as long as the routine can resume.
    auto body = [&]() -> engine::Routine {
        ++steps;
        co_yield engine::WaitForSeconds{5.0f};
        ++steps;
    };
    ZarvoCoroutine routine = host->ZarvoStartCoroutine(body());
    ASSERT_TRUE(routine.IsRunning());
    ASSERT_TRUE(routine.Coroutine().has_value());
    // Two seconds of the five-second wait have passed when Stop is called.
    Frames(2);
    routine.Stop();
    EXPECT_FALSE(routine.IsRunning());
    EXPECT_TRUE(routine.Coroutine().has_value()) << "the engine routine is not cancelled by Stop";
    // Six more seconds let the wait run out. The handle is then cleared, but the second increment
    // never happens.
    Frames(6);
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(routine.Coroutine().has_value());
}

TEST_F(ZarvoBehaviourTest, TypedRoutineEndsAtTheFirstValueOfExactlyItsType) {
    int after = 0;
    auto body = [&]() -> engine::Routine {
        // The type must match exactly, so this value costs a frame and its 7 is dropped; the
        // result is 42.
        co_yield Derived{{7}};  // a derived value is only a wait
        co_yield Base{42};
        ++after;
    };
    auto routine = host->ZarvoStartCoroutine<Base>(body());
    EXPECT_TRUE(routine.IsRunning());
    Frames(3);
    EXPECT_FALSE(routine.IsRunning());
    EXPECT_EQ(routine.Value().value, 42);
    // The routine is finished at the matching value, so the code behind that yield does not run.
    EXPECT_EQ(after, 0);
}

TEST_F(ZarvoBehaviourTest, RoutineOfADestroyedObjectEndsAndClearsItsHandle) {
    auto body = []() -> engine::Routine {
        // The loop never ends by itself, so only destroying the object can finish the routine.
        for (;;) co_yield engine::WaitForNextFrame{};
    };
    ZarvoCoroutine routine = host->ZarvoStartCoroutine(body());
    Frames(1);
    engine::Object::Destroy(host->GetGameObject());
    Frames(2);
    EXPECT_FALSE(routine.IsRunning());
    EXPECT_FALSE(routine.Coroutine().has_value());
}

TEST_F(ZarvoBehaviourTest, LogsReachTheConsoleWithoutAGlobalLoggerAndLogIfNullNamesTheObject) {
    RecordingConsole console;
    engine::Console::SetLogHandler(&console);
    host->Log("a {0} b {1}", "x", 3);
    // The cast gives the null a pointer type. The next call passes a live object and logs nothing,
    // which is why only two lines are expected.
    host->LogIfNull(static_cast<const engine::Object*>(nullptr), "Target");
    host->LogIfNull(host, "Host");
    // The handler is removed before the local console goes out of scope, so nothing can log into a
    // dead object.
    engine::Console::SetLogHandler(nullptr);
    EXPECT_THAT(console.lines, ::testing::ElementsAre(::testing::HasSubstr("a x b 3"),
                                                      ::testing::HasSubstr("Target is null!")));
}

}  // namespace
}  // namespace zarvo
