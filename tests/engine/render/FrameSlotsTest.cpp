/*
 * Checks the order in which one engine step calls its slots, and that events, screen settings and
 * platform services pass through the backend. The first test gives the engine tracing versions of
 * its slots, which append to one shared trace, and compares the whole trace after a single step.
 * The other tests run a RenderFixture: they queue platform events on its backend, run frames, and
 * look at what the components, the clock and the Screen and Platform calls report.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Application.h"
#include "engine/Screen.h"
#include "engine/render/RenderTestSupport.h"
#include "support/EngineTestSupport.h"

namespace engine {
namespace {

using test::Trace;

// Each slot writes its name into the shared trace.
struct TracingInput final : IInputDevices {
    explicit TracingInput(Trace& t) : trace(t) {}
    void Poll(std::span<const PlatformEvent> events) override {
        trace.push_back("input:" + std::to_string(events.size()));
    }
    Trace& trace;
};
struct TracingAudio final : IAudioOutput {
    explicit TracingAudio(Trace& t) : trace(t) {}
    void Tick(float) override { trace.push_back("audio"); }
    Trace& trace;
};
struct TracingPhysics final : IPhysicsStep {
    explicit TracingPhysics(Trace& t) : trace(t) {}
    void Simulate(float) override { trace.push_back("physics"); }
    void DispatchCollisionCallbacks() override { trace.push_back("collisions"); }
    Trace& trace;
};
struct TracingAnimation final : IAnimationSystem {
    explicit TracingAnimation(Trace& t) : trace(t) {}
    void Update(float) override { trace.push_back("animators"); }
    Trace& trace;
};
struct TracingUi final : IUiSystem {
    explicit TracingUi(Trace& t) : trace(t) {}
    void ProcessEvents(std::span<const PlatformEvent>) override { trace.push_back("ui-events"); }
    void Layout() override { trace.push_back("ui-layout"); }
    Trace& trace;
};
struct TracingRecorder final : IRenderExecutor {
    explicit TracingRecorder(Trace& t) : trace(t) {}
    void Execute(const RenderFrame&) override { trace.push_back("render"); }
    void Present() override { trace.push_back("present"); }
    Trace& trace;
};

// Adds the script callbacks and two coroutine resumptions to the trace. Start launches Fixed,
// which has no loop and so reports once, at the first fixed step after it began waiting. Update
// launches a new End each time it runs, so a traced frame gets its own "EndOfFrame" entry.
class Waiter : public MonoBehaviour {
public:
    explicit Waiter(Trace& t) : trace(t) {}
    Trace& trace;

protected:
    void Start() override { StartCoroutine(Fixed()); }
    void FixedUpdate() override { trace.push_back("FixedUpdate"); }
    void Update() override {
        trace.push_back("Update");
        StartCoroutine(End());
    }
    void LateUpdate() override { trace.push_back("LateUpdate"); }
    void OnDrawGizmos() override { trace.push_back("gizmos"); }

private:
    Routine Fixed() {
        co_yield WaitForFixedUpdate{};
        trace.push_back("WaitForFixedUpdate");
    }
    Routine End() {
        co_yield WaitForEndOfFrame{};
        trace.push_back("EndOfFrame");
    }
};

// A backend whose executor traces too.
class TracingBackend final : public IPlatformBackend {
public:
    // The three slots keep references to the caller's trace, so that trace has to outlive the
    // backend.
    explicit TracingBackend(Trace& t) : _recorder(t), _input(t), _audio(t) {}
    std::string_view Name() const override { return "tracing"; }
    void PollEvents(std::vector<PlatformEvent>& out) override {
        // Written through the recorder's reference, because the backend keeps none of its own.
        _recorder.trace.push_back("events");
        // One event is added per poll, and this is where the 1 in the expected "input:1" comes
        // from.
        out.push_back(PlatformEvent{PlatformEvent::Type::FocusGained});
    }
    IRenderExecutor& Renderer() override { return _recorder; }
    IFrameClock& Clock() override { return _clock; }
    IDisplay& Display() override { return _headless.Display(); }
    IPlatformServices& Services() override { return _headless.Services(); }
    IInputDevices& InputDevices() override { return _input; }
    IAudioOutput& AudioOutput() override { return _audio; }
    ILogHandler& LogHandler() override { return _headless.LogHandler(); }
    bool DecodeImage(std::span<const std::uint8_t>, int&, int&, std::vector<std::uint8_t>&) override {
        return false;
    }

private:
    TracingRecorder _recorder;
    TracingInput _input;
    TracingAudio _audio;
    FakeFrameClock _clock;
    HeadlessBackend _headless;
};

TEST(FrameSlotsTest, SlotsRunInTheFrameOrder) {
    // Declared before the engine and therefore destroyed after it: the slots and the Waiter write
    // through references to it.
    Trace trace;
    // The first value equals the 0.02f passed to the traced Step, and the expected trace holds
    // exactly one fixed step.
    EngineConfig config(0.02f, 8);
    config.backend = std::make_unique<TracingBackend>(trace);
    config.physics = std::make_unique<TracingPhysics>(trace);
    config.animation = std::make_unique<TracingAnimation>(trace);
    config.ui = std::make_unique<TracingUi>(trace);
    Engine engine(std::move(config));
    engine.SetGizmosEnabled(true);
    GameObject::Create("w").AddComponent<Waiter>(trace);
    engine.Step(0.0f);  // Start runs in the next frame
    // Drops what the zero-length step recorded, so that the comparison covers a single frame.
    trace.clear();
    engine.Step(0.02f);
    // The comparison is exact, so an extra, missing or moved entry fails. "WaitForFixedUpdate" has
    // to follow the collision callbacks, and "EndOfFrame" has to follow present.
    EXPECT_EQ(trace, (Trace{"events", "FixedUpdate", "physics", "collisions", "WaitForFixedUpdate", "input:1",
                            "ui-events", "Update", "animators", "LateUpdate", "audio", "gizmos", "ui-layout",
                            "render", "present", "EndOfFrame"}));
}

TEST(FrameSlotsTest, ScriptedQuitEndsTheRealtimeLoopOnTheFakeClock) {
    test::RenderFixture fixture;
    // These events are waiting before the loop starts and must not end it; only the later Quit
    // may.
    for (int i = 0; i < 3; ++i) {
        fixture.Backend().QueueEvent(PlatformEvent{PlatformEvent::Type::FocusLost});
    }
    // Both pointers are assigned after AddComponent returns and have to be set before the first
    // frame, because Update dereferences them without a check.
    struct Counter : MonoBehaviour {
        int* frames;
        HeadlessBackend* backend;
        void Update() override {
            // Equality rather than a threshold queues a single Quit: the count is 5 in the fifth
            // Update and already 6 in the last one.
            if (++*frames == 5) {
                backend->QueueEvent(PlatformEvent{PlatformEvent::Type::Quit});
            }
        }
    };
    int frames = 0;
    auto& counter = GameObject::Create("c").AddComponent<Counter>();
    counter.frames = &frames;
    counter.backend = &fixture.Backend();
    Screen::SetTargetFrameRate(50);
    fixture.GetEngine().RunRealtime(60);
    // The quit queued in the fifth Update is polled at the start of the sixth frame, which still
    // runs whole; the loop paced the five frames before it on the fake clock.
    EXPECT_EQ(frames, 6);
    // At a target of 50 frames a second each paced frame takes 0.02 s, so five give 0.1 s. The
    // sixth frame adds no wait of its own.
    EXPECT_NEAR(fixture.Backend().Fake()->Now(), 5 * 0.02, 1e-9);
    EXPECT_EQ(Screen::TargetFrameRate(), 50);
}

TEST(FrameSlotsTest, PauseAndResumeEventsReachTheComponents) {
    Trace trace;  // outlives the engine, whose shutdown still reports to the probe
    test::RenderFixture fixture;
    GameObject::Create("p").AddComponent<test::Probe>(trace, "p");
    // Each event is queued before its own frame, and the counts of 1 below show that it is
    // delivered once and not repeated in the other frame.
    fixture.Backend().QueueEvent(PlatformEvent{PlatformEvent::Type::Pause});
    fixture.Frame();
    fixture.Backend().QueueEvent(PlatformEvent{PlatformEvent::Type::Resume});
    fixture.Frame();
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "p:Pause"), 1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "p:Resume"), 1);
    EXPECT_FALSE(fixture.GetEngine().QuitRequested());
}

TEST(FrameSlotsTest, DisplayAndPlatformServicesGoThroughTheBackend) {
    test::RenderFixture fixture(1920, 1080);
    fixture.Backend().SetSafeArea({0, 40, 1920, 1000});
    fixture.Backend().SetModes({{1920, 1080, 60}, {1280, 720, 0}, {2560, 1440, 144}, {1920, 1080, 60}});
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 40, 1920, 1000}));
    // Four modes go in and two come out: the repeated 1920 by 1080 entry appears once, the entry
    // whose last value is 0 is left out, and the larger mode comes first.
    EXPECT_EQ(Screen::Resolutions(), (std::vector<DisplayMode>{{2560, 1440, 144}, {1920, 1080, 60}}));
    // This size is accepted although the list returned just above does not contain it.
    Screen::SetResolution(1280, 720, FullScreenMode::FullScreenWindow);
    EXPECT_EQ(Screen::Width(), 1280);
    EXPECT_EQ(Screen::GetFullScreenMode(), FullScreenMode::FullScreenWindow);
    Screen::SetVSync(false);
    Screen::SetKeepAwake(true);
    EXPECT_FALSE(Screen::VSync());
    EXPECT_TRUE(Screen::KeepAwake());
    EXPECT_EQ(Screen::TargetFrameRate(), -1);
    EXPECT_TRUE(Platform::SetClipboard("invite-code"));
    EXPECT_EQ(Platform::GetClipboard(), "invite-code");
    EXPECT_TRUE(Platform::OpenUrl("https://example.invalid/help"));
    EXPECT_EQ(fixture.Backend().LastOpenedUrl(), "https://example.invalid/help");
    EXPECT_FALSE(Platform::IsMobile());
    // Compares addresses: the console's default handler has to be the backend's own object, not an
    // equal one.
    EXPECT_EQ(&Console::DefaultLogHandler(), &fixture.Backend().LogHandler());
}

}  // namespace
}  // namespace engine
