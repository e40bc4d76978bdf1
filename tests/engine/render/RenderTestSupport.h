/*
 * Owns the engine a render test runs on and hands out what each frame recorded. The constructor
 * moves the backend into the engine and keeps a plain pointer to it for reading. A test fills the
 * scene with AddCamera and AddSprite, then calls Frame() to step and get the record. The builders
 * go through the static GameObject::Create and not through _engine, so the fixture comes first in
 * a test.
 */
#pragma once
// A headless engine with a recording backend, a camera and small builders for render tests.

#include <memory>
#include <string>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RenderFrame.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/headless/HeadlessBackend.h"

namespace engine::test {

class RenderFixture {
public:
    explicit RenderFixture(int width = 1280, int height = 720) {
        auto backend = std::make_unique<HeadlessBackend>(HeadlessBackend::Options{width, height, true});
        // Taken before the move below, which leaves the unique_ptr empty.
        _backend = backend.get();
        EngineConfig config;
        config.backend = std::move(backend);
        _engine = std::make_unique<Engine>(std::move(config));
    }

    Engine& GetEngine() { return *_engine; }
    HeadlessBackend& Backend() { return *_backend; }

    Camera& AddCamera(const std::string& name = "Main Camera", float size = 5.0f) {
        GameObject& object = GameObject::Create(name);
        object.SetTag("MainCamera");
        // Set back along z so that sprites placed at z = 0 lie in front of the camera.
        object.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        Camera& camera = object.AddComponent<Camera>();
        // Half the visible height in units: the default 5 shows 10 units from bottom to top.
        camera.orthographicSize = size;
        return camera;
    }

    // A texture of `cells` 16x16 sprites in a row, named "<prefix><n>".
    static SpriteAtlas MakeAtlas(const std::string& prefix, int cells) {
        auto texture = std::make_shared<Texture2D>(16 * cells, 16);
        SpriteAtlas atlas;
        atlas.name = prefix;
        for (int i = 0; i < cells; ++i) {
            // Cell 2 starts at x = 2 * 16 = 32. At 16 pixels per unit each sprite is one unit wide
            // and high, with its pivot in the centre.
            auto sprite = Sprite::Create(texture, Rect{16.0f * static_cast<float>(i), 0.0f, 16.0f, 16.0f},
                                         {0.5f, 0.5f}, 16.0f);
            sprite->name = prefix + std::to_string(i);
            atlas.Add(std::move(sprite));
        }
        return atlas;
    }

    SpriteRenderer& AddSprite(const std::string& name, std::shared_ptr<Sprite> sprite, Vector3 position,
                              std::string_view sortingLayer = "Default", int order = 0) {
        GameObject& object = GameObject::Create(name);
        object.GetTransform().SetPosition(position);
        auto& renderer = object.AddComponent<SpriteRenderer>();
        renderer.SetSprite(std::move(sprite));
        renderer.SetSortingLayerName(sortingLayer);
        renderer.SetSortingOrder(order);
        return renderer;
    }

    // Steps a frame and returns what it recorded.
    const RenderFrame& Frame() {
        // A fixed step makes times count in whole frames, whatever the speed of the machine.
        _engine->Step(1.0f / 60.0f);
        // The frame belongs to the recorder, so take a new reference after each step instead of
        // keeping an old one.
        return *_backend->Recorder().LastFrame();
    }

private:
    // Not owned: the engine holds the backend, so this is valid only as long as _engine lives.
    HeadlessBackend* _backend = nullptr;
    std::unique_ptr<Engine> _engine;
};

}  // namespace engine::test
