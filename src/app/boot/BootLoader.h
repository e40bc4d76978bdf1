#pragma once
// The boot sequence: from the first scene (or a soft restart) to the menus. It asks for the static data
// and authenticates at the same time, waits for a verified internet connection and both answers, gets
// the user data, lets the bundle service download, fetches the arena files, loads the visual data and
// effects, caches the gib settings, starts telemetry, presence and notifications, restores matchmaking
// and opens "Menus".
//
// Every failure ends in a message box whose button reloads the application (deleting a damaged file
// first), returns to the login panel or opens the store page; initialisation and download failures first
// reload by themselves, twice at most, one second apart. A reload asked for while an authentication or
// user-data request is outstanding waits for its answer, at most MaxAppReloadDelay.
//
// Lifetime: one loader per load of the boot scene; what must outlive reloads (the failure count, the
// native screen size) lives in BootProcessState, a project-wide single. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/boot/BootServices.h"
#include "app/boot/IBootLoader.h"
#include "app/boot/MessageBox.h"
#include "app/content/GibSettings.h"
#include "data/caches/ApplicationSignals.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "netcode/messages/MulticastEvent.h"
#include "netcode/service/IReachabilityVerifier.h"
#include "netcode/service/VireoSignals.h"

namespace zarvo {
class CoroutineStarter;
class IZarvoLog;
class ILocalization;
class ZarvoCoroutine;
}  // namespace zarvo
namespace vireo {
class ISceneLoader;
}
namespace skyrend::data {
class BuildSettings;
class IDataService;
class IStorageService;
class PlayerCache;
class SaveUserSettingsSignal;
class UserSettingsData;
struct UserData;
}  // namespace skyrend::data
namespace skyrend::online {
class ArenaCache;
class PresenceService;
}  // namespace skyrend::online

namespace skyrend::app {

class BootView;
class IAssetBundleService;
class IVisualDataService;
class IVisualEffectService;
class ResourceService;
struct AssetBundleServiceSettings;

// Kept for the whole process, across reloads.
struct BootProcessState {
    int NativeScreenWidth = 0;
    int NativeScreenHeight = 0;
    // Consecutive initialisation or download failures; 0 again once a boot reaches the menus.
    int BootFailureAutoRestarts = 0;
};

// Everything the loader uses. Required: CoroutineStarter, SceneLoader, Backend, StorageService,
// DataService, PlayerCache, BuildSettings, Logger, AssetBundleService, Reachability, VisualDataService,
// ApplicationReloadSignal, UserSettings, SaveUserSettingsSignal, ResourceSettings, ArenaCache, Matcher,
// WebRequests, ProcessState. The others may be missing and their step is skipped.
struct BootLoaderDependencies {
    std::shared_ptr<zarvo::CoroutineStarter> CoroutineStarter;
    std::shared_ptr<vireo::ISceneLoader> SceneLoader;
    std::shared_ptr<IBootBackend> Backend;
    std::shared_ptr<data::IStorageService> StorageService;
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<data::BuildSettings> BuildSettings;
    std::shared_ptr<app::ResourceService> ResourceService;
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    std::shared_ptr<IDebugService> DebugService;
    BootView* View = nullptr;  // a scene object; checked for life before each use
    std::shared_ptr<IAssetBundleService> AssetBundleService;
    std::shared_ptr<IMessageBox> MessageBox;
    std::shared_ptr<IAccountPopups> AccountPopups;
    std::shared_ptr<vireo::IReachabilityVerifier> Reachability;
    std::shared_ptr<IVisualDataService> VisualDataService;
    std::shared_ptr<IVisualEffectService> VisualEffectService;
    std::shared_ptr<IAccountService> AccountService;
    std::shared_ptr<ITelemetryService> TelemetryService;
    std::shared_ptr<app::QXIDContext> QXIDContext;
    std::shared_ptr<INotificationScheduler> NotificationScheduler;
    std::shared_ptr<data::ApplicationReloadSignal> ApplicationReloadSignal;
    std::shared_ptr<data::ApplicationPausedSignal> ApplicationPausedSignal;
    std::shared_ptr<data::UserSettingsData> UserSettings;
    std::shared_ptr<data::SaveUserSettingsSignal> SaveUserSettingsSignal;
    std::shared_ptr<AssetBundleServiceSettings> ResourceSettings;
    std::shared_ptr<online::ArenaCache> ArenaCache;
    std::shared_ptr<IBootMatcher> Matcher;
    std::shared_ptr<online::PresenceService> PresenceService;
    std::shared_ptr<zarvo::ILocalization> Localization;  // without it the boxes show the term keys
    std::shared_ptr<IWebRequests> WebRequests;
    std::shared_ptr<BootProcessState> ProcessState;
    // Real seconds since start; the engine's clock when empty.
    std::function<double()> RealTime;
    // The bundle platform; the running platform's name when empty.
    std::string PlatformName;
    // The shipped playground arenas of development targets; none when empty.
    std::string PlaygroundFolder;
};

// An offline start's record gets an entry of the current season, at no progress, when it has none (a
// backend opens it for the player online).
void AddSeasonEntry(data::UserData& user, std::int32_t seasonID);

class BootLoader : public IBootLoader {
public:
    static constexpr int BootFailureMaxAutoRestarts = 2;
    static constexpr double AutoRestartDelay = 1.0;
    static constexpr double MaxAppReloadDelay = 10.0;
    // Written and removed at once to learn whether application data can be written.
    static constexpr std::string_view WriteProbeFileName = "WriteCheck.tmp";
    // The frame rate a user without a setting gets when the screen reports no refresh rate.
    static constexpr int DefaultFrameRate = 60;
    static constexpr std::string_view BuildSettingsTitle = "Build settings missing";
    static constexpr std::string_view BuildSettingsDescription =
        "Create build settings via Zarvo->Build->Modify Build Settings. Then publish your changes!";
    static constexpr std::string_view IOSURLPrefix = "itms-apps://itunes.apple.com/app/id";
    static constexpr std::string_view TestflightURLPrefix = "itms-beta://beta.itunes.apple.com/v1/app/";
    static constexpr std::string_view AndroidURLPrefix = "market://details?id=";
    static constexpr std::string_view AndroidDeveloperURLPrefix = "market://dev?id=";
    static constexpr std::string_view GibSettingsLocation = GibSettings::Location;
    static constexpr std::string_view AutoMatchmakeTutorial = "AutoMatchmakeFirstGameTutorial";

