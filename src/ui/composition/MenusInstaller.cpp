/*
 * Builds the menus scene and binds the objects that run it. BuildMenus creates the camera, event
 * system and canvas, lists a MenusInstaller on the scene context, then fills in its anchors and
 * has it make the screens. InstallBindings later reuses those screens, gives the same list to the
 * MenuController and sets up the queue of home events. Order matters in two places: the anchors
 * must be set before MakeScreens, which does its work once, and the home events must hear screen
 * requests ahead of the controller.
 */
#include "ui/composition/MenusInstaller.h"

#include <memory>

#include "app/audio/AudioEventLibrary.h"
#include "app/audio/AudioService.h"
#include "app/boot/BootServices.h"
#include "app/boot/MessageBox.h"
#include "app/scenes/SceneNames.h"
#include "app/scenes/SceneSignals.h"
#include "data/caches/ApplicationSignals.h"
#include "data/caches/PlayerCache.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/di/SceneContext.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/DevelopmentBuild.h"
#include "input/UIInputInstaller.h"
#include "localization/catalogue/Loc.h"
#include "online/client/GameSignals.h"
#include "online/client/ISkyrendClientService.h"
#include "online/party/PartyService.h"
#include "platform/account/AccountService.h"
#include "ui/account/LoginReminder.h"
#include "ui/composition/HomeEvents.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/endround/EndRoundChat.h"
#include "ui/home/HomeScreens.h"
#include "ui/layout/UiLayouts.h"
#include "ui/menus/CanvasFitting.h"
#include "ui/menus/MenuBackInput.h"
#include "ui/menus/MenuController.h"
#include "ui/menus/UIRootController.h"
#include "ui/overlays/DeepLinkServices.h"
#include "ui/overlays/DeepLinks.h"
#include "ui/overlays/OtherMenuSystem.h"
#include "ui/social/SquadComponents.h"
#include "ui/tutorial/MenuTutorial.h"
#include "ui/tutorial/MenuTutorialInstaller.h"

