/*
 * Turns the platform's touches, or the gamepad's accept action, into down, drag and up events, one
 * pass per Tick. Tick picks one of two paths by the active UI input. Both share the drag start
 * position, so a touch begun before a switch to the gamepad can be ended by the gamepad path. The
 * touch path asks GetFirstUIElement whether a new touch lies over the UI and remembers per finger
 * whether a down was raised, which decides if its end raises an up.
 */
#include "input/TouchEventService.h"

#include <sstream>

#include "engine/GameObject.h"
#include "engine/input/InputSystem.h"
#include "input/GamepadInput.h"

namespace skyrend::input {

std::string InputEventData::ToString() const {
    std::ostringstream out;
    out << "Position: (" << Position.x << ", " << Position.y << ") FingerIndex: " << FingerIndex
        << " StartPosition: (" << StartPosition.x << ", " << StartPosition.y << ") Count: " << Count
        << " Time: " << Time
        << " PointerOver: " << (PointerOver != nullptr ? PointerOver->GetName() : "null");
    return out.str();
}

TouchEventService::TouchEventService(const engine::InputSystem& input,
                                     const engine::ui::EventSystem* eventSystem,
                                     const GamepadInput* gamepadInput,
                                     const engine::ui::UIInputController* uiInput)
    : _input(input), _eventSystem(eventSystem), _gamepadInput(gamepadInput), _uiInput(uiInput) {}

bool TouchEventService::IsTouching() const {
    return _input.TouchCount() > 0;
}

void TouchEventService::Tick(float unscaledTime) {
    if (_uiInput != nullptr && _uiInput->ActiveInput() == engine::ui::UIInputController::InputType::Gamepad) {
        TickGamepad(unscaledTime);
    } else {
        TickTouches(unscaledTime);
    }
}

void TouchEventService::TickGamepad(float now) {
    const bool accept = _gamepadInput != nullptr && _gamepadInput->Accept();
    if (accept && _touchDown.Count() > 0) {
        _startDragTime = now;
        _touchDown.Invoke({{}, FingerIndex, {}, 1, _startDragTime, nullptr, true});
    }
    if (accept && _touchDrag.Count() > 0) {
        _touchDrag.Invoke({{}, FingerIndex, _startDragPosition, 1, now, nullptr, true});
    }
    // A touch left over from before the switch ends once the mouse button is not held.
    const bool leftHeld = _input.GetMouseButton(LeftMouseButton) && !_input.GetMouseButtonUp(LeftMouseButton);
    // A start position other than the origin marks the leftover touch. It is cleared before the up
    // is raised, so a touch begun at (300, 200) gives one up and the next Tick finds (0, 0). With
    // no up listener the position is kept.
    if ((_startDragPosition.x != 0.0f || _startDragPosition.y != 0.0f) && !leftHeld && _touchUp.Count() > 0) {
        _startDragPosition = {};
        _touchUp.Invoke({{}, FingerIndex, {}, 1, now, nullptr, true});
    }
}

void TouchEventService::TickTouches(float now) {
    const int count = _input.TouchCount();
    if (count == 0) {
        return;
    }
    // Set by an up raised below, after which drags of touches later in the list are dropped for
    // this frame. For two fingers on the scene, Ended then Moved gives an up and no drag, while
    // Moved then Ended gives both.
    _releasedThisFrame = false;
    for (int i = 0; i < count; ++i) {
        const engine::Touch& touch = _input.GetTouch(i);
        if (touch.fingerId < 0 || touch.fingerId >= MaxTouches) {
            return;  // this touch and every later one in this frame
        }
        const auto finger = static_cast<std::size_t>(touch.fingerId);
        switch (touch.phase) {
            case engine::TouchPhase::Began:
                // Stored even when the touch lands on the UI, because its drags are still raised
                // and carry this position.
                _startDragPosition = touch.position;
                if (GetFirstUIElement(touch.position) == nullptr) {
                    _touchDowns[finger] = true;
                    _touchDown.Invoke({touch.position, touch.fingerId, {}, count, now, nullptr, false});
                }
                break;
            case engine::TouchPhase::Moved:
            case engine::TouchPhase::Stationary:
                if (!_releasedThisFrame) {
                    _touchDrag.Invoke(
                        {touch.position, touch.fingerId, _startDragPosition, count, now, nullptr, false});
                }
                break;
            case engine::TouchPhase::Ended:
                if (_touchDowns[finger]) {
                    _touchDowns[finger] = false;
                    _touchUp.Invoke({touch.position, touch.fingerId, {}, count, now, nullptr, false});
                    _releasedThisFrame = true;
                }
                break;
            case engine::TouchPhase::Canceled:
                break;  // the finger stays marked until it ends a later touch
        }
    }
}

engine::GameObject* TouchEventService::GetFirstUIElement(engine::Vector2 screenPoint) {
    if (_eventSystem == nullptr) {
        return nullptr;
    }
    _pointerData.position = screenPoint;
    // The list is reused between calls and emptied first, so a hit from an earlier point is not
    // taken for this one.
    _raycastResults.clear();
    _eventSystem->RaycastAll(_pointerData, _raycastResults);
    for (const engine::ui::RaycastResult& result : _raycastResults) {
        if (result.gameObject != nullptr) {
            return result.gameObject;
        }
    }
    return nullptr;
}

}  // namespace skyrend::input