    explicit BootLoader(BootLoaderDependencies dependencies);
    ~BootLoader() override;
    BootLoader(const BootLoader&) = delete;
    BootLoader& operator=(const BootLoader&) = delete;

    void Dispose() override;
    void StopBoot();
    void ReloadApp();

    // Backend answers.
    void OnStaticDataReceived(const data::Response& response);
    void OnAuthenticated(const data::AccountAccessResponse& response);
    void OnInitialized(const data::GetUserDataResponse& response);
    // Bundle service events.
    void OnDownloadStart(std::int64_t totalBytes);
    void OnAssetBundleProgress(const std::string& progressText, float downloadProgress);
    void OnNetworkStatusChanged(vireo::ReachabilityStatus status);
    void OnApplicationReload();
    void OnApplicationPaused(bool paused);
    void OnGuestLoginPressed();
    void OnKestroLoginPressed();

    // The store links of the update box, from the build's publishing settings.
    std::string IOSURL() const;
    std::string TestflightURL() const;
    std::string AndroidURL() const;
    std::string AndroidDeveloperURL() const;
    // The install-attribution developer key of the build settings (never logged).
    std::string AttributionDevKey() const;

    bool IsBootRunning() const;
    float CurrentProgress() const { return _currentProgress; }

    // The download size in megabytes shown by the question: bytes / 1048576, halves to even.
    static std::int64_t DownloadMegabytes(std::int64_t totalBytes);

private:
    using Handle = std::shared_ptr<zarvo::ZarvoCoroutine>;

    void StartBootSequence();
    void ApplyGameplayOptions();
    // The gib settings asset, read from GibSettingsLocation and cached there for the ragdolls.
    void CacheGibSettings();
    engine::Routine BootSequence();
    engine::Routine ChooseFirstScreen();
    void DownloadAssets();
    void Authenticate();
    engine::Routine LoadArenas();
    engine::Routine ReloadAppWhenReady();
    engine::Routine ShowDownloadAgain(std::int64_t totalBytes);
    void AskDownload(std::int64_t totalBytes);
    void SetProgress(std::string_view titleKey, float progress);

    void FailedInternet();
    void FailedStaticData();
    void FailedAuthentication(const std::string& reason);
    void FailedBootNeedsUpdate();
    void FailedInitialization();
    // Names the cause: a data folder that cannot be written, content an offline start cannot read, or a
    // download.
    void FailedAssets();
    // Whether a file can be written into application data (a probe written and removed).
    bool DataFolderWritable() const;
    // Stops the boot, then reloads after AutoRestartDelay or, past the allowed restarts, shows the box.
    void AutoRestartOrShow(std::string_view titleKey, std::string_view descriptionKey);
    void ShowFatal(std::string_view titleKey, std::string_view descriptionKey,
                   MessageCallbackHandler onConfirm);

    std::string Text(std::string_view key) const;
    double Now() const;
    bool OfflineMode() const;
    BootView* LiveView() const;

    BootLoaderDependencies _d;
    Handle _bootRoutine;
    Handle _assetsRoutine;
    Handle _mapsRoutine;
    bool _isStaticDataLoaded = false;
    bool _hasLatestStaticData = false;
    bool _isAuthenticated = false;
    bool _hasMaps = false;
    bool _isInitialized = false;
    double _startTime = 0;
    float _currentProgress = 0;
    double _appReloadDelay = 0;
    bool _needsUpdate = false;
    bool _reloadWaiting = false;
    bool _disposed = false;
    engine::EventToken _guestToken = 0;
    engine::EventToken _kestroToken = 0;
    // Routines of this loader hold it weakly and end once the loader is gone.
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

}  // namespace skyrend::app
