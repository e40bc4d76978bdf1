/*
 * Binds the services behind the menus' item cards, pilots, weapon models and links into the
 * container. Nearly every binding is a factory that asks the container it is handed for what it
 * needs, so the pilots' factory gets its weapon models through the interface bound just above it.
 * The link side meets at DeepLinkContext: the parser, the controller and the menus' dispatch each
 * ask for it, which is how a link parsed on arrival reaches the menus that act on it.
 */
#include "ui/showcase/ShowcaseInstaller.h"

#include "app/boot/MessageBox.h"
#include "app/content/Atlases.h"
#include "app/content/IVisualDataService.h"
#include "data/caches/ApplicationSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/staticdata/IDataService.h"
#include "data/webservices/ClientAPIService.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/logging/IZarvoLog.h"
#include "netcode/service/ISceneLoader.h"
#include "netcode/service/IVireoService.h"
#include "online/party/PartyService.h"
#include "platform/thirdparty/ThirdPartyServices.h"
#include "presentation/pawns/IPawnView.h"
#include "ui/overlays/DeepLinkController.h"
#include "ui/overlays/DeepLinkServices.h"
#include "ui/overlays/DeepLinks.h"
#include "ui/showcase/MenuAvatar.h"
#include "ui/showcase/MenuAvatarView.h"
#include "ui/showcase/MenuVisuals.h"

namespace skyrend::ui {

void ShowcaseInstaller::InstallBindings(zarvo::IContainer& container) {
    zarvo::BindMade<IMenuItems, MenuItemServices>(container, [](zarvo::IContainer& c) {
        return std::make_shared<MenuItemServices>(c.Get<data::IDataService>(), c.Get<app::BadgeAtlas>(),
                                                  c.Get<app::WeaponTypeCategoryAtlas>());
    });
    zarvo::BindMade<IMenuWeaponModels, VisualDataWeaponModels>(container, [](zarvo::IContainer& c) {
        return std::make_shared<VisualDataWeaponModels>(c.Get<app::IVisualDataService>());
    });
    // The menu pilots are the match's own pilot rigs.
    zarvo::BindMade<IMenuPilots, PawnVisualsMenuPilots>(container, [](zarvo::IContainer& c) {
        // The weapon models are asked for by interface, so a change to the binding above also
        // changes what the pilots hold.
        return std::make_shared<PawnVisualsMenuPilots>(
            c.Get<presentation::IPawnVisuals>(), c.Get<data::IDataService>(), c.Get<IMenuWeaponModels>());
    });
    // Bound as itself, without a factory, because the parser, controller and dispatch below name
    // the concrete type.
    container.BindSelf<DeepLinkContext>();
    // The app-link host and the custom scheme are deployment settings; the game's own scheme by default.
    zarvo::BindMade<DeepLinkParser>(container, [](zarvo::IContainer& c) {
        return std::make_shared<DeepLinkParser>(c.Get<DeepLinkContext>(), c.Get<zarvo::IZarvoLog>(), "",
                                                "skyrend");
    });
    // Every link handed to the running game goes through the parser here, by the scene it arrives in.
    zarvo::BindMade<DeepLinkController>(container, [](zarvo::IContainer& c) {
        // The controller is default-built and takes its services through public members, so each
        // of them has to be assigned before Initialize runs.
        auto controller = std::make_shared<DeepLinkController>();
        controller->Parser = c.Get<DeepLinkParser>();
        controller->Context = c.Get<DeepLinkContext>();
        controller->SceneLoader = c.Get<vireo::ISceneLoader>();
        controller->ApplicationReloadSignal = c.Get<data::ApplicationReloadSignal>();
        controller->Logger = c.Get<zarvo::IZarvoLog>();
        controller->PushOpened = c.Get<platform::PushNotificationOpenedEvent>();
        // Kept last: whatever Initialize sets up can then count on the parser, context, scene
        // loader, signals and log being in place.
        controller->Initialize();
        return controller;
    }).NonLazy();
    // The menus wire the screen jumps, the partner pop-up and the toasts into the services when they load.
    zarvo::BindMade<BackendDeepLinkServices>(container, [](zarvo::IContainer& c) {
        // Filled member by member, like the controller, but with no Initialize step afterwards.
        auto services = std::make_shared<BackendDeepLinkServices>();
        services->Api = c.Get<data::ClientAPIService>();
        services->PlayerCache = c.Get<data::PlayerCache>();
        services->Party = c.Get<online::PartyService>();
        services->Vireo = c.Get<vireo::IVireoService>();
        services->Toasts = c.Get<IMenuToast>();
        return services;
    });
    zarvo::BindMade<MenuDeepLinks>(container, [](zarvo::IContainer& c) {
        return std::make_shared<MenuDeepLinks>(c.Get<DeepLinkContext>(), c.Get<BackendDeepLinkServices>(),
                                               c.Get<app::IMessageBox>(), c.Get<zarvo::IZarvoLog>());
    });
}

}  // namespace skyrend::ui
