#pragma once
// A headless engine with the recording backend and a fake clock, a camera and sprite builders, and
// stand-ins for the scene cameras and the scene loader.

#include <memory>
#include <string>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RenderFrame.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/headless/HeadlessBackend.h"
#include "netcode/service/ISceneLoader.h"
#include "rendering/SceneCameraProvider.h"

namespace skyrend::presentation::test {

class RenderingFixture {
public:
    explicit RenderingFixture(int width = 1280, int height = 720) {
        auto backend =
            std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Options{width, height, true});
        _backend = backend.get();
        engine::EngineConfig config;
        config.backend = std::move(backend);
        _engine = std::make_unique<engine::Engine>(std::move(config));
    }

    engine::Engine& Engine() { return *_engine; }
    engine::HeadlessBackend& Backend() { return *_backend; }

    // Orthographic, looking along +z from z = -10; `size` is half the view height.
    engine::Camera& AddCamera(float size = 5.0f) {
        engine::GameObject& object = engine::GameObject::Create("GameplayCamera");
        object.SetTag("MainCamera");
        object.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        engine::Camera& camera = object.AddComponent<engine::Camera>();
        camera.orthographicSize = size;
        return camera;
    }

    static std::shared_ptr<engine::Sprite> WhiteSprite() {
        auto texture = std::make_shared<engine::Texture2D>(16, 16);
        return engine::Sprite::Create(texture, engine::Rect{0.0f, 0.0f, 16.0f, 16.0f}, {0.5f, 0.5f}, 16.0f);
    }

    engine::SpriteRenderer& AddSprite(const std::string& name, engine::Vector3 position) {
        engine::GameObject& object = engine::GameObject::Create(name);
        object.GetTransform().SetPosition(position);
        auto& renderer = object.AddComponent<engine::SpriteRenderer>();
        renderer.SetSprite(WhiteSprite());
        return renderer;
    }

    void Step(float dt = 1.0f / 60.0f) { _engine->Step(dt); }

    // Steps a frame and returns what it recorded.
    const engine::RenderFrame& Frame() {
        Step();
        return *_backend->Recorder().LastFrame();
    }

private:
    engine::HeadlessBackend* _backend = nullptr;
    std::unique_ptr<engine::Engine> _engine;
};

// The scene camera is a fixed one.
class FixedCameras final : public ISceneCameraProvider {
public:
    explicit FixedCameras(engine::Camera* camera) : _camera(camera) {}
    engine::Camera* SceneCamera() const override { return _camera; }

private:
    engine::Camera* _camera;
};

// A scene loader whose scene changes the test raises.
class SceneLoaderStub final : public vireo::ISceneLoader {
public:
    vireo::MulticastEvent<std::string, std::string>& SceneChanged() override { return _changed; }
    bool IsLoading() const override { return false; }
    void LoadMenuScene(vireo::ScreenId, bool) override {}

private:
    vireo::MulticastEvent<std::string, std::string> _changed;
};

}  // namespace skyrend::presentation::test
