#pragma once
// The menus as the game composes them, headless: a fixture on a data folder of its own with a UI engine,
// the game's composition registered, and the "Menus" scene loaded on request, with its services found in
// the open scenes' containers; and reads of the built layouts' labels and nodes by path.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "app/scenes/SceneNames.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Text.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/di/SceneContext.h"
#include "skyrend/composition/Composition.h"
#include "support/ComposedProject.h"
#include "support/EngineTestSupport.h"
#include "support/HeadlessUiEngine.h"
#include "support/OpenScenes.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/menus/MenuController.h"

namespace skyrend::test {

// The text of the label at `path` below `root`; "<none>" without the node or its label.
inline std::string TextAt(engine::GameObject& root, std::string_view path) {
    engine::GameObject* node = ui::FindUiNode(root, path);
    const auto* text = node != nullptr ? node->GetComponent<engine::ui::Text>() : nullptr;
    return text != nullptr ? text->GetText() : "<none>";
}

// The node at `path` below `root` is there and active in the hierarchy.
inline bool ShownAt(engine::GameObject& root, std::string_view path) {
    engine::GameObject* node = ui::FindUiNode(root, path);
    return node != nullptr && node->ActiveInHierarchy();
}

class ComposedMenusTest : public ::testing::Test {
protected:
    void Frame() { _engine->Step(1.0f / 60.0f); }

    template <class T>
    std::shared_ptr<T> FromScene() const {
        return FromScenes<T>();
    }

    std::shared_ptr<ui::MenuController> Controller() const { return FromScene<ui::MenuController>(); }

    // Loads the "Menus" scene and lets it settle for two frames.
    void LoadMenusScene() {
        engine::SceneManager::LoadScene(app::scenes::Menus);
        Frame();
        Frame();
    }

    engine::test::TempDir _data;
    engine::test::ScopedEnv _dataEnv{"SKYREND_DATA_DIR", _data.Path().string()};
    engine::InputSystem _input;
    std::unique_ptr<engine::Engine> _engine = engine::test::MakeUiEngine(_input, {});
    ComposedProject _composed;
    zarvo::IContainer& _project = zarvo::ProjectContext::ProjectContainer();
};

}  // namespace skyrend::test
