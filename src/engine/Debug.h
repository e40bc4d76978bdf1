#pragma once
// Debug lines: drawn by every camera in the "Debug" sorting layer for `duration` seconds of
// unscaled time (0: the next frame only), two pixels wide.

#include "engine/Color.h"
#include "engine/Math.h"

namespace engine {

class Debug {
public:
    static void DrawLine(Vector3 start, Vector3 end, Color color = Color::White(), float duration = 0.0f);
    static void DrawRay(Vector3 start, Vector3 direction, Color color = Color::White(),
                        float duration = 0.0f) {
        DrawLine(start, start + direction, color, duration);
    }
};

}  // namespace engine
