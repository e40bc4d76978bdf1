// The match's debug drawer on a headless engine: shapes become coloured debug lines that a camera
// records for a tenth of a second.

#include <gtest/gtest.h>

#include <memory>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RenderFrame.h"
#include "engine/Renderer.h"
#include "engine/headless/HeadlessBackend.h"
#include "netcode/service/EngineDebugDrawer.h"

namespace vireo::test {
namespace {

class EngineDebugDrawerTest : public ::testing::Test {
protected:
    EngineDebugDrawerTest() {
        auto backend =
            std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Options{1280, 720, true});
        _backend = backend.get();
        engine::EngineConfig config;
        config.backend = std::move(backend);
        _engine = std::make_unique<engine::Engine>(std::move(config));
        engine::GameObject& object = engine::GameObject::Create("Main Camera");
        object.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        object.AddComponent<engine::Camera>().orthographicSize = 20.0f;
    }

    const engine::RenderFrame& Frame() {
        _engine->Step(1.0f / 60.0f);
        return *_backend->Recorder().LastFrame();
    }

    engine::HeadlessBackend* _backend = nullptr;
    std::unique_ptr<engine::Engine> _engine;
};

TEST_F(EngineDebugDrawerTest, ShapesBecomeLinesInTheCurrentColourForATenthOfASecond) {
    EngineDebugDrawer drawer;
    drawer.DrawLine(0, 0, 1, 1);
    drawer.SetColor(1, 0, 0, 1);
    drawer.DrawBox(2, 2, 2, 1);
    drawer.SetColor(0, 0, 1, 0.5f);
    drawer.DrawCircle(-3, 0, 1.5f);
    drawer.DrawLabel(0, 0, "no text yet");

    // One debug draw in the "Debug" layer, four vertices a line, each line in the colour set before it.
    const engine::RenderFrame& frame = Frame();
    ASSERT_EQ(frame.items.size(), 1u);
    const engine::DrawItem& item = frame.items.front();
    EXPECT_EQ(item.sortingLayer, engine::SortingLayer::NameToID("Debug"));
    constexpr int lines = 1 + 4 + EngineDebugDrawer::CircleSegments;
    ASSERT_EQ(item.vertexCount, 4u * lines);
    int white = 0, red = 0, blue = 0;
    for (std::uint32_t v = item.firstVertex; v < item.firstVertex + item.vertexCount; v += 4) {
        const std::uint32_t color = frame.vertices[v].color;
        white += color == engine::Color::White().ToRgba8();
        red += color == engine::Color::Red().ToRgba8();
        blue += color == engine::Color{0, 0, 1, 0.5f}.ToRgba8();
    }
    EXPECT_EQ(white, 1);
    EXPECT_EQ(red, 4);
    EXPECT_EQ(blue, EngineDebugDrawer::CircleSegments);

    int framesDrawn = 1;
    while (!Frame().items.empty() && framesDrawn < 60) ++framesDrawn;
    EXPECT_EQ(framesDrawn, 6);  // 0.1 s at 60 frames a second
}

}  // namespace
}  // namespace vireo::test
