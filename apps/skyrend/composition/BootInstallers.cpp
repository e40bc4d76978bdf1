/*
 * Supplies the boot with its services and then makes the boot loader from them.
 * BootServicesInstaller mostly registers factories, which fetch their dependencies from the
 * container when they run rather than when they are registered, so they can refer to types that
 * other installers bind. BootLoaderInstaller first settles on a view, then registers a factory
 * that gathers the services, including those of the first installer, into one dependency struct.
 * ProjectDeviceID serves both the backend adapter and the account service, so the two work out the
 * device's id by the same rule.
 */
#include "skyrend/composition/BootInstallers.h"
#include "data/caches/ApplicationSignals.h"

#include "app/boot/BootLoader.h"
#include "app/boot/MessageBox.h"
#include "app/content/AssetBundleService.h"
#include "app/content/IVisualDataService.h"
#include "app/content/IVisualEffectService.h"
#include "app/content/ResourceService.h"
#include "app/content/TestSettingsRecords.h"
#include "app/scenes/SceneLoaderInstaller.h"
#include "app/scenes/SceneSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/ServerTime.h"
#include "data/caches/UserSettingsData.h"
#include "data/settings/BuildSettings.h"
#include "data/staticdata/IDataService.h"
#include "data/storage/IStorageService.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/HttpTransport.h"
#include "data/webservices/IAPIService.h"
#include "data/webservices/StoreSignals.h"
#include "engine/Application.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/di/Exceptions.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/ILocalization.h"
#include "foundation/util/PlatformUtility.h"
#include "input/Haptics.h"
#include "netcode/service/IBlockingMessage.h"
#include "netcode/service/IReachabilityVerifier.h"
#include "netcode/service/ISceneLoader.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/ArenaCache.h"
#include "online/client/GameSignals.h"
#include "online/notifications/PresenceService.h"
#include "platform/account/AccountService.h"
#include "platform/account/PlatformService.h"
#include "platform/notifications/LocalNotifications.h"
#include "platform/notifications/NotificationScheduler.h"
#include "platform/share/NativeShare.h"
#include "platform/telemetry/TelemetryService.h"
#include "platform/thirdparty/ThirdPartyServices.h"
#include "skyrend/composition/ShippedBundleData.h"
#include "ui/layout/UiLayouts.h"
#include "ui/menus/ScreenIds.h"
#include "ui/overlays/BootScreen.h"
#include "ui/store/AdServices.h"

