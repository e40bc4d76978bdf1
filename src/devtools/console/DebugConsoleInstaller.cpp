/*
 * Registers makers with the container, which runs them when their type is asked for. DebugService
 * is the root: its maker asks for the view, the button factory and the scripter, and these in turn
 * ask for the canvas objects they use. Objects made from layouts are handed out through
 * zarvo::Unowned, so the engine keeps charge of their lifetime, and their makers give null when
 * the engine, the layouts or a parent view is not there. The network monitor stands apart from
 * this graph: it is built at once, in the scene it is given.
 */
#include "devtools/console/DebugConsoleInstaller.h"

#include "app/boot/BootUi.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/UserSettingsData.h"
#include "data/webservices/IAPIService.h"
#include "devtools/console/DebugMenuItem.h"
#include "devtools/console/DebugService.h"
#include "devtools/console/DebugView.h"
#include "devtools/console/DevDisplays.h"
#include "devtools/console/DevtoolsComponents.h"
#include "devtools/console/NetworkMonitorGraph.h"
#include "devtools/console/SkyrendDebugScripter.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/di/ContainerRef.h"
#include "foundation/di/IContainer.h"
#include "foundation/logging/IZarvoLog.h"
#include "hud/ingamemenu/MenuVisibilityController.h"
#include "ui/composition/UiLayoutsInstaller.h"
#include "ui/layout/UiLayouts.h"
#include "ui/overlays/OverlayCanvas.h"

