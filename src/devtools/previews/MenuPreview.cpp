/*
 * Assembles a scene that shows one menu screen, from three installers and a start-up component,
 * and drives it. BuildMenuPreview lists the installers in the order they depend on each other: the
 * doubles replace the real contexts, the next one builds the screens and their host, and the last
 * wires the loader to what the first two bound. From there the static data's answer starts the
 * content services, and Update waits for three readiness flags before it fires
 * RequestActiveMenuSignal. The host listens to that same signal and swaps the views, so later
 * requests fired through it take the same path.
 */
#include "devtools/previews/MenuPreview.h"

#include "app/content/IVisualDataService.h"
#include "app/scenes/AppScenes.h"
#include "data/webservices/IAPIService.h"
#include "data/webservices/Response.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/di/ContainerRef.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/di/SceneContext.h"
#include "foundation/logging/IZarvoLog.h"
#include "ui/composition/MenusInstaller.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/layout/UiLayouts.h"
#include "ui/menus/CanvasFitting.h"
#include "ui/menus/MenuController.h"
#include "ui/menus/MenuView.h"
#include "ui/menus/UIRootController.h"

namespace skyrend::devtools {

namespace {

// Drops the binding of C in `container` and binds `instance` in its place.
template <class C, class T>
void Rebind(zarvo::IContainer& container, const std::shared_ptr<T>& instance) {
    container.Release<C>();
    // The pointer is only converted to C's type and shares ownership, so the container and
    // PreviewDoubles hold the same object.
    container.Bind<C>().AsSingle(std::shared_ptr<C>(instance));
}

}  // namespace

void TestMenuInstaller::InstallBindings(zarvo::IContainer& container) {
    // The screens resolve their contexts from the project's container as their layouts are built, so the
    // doubles must stand there: bound only in this scene, they would never be seen.
    zarvo::IContainer& project =
        zarvo::ProjectContext::Ready() ? zarvo::ProjectContext::ProjectContainer() : container;
    Rebind<ui::IBountyOpenContext>(project, Doubles->BountyOpenContext);
    Rebind<ui::IBlueprintCompleteContext>(project, Doubles->BlueprintCompleteContext);
    Rebind<ui::IPackOpenContext>(project, Doubles->PackOpenContext);
    Rebind<ui::ILeaderboardContext>(project, Doubles->LeaderboardContext);
    Rebind<ui::ISeasonContext>(project, Doubles->SeasonContext);
    // The profile double gets the real data service, which is not among the rebound types.
    Doubles->ProfileViewModel->DataService = project.Get<data::IDataService>();
    Rebind<ui::IProfileViewModel>(project, Doubles->ProfileViewModel);
    // The rewards screen takes a model bound there in place of making its own.
    Doubles->EndRoundRewardsViewModel->RequestActiveMenuSignal = project.Get<app::RequestActiveMenuSignal>();
    Rebind<ui::IEndRoundRewardsViewModel>(project, Doubles->EndRoundRewardsViewModel);
    // The set itself goes into the scene's container, where BootLoaderInstaller picks up the same
    // rewards model that the screens get from the project.
    container.Bind<PreviewDoubles>().AsSingle(Doubles);
}

// ---- the screen host ----

TestMenuSystem::~TestMenuSystem() {
    // The signal holds a raw pointer to this host and may outlive it, so the listener has to go
    // first. The flag skips the removal when none was added.
    if (_listening && RequestActiveMenuSignal)
        RequestActiveMenuSignal->RemoveListener({this, &TestMenuSystem::OnScreenDisplayed});
}

void TestMenuSystem::Initialize() {
    if (RequestActiveMenuSignal && !_listening) {
        RequestActiveMenuSignal->AddListener({this, &TestMenuSystem::OnScreenDisplayed});
        _listening = true;
    }
    engine::Transform* root = Roots ? Roots->MenuRoot() : nullptr;
    // Without a menu root the screens stay where they were built, but requests are still answered.
    if (root == nullptr) return;
    for (const auto& screen : Screens)
        if (ui::MenuView* view = screen.Get()) view->GetTransform().SetParent(root, false);
}

// Empty entries are skipped and the first view with the id wins; null when no screen has it.
ui::MenuView* TestMenuSystem::GetMenuById(vireo::ScreenId id) const {
    for (const auto& screen : Screens)
        if (ui::MenuView* view = screen.Get(); view != nullptr && view->Id() == id) return view;
    return nullptr;
}

void TestMenuSystem::OnScreenDisplayed(app::ScreenTransitionType, vireo::ScreenId newScreen,
                                       const void* context) {
    // In the Profile preview, Back turns into Profile here, and a request for a screen outside its
    // list ends at Profile through the second lookup below.
    if (newScreen == vireo::ScreenId::Back) newScreen = _startScreen;
    ui::MenuView* next = GetMenuById(newScreen);
    if (next == nullptr) {
        newScreen = _startScreen;
        next = GetMenuById(newScreen);
    }
    if (next == nullptr) return;
    // Read before it is overwritten: the change data needs both the old and the new screen.
    const vireo::ScreenId previous = _currentScreen;
    _currentScreen = newScreen;
    // One record serves both transitions and the signal. The navigation and currency flags come
    // from the incoming view, and the stack count is fixed at 1 because nothing is stacked.
    const app::MenuChangeData change{.Transition = app::ScreenTransitionType::Push,
                                     .OldScreen = previous,
                                     .NewScreen = newScreen,
                                     .ShowPlayerAvatar = false,
                                     .Context = context,
                                     .HideNavigation = next->HideNavigation(),
                                     .ShowCurrency = next->ShowCurrency(),
                                     .StackCount = 1};
    // Back is the initial value of the current screen and means that nothing has been shown yet,
    // so the first request has no view to take out.
    if (previous != vireo::ScreenId::Back)
        if (ui::MenuView* shown = GetMenuById(previous)) shown->TransitionOut(change);
    next->TransitionIn(change);
    if (MenuChangedSignal) MenuChangedSignal->Fire(change);
}

void TestMenuSystemInstaller::InstallBindings(zarvo::IContainer& container) {
    const auto layouts = container.Get<ui::UiLayouts>();
    // The roots' layout, made now that the project's layouts exist (the scene is built before them when
    // it is the run's first).
    if (_menusRoot == nullptr && _2dRoot != nullptr && layouts)
        if (engine::GameObject* made = layouts->Instantiate(ui::MenusInstaller::RootsLayout, *_2dRoot))
            if (engine::GameObject* menus = ui::FindUiNode(*made, ui::MenusInstaller::MenuRootPath))
                _menusRoot = &menus->GetTransform();
    auto roots = std::make_shared<ui::UIRootController>(_2dRoot, _menusRoot, _2dRoot, nullptr);
    container.Bind<ui::UIRootController>().AsSingle(roots);
    auto host = std::make_shared<TestMenuSystem>();
    const auto logger = container.Get<zarvo::IZarvoLog>();
    auto* sceneContext = GetGameObject().GetComponent<zarvo::SceneContext>();
    // A layout that fails is logged and still adds an empty entry, so one missing screen does not
    // stop the others and the list keeps the order of `_menus`.
    for (const std::string& name : _menus) {
        engine::GameObject* made =
            layouts && _menusRoot != nullptr ? layouts->Instantiate(name, *_menusRoot) : nullptr;
        ui::MenuView* view = made != nullptr ? made->GetComponent<ui::MenuView>() : nullptr;
        if (view == nullptr && logger) logger->LogError("Preview: the screen {0} could not be made", name);
        // Built hidden: the host brings one in at a time.
        if (view != nullptr) view->GetGameObject().SetActive(false);
        if (view != nullptr && sceneContext != nullptr) sceneContext->ListComponent(view);
        host->Screens.emplace_back(view);
    }
    auto screens = std::make_shared<ui::MenuScreens>();
    // Copied after the loop, once the host's list is complete; screens added to the host later
    // would not show up here.
    screens->Views = host->Screens;
    container.Bind<ui::MenuScreens>().AsSingle(screens);
    // The signals and roots are fetched when the host is made, not while bindings are still being
    // installed. They must be set before Initialize, which reads both the signal and the roots.
    zarvo::BindMade<TestMenuSystem>(container, [host](zarvo::IContainer& c) {
        host->Roots = c.Get<ui::UIRootController>();
        host->MenuChangedSignal = c.Get<app::MenuChangedSignal>();
        host->RequestActiveMenuSignal = c.Get<app::RequestActiveMenuSignal>();
        host->Initialize();
        return host;
    }).NonLazy();
}

// ---- start-up ----

void TestMenuBootLoader::Initialize() {
    if (StartScreenContext) StartScreenContext->StartScreen = vireo::ScreenId::Home;
    // The host's fallback must match the screen the loader opens; otherwise Back would look for
    // Home, which a preview need not have.
    if (MenuSystem) MenuSystem->SetInitialScreen(_startScreen);
    // The answer may arrive after this component is gone. The callback holds only a weak reference
    // to `_life`, so once OnDestroy drops it, the raw `this` is not touched.
    const auto answer = [this, life = std::weak_ptr<int>(_life)](const data::Response& response) {
        if (!life.expired()) OnStaticDataReceived(response);
    };
    if (Content.ApiService)
        Content.ApiService->GetStaticData(answer, true, false);
    else
        OnStaticDataReceived(data::Response{});
}

void TestMenuBootLoader::OnStaticDataReceived(const data::Response& response) {
    // Stands before the guard so that a later answer still counts: if the first fails and the
    // second succeeds, the services have already started, and this flag then lets Update open the
    // screen.
    if (response.Success()) _apiConnected = true;
    // The offline backend may answer the cached copy and then the fresh one: the services start once.
    if (_postServicesStarted) return;
    _postServicesStarted = true;
    StartCoroutine(LoadPostServices());
}

engine::Routine TestMenuBootLoader::LoadPostServices() {
    // Resumes only when the content start has run to its end, so the flag below cannot be set
    // early.
    co_yield Content.Run(*this);
    _servicesLoaded = true;
}

void TestMenuBootLoader::Update() {
    // Ticked ahead of the early return, so the rewards model keeps running both while loading and
    // after the screen has opened.
    if (EndRoundRewardsViewModel) EndRoundRewardsViewModel->Tick();
    if (!_visualDataLoaded && Content.VisualDataService && Content.VisualDataService->Loaded())
        _visualDataLoaded = true;
    if (_navigated || !_visualDataLoaded || !_apiConnected || !_servicesLoaded) return;
    // Set before firing, so the screen is requested once even though the conditions hold on every
    // later frame.
    _navigated = true;
    if (RequestActiveMenuSignal)
        RequestActiveMenuSignal->Fire(app::ScreenTransitionType::Push, _startScreen, nullptr);
}

void TestMenuBootLoader::OnDestroy() {
    // The only strong reference; dropping it expires the weak copies held by pending answers.
    _life.reset();
}

// ---- the previews ----

const std::vector<MenuPreview>& MenuPreviews() {
    // Each row names the start screen and the layouts to build. Extra layouts, such as
    // ProfileScreen in the Leaderboard row, give requests for other screens a view to land on. The
    // table is built on the first call and the returned reference stays valid.
    static const std::vector<MenuPreview> previews{
        {"Leaderboard", vireo::ScreenId::Leaderboard, {"LeaderboardScreen", "ProfileScreen"}},
        {"Profile", vireo::ScreenId::Profile, {"ProfileScreen", "BadgesScreen", "MedalsScreen"}},
        {"BountyBox", vireo::ScreenId::BountyBoxOpen, {"BountyBoxScreen"}},
        {"BlueprintComplete", vireo::ScreenId::BlueprintComplete, {"BlueprintCompleteScreen"}},
        {"EndRoundRewards", vireo::ScreenId::EndRoundRewards, {"EndRoundRewardsScreen"}},
    };
    return previews;
}

namespace {

// Binds the scene's start-up component, wired and initialised when the container is built.
class BootLoaderInstaller final : public zarvo::MonoInstaller {
public:
    // Must be set before the container installs its bindings; with null nothing is bound.
    TestMenuBootLoader* Loader = nullptr;

