/*
 * Runs whole frames over a small scene and checks three results of the light controller: the
 * registered lights, the active lights, and the arrays and count uploaded to the shader globals. A
 * light joins the first list when its component wakes with an engine light. Each stepped frame
 * then decides which point lights are active. The lists are read through static calls on
 * LightController, so every test starts by putting a controller on the camera. The animated lights
 * are driven by the time passed to each step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <variant>
#include <vector>

#include "RenderingTestSupport.h"
#include "engine/Shader.h"
#include "rendering/Lights.h"

namespace skyrend::presentation {
namespace {

// A square 1000 px screen seen by a camera of half height 2: viewport x = (world x + 2) / 4, so
// world x 3 is viewport 1.25 exactly.
class LightsTest : public ::testing::Test {
protected:
    // The members below are already built when this body runs, so the camera can be used here even
    // though it is declared later in the class.
    LightsTest() { camera.GetGameObject().AddComponent<LightController>(); }

    template <class T = ZarvoLight>
    T& AddLight(engine::Vector3 position, engine::LightType type = engine::LightType::Point,
                float intensity = 1.0f) {
        engine::GameObject& object = engine::GameObject::Create("light");
        object.GetTransform().SetPosition(position);
        engine::Light& light = object.AddComponent<engine::Light>();
        light.type = type;
        light.intensity = intensity;
        light.range = 3.0f;
        object.SetActive(false);  // the wrapped light is set before the component wakes
        T& wrapper = object.AddComponent<T>();
        // This must happen while the object is inactive. A component that wakes without its engine
        // light is not registered, and the light would then be missing from both lists.
        wrapper._light = &light;
        object.SetActive(true);
        return wrapper;
    }

    static bool IsActive(const ILight& light) {
        // One result is kept in a local so that both iterators come from the same list. The search
        // compares addresses, so it finds this very light and not one with equal settings.
        const auto active = LightController::ActiveLights();
        return std::find(active.begin(), active.end(), &light) != active.end();
    }
    static int UploadedCount() {
        const auto* value = engine::Shader::Globals().Find("MaxLights");
        // Returns -1 when the global is absent or holds another type, which keeps "never uploaded"
        // apart from an uploaded count of 0.
        return value != nullptr && std::holds_alternative<int>(*value) ? std::get<int>(*value) : -1;
    }

    // Must stay declared before the camera, which is created from it. Members are initialised in
    // declaration order.
    test::RenderingFixture fixture{1000, 1000};
    engine::Camera& camera = fixture.AddCamera(2.0f);
};

// The margin is exclusive at its edge. World x 2.9996 gives (2.9996 + 2) / 4 = 1.2499 and passes,
// while x 3 gives 1.25 and x -3 gives -0.25, and both are culled. Zero intensity culls a light
// even at the centre.
TEST_F(LightsTest, PointLightsAreCulledToTheViewWithAQuarterMargin) {
    struct Case {
        const char* name;
        engine::Vector3 position;
        float intensity;
        bool active;
    };
    const Case cases[] = {
        {"centre", {0, 0, 0}, 1.0f, true},
        {"viewport x 1.25", {3.0f, 0, 0}, 1.0f, false},
        {"viewport x 1.2499", {2.9996f, 0, 0}, 1.0f, true},
        {"viewport x -0.25", {-3.0f, 0, 0}, 1.0f, false},
        {"viewport y 1.25", {0, 3.0f, 0}, 1.0f, false},
        {"intensity 0", {0, 0, 0}, 0.0f, false},
    };
    std::vector<ZarvoLight*> lights;
    for (const Case& c : cases) {
        lights.push_back(&AddLight(c.position, engine::LightType::Point, c.intensity));
    }
    fixture.Step();
    for (std::size_t i = 0; i < lights.size(); ++i) {
        EXPECT_EQ(IsActive(*lights[i]), cases[i].active) << cases[i].name;
        EXPECT_EQ(lights[i]->WasActive(), cases[i].active) << cases[i].name;
    }
    // The centre light and the one at viewport 1.2499.
    EXPECT_EQ(UploadedCount(), 2);
    EXPECT_FALSE(lights[0]->_light->IsEnabled());  // the engine's own light is off

    // The camera moves right: the light at x 3 comes into view.
    camera.GetTransform().SetPosition({1.0f, 0.0f, -10.0f});
    fixture.Step();
    // With the camera at x 1 the light at 3 lies at (3 - 1 + 2) / 4 = 1.0, inside the margin.
    EXPECT_TRUE(IsActive(*lights[1]));
    EXPECT_TRUE(IsActive(*lights[0]));
    // And left: both lights on the right leave the active list and are switched off.
    camera.GetTransform().SetPosition({-1.5f, 0.0f, -10.0f});
    fixture.Step();
    // With the camera at x -1.5 the lights near 3 lie at about (3 + 1.5 + 2) / 4 = 1.625, outside,
    // while the one at -3 lies at 0.125, inside.
    EXPECT_FALSE(IsActive(*lights[1]));
    EXPECT_FALSE(IsActive(*lights[2]));
    EXPECT_FALSE(lights[2]->IsEnabled());
    EXPECT_FALSE(lights[2]->WasActive());
    EXPECT_TRUE(IsActive(*lights[3]));
    EXPECT_EQ(UploadedCount(), 2);  // the centre and x -3
}

// The cap of 18 applies to the upload alone: the active list keeps all 20 lights. They run from x
// -1.5 to 1.35, viewport 0.125 to 0.8375, so culling removes none of them.
TEST_F(LightsTest, MoreThanEighteenActiveLightsUploadEighteen) {
    std::vector<ZarvoLight*> lights;
    for (int i = 0; i < 20; ++i) {
        lights.push_back(&AddLight({-1.5f + 0.15f * static_cast<float>(i), 0.0f, 0.0f}));
    }
    fixture.Step();
    EXPECT_EQ(LightController::ActiveLights().size(), 20u);
    EXPECT_EQ(UploadedCount(), 18);
    const auto* positions =
        std::get_if<std::vector<engine::Vector4>>(engine::Shader::Globals().Find("LightPositions"));
    // A missing global and one of another type both arrive here as null, so the test stops before
    // reading through the pointer.
    ASSERT_NE(positions, nullptr);
    ASSERT_EQ(positions->size(), 18u);
    // Slot 17 is the last one uploaded and holds the 18th light added, at x -1.5 + 17 * 0.15 =
    // 1.05. The arrays therefore follow the order in which the lights were added.
    EXPECT_NEAR((*positions)[17].x, lights[17]->Position().x, 1e-6f);
    const auto* types = std::get_if<std::vector<float>>(engine::Shader::Globals().Find("LightTypes"));
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(types->size(), 18u);
    EXPECT_EQ(types->back(), 2.0f);
}

TEST_F(LightsTest, DirectionalLightsAreAlwaysActiveAndOtherKindsNever) {
    // At x 50 the viewport position is (50 + 2) / 4 = 13, far outside the margin, so position
    // plays no part for this kind.
    auto& sun = AddLight({50.0f, 50.0f, 0.0f}, engine::LightType::Directional);
    EXPECT_TRUE(IsActive(sun));  // from registration, before any frame
    // Being in the active list and having been active in a frame are separate: the second is still
    // false because no frame has run.
    EXPECT_FALSE(sun.WasActive());
    auto& spot = AddLight({0, 0, 0}, engine::LightType::Spot);
    fixture.Step();
    EXPECT_TRUE(IsActive(sun));
    EXPECT_FALSE(IsActive(spot));
    const auto lights = LightController::Lights();
    // The spot light is registered like the others and only kept out of the active list.
    EXPECT_NE(std::find(lights.begin(), lights.end(), &spot), lights.end());
    EXPECT_EQ(UploadedCount(), 1);
    // Uploaded as the direction towards the light: the camera-facing default looks along +z.
    const auto& positions =
        std::get<std::vector<engine::Vector4>>(*engine::Shader::Globals().Find("LightPositions"));
    EXPECT_EQ(positions[0].z, -1.0f);
}

TEST_F(LightsTest, SwitchedOffAndDestroyedLightsLeaveTheListsAndCullingBringsThemBack) {
    auto& light = AddLight({0, 0, 0});
    fixture.Step();
    ASSERT_TRUE(IsActive(light));
    LightController::RemoveLightFromActiveList(light);  // a light container switched off
    EXPECT_FALSE(IsActive(light));
    EXPECT_FALSE(light.IsEnabled());
    // Removal from the active list lasts only until the next culling: the light is still
    // registered and in view, so this frame lists it and switches it on again.
    fixture.Step();
    EXPECT_TRUE(IsActive(light));
    EXPECT_TRUE(light.IsEnabled());

    engine::Object::Destroy(light.GetGameObject());
    fixture.Step();
    EXPECT_TRUE(LightController::Lights().empty());
    EXPECT_TRUE(LightController::ActiveLights().empty());
}

TEST_F(LightsTest, ALightWithoutAnEngineLightNeverRegisters) {
    // The engine light is left unset here, unlike in AddLight.
    engine::GameObject::Create("bare").AddComponent<ZarvoLight>();
    fixture.Step();
    EXPECT_TRUE(LightController::Lights().empty());
}

TEST_F(LightsTest, AFlashShownWithAutomaticHidingRisesThenGoesDark) {
    auto& flash = AddLight<AnimatedPointLight>({0, 0, 0});
    auto& steady = AddLight<AnimatedPointLight>({0.5f, 0, 0});
    // The argument asks for automatic hiding, so after the same six steps (0.18 s) one light is
    // back at 0 and the other holds its peak of 9. The first step falls inside the rise, strictly
    // between the two.
    flash.ShowLight(true);
    steady.ShowLight(false);
    fixture.Step(0.03f);
    EXPECT_GT(flash.Intensity(), 0.0f);
    EXPECT_LT(flash.Intensity(), 9.0f);
    for (int i = 0; i < 5; ++i) {
        fixture.Step(0.03f);
    }
    EXPECT_EQ(flash.Intensity(), 0.0f);
    EXPECT_FALSE(flash.Blending());
    EXPECT_EQ(steady.Intensity(), 9.0f);
    EXPECT_EQ(steady.Color(), engine::Color::White());
    EXPECT_FALSE(steady.Blending());

    steady.HideLight();
    for (int i = 0; i < 5; ++i) {
        fixture.Step(0.03f);
    }
    EXPECT_EQ(steady.Intensity(), 0.0f);
    EXPECT_EQ(steady.Color(), engine::Color::Black());
}

TEST_F(LightsTest, AFlameFlickersWithinItsRangeAfterItsEntryBlend) {
    auto& flame = AddLight<FlameLight>({0, 0, 0});
    EXPECT_EQ(flame.State(), FlameLight::FlameLightState::Off);
    // The state changes within the call itself. The move on to flickering needs the frames that
    // follow, here 0.15 s of them.
    flame.ShowLight(false);
    EXPECT_EQ(flame.State(), FlameLight::FlameLightState::Enter);
    for (int i = 0; i < 5; ++i) {
        fixture.Step(0.03f);
    }
    EXPECT_EQ(flame.State(), FlameLight::FlameLightState::Flickering);
    bool changed = false;
    for (int i = 0; i < 60; ++i) {
        const float before = flame.Intensity();
        fixture.Step(0.05f);
        EXPECT_GE(flame.Intensity(), 0.0f);
        EXPECT_LE(flame.Intensity(), 9.0f);
        // Accumulated over 60 steps (3 s), since two neighbouring frames may happen to have the
        // same intensity.
        changed = changed || flame.Intensity() != before;
    }
    EXPECT_TRUE(changed);
    flame.HideLight();
    EXPECT_EQ(flame.State(), FlameLight::FlameLightState::Exit);
    for (int i = 0; i < 5; ++i) {
        fixture.Step(0.03f);
    }
    EXPECT_EQ(flame.Intensity(), 0.0f);
    EXPECT_FALSE(flame.Blending());
}

TEST_F(LightsTest, DestroyingTheControllerResetsTheListsForTheNextScene) {
    AddLight({0, 0, 0});
    fixture.Step();
    // Only the controller is destroyed. The light's own object is left alone, so the lists must be
    // emptied by the controller going away.
    engine::Object::Destroy(*camera.GetGameObject().GetComponent<LightController>());
    fixture.Step();
    EXPECT_TRUE(LightController::Lights().empty());
    EXPECT_TRUE(LightController::ActiveLights().empty());
}

}  // namespace
}  // namespace skyrend::presentation
