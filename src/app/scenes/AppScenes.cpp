#include "app/scenes/AppScenes.h"

#include <memory>

#include "app/scenes/MenuPlay.h"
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
    void InstallBindings(zarvo::IContainer& container) override {
        container.BindSelf<GameplaySceneVisibleSignal>();
    }
};

vireo::ScreenId RequestedStartScreen();

// The least menus have no 3D assets to wait for: their screen counts as shown once it starts, which ends a
// loading screen held for the menus after a match, and is the menu screen now open.
class MenusShown final : public engine::MonoBehaviour {
protected:
    void Start() override {
        if (zarvo::ProjectContext::Instance() == nullptr) return;
        zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
        if (auto shown = project.Get<MenuAssetsLoadedSignal>()) shown->Fire();
        if (auto changed = project.Get<MenuChangedSignal>()) changed->Fire(RequestedStartScreen());
    }
};

engine::GameObject& AddSceneContext(engine::Scene& scene) {
    engine::GameObject& object = engine::GameObject::Create("SceneContext", scene);
    object.AddComponent<zarvo::SceneContext>();
    return object;
}

void AddCamera(engine::Scene& scene, engine::Color background) {
    engine::GameObject& object = engine::GameObject::Create("Main Camera", scene);
    object.SetTag("MainCamera");
    object.GetTransform().SetPosition({0, 0, -10});
    object.AddComponent<engine::Camera>().backgroundColor = background;
}

engine::ui::Canvas& AddCanvas(engine::Scene& scene, const char* name, int sortingOrder) {
    engine::GameObject& object = engine::GameObject::Create(name, scene);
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
    rect.SetAnchors({0.0f, heightFraction}, {1.0f, heightFraction});
    rect.SetSizeDelta({0.0f, height});
    return rect;
}

void AddLabel(const char* name, engine::Transform& parent, const std::shared_ptr<engine::Font>& font,
              float heightFraction, int size, const std::string& text) {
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

void BuildBoot(engine::Scene& scene) {
    AddEventSystem(scene);
}

// The "Play" button with its keys.
void AddPlayButton(engine::Scene& scene, engine::Transform& parent,
                   const std::shared_ptr<engine::Font>& font) {
    AddEventSystem(scene);
    engine::GameObject& object = engine::GameObject::Create("PlayButton");
    object.GetTransform().SetParent(&parent, false);
    engine::ui::RectTransform& rect = engine::ui::EnsureRectTransform(object);
    rect.SetAnchors({0.5f, 0.24f}, {0.5f, 0.24f});
    rect.SetSizeDelta({240.0f, 64.0f});
    auto& backing = object.AddComponent<engine::ui::Image>();
    backing.color = {0.95f, 0.55f, 0.15f, 1.0f};
    auto& button = object.AddComponent<engine::ui::Button>();
    button.targetGraphic = &backing;
    engine::GameObject& labelObject = engine::GameObject::Create("Label");
    labelObject.GetTransform().SetParent(&object.GetTransform(), false);
    engine::ui::RectTransform& labelRect = engine::ui::EnsureRectTransform(labelObject);
    labelRect.SetAnchors({0, 0}, {1, 1});
    labelRect.SetSizeDelta({0, 0});
    auto& label = labelObject.AddComponent<engine::ui::Text>();
    label.settings.font = font;
    label.settings.fontSize = 32;
    label.settings.alignment = engine::TextAnchor::MiddleCenter;
    label.color = {0.1f, 0.06f, 0.02f, 1.0f};
    auto& play = object.AddComponent<MenuPlay>();
    play.Label = &label;
    button.onClick.Add([&play] { play.Press(); });
}

vireo::ScreenId RequestedStartScreen() {
    if (zarvo::ProjectContext::Instance() == nullptr) return vireo::ScreenId::Home;
    const auto context = zarvo::ProjectContext::ProjectContainer().Get<StartScreenContext>();
    return context ? context->StartScreen : vireo::ScreenId::Home;
}

void BuildMenus(engine::Scene& scene) {
    AddCamera(scene, {0.08f, 0.1f, 0.16f, 1.0f});
    engine::ui::Canvas& canvas = AddCanvas(scene, MenuCanvasName, 0);
    canvas.GetGameObject().AddComponent<engine::ui::GraphicRaycaster>();
    const auto font = engine::Font::FindSystem("sans-serif");
    AddLabel("Title", canvas.GetTransform(), font, 0.62f, 64, GameTitle);
    AddLabel("StartScreen", canvas.GetTransform(), font, 0.42f, 28, StartScreenLabel(RequestedStartScreen()));
    AddPlayButton(scene, canvas.GetTransform(), font);
    canvas.GetGameObject().AddComponent<MenusShown>();
}

void BuildLoadingScreen(engine::Scene& scene) {
    engine::ui::Canvas& canvas = AddCanvas(scene, "LoadingCanvas", 100);
    engine::GameObject& backdrop = engine::GameObject::Create("Backdrop");
    backdrop.GetTransform().SetParent(&canvas.GetTransform(), false);
    engine::ui::RectTransform& rect = engine::ui::EnsureRectTransform(backdrop);
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    backdrop.AddComponent<engine::ui::Image>().color = {0.02f, 0.02f, 0.04f, 1.0f};
    AddLabel("Loading", canvas.GetTransform(), engine::Font::FindSystem("sans-serif"), 0.5f, 32, "Loading");
}

}  // namespace

std::string StartScreenLabel(vireo::ScreenId screen) {
    switch (screen) {
        case vireo::ScreenId::Home:
            return "Home";
        case vireo::ScreenId::Armory:
            return "Armory";
        case vireo::ScreenId::ArmoryWeaponList:
            return "Armory weapons";
        case vireo::ScreenId::EndRoundRewards:
            return "End of round rewards";
        case vireo::ScreenId::MatchmakingSearching:
            return "Searching for a match";
        case vireo::ScreenId::EndOfRoundShowcase:
            return "End of round showcase";
    }
    return "Screen " + std::to_string(static_cast<int>(screen));
}

void RegisterAppScenes(SceneExtension extend) {
    auto with = [extend](void (*build)(engine::Scene&), void (*install)(engine::GameObject&)) {
        return [extend, build, install](engine::Scene& scene) {
            engine::GameObject& context = AddSceneContext(scene);
            if (install != nullptr) install(context);
            if (build != nullptr) build(scene);
            if (extend) extend(scene, context);
        };
    };
    engine::SceneManager::RegisterScene(scenes::Boot, with(&BuildBoot, nullptr));
    engine::SceneManager::RegisterScene(scenes::Menus, with(&BuildMenus, nullptr));
    engine::SceneManager::RegisterScene(scenes::LoadingScreen, with(&BuildLoadingScreen, nullptr));
    engine::SceneManager::RegisterScene(
        scenes::Gameplay, with(
                              [](engine::Scene& scene) {
                                  AddCamera(scene, {0.05f, 0.05f, 0.08f, 1.0f});
                              },
                              [](engine::GameObject& context) {
                                  auto& installer = context.AddComponent<GameplaySceneSignalInstaller>();
                                  context.GetComponent<zarvo::SceneContext>()->ListInstaller(&installer);
                              }));
}

}  // namespace skyrend::app
