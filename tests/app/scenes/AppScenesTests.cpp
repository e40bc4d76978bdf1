// The scenes built in code: each with its scene context, the loading screen above the other canvases.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scenes/AppScenes.h"
#include "app/scenes/SceneNames.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "foundation/di/SceneContext.h"
#include "support/EngineTestSupport.h"

namespace skyrend::app::test {
namespace {

// Searches depth first, testing an object before its children, so the first match in child order
// wins. The name and the text component must be on the same object: one that has the name but no
// text is passed over and its children are still searched. An empty label counts as found, since
// only nullopt means none.
std::optional<std::string> LabelIn(const engine::Transform& transform, const std::string& name) {
    const auto* text = transform.GetGameObject().GetComponent<engine::ui::Text>();
    if (text != nullptr && transform.GetGameObject().GetName() == name) return text->GetText();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
        if (auto found = LabelIn(transform.GetChild(i), name)) return found;
    }
    return std::nullopt;
}

// The text of the first label named `name` in the scene, or none.
std::optional<std::string> LabelText(engine::Scene& scene, const std::string& name) {
    for (engine::GameObject* root : scene.GetRootGameObjects()) {
        if (auto found = LabelIn(root->GetTransform(), name)) return found;
    }
    return std::nullopt;
}

TEST(AppScenes, EachSceneHasItsContextAndTheLoadingScreenCoversTheOtherCanvases) {
    engine::test::TempDir data;
    // Set before the engine is built and, being declared earlier, restored only after the engine
    // is gone. The folder it points to outlives both.
    engine::test::ScopedEnv dataEnv{"SKYREND_DATA_DIR", data.Path().string()};
    engine::Engine engine;
    std::vector<std::string> extended;
    // The callback runs for the scenes this call registers, and checks that the context object it
    // is handed really carries a scene context.
    RegisterAppScenes([&extended](engine::Scene& scene, engine::GameObject& context) {
        EXPECT_NE(context.GetComponent<zarvo::SceneContext>(), nullptr) << scene.GetName();
        extended.push_back(scene.GetName());
    });
    // A scene of the layer above, with a canvas at the default order (as the menus' is).
    RegisterSceneRecipe(scenes::Menus, [](engine::Scene& scene, engine::GameObject&) {
        // Stands in for the real menus with the least the comparison needs, a root object with a
        // canvas.
        engine::GameObject& canvas = engine::GameObject::Create("MenuCanvas", scene);
        canvas.AddComponent<engine::ui::Canvas>();
    });
    engine::SceneManager::LoadScene(scenes::Menus);
    // Additive, so the menus stay loaded and both canvases can be compared.
    engine::SceneManager::LoadScene(scenes::LoadingScreen, engine::LoadSceneMode::Additive);
    engine.Step(0.1f);
    engine::Scene* menus = engine::SceneManager::GetSceneByName(scenes::Menus);
    engine::Scene* loading = engine::SceneManager::GetSceneByName(scenes::LoadingScreen);
    ASSERT_TRUE(menus && loading);
    // The menus were loaded too, but through their own recipe, so the callback must have run once,
    // for the loading screen alone.
    EXPECT_EQ(extended, std::vector<std::string>{scenes::LoadingScreen});
    EXPECT_EQ(LabelText(*loading, "Loading"), "Loading");
    int menuOrder = 0;
    int loadingOrder = 0;
    // Only root objects are examined, so a canvas deeper in the scene would leave the order at 0.
    for (engine::GameObject* root : menus->GetRootGameObjects()) {
        if (auto* canvas = root->GetComponent<engine::ui::Canvas>()) menuOrder = canvas->sortingOrder;
    }
    for (engine::GameObject* root : loading->GetRootGameObjects()) {
        if (auto* canvas = root->GetComponent<engine::ui::Canvas>()) loadingOrder = canvas->sortingOrder;
    }
    // Strictly greater, because equal orders would not settle which canvas is drawn on top.
    EXPECT_GT(loadingOrder, menuOrder);
}

}  // namespace
}  // namespace skyrend::app::test
