#pragma once
// The engine's UI slot (EngineConfig::ui): keeps the enabled canvases, runs the event system
// before Update, lays out and builds every canvas's draw list after LateUpdate, and records the
// canvases' passes after the cameras (camera and world canvases with their camera's view, then
// overlay canvases over the whole screen, each kind by sorting order).
//
// Layout runs for every canvas each frame, top-down (anchors, then layout groups and fitters);
// LayoutRebuilder::ForceRebuildLayoutImmediate runs it at once for a subtree that must be
// measured before the frame's pass.

#include <span>
#include <string>
#include <vector>

#include "engine/Platform.h"
#include "engine/RenderFrame.h"
#include "engine/ui/Graphic.h"

namespace engine {
class InputSystem;
}

namespace engine::ui {

class Canvas;
class EventSystem;

// One canvas's draw list, rebuilt each frame into the same buffers.
struct CanvasDrawList {
    std::vector<Vertex> vertices;  // canvas space: screen pixels for overlay canvases, else world
    std::vector<std::uint32_t> indices;
    std::vector<DrawItem> items;  // one draw call each, in draw order
    // Graphics in draw order with what raycasts need.
    struct Entry {
        Graphic* graphic = nullptr;
        bool blocksRaycasts = true;
        bool clipped = false;
        Rect clip;  // canvas-space clip rect when clipped
    };
    std::vector<Entry> graphics;
    void Clear() {
        vertices.clear();
        indices.clear();
        items.clear();
        graphics.clear();
    }
};

class UiSystem final : public IUiSystem {
public:
    UiSystem();
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The running engine's UI system; nullptr when there is no engine or it has another UI.
    static UiSystem* Current();

    void ProcessEvents(std::span<const PlatformEvent> events) override;
    void Layout() override;
    void Render() override;

    // Where input modules read pointers, keys and gamepads (not owned; nullptr: none).
    void SetInput(InputSystem* input) { _input = input; }
    InputSystem* Input() const { return _input; }
    // Text typed this frame (platform text events), for the focused input field.
    const std::string& FrameText() const { return _frameText; }
    // IME composition in progress ("" when none); committed text arrives as text input.
    const std::string& Composition() const { return _composition; }
    std::span<const PlatformEvent> FrameEvents() const { return _events; }

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    // Enabled canvases, in the order they were enabled.
    const std::vector<Canvas*>& Canvases() const { return _canvases; }
    // The draw list of a canvas from the latest build; nullptr for an unknown canvas.
    const CanvasDrawList* DrawList(const Canvas& canvas) const;

    void SetEventSystem(EventSystem* system) { _eventSystem = system; }
    EventSystem* CurrentEventSystem() const { return _eventSystem; }

    // Layout, then the draw lists (what Layout() does; the benchmark times it).
    void BuildAll(int screenWidth, int screenHeight);

private:
    struct Slot {
        Canvas* canvas = nullptr;
        CanvasDrawList list;
    };
    InputSystem* _input = nullptr;
    EventSystem* _eventSystem = nullptr;
    std::vector<Canvas*> _canvases;
    std::vector<Slot> _slots;
    std::vector<const Slot*> _order;
    UiMesh _mesh;
    std::vector<PlatformEvent> _events;
    std::string _frameText;
    std::string _composition;
};

}  // namespace engine::ui
