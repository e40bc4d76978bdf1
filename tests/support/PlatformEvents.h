#pragma once
// Scripted platform events for the headless backend's queue: keys (platform key codes), mouse buttons
// (1 left, 2 middle, 3 right) and pointer moves (pixels, origin bottom-left).

#include "engine/Platform.h"

namespace skyrend::test {

inline engine::PlatformEvent KeyEvent(int key, bool down) {
    engine::PlatformEvent e;
    e.type = down ? engine::PlatformEvent::Type::KeyDown : engine::PlatformEvent::Type::KeyUp;
    e.key = key;
    return e;
}

inline engine::PlatformEvent MouseButton(int button, bool down) {
    engine::PlatformEvent e;
    e.type = down ? engine::PlatformEvent::Type::MouseDown : engine::PlatformEvent::Type::MouseUp;
    e.key = button;
    return e;
}

inline engine::PlatformEvent MouseMove(float x, float y) {
    engine::PlatformEvent e;
    e.type = engine::PlatformEvent::Type::MouseMove;
    e.x = x;
    e.y = y;
    return e;
}

}  // namespace skyrend::test
