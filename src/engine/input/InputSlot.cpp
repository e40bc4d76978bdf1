/*
 * Turns the platform's events into InputSystem queue calls, then advances that system by one
 * frame. Poll passes each event to Map, which only queues; the state that readers see changes in
 * the BeginFrame call at the end of Poll.
 */
#include "engine/input/InputSlot.h"

#include "engine/Time.h"
#include "engine/input/KeyCode.h"

namespace engine {

namespace {

// Platform mouse buttons use the SDL numbering (1 left, 2 middle, 3 right, then X1, X2).
int InputMouseButton(int platformButton) {
    // Middle stays 2 while right moves from 3 to 1; later buttons shift down by one, so X1 goes
    // from 4 to 3. A 0 becomes -1, which Map's range check drops.
    switch (platformButton) {
        case 1:
            return 0;
        case 2:
            return 2;
        case 3:
            return 1;
        default:
            return platformButton - 1;
    }
}

}  // namespace

void InputSystemSlot::Poll(std::span<const PlatformEvent> events) {
    if (_map == MapEvents::Yes) {
        for (const PlatformEvent& event : events) {
            Map(event);
        }
    }
    // Runs with mapping off too, since events queued by another source are applied only here.
    _input.BeginFrame(Time::RealtimeSinceStartupAsDouble());
}

void InputSystemSlot::Map(const PlatformEvent& event) {
    switch (event.type) {
        case PlatformEvent::Type::KeyDown:
        case PlatformEvent::Type::KeyUp:
            // A held key's repeats are not new presses.
            if (!event.repeat) {
                if (const std::optional<KeyCode> key = KeyCodeFromSdl(event.key)) {
                    _input.QueueKey(*key, event.type == PlatformEvent::Type::KeyDown);
                }
            }
            break;
        case PlatformEvent::Type::MouseDown:
        case PlatformEvent::Type::MouseUp: {
            const int button = InputMouseButton(event.key);
            if (button >= 0 && button <= 6) {
                _input.QueueMouseButton(button, event.type == PlatformEvent::Type::MouseDown);
            }
            break;
        }
        case PlatformEvent::Type::MouseMove: {
            const Vector2 position{event.x, event.y};
            // The first move has no earlier position, so it queues no motion. Later, going from
            // (100, 50) to (103, 48) queues (3, -2).
            if (_lastMouse) {
                _input.QueueMouseMotion({position.x - _lastMouse->x, position.y - _lastMouse->y});
            }
            _lastMouse = position;
            _input.QueueMousePosition(position);
            break;
        }
        case PlatformEvent::Type::MouseWheel:
            _input.QueueMouseWheel({event.x, event.y});
            break;
        default:
            break;
    }
}

}  // namespace engine
