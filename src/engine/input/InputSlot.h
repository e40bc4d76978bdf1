#pragma once
// Drives an InputSystem from the frame loop's input-device slot: each frame the platform's
// events (keys, mouse buttons, position, wheel) are queued, then BeginFrame runs with the real
// time since start-up. Where a window owner already feeds the system from its own event pump
// (SdlInputBridge), the slot is made with MapEvents::No so nothing arrives twice. The
// InputSystem is the game's; it must outlive the slot.

#include <optional>

#include "engine/Math.h"
#include "engine/Platform.h"
#include "engine/input/InputSystem.h"

namespace engine {

class InputSystemSlot final : public IInputDevices {
public:
    enum class MapEvents { Yes, No };
    explicit InputSystemSlot(InputSystem& input, MapEvents map = MapEvents::Yes) : _input(input), _map(map) {}

    void Poll(std::span<const PlatformEvent> events) override;

private:
    void Map(const PlatformEvent& event);

    InputSystem& _input;
    MapEvents _map;
    std::optional<Vector2> _lastMouse;  // motion is the change between mapped positions
};

}  // namespace engine