    void InstallBindings(zarvo::IContainer& container) override {
        TestMenuBootLoader* loader = Loader;
        if (loader == nullptr) return;
        zarvo::BindMade<TestMenuBootLoader>(container, [loader](zarvo::IContainer& c) {
            loader->StartScreenContext = c.Get<app::StartScreenContext>();
            loader->RequestActiveMenuSignal = c.Get<app::RequestActiveMenuSignal>();
            loader->MenuSystem = c.Get<TestMenuSystem>();
            loader->Content.Resolve(c);
            if (const auto doubles = c.Get<PreviewDoubles>())
                loader->EndRoundRewardsViewModel = doubles->EndRoundRewardsViewModel;
            // Last, because it already uses the injected members and may handle an answer at once.
            loader->Initialize();
            // The component belongs to its game object, so the container gets a pointer that does
            // not own it.
            return zarvo::Unowned(*loader);
        }).NonLazy();
    }
};

void BuildMenuPreview(const MenuPreview& preview, const std::string& bundlePlatform, engine::Scene& scene,
                      engine::GameObject& contextObject) {
    app::AddSceneCamera(scene, {0.08f, 0.1f, 0.16f, 1.0f});
    // The context object must already carry a SceneContext; there is no check for null.
    auto& sceneContext = *contextObject.GetComponent<zarvo::SceneContext>();
    engine::GameObject& events = engine::GameObject::Create("EventSystem", scene);
    events.AddComponent<engine::ui::EventSystem>();
    events.AddComponent<engine::ui::StandaloneInputModule>();

    engine::GameObject& canvasObject = engine::GameObject::Create(app::MenuCanvasName, scene);
    engine::ui::EnsureRectTransform(canvasObject);
    canvasObject.AddComponent<engine::ui::Canvas>();
    canvasObject.AddComponent<engine::ui::GraphicRaycaster>();
    auto& fit = canvasObject.AddComponent<ui::CanvasAspectRatio>();
    // The scaler has to be assigned before CheckAspectRatio is called on the next line.
    fit._canvasScaler = &canvasObject.AddComponent<engine::ui::CanvasScaler>();
    fit.CheckAspectRatio();

    // The doubles first: the screens' layouts, built by the next installer, take them.
    auto& doubles = contextObject.AddComponent<TestMenuInstaller>();
    sceneContext.ListInstaller(&doubles);

    auto& system = contextObject.AddComponent<TestMenuSystemInstaller>();
    // `_menusRoot` is left null here, which makes the installer build the roots' layout under the
    // canvas.
    system._2dRoot = &canvasObject.GetTransform();
    system._menus = preview.Menus;
    sceneContext.ListInstaller(&system);

    engine::GameObject& start = engine::GameObject::Create("TestMenuBootLoader", scene);
    auto& loader = start.AddComponent<TestMenuBootLoader>();
    loader._startScreen = preview.StartScreen;
    loader.Content.PlatformName = bundlePlatform;
    // Listed last, since its wiring fetches the host and the doubles bound by the two installers
    // before it.
    auto& wiring = contextObject.AddComponent<BootLoaderInstaller>();
    wiring.Loader = &loader;
    sceneContext.ListInstaller(&wiring);
}

}  // namespace

void RegisterMenuPreviewScene(const MenuPreview& preview, std::string bundlePlatform) {
    // The recipe keeps its own copies of the preview and the platform name, so the caller's may go
    // away before the scene is built.
    app::RegisterSceneRecipe(
        MenuPreviewScene, [preview, bundlePlatform](engine::Scene& scene, engine::GameObject& contextObject) {
            BuildMenuPreview(preview, bundlePlatform, scene, contextObject);
        });
}

}  // namespace skyrend::devtools
