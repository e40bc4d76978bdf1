/*
 * Reduces rays, boxes and circles to DrawLine, the one method here that calls the engine. Each
 * segment takes the colour last given to SetColor, so the colour must be set before the shape it
 * is meant for.
 */
#include "netcode/service/EngineDebugDrawer.h"

#include <cmath>
#include <numbers>

#include "engine/Debug.h"

namespace vireo {

void EngineDebugDrawer::SetColor(float r, float g, float b, float a) {
    _color = {r, g, b, a};
}

void EngineDebugDrawer::DrawRay(float posX, float posY, float dirX, float dirY) {
    DrawLine(posX, posY, posX + dirX, posY + dirY);
}

void EngineDebugDrawer::DrawLine(float posX, float posY, float endX, float endY) {
    engine::Debug::DrawLine({posX, posY, 0.0f}, {endX, endY, 0.0f}, _color, LineDuration);
}

// The position is the centre and the sizes are full extents: position (2, 1) with size (4, 2)
// spans (0, 0) to (4, 2).
void EngineDebugDrawer::DrawBox(float posX, float posY, float sizeX, float sizeY) {
    const float left = posX - sizeX * 0.5f;
    const float right = posX + sizeX * 0.5f;
    const float bottom = posY - sizeY * 0.5f;
    const float top = posY + sizeY * 0.5f;
    DrawLine(left, bottom, right, bottom);
    DrawLine(right, bottom, right, top);
    DrawLine(right, top, left, top);
    DrawLine(left, top, left, bottom);
}

void EngineDebugDrawer::DrawCircle(float posX, float posY, float radius) {
    constexpr float step = 2.0f * std::numbers::pi_v<float> / CircleSegments;
    float x = posX + radius;
    float y = posY;
    // Counting from 1 through CircleSegments makes the last chord end at a full turn, which closes
    // the circle.
    for (int i = 1; i <= CircleSegments; ++i) {
        const float angle = step * static_cast<float>(i);
        const float nextX = posX + radius * std::cos(angle);
        const float nextY = posY + radius * std::sin(angle);
        DrawLine(x, y, nextX, nextY);
        x = nextX;
        y = nextY;
    }
}

void EngineDebugDrawer::DrawLabel(float, float, const std::string&) {}

}  // namespace vireo
