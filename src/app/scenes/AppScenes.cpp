/*
 * Builds the boot, loading and gameplay scenes from code instead of stored scene data.
 * RegisterAppScenes pairs each scene name with a build step, and RegisterSceneRecipe wraps the
 * pair in a callback kept by the scene manager, so registering creates no objects. When the
 * callback runs, it makes the scene context first, then runs the build step, then the caller's
 * extension. The small helpers in between create the camera, canvas, labels and event system.
 */
#include "app/scenes/AppScenes.h"

#include <memory>

#include "app/scenes/SceneNames.h"
#include "app/scenes/SceneSignals.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/SceneManager.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/Installers.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/di/SceneContext.h"

namespace skyrend::app {

namespace {

// The gameplay scene's own signal.
class GameplaySceneSignalInstaller final : public zarvo::MonoInstaller {
public:
    // Takes part through the scene context that lists this installer, which the gameplay recipe
    // below sees to.
    void InstallBindings(zarvo::IContainer& container) override {
        container.BindSelf<GameplaySceneVisibleSignal>();
    }
};

// Returns the object rather than the component, so build steps can attach their installers beside
// the context.
engine::GameObject& AddSceneContext(engine::Scene& scene) {
    engine::GameObject& object = engine::GameObject::Create("SceneContext", scene);
    object.AddComponent<zarvo::SceneContext>();
    return object;
}

}  // namespace

// Tag and position are fixed here; callers choose just the background colour.
void AddSceneCamera(engine::Scene& scene, engine::Color background) {
    engine::GameObject& object = engine::GameObject::Create("Main Camera", scene);
    object.SetTag("MainCamera");
    object.GetTransform().SetPosition({0, 0, -10});
    object.AddComponent<engine::Camera>().backgroundColor = background;
}

namespace {

engine::ui::Canvas& AddCanvas(engine::Scene& scene, const char* name, int sortingOrder) {
    engine::GameObject& object = engine::GameObject::Create(name, scene);
    // The rect comes before the canvas, so children placed by anchors have a rect as their parent.
    engine::ui::EnsureRectTransform(object);
    auto& canvas = object.AddComponent<engine::ui::Canvas>();
    canvas.sortingOrder = sortingOrder;
    return canvas;
}

// A rect stretched over the parent's width at `heightFraction` of its height.
engine::ui::RectTransform& AddBand(const char* name, engine::Transform& parent, float heightFraction,
                                   float height) {
    engine::GameObject& object = engine::GameObject::Create(name);
    object.GetTransform().SetParent(&parent, false);
    engine::ui::RectTransform& rect = engine::ui::EnsureRectTransform(object);
    // Equal y anchors span no height, so the size delta alone sets it; x anchors from 0 to 1
    // already span the width, so that delta is 0.
    rect.SetAnchors({0.0f, heightFraction}, {1.0f, heightFraction});
    rect.SetSizeDelta({0.0f, height});
    return rect;
}

void AddLabel(const char* name, engine::Transform& parent, const std::shared_ptr<engine::Font>& font,
              float heightFraction, int size, const std::string& text) {
    // The band is one and a half times the font size, room for a single line: size 32 gives a
    // height of 48.
    auto& label = AddBand(name, parent, heightFraction, static_cast<float>(size) * 1.5f)
                      .GetGameObject()
                      .AddComponent<engine::ui::Text>();
    label.settings.font = font;
    label.settings.fontSize = size;
    label.settings.alignment = engine::TextAnchor::MiddleCenter;
    label.SetText(text);
}

// The event system that lets the pointer press the scene's buttons and the message box's.
void AddEventSystem(engine::Scene& scene) {
    engine::GameObject& events = engine::GameObject::Create("EventSystem", scene);
    events.AddComponent<engine::ui::EventSystem>();
    events.AddComponent<engine::ui::StandaloneInputModule>();
}

// Adds no camera or canvas; whatever else the scene shows has to come from the extension.
void BuildBoot(engine::Scene& scene) {
    AddEventSystem(scene);
}

void BuildLoadingScreen(engine::Scene& scene) {
    // The high sorting order puts this canvas over those with a lower one.
    engine::ui::Canvas& canvas = AddCanvas(scene, "LoadingCanvas", 100);
    engine::GameObject& backdrop = engine::GameObject::Create("Backdrop");
    backdrop.GetTransform().SetParent(&canvas.GetTransform(), false);
    engine::ui::RectTransform& rect = engine::ui::EnsureRectTransform(backdrop);
    // Anchors in opposite corners with a zero size delta make the backdrop fill the canvas at any
    // size.
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    backdrop.AddComponent<engine::ui::Image>().color = {0.02f, 0.02f, 0.04f, 1.0f};
    // Added after the backdrop, since later siblings draw on top; the other way round the opaque
    // image would cover the text.
    AddLabel("Loading", canvas.GetTransform(), engine::Font::Default(), 0.5f, 32, "Loading");
}

}  // namespace

// Either function may be empty and is then skipped; the scene still gets its context. The callback
// owns both, so the caller need not keep them.
void RegisterSceneRecipe(const char* name, SceneBuild build, SceneExtension extend) {
    engine::SceneManager::RegisterScene(
        name, [build = std::move(build), extend = std::move(extend)](engine::Scene& scene) {
            engine::GameObject& context = AddSceneContext(scene);
            if (build) build(scene, context);
            // Runs last, so an extension can find and change what the build step made.
            if (extend) extend(scene, context);
        });
}

// The first two recipes copy the extension and the last one moves it, so a recipe added after that
// would receive a moved-from function.
void RegisterAppScenes(SceneExtension extend) {
    RegisterSceneRecipe(
        scenes::Boot, [](engine::Scene& scene, engine::GameObject&) { BuildBoot(scene); }, extend);
    RegisterSceneRecipe(
        scenes::LoadingScreen, [](engine::Scene& scene, engine::GameObject&) { BuildLoadingScreen(scene); },
        extend);
    RegisterSceneRecipe(
        scenes::Gameplay,
        [](engine::Scene& scene, engine::GameObject& context) {
            auto& installer = context.AddComponent<GameplaySceneSignalInstaller>();
            // The lookup needs no null check, because the recipe put a SceneContext on this object
            // before calling the build step.
            context.GetComponent<zarvo::SceneContext>()->ListInstaller(&installer);
            AddSceneCamera(scene, {0.05f, 0.05f, 0.08f, 1.0f});
        },
        std::move(extend));
}

}  // namespace skyrend::app
