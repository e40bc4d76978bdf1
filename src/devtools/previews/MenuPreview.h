#pragma once
// The menu previews: one menu screen shown without the boot, the home screen or a signed-in player. The
// project's services stay (backend API, content, layouts, signals); the preview's scene builds a minimal
// screen host in place of the menus' controller, and binds the preview doubles in the project container in
// place of the real contexts and view models, since the screens take theirs from there when their layouts
// are built. The start-up component asks for the static data, starts the content services and opens the
// preview's screen once all are ready.
//
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "app/audio/MusicSignals.h"
#include "app/scenes/SceneSignals.h"
#include "devtools/previews/ContentStart.h"
#include "devtools/previews/PreviewDoubles.h"
#include "engine/MonoBehaviour.h"
#include "engine/ObjectRef.h"
#include "engine/Routine.h"
#include "foundation/di/Installers.h"
#include "foundation/di/Lifecycle.h"
#include "netcode/service/ISceneLoader.h"

namespace engine {
class Transform;
}
namespace zarvo {
class CoroutineStarter;
class ZarvoCoroutine;
}  // namespace zarvo
namespace skyrend::data {
class Response;
}
namespace skyrend::ui {
class MenuView;
class UIRootController;
}  // namespace skyrend::ui

namespace skyrend::devtools {

// The preview doubles, one of each, as the menu preview binds them.
struct PreviewDoubles {
    std::shared_ptr<TestBountyOpenContext> BountyOpenContext = std::make_shared<TestBountyOpenContext>();
    std::shared_ptr<TestPackOpenContext> PackOpenContext = std::make_shared<TestPackOpenContext>();
    std::shared_ptr<TestBlueprintCompleteContext> BlueprintCompleteContext =
        std::make_shared<TestBlueprintCompleteContext>();
    std::shared_ptr<TestLeaderboardContext> LeaderboardContext = std::make_shared<TestLeaderboardContext>();
    std::shared_ptr<TestSeasonContext> SeasonContext = std::make_shared<TestSeasonContext>();
    std::shared_ptr<TestProfileViewModel> ProfileViewModel = std::make_shared<TestProfileViewModel>();
    std::shared_ptr<TestEndRoundRewardsViewModel> EndRoundRewardsViewModel =
        std::make_shared<TestEndRoundRewardsViewModel>();
};

// Releases the real contexts' bindings in `project` (their providers and any instances made) and binds the
// doubles there in their place; the scene container sees them through its parent.
class TestMenuInstaller : public zarvo::MonoInstaller {
public:
    std::shared_ptr<PreviewDoubles> Doubles = std::make_shared<PreviewDoubles>();

    void InstallBindings(zarvo::IContainer& container) override;
};

// The preview's screen host: one screen in view at a time, no stack. A request for Back, or for a screen it
// has no copy of, shows the start screen; with no copy of that either, nothing happens.
class TestMenuSystem final : public zarvo::IInitialize {
public:
    // Injected.
    std::shared_ptr<ui::UIRootController> Roots;
    std::shared_ptr<app::MenuChangedSignal> MenuChangedSignal;
    std::shared_ptr<app::RequestActiveMenuSignal> RequestActiveMenuSignal;
    // The screens in list order; an empty entry where a layout could not be built.
    std::vector<engine::ObjectRef<ui::MenuView>> Screens;

    TestMenuSystem() = default;
    TestMenuSystem(const TestMenuSystem&) = delete;
    TestMenuSystem& operator=(const TestMenuSystem&) = delete;
    ~TestMenuSystem() override;

    // Listens for screen requests and places the screens under the menu root.
    void Initialize() override;
    void SetInitialScreen(vireo::ScreenId screen) { _startScreen = screen; }
    void OnScreenDisplayed(app::ScreenTransitionType transition, vireo::ScreenId newScreen,
                           const void* context);
    ui::MenuView* GetMenuById(vireo::ScreenId id) const;
    vireo::ScreenId CurrentScreen() const { return _currentScreen; }

private:
    vireo::ScreenId _startScreen = vireo::ScreenId::Home;
    vireo::ScreenId _currentScreen = vireo::ScreenId::Back;
    bool _listening = false;
};

// Builds the screens of `_menus` under `_menusRoot` and binds the host over them.
class TestMenuSystemInstaller : public zarvo::MonoInstaller {
public:
    engine::Transform* _2dRoot = nullptr;
    engine::Transform* _menusRoot = nullptr;
    engine::Transform* _3dRoot = nullptr;
    std::vector<std::string> _menus;

    void InstallBindings(zarvo::IContainer& container) override;
};

// Opens `_startScreen` on the first frame in which the visual data, the static data's answer and the content
// services are all ready; a failed static-data answer opens nothing.
class TestMenuBootLoader final : public engine::MonoBehaviour {
public:
    vireo::ScreenId _startScreen = vireo::ScreenId::Home;

    // Injected; any may be missing.
    std::shared_ptr<app::StartScreenContext> StartScreenContext;
    std::shared_ptr<app::RequestActiveMenuSignal> RequestActiveMenuSignal;
    std::shared_ptr<TestMenuSystem> MenuSystem;
    // Its rematch window is checked every frame.
    std::shared_ptr<TestEndRoundRewardsViewModel> EndRoundRewardsViewModel;
    // The backend API and the content services.
    ContentStart Content;

    void Initialize();
    bool Navigated() const { return _navigated; }
    bool ApiConnected() const { return _apiConnected; }
    bool ServicesLoaded() const { return _servicesLoaded; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void OnStaticDataReceived(const data::Response& response);
    engine::Routine LoadPostServices();

    bool _visualDataLoaded = false;
    bool _apiConnected = false;
    bool _servicesLoaded = false;
    bool _navigated = false;
    bool _postServicesStarted = false;
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

// A menu preview: its name on the command line, the screen it opens and the layouts of its screens.
struct MenuPreview {
    std::string Name;
    vireo::ScreenId StartScreen = vireo::ScreenId::Home;
    std::vector<std::string> Menus;
};

const std::vector<MenuPreview>& MenuPreviews();

// The scene a menu preview runs in.
inline constexpr const char* MenuPreviewScene = "PreviewMenus";

// Registers the menu preview scene's recipe for `preview`, asking for the bundles of `bundlePlatform`.
void RegisterMenuPreviewScene(const MenuPreview& preview, std::string bundlePlatform);

}  // namespace skyrend::devtools
