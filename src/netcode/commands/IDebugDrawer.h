#pragma once
// Engine-neutral debug drawing in the 2D plane of the simulation; the match code and the game server draw
// their overlays through it. Colours are 0..1.

#include <string>

namespace vireo {

class IDebugDrawer {
public:
    virtual ~IDebugDrawer() = default;

    // Colour of the drawings that follow.
    virtual void SetColor(float r, float g, float b, float a) = 0;
    // From the start along the direction vector (its length is the ray's).
    virtual void DrawRay(float posX, float posY, float dirX, float dirY) = 0;
    virtual void DrawLine(float posX, float posY, float endX, float endY) = 0;
    // Wire rectangle: centre and full size.
    virtual void DrawBox(float posX, float posY, float sizeX, float sizeY) = 0;
    virtual void DrawCircle(float posX, float posY, float radius) = 0;
    virtual void DrawLabel(float posX, float posY, const std::string& label) = 0;
};

}  // namespace vireo
