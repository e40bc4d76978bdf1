#pragma once
// A headless engine on a fake clock with a recording backend and a camera over the origin, for the
// presentation and effects tests that step frames by hand.

#include <memory>
#include <string>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/RenderFrame.h"
#include "engine/headless/HeadlessBackend.h"

namespace skyrend::presentation::test {

class TrailFixture {
public:
    static constexpr float FrameTime = 1.0f / 60.0f;

    TrailFixture() {
        auto backend =
            std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Options{1280, 720, true});
        _backend = backend.get();
        engine::EngineConfig config;
        config.backend = std::move(backend);
        _engine = std::make_unique<engine::Engine>(std::move(config));
        engine::GameObject& camera = engine::GameObject::Create("Main Camera");
        camera.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        camera.AddComponent<engine::Camera>().orthographicSize = 40.0f;
    }

    // Steps one frame of `seconds` and returns what it recorded.
    const engine::RenderFrame& Frame(float seconds = FrameTime) {
        _engine->Step(seconds);
        return *_backend->Recorder().LastFrame();
    }

    // The item of the frame drawn by `object`, if any.
    static const engine::DrawItem* ItemOf(const engine::RenderFrame& frame,
                                          const engine::GameObject& object) {
        for (const engine::DrawItem& item : frame.items) {
            if (item.object == &object) return &item;
        }
        return nullptr;
    }

private:
    engine::HeadlessBackend* _backend = nullptr;
    std::unique_ptr<engine::Engine> _engine;
};

// A particle trail on `object`, over a particle system that waits to be played.
template <class Trail>
Trail& AddParticleTrail(engine::GameObject& object) {
    object.AddComponent<engine::ParticleSystem>().playOnAwake = false;
    return object.AddComponent<Trail>();
}

}  // namespace skyrend::presentation::test
