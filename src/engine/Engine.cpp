/*
 * Admits one engine at a time and passes its calls on to the World it owns, where the frame itself
 * is run. The constructor checks the config before building anything and publishes the engine
 * last; the destructor undoes this with the world first, then the locals. RunRealtime is a loop
 * around Step that measures time, watches the quit flag and paces frames.
 */
#include "engine/Engine.h"

#include <atomic>
#include <cmath>
#include <stdexcept>

#include "engine/Console.h"
#include "engine/FramePacing.h"
#include "engine/detail/RenderSystem.h"

#include "engine/detail/World.h"

namespace engine {

namespace {
// Atomic so Application::Quit may be called from another thread.
std::atomic<Engine*> g_current{nullptr};
}  // namespace

Engine::Engine(EngineConfig config) {
    if (g_current.load() != nullptr) {
        throw std::logic_error("An engine is already running in this process");
    }
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused along with 0 and negatives.
    if (!(config.fixedDeltaTime > 0.0f) || std::isinf(config.fixedDeltaTime)) {
        throw std::invalid_argument("EngineConfig::fixedDeltaTime must be a positive number of seconds");
    }
    if (config.maximumFixedStepsPerFrame < 1) {
        throw std::invalid_argument("EngineConfig::maximumFixedStepsPerFrame must be at least 1");
    }
    _world = std::make_unique<detail::World>(std::move(config));
    Console::SetDefaultLogHandler(&_world->Backend().LogHandler());
    g_current = this;
}

Engine::~Engine() {
    // Shutdown runs while _world is still set, so code it calls can use this engine's methods.
    _world->Shutdown();
    _world.reset();
    // Newest first: a later local may refer to an earlier one.
    while (!_locals.empty()) {
        _locals.pop_back();
    }
    Console::SetDefaultLogHandler(nullptr);
    // Cleared last, so destructors run above still find this engine through Current().
    g_current = nullptr;
}

IPlatformBackend& Engine::Backend() {
    return _world->Backend();
}

IUiSystem* Engine::Ui() {
    return _world->Ui();
}

std::span<const PlatformEvent> Engine::FrameEvents() const {
    return _world->FrameEvents();
}

Engine* Engine::Current() {
    return g_current.load();
}

void Engine::Step(float realDeltaSeconds) {
    _world->Step(realDeltaSeconds);
}

void Engine::RunRealtime(int targetFps) {
    IFrameClock& clock = _world->Backend().Clock();
    // Drops a quit requested before the loop, which would otherwise end it after one frame.
    _world->quitRequested = false;
    double last = clock.Now();
    bool first = true;
    FramePacer pacer;
    while (true) {
        const double frameStart = clock.Now();
        const float dt = first ? 0.0f : static_cast<float>(frameStart - last);
        last = frameStart;
        first = false;
        Step(dt);
        // Tested before pacing, so a quit leaves after the finished frame without sleeping.
        if (_world->quitRequested) {
            break;
        }
        const int set = _world->Render().targetFrameRate;
        // 0: never set, so the caller's target; -1: set to uncapped.
        const int fps = set != 0 ? set : targetFps;
        if (fps > 0) {
            // At 50 fps a first frame started at 10.000 gets slot 10.020; if the next one wakes at
            // 10.021, its slot is still 10.040.
            clock.SleepUntil(pacer.NextSlot(frameStart, clock.Now(), 1.0 / fps));
        } else {
            pacer.Reset();
        }
    }
}

void Engine::SendApplicationPause(bool paused) {
    _world->SendApplicationPause(paused);
}

void Engine::SetGizmosEnabled(bool enabled) {
    _world->gizmosEnabled = enabled;
}

bool Engine::GizmosEnabled() const {
    return _world->gizmosEnabled;
}

void Engine::RequestQuit() {
    _world->quitRequested = true;
}

bool Engine::QuitRequested() const {
    return _world->quitRequested;
}

}  // namespace engine
