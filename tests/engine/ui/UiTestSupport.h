#pragma once
// A headless engine with the UI system, an input system the event system reads, and builders for
// canvases and elements. Frames are stepped with a fixed dt on the fake clock.

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui::test {

class UiFixture {
public:
    static constexpr float Dt = 1.0f / 60.0f;

    explicit UiFixture(int width = 1280, int height = 720) {
        auto backend = std::make_unique<HeadlessBackend>(HeadlessBackend::Options{width, height, true});
        _backend = backend.get();
        auto ui = std::make_unique<UiSystem>();
        _ui = ui.get();
        _ui->SetInput(&_input);
        EngineConfig config;
        config.backend = std::move(backend);
        config.ui = std::move(ui);
        _engine = std::make_unique<Engine>(std::move(config));
    }

    Engine& GetEngine() { return *_engine; }
    HeadlessBackend& Backend() { return *_backend; }
    UiSystem& Ui() { return *_ui; }
    InputSystem& Input() { return _input; }

    // Applies the queued input, then runs one engine frame.
    void Frame() {
        _now += Dt;
        _input.BeginFrame(_now);
        _engine->Step(Dt);
    }

    Canvas& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject& object = GameObject::Create(name);
        EnsureRectTransform(object);
        Canvas& canvas = object.AddComponent<Canvas>();
        canvas.sortingOrder = sortingOrder;
        object.AddComponent<GraphicRaycaster>();
        return canvas;
    }

    // A child rect with the given anchors (both at `anchor` unless a max is given), pivot 0.5.
    static RectTransform& MakeRect(const std::string& name, Transform& parent, Vector2 size,
                                   Vector2 position = {}, Vector2 anchor = {0.5f, 0.5f}) {
        GameObject& object = GameObject::Create(name);
        object.GetTransform().SetParent(&parent, false);
        RectTransform& rect = EnsureRectTransform(object);
        rect.SetAnchors(anchor, anchor);
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return rect;
    }

    template <class T = Image>
    static T& MakeGraphic(const std::string& name, Transform& parent, Vector2 size, Vector2 position = {}) {
        RectTransform& rect = MakeRect(name, parent, size, position);
        return rect.GetGameObject().AddComponent<T>();
    }

    EventSystem& MakeEventSystem() {
        GameObject& object = GameObject::Create("EventSystem");
        EventSystem& system = object.AddComponent<EventSystem>();
        object.AddComponent<StandaloneInputModule>();
        return system;
    }

private:
    InputSystem _input;
    HeadlessBackend* _backend = nullptr;
    UiSystem* _ui = nullptr;
    std::unique_ptr<Engine> _engine;
    double _now = 0.0;
};

}  // namespace engine::ui::test