namespace skyrend::app {

// Missing build settings count as production. A build that targets prod, or a container with no
// settings, passes false as the first argument of GetDeviceID; any other target passes true. The
// test identity is passed in both cases.
std::string ProjectDeviceID(zarvo::IContainer& c) {
    const auto build = c.Get<data::BuildSettings>();
    const bool production = !build || build->EnvironmentTarget == data::EnvironmentTarget::prod;
    const auto test = c.Get<TestAccountSettings>();
    // Without test-account settings this falls back to RealID and an empty prefix. It is a local
    // passed by address, so the pointer holds only for the duration of the GetDeviceID call.
    const zarvo::TestAccountSettings identity{
        test ? static_cast<zarvo::DeviceIDType>(test->GetDeviceIDType()) : zarvo::DeviceIDType::RealID,
        test ? test->UniqueAccountPrefix() : std::string()};
    return zarvo::PlatformUtility::GetDeviceID(!production, &identity);
}

// Not everything here waits for a factory: the push event, the ad stub, the scene telemetry
// forwarder, the process state and the matcher check are all handled while this method runs.
void BootServicesInstaller::InstallBindings(zarvo::IContainer& container) {
    zarvo::BindMade<IBootBackend, ClientBootBackend>(container, [](zarvo::IContainer& c) {
        return std::make_shared<ClientBootBackend>(c.Get<data::ClientAPIService>(),
                                                   c.Get<data::IAPIService>(), ProjectDeviceID(c));
    });
    // A desktop has no store platform: its sign-in is the fake one, nobody signed in.
    zarvo::BindMade<platform::IPlatformService, platform::SocialPlatformService>(
        container, [](zarvo::IContainer& c) {
            return std::make_shared<platform::SocialPlatformService>(
                std::make_shared<platform::FakeSocial>(false, ""), c.Get<zarvo::IZarvoLog>(),
                c.Get<data::ClientAPIService>());
        });
    // The attribution and push SDKs have no desktop form: their stand-ins do nothing. Haptics rumble the pad.
    container.Bind<platform::PushNotificationOpenedEvent>().AsSingle(
        std::make_shared<platform::PushNotificationOpenedEvent>());
    zarvo::BindMade<platform::ThirdPartyServices>(container, [](zarvo::IContainer& c) {
        platform::ThirdPartyServices::Parts parts;
        parts.PushOpened = c.Get<platform::PushNotificationOpenedEvent>();
        parts.BuildSettings = c.Get<data::BuildSettings>();
        parts.Logger = c.Get<zarvo::IZarvoLog>();
        parts.Client = c.Get<data::ClientAPIService>();
        parts.PawnDamaged = c.Get<online::PawnDamagedSignal>();
        parts.PawnKilled = c.Get<online::PawnKilledSignal>();
        parts.UserSettings = c.Get<data::UserSettingsData>();
        parts.Attribution = std::make_shared<platform::NoAttribution>();
        parts.Push = std::make_shared<platform::NoPushNotifications>();
        // The UI system is looked up once, when this service is made. If there is none at that
        // moment, the haptics get a null input, and a UI system created later is not picked up
        // here.
        engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
        parts.Haptics =
            std::make_shared<input::GamepadHaptics>(ui != nullptr ? ui->Input() : nullptr, nullptr);
        auto services = std::make_shared<platform::ThirdPartyServices>(std::move(parts));
        // Runs before the object is returned, so whoever gets the service from the container gets
        // it already initialised.
        services->Initialize();
        return services;
    }).NonLazy();
    // No ads SDK on a desktop: the stub never offers a video.
    container.Bind<ui::IAdService>().AsSingle(std::make_shared<ui::StubAdService>());
    zarvo::BindMade<platform::AccountService>(container, [](zarvo::IContainer& c) {
        return std::make_shared<platform::AccountService>(
            c.Get<zarvo::IZarvoLog>(), c.Get<platform::IPlatformService>(), c.Get<data::ClientAPIService>(),
            c.Get<data::UserSettingsData>(), ProjectDeviceID(c));
    });
    // The factory is bound under the concrete type, while the boot loader asks for
    // IAccountService; the alias joins the two.
    zarvo::BindAlias<IAccountService, platform::AccountService>(container);
    // Made with the project: it hears every game-currency purchase and authentication from the start.
    // Nothing leaves the machine: development builds write the events to the log, others to a rotating file.
    zarvo::BindMade<platform::TelemetryService>(container, [](zarvo::IContainer& c) {
        const auto build = c.Get<data::BuildSettings>();
        // Missing settings count as development here, the opposite of ProjectDeviceID. With no
        // settings the events go to the log; only a build that targets prod gets the file under
        // the persistent data path.
        const bool development = !build || build->EnvironmentTarget != data::EnvironmentTarget::prod;
        std::shared_ptr<platform::ITelemetrySinks> sinks;
        if (development)
            sinks = std::make_shared<platform::LogTelemetrySinks>(c.Get<zarvo::IZarvoLog>());
        else
            sinks = std::make_shared<platform::FileTelemetrySinks>(engine::Application::PersistentDataPath() /
                                                                   "Telemetry" / "telemetry.log");
        platform::TelemetryService::Services services;
        services.Client = c.Get<data::ClientAPIService>();
        services.Data = c.Get<data::IDataService>();
        services.Cache = c.Get<data::PlayerCache>();
        services.Build = build;
        services.ServerTime = c.Get<data::ServerTime>();
        services.Logger = c.Get<zarvo::IZarvoLog>();
        // The service hands over a plain integer, which is cast back to a ScreenId to find its
        // name. The result is a std::string, so it owns its text.
        services.ScreenName = [](std::int32_t id) {
            return std::string(ui::ScreenIdName(static_cast<vireo::ScreenId>(id)));
        };
        // With no verifier bound, Reachable stays unset. Otherwise the callback holds only a weak
        // pointer, so telemetry does not keep the verifier alive.
        if (const auto reachability = c.Get<vireo::IReachabilityVerifier>())
            services.Reachable = [weak = std::weak_ptr<vireo::IReachabilityVerifier>(reachability)] {
                // The lock keeps the verifier alive while its status is read. A verifier that is
                // gone, or any status other than Verified, gives false.
                const auto held = weak.lock();
                return held && held->Status() == vireo::ReachabilityStatus::Verified;
            };
        // These are fetched once, when the service is made, so the installers that bind the
        // signals have to run before that. A signal bound afterwards would not reach this struct.
        platform::TelemetryService::Signals signals;
        signals.ApplicationReload = c.Get<data::ApplicationReloadSignal>();
        signals.Purchases = c.Get<data::PurchasedWithGameCurrencySignal>();
        signals.MenuChanged = c.Get<MenuChangedSignal>();
        signals.GameStateChanged = c.Get<online::GameStateChangedSignal>();
        signals.GameTimerChanged = c.Get<online::GameTimerChangedSignal>();
        signals.JoinRequestGranted = c.Get<online::JoinRequestGrantedSignal>();
        signals.SpectateRequestGranted = c.Get<online::SpectateRequestGrantedSignal>();
        signals.LocalPawnCreated = c.Get<online::LocalPawnCreatedSignal>();
        signals.PawnKilled = c.Get<online::PawnKilledSignal>();
        signals.MapChanged = c.Get<online::MapChangedSignal>();
        signals.TeamScoreChanged = c.Get<online::TeamScoreChangedSignal>();
        signals.RoundStatsReceived = c.Get<online::RoundStatsReceivedSignal>();
        signals.Disconnected = c.Get<vireo::DisconnectedSignal>();
        auto telemetry =
            std::make_shared<platform::TelemetryService>(sinks, std::move(services), std::move(signals));
        // The service is fully built, with its sinks, services and signals, before it is
        // initialised and handed out.
        telemetry->Initialize();
        return telemetry;
    }).NonLazy();
    zarvo::BindAlias<ITelemetryService, platform::TelemetryService>(container);
    // The scene loader's load events go to it too (SCENE:START, SCENE:END), looked up at each load: the
    // scene loader's installer asks for its telemetry before the signals the service hears are bound.
    container.Bind<ISceneTelemetry>().AsSingle(std::make_shared<ForwardingSceneTelemetry>([&container] {
        // The lambda keeps a reference to the container, not a copy, so the container must outlive
        // the forwarder. The returned pointer shares ownership of the telemetry service for as
        // long as the caller holds it.
        return std::shared_ptr<ISceneTelemetry>(container.Get<platform::TelemetryService>());
    }));
    // Local reminders: shown while the game runs, through the desktop's notifications where there are any.
    zarvo::BindMade<platform::ILocalNotificationManager,
                    platform::DesktopNotificationManager>(container, [](zarvo::IContainer&) {
        std::unique_ptr<platform::INotificationDisplay> display =
            platform::MakeDesktopNotificationDisplay("Skyrend");
        // The desktop display may come back null. The log display then takes its place, so the
        // manager is always given a display, which it takes over through the move.
        if (!display) display = std::make_unique<platform::LogNotificationDisplay>();
        return std::make_shared<platform::DesktopNotificationManager>(std::move(display));
    }).NonLazy();
    zarvo::BindMade<platform::LocalNotificationService>(container, [](zarvo::IContainer& c) {
        return std::make_shared<platform::LocalNotificationService>(
            c.Get<platform::ILocalNotificationManager>(), c.Get<zarvo::IZarvoLog>());
    });
    // The last link of a chain: the scheduler uses LocalNotificationService, which uses
    // ILocalNotificationManager, which owns the display chosen above. Asking for the scheduler
    // therefore needs all the earlier bindings.
    zarvo::BindMade<platform::NotificationScheduler>(container, [](zarvo::IContainer& c) {
        return std::make_shared<platform::NotificationScheduler>(
            c.Get<data::IDataService>(), c.Get<data::PlayerCache>(), c.Get<zarvo::IZarvoLog>(),
            c.Get<data::ServerTime>(), c.Get<platform::LocalNotificationService>());
    });
    zarvo::BindAlias<INotificationScheduler, platform::NotificationScheduler>(container);
    zarvo::BindMade<platform::INativeShareService, platform::DesktopNativeShareService>(
        container, [](zarvo::IContainer& c) {
            return std::make_shared<platform::DesktopNativeShareService>(c.Get<vireo::IBlockingMessage>());
        });
    container.BindSelf<QXIDContext>();
    // The transport is created here for this object alone; it is not taken from the container.
    zarvo::BindMade<IWebRequests, HttpWebRequests>(container, [](zarvo::IContainer&) {
        return std::make_shared<HttpWebRequests>(std::make_shared<data::HttpTransport>());
    });
    // Bound with the project rather than the boot scene, so a boot loader made for a newly loaded
    // boot scene is given the same state object as the one before it.
    container.Bind<BootProcessState>().AsSingle(std::make_shared<BootProcessState>());
    // Checked while bindings are being installed, not when the boot loader asks. A matcher bound
    // before this point is kept; one bound afterwards does not stop the idle matcher from being
    // bound.
    if (!container.Get<IBootMatcher>()) {
        container.Bind<IBootMatcher>().AsSingle(std::make_shared<IdleBootMatcher>());
    }
}

// A view set beforehand wins; otherwise one is built from the layouts, if the container has them.
// The built view is stored in View, so the member holds the view in use from then on.
void BootLoaderInstaller::InstallBindings(zarvo::IContainer& container) {
    // The scene's view, built from its layout once the project (with the run's layouts) is composed.
    if (View == nullptr) {
        if (const auto layouts = container.Get<ui::UiLayouts>()) View = ui::BuildBootView(*layouts);
    }
    // Stops before anything is bound. Both the loader's dependencies and the BootView binding
    // below rely on a view that is not null.
    if (View == nullptr) throw zarvo::NullReferenceException("Instance cannot be null! Type: BootView");
    // The factory captures this local pointer instead of the installer, so it neither needs the
    // installer later nor notices a change to View.
    BootView* view = View;
    zarvo::BindMade<IBootLoader, BootLoader>(container, [view](zarvo::IContainer& c) {
        // BootServicesInstaller provides the IBootBackend, IAccountService, ITelemetryService,
        // QXIDContext, INotificationScheduler, IBootMatcher, IWebRequests and BootProcessState
        // used here. The remaining services have to be bound elsewhere before this factory runs. A
        // new dependency of the boot loader needs a field in the struct, a line here and a
        // binding.
        BootLoaderDependencies d;
        d.CoroutineStarter = c.Get<zarvo::CoroutineStarter>();
        d.SceneLoader = c.Get<vireo::ISceneLoader>();
        d.Backend = c.Get<IBootBackend>();
        d.StorageService = c.Get<data::IStorageService>();
        d.DataService = c.Get<data::IDataService>();
        d.PlayerCache = c.Get<data::PlayerCache>();
        d.BuildSettings = c.Get<data::BuildSettings>();
        d.ResourceService = c.Get<ResourceService>();
        d.Logger = c.Get<zarvo::IZarvoLog>();
        d.DebugService = c.Get<IDebugService>();
        d.View = view;
        d.AssetBundleService = c.Get<IAssetBundleService>();
        d.MessageBox = c.Get<IMessageBox>();
        d.AccountPopups = c.Get<IAccountPopups>();
        d.Reachability = c.Get<vireo::IReachabilityVerifier>();
        d.VisualDataService = c.Get<IVisualDataService>();
        d.VisualEffectService = c.Get<IVisualEffectService>();
        d.AccountService = c.Get<IAccountService>();
        d.TelemetryService = c.Get<ITelemetryService>();
        d.QXIDContext = c.Get<QXIDContext>();
        d.NotificationScheduler = c.Get<INotificationScheduler>();
        d.ApplicationReloadSignal = c.Get<data::ApplicationReloadSignal>();
        d.ApplicationPausedSignal = c.Get<data::ApplicationPausedSignal>();
        d.UserSettings = c.Get<data::UserSettingsData>();
        d.SaveUserSettingsSignal = c.Get<data::SaveUserSettingsSignal>();
        d.ResourceSettings = c.Get<AssetBundleServiceSettings>();
        d.ArenaCache = c.Get<online::ArenaCache>();
        d.Matcher = c.Get<IBootMatcher>();
        d.PresenceService = c.Get<online::PresenceService>();
        d.Localization = c.Get<zarvo::ILocalization>();
        d.WebRequests = c.Get<IWebRequests>();
        d.ProcessState = c.Get<BootProcessState>();
        // Unlike the fields above, this does not come from the container, so no binding can
        // replace it.
        d.PlatformName = BundlePlatformName();
        return std::make_shared<BootLoader>(std::move(d));
    }).NonLazy();
    // The loader got its view through the struct, not from the container, so this binding can
    // follow the loader's.
    container.Bind<BootView>().AsSingle(*view);
}

}  // namespace skyrend::app
