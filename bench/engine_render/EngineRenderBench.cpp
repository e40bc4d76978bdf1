// CPU time per frame to submit, sort and batch 10,000 sprites and 2,000 particles: on the
// recording (headless) backend, and through the SDL2 + OpenGL backend when a display can be made
// (run it under xvfb-run for Mesa's software GL). Reports draw calls and heap allocations per
// frame after warm-up.
// And the realtime loop's frame pacing (BM_PacedFrames60).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/ParticleSystem.h"
#include "engine/SpriteRenderer.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/sdl/SdlBackend.h"

namespace {

std::atomic<std::int64_t> g_allocations{0};

}  // namespace

// Counts heap allocations so the figure "allocations per frame" can be reported. (GCC takes the
// free in a replaced operator delete for a mismatch.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

void BuildScene() {
    auto& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<engine::Camera>().orthographicSize = 10.0f;

    auto texture = std::make_shared<engine::Texture2D>(256, 16);
    std::shared_ptr<engine::Sprite> frames[16];
    for (int i = 0; i < 16; ++i) {
        frames[i] =
            engine::Sprite::Create(texture, {16.0f * static_cast<float>(i), 0, 16, 16}, {0.5f, 0.5f}, 16.0f);
    }
    const char* layers[] = {"Background", "Avatars", "Foreground"};
    for (int i = 0; i < 10000; ++i) {
        auto& object = engine::GameObject::Create("s");
        object.GetTransform().SetPosition(
            {static_cast<float>(i % 100) * 0.3f - 15.0f, static_cast<float>(i / 100) * 0.2f - 10.0f, 0.0f});
        auto& sprite = object.AddComponent<engine::SpriteRenderer>();
        sprite.SetSprite(frames[i % 16]);
        sprite.SetSortingLayerName(layers[i % 3]);
        sprite.SetSortingOrder(i % 7);
    }
    auto& particles = engine::GameObject::Create("burst").AddComponent<engine::ParticleSystem>();
    particles.playOnAwake = false;
    particles.maxParticles = 2000;
    particles.startLifetimeMin = particles.startLifetimeMax = 1e6f;
    particles.useAutoRandomSeed = false;
    particles.radius = 8.0f;
    particles.startSpeedMin = particles.startSpeedMax = 0.0f;  // they stay in view
    particles.Emit(2000);
}

void RunFrames(benchmark::State& state, std::unique_ptr<engine::IPlatformBackend> backend,
               const engine::RenderFrame* (*lastFrame)(engine::IPlatformBackend&)) {
    engine::IPlatformBackend& raw = *backend;
    engine::EngineConfig config;
    config.backend = std::move(backend);
    engine::Engine engine(std::move(config));
    BuildScene();
    for (int i = 0; i < 5; ++i) {
        engine.Step(1.0f / 60.0f);  // warm-up: buffers reach their size
    }
    const std::int64_t before = g_allocations.load();
    std::int64_t frames = 0;
    for (auto _ : state) {
        engine.Step(1.0f / 60.0f);
        ++frames;
    }
    const std::int64_t allocations = g_allocations.load() - before;
    const engine::RenderFrame* frame = lastFrame(raw);
    state.counters["draw_calls"] = frame != nullptr ? static_cast<double>(frame->DrawCallCount()) : 0.0;
    state.counters["items"] = frame != nullptr ? static_cast<double>(frame->items.size()) : 0.0;
    state.counters["allocs_per_frame"] =
        frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}

void BM_RecordingBackend_10kSprites2kParticles(benchmark::State& state) {
    RunFrames(state,
              std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Options{1920, 1080, true}),
              [](engine::IPlatformBackend& b) {
                  return static_cast<engine::HeadlessBackend&>(b).Recorder().LastFrame();
              });
}
BENCHMARK(BM_RecordingBackend_10kSprites2kParticles)->Unit(benchmark::kMillisecond);

// The OpenGL executor keeps no frame; the engine's recorded one is read through the same engine.
const engine::RenderFrame* g_glFrame = nullptr;

