/*
 * Binds three things into the container: the completion signal, the scripter and the service. The
 * scripter's factory fills in its signals and caches, gives it callbacks for pop-ups and
 * matchmaking, and puts the tutorial overlay on the canvas. The service's factory reads the
 * tutorial list and takes the scripter and the signal bound before it. Neither a refused list nor
 * an overlay that could not be made stops the set-up: the error goes to the log and the object is
 * still returned.
 */
#include "ui/tutorial/MenuTutorialInstaller.h"

#include "app/boot/Telemetry.h"
#include "app/scenes/SceneSignals.h"
#include "data/caches/AccruedPlayerStats.h"
#include "data/caches/ApplicationSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/RemoteCache.h"
#include "data/staticdata/IDataService.h"
#include "data/webservices/IClientAPIService.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/di/IContainer.h"
#include "foundation/logging/IZarvoLog.h"
#include "netcode/service/IBlockingMessage.h"
#include "netcode/service/IVireoService.h"
#include "online/client/GameSignals.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/layout/UiLayouts.h"
#include "ui/overlays/EnterAliasName.h"
#include "ui/purchase/CurrencyView.h"
#include "ui/tutorial/MenuTutorial.h"
#include "ui/tutorial/MenuTutorialPopups.h"
#include "ui/tutorial/MenuTutorialScripter.h"

namespace skyrend::ui {

namespace {

// The shipped tutorials; none (logged) when the list is missing or refused.
std::vector<MenuTutorial> ContentTutorials(zarvo::IZarvoLog* log) {
    // A null document means the list could not be loaded. A refused list arrives as
    // MenuTutorialListError and takes the same way out, so one bad record leaves the menus with no
    // tutorials rather than with part of the list.
    const auto document = engine::Resources::LoadJson(MenuTutorialListPath);
    try {
        if (document) return ParseMenuTutorialList(*document);
        if (log != nullptr) log->LogError("Menus: no tutorial list {0}", {std::string(MenuTutorialListPath)});
    } catch (const MenuTutorialListError& error) {
        if (log != nullptr)
            log->LogError("Menus: the tutorial list is refused: {0}", {std::string(error.what())});
    }
    return {};
}

}  // namespace

// The canvas is captured as a bare pointer and read when the scripter is made, so it must still
// exist then. Null is allowed and costs only the overlay.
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
        scripter->ScrollToStoreBundleSignal = c.Get<online::ScrollToStoreBundleSignal>();
        scripter->StoreScrollCompletedSignal = c.Get<online::StoreScrollCompletedSignal>();
        scripter->SkipPurchaseConfirmationSignal = c.Get<online::SkipPurchaseConfirmationSignal>();
        scripter->PurchaseCompleteSignal = c.Get<online::PurchaseCompleteSignal>();
        scripter->MilestoneCollectedSignal = c.Get<online::MilestoneCollectedSignal>();
        scripter->OtherMenuClosedSignal = c.Get<OtherMenuClosedSignal>();
        scripter->PlayerCache = c.Get<data::PlayerCache>();
        scripter->AccruedPlayerStats = c.Get<data::AccruedPlayerStats>();
        // The remote cache is made only over a backend client.
        if (c.Get<data::IClientAPIService>()) scripter->RemoteCache = c.Get<data::RemoteCache>();
        scripter->BlockingMessage = c.Get<vireo::IBlockingMessage>();
        scripter->TopBarCurrency = c.Get<TopBarCurrency>();
        scripter->TelemetryService = c.Get<app::ITelemetryService>();
        // The tutorials' pop-ups open on the run's pop-up layer; the free item's layout is registered with
        // each new layer once.
        const auto layer = std::weak_ptr<OverlayLayer>(c.Get<OverlayLayer>());
        scripter->OpenFreeItemPopup = [layer] {
            // One weak reference serves all calls. On the first call it is empty and so differs
            // from the held layer, which registers the layout; later calls with the same layer
            // skip that, and a new layer registers again.
            static std::weak_ptr<OverlayLayer> registered;
            const auto held = layer.lock();
            // The callback holds the layer weakly and can be called after the layer has gone or
            // its menu system was destroyed; it then opens nothing.
            if (!held || held->Menus == nullptr || !engine::IsAlive(held->Menus)) return;
            if (registered.lock() != held) {
                held->Menus->RegisterMenu<FreeItemPopup>(FreeItemPopup::Layout);
                registered = held;
            }
            held->Menus->Open<FreeItemPopup>();
        };
        scripter->OpenEnterAliasName = [layer] {
            const auto held = layer.lock();
            if (held && held->Menus != nullptr && engine::IsAlive(held->Menus))
                held->Menus->Open<EnterAliasName>();
        };
        // Set only when there is a netcode service; the scripter tests the callback for being
        // empty before calling it. The weak reference keeps the callback from holding the service
        // alive.
        if (const auto netcode = c.Get<vireo::IVireoService>())
            scripter->ConnectViaMatchmaking =
                [weak = std::weak_ptr<vireo::IVireoService>(netcode)](std::int32_t playlist) {
                    if (const auto held = weak.lock()) held->ConnectViaMatchmaking(playlist);
                };
        const auto layouts = c.Get<UiLayouts>();
        engine::GameObject* overlay = layouts && canvas != nullptr
                                          ? layouts->Instantiate(MenuTutorialPopupView::Layout, *canvas)
                                          : nullptr;
        // A scripter without its overlay is still handed out. It tests for the view before
        // drawing, so controls then stay where they are and only their button handlers are
        // attached.
        if ((overlay == nullptr || !scripter->UseOverlay(*overlay)) && scripter->Logger)
            scripter->Logger->LogError("Menus: the tutorial overlay could not be made", {});
        return scripter;
    });
    // NonLazy has the service made without waiting for a request. Making it fetches the scripter
    // too, so the factory above runs as part of it.
    zarvo::BindMade<MenuTutorialService>(container, [](zarvo::IContainer& c) {
        const auto log = c.Get<zarvo::IZarvoLog>();
        auto service = std::make_shared<MenuTutorialService>(ContentTutorials(log.get()));
        service->PlayerCache = c.Get<data::PlayerCache>();
        service->DataService = c.Get<data::IDataService>();
        service->Logger = log;
        service->Scripter = c.Get<MenuTutorialScripter>();
        service->CompletedSignal = c.Get<MenuTutorialCompletedSignal>();
        return service;
    }).NonLazy();
}

}  // namespace skyrend::ui
