#include "engine/Engine.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <thread>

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
    if (!(config.fixedDeltaTime > 0.0f) || std::isinf(config.fixedDeltaTime)) {
        throw std::invalid_argument("EngineConfig::fixedDeltaTime must be a positive number of seconds");
    }
    if (config.maximumFixedStepsPerFrame < 1) {
        throw std::invalid_argument("EngineConfig::maximumFixedStepsPerFrame must be at least 1");
    }
    _world = std::make_unique<detail::World>(config);
    g_current = this;
}

Engine::~Engine() {
    _world->Shutdown();
    _world.reset();
    g_current = nullptr;
}

Engine* Engine::Current() {
    return g_current.load();
}

void Engine::Step(float realDeltaSeconds) {
    _world->Step(realDeltaSeconds);
}

void Engine::RunRealtime(int targetFps) {
    using Clock = std::chrono::steady_clock;
    _world->quitRequested = false;
    const auto framePeriod =
        targetFps > 0
            ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFps))
            : Clock::duration::zero();
    Clock::time_point last = Clock::now();
    bool first = true;
    while (true) {
        const Clock::time_point frameStart = Clock::now();
        const float dt = first ? 0.0f : std::chrono::duration<float>(frameStart - last).count();
        last = frameStart;
        first = false;
        Step(dt);
        if (_world->quitRequested) {
            break;
        }
        if (targetFps > 0) {
            std::this_thread::sleep_until(frameStart + framePeriod);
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
