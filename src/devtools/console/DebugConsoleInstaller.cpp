#include "devtools/console/DebugConsoleInstaller.h"

#include "data/caches/PlayerCache.h"
#include "data/caches/UserSettingsData.h"
#include "data/webservices/IAPIService.h"
#include "devtools/console/DebugMenuItem.h"
#include "devtools/console/DebugService.h"
#include "devtools/console/DebugView.h"
#include "devtools/console/DevtoolsComponents.h"
#include "devtools/console/SkyrendDebugScripter.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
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
    zarvo::BindMade<DebugService>(container, [](zarvo::IContainer& c) {
        auto service = std::make_shared<DebugService>(c.Get<data::PlayerCache>());
        service->Logger = c.Get<zarvo::IZarvoLog>();
        service->View = c.Get<IDebugView>();
        service->APIService = c.Get<data::IAPIService>();
        service->MenuItemFactory = c.Get<DebugMenuItemFactory>();
        service->Scripter = c.Get<DebugScripter>();
        service->UserSettingsData = c.Get<data::UserSettingsData>();
        return service;
    }).NonLazy();
    zarvo::BindAlias<app::IDebugService, DebugService>(container);
    // The view, made once from its layout; none without an engine or the layouts.
    zarvo::BindMade<DebugView>(container, [](zarvo::IContainer& c) -> std::shared_ptr<DebugView> {
        const auto layouts = c.Get<ui::UiLayouts>();
        if (engine::Engine::Current() == nullptr || !layouts) return nullptr;
        engine::GameObject& canvas = ui::MakeOverlayCanvas("DebugConsole", DebugView::SortingOrder);
        engine::GameObject* root = layouts->Instantiate(DebugView::Layout, canvas.GetTransform());
        DebugView* view = root != nullptr ? root->GetComponent<DebugView>() : nullptr;
        return view != nullptr ? zarvo::Unowned(*view) : nullptr;
    });
    zarvo::BindAlias<IDebugView, DebugView>(container);
    // The match's menus count the console among the menus that hold the gameplay input.
    zarvo::BindMade<hud::DebugConsoleDisplay>(container, [](zarvo::IContainer& c) {
        auto display = std::make_shared<hud::DebugConsoleDisplay>();
        if (const auto view = c.Get<DebugView>()) display->View = view.get();
        return display;
    });
    zarvo::BindMade<DebugMenuItemFactory>(container, [](zarvo::IContainer& c) {
        const auto view = c.Get<DebugView>();
        // The view is a scene object the engine owns: its handle here owns nothing.
        auto factory = std::make_shared<DebugMenuItemFactory>([view = view.get()]() -> DebugMenuItem* {
            return engine::IsAlive(view) ? view->MakeMenuItem() : nullptr;
        });
        factory->Initialize();
        return factory;
    });
    zarvo::BindMade<DebugScripter>(container, [options](zarvo::IContainer& c) {
        auto scripter = std::make_shared<SkyrendDebugScripter>();
        scripter->PullInject(c);
        scripter->View = c.Get<IDebugView>();
        scripter->VerboseSockets = options.VerboseSockets;
        return std::shared_ptr<DebugScripter>(scripter);
    });
}

}  // namespace skyrend::devtools
