// Every robot record's model side by side and a flame, built from the published content by the robot
// visuals and the flame template and drawn through the SDL backend; written as robots.png for a person
// to look at. Probe points check each body's colour at its robot's place and the first robot's muzzle
// flash after a shot; the flame's patch must hold fire. Needs a display, as the other screenshot tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Resources.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "presentation/robots/RobotTemplates.h"
#include "presentation/robots/RobotView.h"
#include "presentation/robots/RobotVisuals.h"
#include "support/PublishedContent.h"

namespace skyrend::presentation {
namespace {

using namespace engine::screenshot;

const engine::Color Background{0.78f, 0.85f, 0.91f, 1.0f};
constexpr float Tolerance = 40.0f / 255.0f;

engine::Color Hex(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f};
}

bool Near(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) <= Tolerance && std::abs(a.g - b.g) <= Tolerance &&
           std::abs(a.b - b.b) <= Tolerance;
}

struct Robot {
    std::int32_t VisualID;
    engine::Color Body;  // the body's fill in the art
};

TEST(RobotScreenshotTest, EveryRobotKindAndAFlameAreDrawnFromThePublishedContent) {
    OPEN_WINDOW_OR_SKIP(window);
    engine::GameObject& cameraObject = engine::GameObject::Create("Camera");
    cameraObject.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographicSize = 2.5f;
    camera.backgroundColor = Background;

    auto log = std::make_shared<skyrend::test::RecordingLog>();
    skyrend::test::PublishedContent content(log);
    const auto frame = [&] { window.engine->Step(1.0f / 60.0f); };
    ASSERT_TRUE(content.Boot(frame) && content.LoadVisualData(frame, [&] {
        return content.Visuals->GetRobot(5) != nullptr;
    })) << ::testing::PrintToString(log->Lines());
    RobotVisuals visuals(content.Visuals, content.Resources, content.Routines, log);

    const unsigned sentry = 0x4A505C, drone = 0x6A3FC7, suicide = 0x8A2B1B;
    const std::vector<Robot> robots = {{5, Hex(sentry)}, {6, Hex(sentry)},   {7, Hex(sentry)},
                                       {8, Hex(drone)},  {9, Hex(drone)},    {10, Hex(drone)},
                                       {13, Hex(drone)}, {100, Hex(suicide)}};
    std::vector<RobotView*> views(robots.size(), nullptr);
    for (std::size_t i = 0; i < robots.size(); ++i) {
        const app::RobotVisualData* record = visuals.GetRobot(robots[i].VisualID);
        ASSERT_NE(record, nullptr) << robots[i].VisualID;
        visuals.LoadRobotInGame(
            *record, [&views, i](IRobotView* view, bool) { views[i] = dynamic_cast<RobotView*>(view); });
    }
    ASSERT_TRUE(skyrend::test::PublishedContent::StepUntil(
        [&] { window.engine->Step(1.0f / 60.0f); },
        [&] { return std::all_of(views.begin(), views.end(), [](RobotView* v) { return v != nullptr; }); }));
    const auto slot = [](std::size_t i) {
        return engine::Vector3{-4.0f + static_cast<float>(i), 0.0f, 0.0f};
    };
    for (std::size_t i = 0; i < views.size(); ++i) views[i]->GetTransform().SetPosition(slot(i));

    RegisterRobotTemplates();
    engine::GameObject& flame =
        engine::Object::Instantiate(*engine::Resources::LoadPrefab(FriendlyFlameEffectPath));
    flame.GetTransform().SetPosition(slot(robots.size()) + engine::Vector3{0.0f, -0.5f, 0.0f});
    flame.GetComponent<engine::ParticleSystem>()->Play();
    for (int i = 0; i < 40; ++i) window.engine->Step(1.0f / 60.0f);

    views[0]->FireWeapon(90.0f);
    const std::vector<std::uint8_t> pixels = Capture(window);
    Save(pixels, "robots.png");

    // The body's fill: 4 px left of the body circle's centre, which sits 13.6 px above the sprite's pivot.
    const engine::Vector3 bodyFill{-4.0f / 64.0f, 13.6f / 64.0f, 0.0f};
    for (std::size_t i = 0; i < robots.size(); ++i) {
        SCOPED_TRACE(robots[i].VisualID);
        EXPECT_TRUE(Near(PixelAt(pixels, camera, slot(i) + bodyFill), robots[i].Body));
    }
    // The flash's bright core: the barrel tip plus the core's offset from the flash's pivot.
    const engine::Vector3 flashCore{(20.0f + 8.8f) / 64.0f, 15.6f / 64.0f, 0.0f};
    EXPECT_TRUE(Near(PixelAt(pixels, camera, slot(0) + flashCore), Hex(0xFFF3B0)));
    EXPECT_TRUE(Near(PixelAt(pixels, camera, slot(1) + flashCore), Background)) << "only the one that fired";

    bool fire = false;
    for (float x = -0.5f; x <= 0.5f && !fire; x += 0.05f)
        for (float y = -0.4f; y <= 0.8f && !fire; y += 0.05f)
            fire =
                !Near(PixelAt(pixels, camera, slot(robots.size()) + engine::Vector3{x, y, 0.0f}), Background);
    EXPECT_TRUE(fire) << "the flame's patch holds fire";
}

}  // namespace
}  // namespace skyrend::presentation
