#pragma once
// The drawer of a headless process: there is no drawing pass, so every drawing is dropped.

#include <string>

#include "netcode/commands/IDebugDrawer.h"

namespace vireo {

class NullDebugDrawer final : public IDebugDrawer {
public:
    void SetColor(float, float, float, float) override {}
    void DrawRay(float, float, float, float) override {}
    void DrawLine(float, float, float, float) override {}
    void DrawBox(float, float, float, float) override {}
    void DrawCircle(float, float, float) override {}
    void DrawLabel(float, float, const std::string&) override {}
};

}  // namespace vireo