namespace skyrend::devtools {

void InstallDebugConsole(zarvo::IContainer& container, DebugConsoleOptions options) {
    // The console's layout components join the run's layouts.
    auto extensions = std::make_shared<ui::UiComponentExtensions>();
    extensions->Registrars.emplace_back(&RegisterDevtoolsComponents);
    container.Bind<ui::UiComponentExtensions>().AsSingle(extensions);
    // The maker names types that are bound further down. That works because it runs on resolution
    // and not during this call, but those bindings must exist before the container builds its
    // non-lazy entries.
    zarvo::BindMade<DebugService>(container, [](zarvo::IContainer& c) {
        auto service = std::make_shared<DebugService>(c.Get<data::PlayerCache>());
        // DebugService::Initialize reads these fields, so they have to be filled before it runs. A
        // null one disables its part of the console instead of stopping the rest.
        service->Logger = c.Get<zarvo::IZarvoLog>();
        service->View = c.Get<IDebugView>();
        service->APIService = c.Get<data::IAPIService>();
        service->MenuItemFactory = c.Get<DebugMenuItemFactory>();
        service->Scripter = c.Get<DebugScripter>();
        service->UserSettingsData = c.Get<data::UserSettingsData>();
        return service;
    }).NonLazy();
    // Gives the boot code the same service under its interface, without a second maker.
    zarvo::BindAlias<app::IDebugService, DebugService>(container);
    // The view, made once from its layout; none without an engine or the layouts.
    zarvo::BindMade<DebugView>(container, [](zarvo::IContainer& c) -> std::shared_ptr<DebugView> {
        const auto layouts = c.Get<ui::UiLayouts>();
        // Checked before the canvas is made, so a run without an engine or layouts leaves no empty
        // canvas behind.
        if (engine::Engine::Current() == nullptr || !layouts) return nullptr;
        engine::GameObject& canvas = ui::MakeOverlayCanvas("DebugConsole", DebugView::SortingOrder);
        engine::GameObject* root = layouts->Instantiate(DebugView::Layout, canvas.GetTransform());
        // Two things can fail here, the layout and the lookup of its component; either one ends in
        // a null view.
        DebugView* view = root != nullptr ? root->GetComponent<DebugView>() : nullptr;
        return view != nullptr ? zarvo::Unowned(*view) : nullptr;
    });
    zarvo::BindAlias<IDebugView, DebugView>(container);
    // The match's menus count the console among the menus that hold the gameplay input.
    zarvo::BindMade<hud::DebugConsoleDisplay>(container, [](zarvo::IContainer& c) {
        auto display = std::make_shared<hud::DebugConsoleDisplay>();
        // A raw pointer that keeps nothing alive. Without a view the display is still made, with
        // its View left at the default.
        if (const auto view = c.Get<DebugView>()) display->View = view.get();
        return display;
    });
    zarvo::BindMade<DebugMenuItemFactory>(container, [](zarvo::IContainer& c) {
        const auto view = c.Get<DebugView>();
        // The view is a scene object the engine owns: its handle here owns nothing.
        auto factory = std::make_shared<DebugMenuItemFactory>([view = view.get()]() -> DebugMenuItem* {
            // The pool may ask for a button after the scene object is gone; the test turns that
            // into a null result, which DebugMenuItemFactory takes as "none can be made".
            return engine::IsAlive(view) ? view->MakeMenuItem() : nullptr;
        });
        // Builds the first buttons now, so the view must already be resolved; the lines above see
        // to that.
        factory->Initialize();
        return factory;
    });
    // The frame-rate panel waits on the console's canvas until the console opens it.
    zarvo::BindMade<FPSDebugMenu>(container, [](zarvo::IContainer& c) -> std::shared_ptr<FPSDebugMenu> {
        const auto layouts = c.Get<ui::UiLayouts>();
        const auto view = c.Get<DebugView>();
        // The panel is placed under the view's transform, so it needs the view as well as the
        // layouts.
        if (!layouts || !view) return nullptr;
        engine::GameObject* made = layouts->Instantiate(FPSDebugMenu::Layout, view->GetTransform());
        FPSDebugMenu* menu = made != nullptr ? made->GetComponent<FPSDebugMenu>() : nullptr;
        return menu != nullptr ? zarvo::Unowned(*menu) : nullptr;
    });
    // Has a canvas and a sorting order of its own, so unlike the frame-rate panel it does not
    // depend on the console's view.
    zarvo::BindMade<Overlay>(container, [](zarvo::IContainer& c) -> std::shared_ptr<Overlay> {
        const auto layouts = c.Get<ui::UiLayouts>();
        if (engine::Engine::Current() == nullptr || !layouts) return nullptr;
        engine::GameObject& canvas = ui::MakeOverlayCanvas("DebugOverlay", Overlay::SortingOrder);
        engine::GameObject* made = layouts->Instantiate(Overlay::Layout, canvas.GetTransform());
        Overlay* overlay = made != nullptr ? made->GetComponent<Overlay>() : nullptr;
        return overlay != nullptr ? zarvo::Unowned(*overlay) : nullptr;
    });
    // Copies options into the maker, since the parameter is gone once InstallDebugConsole returns
    // and the maker runs later.
    zarvo::BindMade<DebugScripter>(container, [options](zarvo::IContainer& c) {
        auto scripter = std::make_shared<SkyrendDebugScripter>();
        // Runs before the assignments below, so the values set there are the ones that stay.
        scripter->PullInject(c);
        scripter->FPSMenu = c.Get<FPSDebugMenu>();
        scripter->Overlay = c.Get<Overlay>();
        scripter->View = c.Get<IDebugView>();
        scripter->VerboseSockets = options.VerboseSockets;
        // Converts to the base pointer so that the lambda returns the bound type; ownership is
        // shared as before.
        return std::shared_ptr<DebugScripter>(scripter);
    });
}

// Creates its objects straight away in the given scene and binds nothing, so a second call would
// build a second graph.
void InstallNetworkMonitorGraph(engine::Scene& scene, zarvo::IContainer& project) {
    const auto layouts = project.Get<ui::UiLayouts>();
    // Leaves before creating the canvas, so the scene stays unchanged without layouts.
    if (!layouts) return;
    engine::GameObject& canvas = engine::GameObject::Create("NetworkMonitorGraph", scene);
    engine::ui::EnsureRectTransform(canvas);
    canvas.AddComponent<engine::ui::Canvas>().sortingOrder = NetworkMonitorGraph::SortingOrder;
    app::bootui::ScaleFromReference(canvas);
    layouts->Instantiate(NetworkMonitorGraph::Layout, canvas.GetTransform());
}

}  // namespace skyrend::devtools
