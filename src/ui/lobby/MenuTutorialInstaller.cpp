/*
 * Binds the tutorial completion signal, the scripter that shows a tutorial on screen and the
 * service that is given the first-run tutorials. The service's factory asks the container for the
 * scripter, and the scripter's factory builds the overlay, so resolving the service pulls in the
 * whole chain. Both objects are created bare and then have their public members filled in.
 */
#include "ui/lobby/MenuTutorialInstaller.h"

#include "app/scenes/SceneSignals.h"
#include "data/caches/ApplicationSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/staticdata/IDataService.h"
#include "engine/Transform.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/di/IContainer.h"
#include "foundation/logging/IZarvoLog.h"
#include "netcode/service/IVireoService.h"
#include "online/client/GameSignals.h"
#include "ui/layout/UiLayouts.h"
#include "ui/lobby/MenuTutorial.h"
#include "ui/lobby/MenuTutorialScripter.h"

namespace skyrend::ui {

void InstallMenuTutorials(zarvo::IContainer& container, engine::Transform* canvas) {
    container.Bind<MenuTutorialCompletedSignal>().AsSingle(std::make_shared<MenuTutorialCompletedSignal>());
    zarvo::BindMade<MenuTutorialScripter>(container, [canvas](zarvo::IContainer& c) {
        auto scripter = std::make_shared<MenuTutorialScripter>();
        scripter->Logger = c.Get<zarvo::IZarvoLog>();
        scripter->MenuChangedSignal = c.Get<app::MenuChangedSignal>();
        scripter->MapChangedSignal = c.Get<online::MapChangedSignal>();
        scripter->ApplicationReloadSignal = c.Get<data::ApplicationReloadSignal>();
        scripter->HideEndRoundPlayAgainSignal = c.Get<online::HideEndRoundPlayAgainSignal>();
        scripter->MatchmakingExitDisableSignal = c.Get<online::MatchmakingExitDisableSignal>();
        // The scripter holds the netcode service weakly, so its callback does not keep that
        // service alive and does nothing once it is gone. Without a service the callback stays
        // empty, which the scripter tests before calling.
        if (const auto netcode = c.Get<vireo::IVireoService>())
            scripter->ConnectViaMatchmaking =
                [weak = std::weak_ptr<vireo::IVireoService>(netcode)](std::int32_t playlist) {
                    if (const auto held = weak.lock()) held->ConnectViaMatchmaking(playlist);
                };
        const auto layouts = c.Get<UiLayouts>();
        engine::GameObject* overlay = layouts && canvas != nullptr
                                          ? layouts->Instantiate(MenuTutorialPopupView::Layout, *canvas)
                                          : nullptr;
        // UseOverlay does its work inside this condition, ahead of the logger test, so the overlay
        // is attached even when there is no logger. On failure the scripter is still returned.
        if ((overlay == nullptr || !scripter->UseOverlay(*overlay)) && scripter->Logger)
            scripter->Logger->LogError("Menus: the tutorial overlay could not be made", {});
        return scripter;
    });
    zarvo::BindMade<MenuTutorialService>(container, [](zarvo::IContainer& c) {
        auto service = std::make_shared<MenuTutorialService>(FirstRunTutorials());
        service->PlayerCache = c.Get<data::PlayerCache>();
        service->DataService = c.Get<data::IDataService>();
        service->Logger = c.Get<zarvo::IZarvoLog>();
        service->Scripter = c.Get<MenuTutorialScripter>();
        service->CompletedSignal = c.Get<MenuTutorialCompletedSignal>();
        return service;
    }).NonLazy();
}

}  // namespace skyrend::ui
