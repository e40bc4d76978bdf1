#pragma once
// A debug drawer that writes every call as one line of text ("color 1 1 1 1", "circle 0 0 10", ...), numbers
// with six significant digits, so tests compare whole drawings.

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "netcode/commands/IDebugDrawer.h"

namespace vireo::test {

class RecordingDebugDrawer final : public IDebugDrawer {
public:
    std::vector<std::string> Calls;

    void SetColor(float r, float g, float b, float a) override { Record("color", {r, g, b, a}); }
    void DrawRay(float posX, float posY, float dirX, float dirY) override {
        Record("ray", {posX, posY, dirX, dirY});
    }
    void DrawLine(float posX, float posY, float endX, float endY) override {
        Record("line", {posX, posY, endX, endY});
    }
    void DrawBox(float posX, float posY, float sizeX, float sizeY) override {
        Record("box", {posX, posY, sizeX, sizeY});
    }
    void DrawCircle(float posX, float posY, float radius) override { Record("circle", {posX, posY, radius}); }
    void DrawLabel(float posX, float posY, const std::string& label) override {
        Record("label", {posX, posY});
        Calls.back() += " " + label;
    }

    static constexpr const char* White = "color 1 1 1 1";

private:
    void Record(const char* what, std::initializer_list<float> values) {
        std::ostringstream line;
        line << what;
        for (const float v : values) line << ' ' << v + 0.0f;  // -0 reads as 0
        Calls.push_back(line.str());
    }
};

}  // namespace vireo::test
