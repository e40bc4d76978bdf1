#include "skyrend/composition/BootInstallers.h"
#include "data/caches/ApplicationSignals.h"

#include "app/boot/BootLoader.h"
#include "app/boot/MessageBox.h"
#include "app/content/AssetBundleService.h"
#include "app/content/IVisualDataService.h"
#include "app/content/IVisualEffectService.h"
#include "app/content/ResourceService.h"
#include "app/content/TestSettingsRecords.h"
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
#include "foundation/di/BindHelpers.h"
#include "foundation/di/Exceptions.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/ILocalization.h"
#include "foundation/util/PlatformUtility.h"
#include "netcode/service/IBlockingMessage.h"
#include "netcode/service/IReachabilityVerifier.h"
#include "netcode/service/ISceneLoader.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/ArenaCache.h"
#include "online/notifications/PresenceService.h"
#include "platform/account/AccountService.h"
#include "platform/account/PlatformService.h"
#include "platform/notifications/LocalNotifications.h"
#include "platform/notifications/NotificationScheduler.h"
#include "platform/share/NativeShare.h"
#include "skyrend/composition/ShippedBundleData.h"

namespace skyrend::app {

std::string ProjectDeviceID(zarvo::IContainer& c) {
    const auto build = c.Get<data::BuildSettings>();
    const bool production = !build || build->EnvironmentTarget == data::EnvironmentTarget::prod;
    const auto test = c.Get<TestAccountSettings>();
    const zarvo::TestAccountSettings identity{
        test ? static_cast<zarvo::DeviceIDType>(test->GetDeviceIDType()) : zarvo::DeviceIDType::RealID,
        test ? test->UniqueAccountPrefix() : std::string()};
    return zarvo::PlatformUtility::GetDeviceID(!production, &identity);
}

void BootServicesInstaller::InstallBindings(zarvo::IContainer& container) {
    zarvo::BindMade<IBootBackend, ClientBootBackend>(container, [](zarvo::IContainer& c) {
        return std::make_shared<ClientBootBackend>(c.Get<data::ClientAPIService>(),
                                                   c.Get<data::IAPIService>(), ProjectDeviceID(c));
    });
    zarvo::BindMade<platform::AccountService>(container, [](zarvo::IContainer& c) {
        const auto platformService = c.Get<platform::IPlatformService>();
        return std::make_shared<platform::AccountService>(
            c.Get<zarvo::IZarvoLog>(),
            platformService ? platformService : std::make_shared<platform::FakeSocialPlatformService>(),
            c.Get<data::ClientAPIService>(), c.Get<data::UserSettingsData>(), ProjectDeviceID(c));
    });
    zarvo::BindAlias<IAccountService, platform::AccountService>(container);
    // Made with the project: it hears every game-currency purchase from the start.
    zarvo::BindMade<ITelemetryService, LoggingTelemetryService>(container, [](zarvo::IContainer& c) {
        auto telemetry = std::make_shared<LoggingTelemetryService>(c.Get<zarvo::IZarvoLog>());
        telemetry->HearPurchases(c.Get<data::PurchasedWithGameCurrencySignal>());
        return telemetry;
    }).NonLazy();
    // Local reminders: shown while the game runs, through the desktop's notifications where there are any.
    zarvo::BindMade<platform::ILocalNotificationManager,
                    platform::DesktopNotificationManager>(container, [](zarvo::IContainer&) {
        std::unique_ptr<platform::INotificationDisplay> display =
            platform::MakeDesktopNotificationDisplay("Skyrend");
        if (!display) display = std::make_unique<platform::LogNotificationDisplay>();
        return std::make_shared<platform::DesktopNotificationManager>(std::move(display));
    }).NonLazy();
    zarvo::BindMade<platform::LocalNotificationService>(container, [](zarvo::IContainer& c) {
        return std::make_shared<platform::LocalNotificationService>(
            c.Get<platform::ILocalNotificationManager>(), c.Get<zarvo::IZarvoLog>());
    });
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
    zarvo::BindMade<IWebRequests, HttpWebRequests>(container, [](zarvo::IContainer&) {
        return std::make_shared<HttpWebRequests>(std::make_shared<data::HttpTransport>());
    });
    container.Bind<BootProcessState>().AsSingle(std::make_shared<BootProcessState>());
    if (!container.Get<IBootMatcher>()) {
        container.Bind<IBootMatcher>().AsSingle(std::make_shared<IdleBootMatcher>());
    }
}

void BootLoaderInstaller::InstallBindings(zarvo::IContainer& container) {
    if (View == nullptr) throw zarvo::NullReferenceException("Instance cannot be null! Type: BootView");
    BootView* view = View;
    zarvo::BindMade<IBootLoader, BootLoader>(container, [view](zarvo::IContainer& c) {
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
        d.PlatformName = BundlePlatformName();
        return std::make_shared<BootLoader>(std::move(d));
    }).NonLazy();
    container.Bind<BootView>().AsSingle(*view);
}

}  // namespace skyrend::app
