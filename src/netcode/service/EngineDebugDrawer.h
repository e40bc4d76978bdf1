#pragma once
// The match's debug drawer on the engine: every shape becomes engine debug lines in the "Debug"
// sorting layer, in the plane z = 0, kept for LineDuration seconds. Main thread only (engine debug
// lines are). Labels are not drawn: the engine has no text rendering yet.

#include <string>

#include "engine/Color.h"
#include "netcode/commands/IDebugDrawer.h"

namespace vireo {

class EngineDebugDrawer final : public IDebugDrawer {
public:
    static constexpr float LineDuration = 0.1f;
    static constexpr int CircleSegments = 24;

    void SetColor(float r, float g, float b, float a) override;
    void DrawRay(float posX, float posY, float dirX, float dirY) override;
    void DrawLine(float posX, float posY, float endX, float endY) override;
    void DrawBox(float posX, float posY, float sizeX, float sizeY) override;
    void DrawCircle(float posX, float posY, float radius) override;
    void DrawLabel(float posX, float posY, const std::string& label) override;

private:
    engine::Color _color = engine::Color::White();
};

}  // namespace vireo
