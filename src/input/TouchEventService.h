#pragma once
// Raw touches become touch down, drag and up events for the gameplay scene's touch consumers (the
// sticks, the spectator camera, the respawn view). A touch that begins on a UI element belongs to the
// UI: it raises no down and no up, though its moves still raise drags. While the gamepad is the
// active input, its accept action stands in for a finger at the screen origin: held, it raises a down
// and a drag every frame.

#include <array>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class GameObject;
class InputSystem;
}  // namespace engine

namespace skyrend::input {

class GamepadInput;

struct InputEventData {
    engine::Vector2 Position{};  // screen pixels
    int FingerIndex = 0;         // the platform's finger id, 1 for the gamepad
    engine::Vector2 StartPosition{};
    int Count = 0;      // touches on the screen this frame
    float Time = 0.0f;  // unscaled seconds
    engine::GameObject* PointerOver = nullptr;
    bool GamepadConnected = false;

    std::string ToString() const;
};

class ITouchInputService {
public:
    virtual ~ITouchInputService() = default;
    virtual engine::Event<const InputEventData&>& TouchDown() = 0;
    virtual engine::Event<const InputEventData&>& TouchUp() = 0;
    virtual engine::Event<const InputEventData&>& TouchDrag() = 0;
    virtual bool IsTouching() const = 0;
};

// Touch events that never come: the stand-in where there is no input system.
class NoTouches final : public ITouchInputService {
public:
    engine::Event<const InputEventData&>& TouchDown() override { return _down; }
    engine::Event<const InputEventData&>& TouchUp() override { return _up; }
    engine::Event<const InputEventData&>& TouchDrag() override { return _drag; }
    bool IsTouching() const override { return false; }

private:
    engine::Event<const InputEventData&> _down, _up, _drag;
};

class TouchEventService final : public ITouchInputService {
public:
    static constexpr int LeftMouseButton = 0;
    static constexpr int FingerIndex = 1;
    static constexpr int MaxTouches = 10;

    // Any pointer may be null: without the event system no touch counts as over the UI; without the
    // UI input controller the touch path always runs.
    TouchEventService(const engine::InputSystem& input, const engine::ui::EventSystem* eventSystem,
                      const GamepadInput* gamepadInput, const engine::ui::UIInputController* uiInput);

    // Once per rendered frame; handlers run inside, in the order the touches are reported.
    void Tick(float unscaledTime);

    engine::Event<const InputEventData&>& TouchDown() override { return _touchDown; }
    engine::Event<const InputEventData&>& TouchUp() override { return _touchUp; }
    engine::Event<const InputEventData&>& TouchDrag() override { return _touchDrag; }
    bool IsTouching() const override;

    engine::GameObject* GetFirstUIElement(engine::Vector2 screenPoint);

private:
    void TickGamepad(float now);
    void TickTouches(float now);

    const engine::InputSystem& _input;
    const engine::ui::EventSystem* _eventSystem;
    const GamepadInput* _gamepadInput;
    const engine::ui::UIInputController* _uiInput;
    engine::Event<const InputEventData&> _touchDown;
    engine::Event<const InputEventData&> _touchUp;
    engine::Event<const InputEventData&> _touchDrag;
    bool _releasedThisFrame = false;
    engine::Vector2 _startDragPosition{};  // of the latest touch that began, shared by all fingers
    float _startDragTime = 0.0f;
    std::array<bool, MaxTouches> _touchDowns{};
    engine::ui::PointerEventData _pointerData;
    std::vector<engine::ui::RaycastResult> _raycastResults;
};

}  // namespace skyrend::input