namespace skyrend::ui {

void MenusInstaller::InstallBindings(zarvo::IContainer& container) {
    // The anchors are read when the factory runs, not when it is bound, so the installer must
    // still exist at that point.
    zarvo::BindMade<UIRootController>(container, [this](zarvo::IContainer&) {
        return std::make_shared<UIRootController>(_2dRoot, _menusRoot, _2dUIAreaFull, _3dUICameraAnimator);
    });
    if (engine::IsAlive(_menuCamera)) container.Bind<engine::Camera>().AsSingle(*_menuCamera);

    // After this call _screens is set even if the project container was not ready, though its list
    // may then be empty. The loop below relies on that.
    MakeScreens();
    // Listed on the scene context, which injects them and then runs the late initialisation that starts
    // the controller.
    if (auto* sceneContext = GetGameObject().GetComponent<zarvo::SceneContext>()) {
        for (const auto& screen : _screens->Views)
            if (MenuView* view = screen.Get()) sceneContext->ListComponent(view);
    }
    // The factory shares ownership of the list through this copy and does not reach it through the
    // installer.
    const std::shared_ptr<MenuScreens> screens = _screens;

    zarvo::BindMade<MenuController>(container, [this, screens](zarvo::IContainer& c) {
        // Both sounds stay null when there is no event library, and the controller is then made
        // without them.
        std::shared_ptr<const app::AudioEvent> forward;
        std::shared_ptr<const app::AudioEvent> back;
        if (const auto events = c.Get<app::AudioEventLibrary>()) {
            forward = events->Find(_navForwardAudioEvent);
            back = events->Find(_navBackAudioEvent);
        }
        auto controller = std::make_shared<MenuController>(std::move(forward), std::move(back),
                                                           std::vector<engine::PlayableDirector*>{}, nullptr);
        controller->Logger = c.Get<zarvo::IZarvoLog>();
        controller->StartScreenContext = c.Get<app::StartScreenContext>();
        controller->RequestActiveMenuSignal = c.Get<app::RequestActiveMenuSignal>();
        controller->MenuChangedSignal = c.Get<app::MenuChangedSignal>();
        controller->BackButtonPressedSignal = c.Get<app::BackButtonPressedSignal>();
        controller->KeyBindPromptActive = c.Get<app::KeyBindPromptActiveSignal>();
        controller->MatcherStateChangedSignal = c.Get<online::MatcherStateChangedSignal>();
        controller->GameStateChangedSignal = c.Get<online::GameStateChangedSignal>();
        controller->BackInput = c.Get<MenuBackInput>();
        controller->Screens = screens;
        controller->Roots = c.Get<UIRootController>();
        if (const auto client = c.Get<online::ISkyrendClientService>())
            controller->ClientConnected = [weak = std::weak_ptr<online::ISkyrendClientService>(client)] {
                // The client is held weakly so that the controller does not keep it alive. A
                // client that is gone counts as not connected.
                const auto held = weak.lock();
                return held && held->Connected();
            };
        // A screen whose layout is missing or refused shows the box: OK stays on the screen shown, or
        // reloads when there is none.
        if (const auto box = c.Get<app::IMessageBox>()) {
            controller->ScreenUnavailable = [weak = std::weak_ptr<app::IMessageBox>(box),
                                             reload = c.Get<data::ApplicationReloadSignal>()](
                                                vireo::ScreenId, bool nothingShown) {
                // The box is held weakly and, once gone, nothing is shown. The reload signal is
                // held strongly, because the answer arrives later, after this call has returned.
                const auto held = weak.lock();
                if (!held) return;
                held->Show(
                    Loc::TranslateOrKey("fatal.content.title"),
                    Loc::TranslateOrKey("fatal.content.description"), app::MessageBoxType::Confirm,
                    Loc::TranslateOrKey("fatal.buttonaction"), std::nullopt,
                    [nothingShown, reload] {
                        if (nothingShown && reload) reload->Fire();
                    },
                    nullptr, false);
            };
        }
        if (const auto audio = c.Get<app::AudioService>())
            controller->PlaySound =
                [weak = std::weak_ptr<app::AudioService>(audio)](const app::AudioEvent& sound) {
                    if (const auto held = weak.lock())
                        held->Play(&sound, static_cast<engine::Transform*>(nullptr), false);
                };
        return controller;
    }).NonLazy();
    // This is the same list object the controller holds, so whoever resolves MenuScreens sees the
    // very views the controller works with.
    container.Bind<MenuScreens>().AsSingle(screens);

    // The squad's chat context and emojis.
    InstallSquadBindings(container);
    // The match's chat over the end-of-round screens.
    InstallEndRoundChat(container, _2dRoot);
    // The menu tutorials, made before the home events so that their scripter hears screen changes first.
    InstallMenuTutorials(container, _2dRoot);
    // The home screen's queue of waiting events, with the run's pending deep link.
    zarvo::BindMade<MenusHomeEvents>(container, [](zarvo::IContainer& c) {
        auto events = std::make_shared<ServiceHomeEvents>();
        events->Tutorials = c.Get<MenuTutorialService>();
        events->Overlays = c.Get<OverlayLayer>();
        events->MessageBox = c.Get<app::MessageBox>();
        events->PlayerCache = c.Get<data::PlayerCache>();
        events->Accounts = c.Get<platform::AccountService>();
        events->QXIDContext = c.Get<app::QXIDContext>();
        events->ApplicationReloadSignal = c.Get<data::ApplicationReloadSignal>();
        events->LoginReminder = c.Get<QXIDLoginController>();
        WireSquadHomeEvents(*events, c);
        // The callback keeps a reference to the container, so it may run only while the container
        // lives. Its weak pointer starts empty: the first call looks the controller up and stores
        // it, later calls lock the stored one, and a controller that has been released is looked
        // up again. Holding it weakly keeps the queue from owning the controller.
        auto home = std::make_shared<MenusHomeEvents>(std::make_unique<MenuEventController>(
            events, c.Get<app::IMessageBox>(), c.Get<DeepLinkContext>(), c.Get<MenuDeepLinks>(),
            c.Get<zarvo::IZarvoLog>(), [&c, menus = std::weak_ptr<MenuController>()]() mutable {
                // The home screen starts its own presentation once nothing is left to show. The controller
                // is looked up once, not on every return home.
                std::shared_ptr<MenuController> controller = menus.lock();
                if (!controller) menus = controller = c.Get<MenuController>();
                // The cast gives null when the home screen's slot is empty or holds another class
                // of view, and then nothing is started.
                if (controller)
                    if (auto* home = dynamic_cast<HomeView*>(controller->GetMenuById(ScreenId::Home)))
                        home->OnHomeMenuEventsFinished();
            }));
        home->MenuChangedSignal = c.Get<app::MenuChangedSignal>();
        home->RequestActiveMenuSignal = c.Get<app::RequestActiveMenuSignal>();
        home->PopUpClosedSignal = c.Get<OtherMenuClosedSignal>();
        home->LinkServices = c.Get<BackendDeepLinkServices>();
        home->TutorialCompletedSignal = c.Get<MenuTutorialCompletedSignal>();
        home->PartyService = c.Get<online::PartyService>();
        // Must follow the assignment of RequestActiveMenuSignal above, since without a signal this
        // returns having registered nothing. The remaining listeners wait for Initialize.
        home->ListenForRequests();
        return home;
    }).NonLazy();
}

void MenusInstaller::MakeScreens() {
    // The list is created before the readiness test, so the first call is the one that counts: a
    // later call finds the list and returns. Call this only once the project container is ready
    // and _menusRoot is set.
    if (_screens) return;
    _screens = std::make_shared<MenuScreens>();
    if (!zarvo::ProjectContext::Ready()) return;
    zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
    const std::shared_ptr<UiLayouts> layouts = project.Get<UiLayouts>();
    const std::shared_ptr<zarvo::IZarvoLog> logger = project.Get<zarvo::IZarvoLog>();
    // The squad test screen is made only in development builds.
    std::vector<std::string> menus = _menus;
    // Added to the local copy, so the installer's own list stays as configured.
    if (zarvo::IsDevelopmentBuild) menus.emplace_back(PartyTestScreenLayout);
    for (const std::string& name : menus) {
        engine::GameObject* root =
            layouts && _menusRoot != nullptr ? layouts->Instantiate(name, *_menusRoot) : nullptr;
        // The view is null when there are no layouts, no root to build under, a layout that
        // failed, or a layout whose root object carries no MenuView. These end in the same log
        // line.
        MenuView* view = root != nullptr ? root->GetComponent<MenuView>() : nullptr;
        if (view == nullptr && logger) logger->LogError("Menus: the screen {0} could not be made", name);
        // A failed screen is still added, as a null view, so the list keeps the order and length
        // of the names. If the second of three layouts fails, there are three entries and the
        // middle one is empty, which is why readers test Get() before using a view.
        _screens->Views.emplace_back(view);
    }
    const auto start = project.Get<app::StartScreenContext>();
    const auto find = [this](ScreenId id) -> MenuView* {
        for (const auto& screen : _screens->Views)
            if (MenuView* view = screen.Get(); view != nullptr && view->Id() == id) return view;
        return nullptr;
    };
    // The start screen is tried first, then the root screen, or Home when there is no start
    // context. A start screen whose layout failed is not found here, so the menus fall back to the
    // root screen. If that is missing too, no screen is opened at this stage.
    MenuView* opening = start ? find(start->StartScreen) : nullptr;
    if (opening == nullptr) opening = find(start ? start->RootScreen : ScreenId::Home);
    if (opening != nullptr) opening->OpenOnWake();
}

namespace {

void BuildMenus(engine::Scene& scene, engine::GameObject& contextObject) {
    app::AddSceneCamera(scene, {0.08f, 0.1f, 0.16f, 1.0f});
    // The context object must already carry a SceneContext; it is used without a null test.
    auto& sceneContext = *contextObject.GetComponent<zarvo::SceneContext>();

    // The pointer's module, and (where the UI reads an input system) the gamepad's, which the UI input
    // selection switches on while the gamepad is in use.
    engine::GameObject& events = engine::GameObject::Create("EventSystem", scene);
    events.AddComponent<engine::ui::EventSystem>();
    auto& pointer = events.AddComponent<engine::ui::StandaloneInputModule>();
    const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
    // With no UI system or no input to read, only the pointer's module exists and the installer
    // that switches between the two is not added.
    if (ui != nullptr && ui->Input() != nullptr) {
        auto& uiInput = contextObject.AddComponent<input::UIInputInstaller>();
        uiInput.StandaloneInput = &pointer;
        uiInput.GamepadInput = &events.AddComponent<engine::ui::GamepadPointerInputModule>();
        // Off to begin with, so that the pointer's module alone is active until the selection
        // switches.
        uiInput.GamepadInput->SetEnabled(false);
        sceneContext.ListInstaller(&uiInput);
    }

    engine::GameObject& canvasObject = engine::GameObject::Create(app::MenuCanvasName, scene);
    engine::ui::EnsureRectTransform(canvasObject);
    canvasObject.AddComponent<engine::ui::Canvas>();
    canvasObject.AddComponent<engine::ui::GraphicRaycaster>();
    auto& fit = canvasObject.AddComponent<CanvasAspectRatio>();
    fit._canvasScaler = &canvasObject.AddComponent<engine::ui::CanvasScaler>();
    // Run by hand once the scaler is assigned, so the canvas is fitted before the roots and
    // screens are instantiated under it.
    fit.CheckAspectRatio();

    auto& installer = contextObject.AddComponent<MenusInstaller>();
    installer._2dRoot = &canvasObject.GetTransform();
    // The camera is found by a search, so this has to come after AddSceneCamera.
    installer._menuCamera = engine::FindObjectOfType<engine::Camera>();
    // Listed before the early returns below, so the bindings are installed even when the roots
    // cannot be built. The anchors then stay null, and MakeScreens, called from InstallBindings,
    // leaves its slots empty.
    sceneContext.ListInstaller(&installer);
    if (!zarvo::ProjectContext::Ready()) return;
    const auto layouts = zarvo::ProjectContext::ProjectContainer().Get<UiLayouts>();
    engine::GameObject* roots =
        layouts ? layouts->Instantiate(MenusInstaller::RootsLayout, canvasObject.GetTransform()) : nullptr;
    if (roots == nullptr) return;
    // A path that is not found in the layout leaves its anchor null and the build goes on.
    if (engine::GameObject* menus = FindUiNode(*roots, MenusInstaller::MenuRootPath))
        installer._menusRoot = &menus->GetTransform();
    if (engine::GameObject* full = FindUiNode(*roots, MenusInstaller::UI2DAreaFullPath))
        installer._2dUIAreaFull = &full->GetTransform();
    // Has to follow the assignment of _menusRoot, as the screens are instantiated under it and
    // there is no second attempt.
    installer.MakeScreens();
}

}  // namespace

// Only hands the recipe over; BuildMenus is not called here.
void RegisterMenusScene(app::SceneExtension extend) {
    app::RegisterSceneRecipe(app::scenes::Menus, &BuildMenus, std::move(extend));
}

}  // namespace skyrend::ui