class CountingGl final : public engine::IPlatformBackend {
public:
    explicit CountingGl(std::unique_ptr<engine::SdlBackend> inner) : _inner(std::move(inner)), _tap(*this) {}
    std::string_view Name() const override { return _inner->Name(); }
    void PollEvents(std::vector<engine::PlatformEvent>& out) override { _inner->PollEvents(out); }
    engine::IRenderExecutor& Renderer() override { return _tap; }
    engine::IFrameClock& Clock() override { return _inner->Clock(); }
    engine::IDisplay& Display() override { return _inner->Display(); }
    engine::IPlatformServices& Services() override { return _inner->Services(); }
    engine::IInputDevices& InputDevices() override { return _inner->InputDevices(); }
    engine::IAudioOutput& AudioOutput() override { return _inner->AudioOutput(); }
    engine::ILogHandler& LogHandler() override { return _inner->LogHandler(); }
    bool DecodeImage(std::span<const std::uint8_t> bytes, int& w, int& h,
                     std::vector<std::uint8_t>& rgba) override {
        return _inner->DecodeImage(bytes, w, h, rgba);
    }

private:
    struct Tap final : engine::IRenderExecutor {
        explicit Tap(CountingGl& o) : owner(o) {}
        void Execute(const engine::RenderFrame& frame) override {
            g_glFrame = &frame;
            owner._inner->Renderer().Execute(frame);
        }
        void Present() override { owner._inner->Renderer().Present(); }
        CountingGl& owner;
    };
    std::unique_ptr<engine::SdlBackend> _inner;
    Tap _tap;
};

void BM_OpenGlBackend_10kSprites2kParticles(benchmark::State& state) {
    std::string error;
    auto sdl = engine::SdlBackend::Create({"bench", 1280, 720, false}, error);
    if (!sdl) {
        state.SkipWithError(("no display: " + error).c_str());
        return;
    }
    RunFrames(state, std::make_unique<CountingGl>(std::move(sdl)),
              [](engine::IPlatformBackend&) { return g_glFrame; });
}
BENCHMARK(BM_OpenGlBackend_10kSprites2kParticles)->Unit(benchmark::kMillisecond);

// The realtime loop's pacing at 60 frames a second on the headless backend's steady clock, over 120 light
// frames: how late each frame starts after its slot (the first frame's start plus whole periods) and the
// rate the loop keeps. Counters: late_ms_mean and late_ms_max, per frame; fps, frames over the run's time.
void BM_PacedFrames60(benchmark::State& state) {
    constexpr int Frames = 120;
    constexpr double Period = 1.0 / 60.0;
    struct Stamp final : engine::MonoBehaviour {
        std::vector<double>* starts = nullptr;
        engine::IFrameClock* clock = nullptr;
        engine::Engine* engine = nullptr;
        void Update() override {
            starts->push_back(clock->Now());
            if (starts->size() == Frames) engine->RequestQuit();
        }
    };
    double lateSum = 0.0, lateMax = 0.0, seconds = 0.0;
    std::int64_t counted = 0, runs = 0;
    std::vector<double> starts;
    starts.reserve(Frames);
    for (auto _ : state) {
        engine::EngineConfig config;
        config.backend =
            std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Options{64, 64, false});
        engine::IFrameClock& clock = config.backend->Clock();
        engine::Engine engine(std::move(config));
        starts.clear();
        auto& stamp = engine::GameObject::Create("Stamp").AddComponent<Stamp>();
        stamp.starts = &starts;
        stamp.clock = &clock;
        stamp.engine = &engine;
        engine.RunRealtime(60);
        // The first Update runs in the second frame (Start comes first): slots count from it.
        for (std::size_t k = 1; k < starts.size(); ++k) {
            const double late = starts[k] - (starts[0] + static_cast<double>(k) * Period);
            lateSum += late;
            lateMax = std::max(lateMax, late);
            ++counted;
        }
        seconds += starts.back() - starts.front();
        runs += static_cast<std::int64_t>(starts.size()) - 1;
    }
    state.counters["late_ms_mean"] = counted > 0 ? lateSum / static_cast<double>(counted) * 1e3 : 0.0;
    state.counters["late_ms_max"] = lateMax * 1e3;
    state.counters["fps"] = seconds > 0.0 ? static_cast<double>(runs) / seconds : 0.0;
}
BENCHMARK(BM_PacedFrames60)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
