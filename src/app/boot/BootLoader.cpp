/*
 * Takes the game from launch to its first menu scene: options, static data, login, asset bundles,
 * arenas, then matchmaking state. BootSequence is the main routine and polls flags once a frame;
 * backend answers set those flags, and the first good static-data answer starts two more routines
 * for bundles and arenas. Failures show a box or schedule a restart, and stop all three routines.
 * Reloads go through ReloadApp, which waits while a login or user-data request is pending.
 * Callbacks hold a weak pointer to _life, so they do nothing once the loader is disposed.
 */
#include "app/boot/BootLoader.h"

#include <span>
#include <utility>
#include <vector>

#include "app/boot/BootView.h"
#include "app/content/AssetBundleService.h"
#include "app/content/IAssetBundleService.h"
#include "app/content/IVisualDataService.h"
#include "app/content/IVisualEffectService.h"
#include "app/content/ResourceCache.h"
#include "app/content/ResourceService.h"
#include "data/caches/ApplicationSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/UserSettingsData.h"
#include "data/settings/BuildSettings.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/Map.h"
#include "data/storage/IStorageService.h"
#include "data/webservices/ErrorResponseExtensions.h"
#include "data/webservices/UserData.h"
#include "engine/Application.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/WaitInstructions.h"
#include "foundation/di/Installers.h"
#include "foundation/di/ZarvoCoroutine.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/DevelopmentBuild.h"
#include "foundation/util/ILocalization.h"
#include "foundation/util/LUTUtility.h"
#include "foundation/util/PlatformUtility.h"
#include "game/arena/SceneInfo.h"
#include "netcode/service/ISceneLoader.h"
#include "online/client/ArenaCache.h"
#include "online/notifications/PresenceService.h"

namespace skyrend::app {
namespace {

// Either text in a successful answer means the static data is the latest. A success with another
// text lets the downloads start but leaves the boot waiting for the latest data.
constexpr std::string_view StaticDataNoChanges = "StaticDataNoChanges";
constexpr std::string_view StaticDataWasUpdated = "StaticDataWasUpdated";
constexpr const char* DefaultAuthenticationError =
    "We are unable to authenticate your user. Please try again.";

// A case-sensitive search of the message text. A match sends the failure to the update box instead
// of the ordinary error path.
bool MentionsVersion(const std::shared_ptr<data::ErrorResponse>& error) {
    return error && error->Message.find("version") != std::string::npos;
}

}  // namespace

// Can be repeated without adding duplicates, and null entries are skipped. With seasons 3 and
// null, ID 4 gives 3, null, 4; a second call with 4 changes nothing.
void AddSeasonEntry(data::UserData& user, std::int32_t seasonID) {
    if (!user.Seasons) user.Seasons.emplace();
    auto& seasons = *user.Seasons;
    for (const auto& season : seasons)
        if (season && season->ID == seasonID) return;
    auto entry = std::make_shared<data::PlayerSeasonData>();
    entry->ID = seasonID;
    seasons.push_back(std::move(entry));
}

BootLoader::BootLoader(BootLoaderDependencies dependencies) : _d(std::move(dependencies)) {
    // Missing settings count as invalid, which is also why the branch below tests the pointer
    // again before reading the log level.
    const bool invalidSettings = !_d.BuildSettings || _d.BuildSettings->Invalid();
    if (invalidSettings && _d.MessageBox) {
        _d.MessageBox->Show(
            std::string(BuildSettingsTitle), std::string(BuildSettingsDescription), MessageBoxType::Confirm,
            std::nullopt, std::nullopt, [] { engine::Application::Quit(); }, nullptr, false);
    } else if (_d.BuildSettings && _d.BuildSettings->LogSettings && _d.Logger) {
        _d.Logger->SetLogLevel(_d.BuildSettings->LogSettings->LogLevel);
    }

    if (_d.ApplicationReloadSignal)
        _d.ApplicationReloadSignal->AddListener({this, &BootLoader::OnApplicationReload});
    if (_d.ApplicationPausedSignal)
        _d.ApplicationPausedSignal->AddListener({this, &BootLoader::OnApplicationPaused});
    if (BootView* view = LiveView()) {
        // The tokens are kept because Dispose needs them to remove these handlers from the view.
        _guestToken = view->GuestLoginPressed.Add([this] { OnGuestLoginPressed(); });
        _kestroToken = view->KestroLoginPressed.Add([this] { OnKestroLoginPressed(); });
    }
    if (_d.AssetBundleService) {
        // The service has one slot per event, which the next loader fills; a loader that is gone leaves
        // handlers that do nothing, so its disposal need not clear a slot that is no longer its own.
        _d.AssetBundleService->SetDownloadStart([this, life = std::weak_ptr<int>(_life)](std::int64_t bytes) {
            if (!life.expired()) OnDownloadStart(bytes);
        });
        _d.AssetBundleService->SetDownloadProgress(
            [this, life = std::weak_ptr<int>(_life)](const std::string& text, float progress) {
                if (!life.expired()) OnAssetBundleProgress(text, progress);
            });
    }
    if (_d.Reachability) _d.Reachability->StatusChanged().Add(this, &BootLoader::OnNetworkStatusChanged);

    // Options come first and the boot last, when all listeners and service callbacks are in place.
    ApplyGameplayOptions();
    StartBootSequence();
}

BootLoader::~BootLoader() {
    Dispose();
}

// Also run by the destructor, so the flag makes a second call return at once. Afterwards no signal
// or view event reaches this loader.
void BootLoader::Dispose() {
    if (_disposed) return;
    _disposed = true;
    StopBoot();
    // Replacing the pointer expires every weak copy handed to callbacks and waiting routines, even
    // though the loader object itself may live on for a while.
    _life = std::make_shared<int>(0);
    if (BootView* view = LiveView()) {
        view->GuestLoginPressed.Remove(_guestToken);
        view->KestroLoginPressed.Remove(_kestroToken);
    }
    // From here LiveView returns null, so the view is left alone by whatever still runs.
    _d.View = nullptr;
    if (_d.ApplicationReloadSignal) {
        _d.ApplicationReloadSignal->RemoveListener({this, &BootLoader::OnApplicationReload});
    }
    if (_d.ApplicationPausedSignal) {
        _d.ApplicationPausedSignal->RemoveListener({this, &BootLoader::OnApplicationPaused});
    }
    if (_d.Reachability) _d.Reachability->StatusChanged().Remove(this, &BootLoader::OnNetworkStatusChanged);
}

// Ends the three boot routines and drops them. IsBootRunning is false afterwards, which is how
// backend answers that arrive late are recognised and ignored. Calling it with nothing running has
// no effect.
void BootLoader::StopBoot() {
    if (_bootRoutine) _bootRoutine->Stop();
    if (_assetsRoutine) {
        // Downloads are told to stop only while bundles are unfinished or have failed; a service
        // that has loaded everything is left as it is.
        if (_d.AssetBundleService &&
            (!_d.AssetBundleService->HasLoaded() || _d.AssetBundleService->HasFailed())) {
            _d.AssetBundleService->StopAllDownloads();
        }
        _assetsRoutine->Stop();
    }
    if (_mapsRoutine) _mapsRoutine->Stop();
    _bootRoutine.reset();
    _assetsRoutine.reset();
    _mapsRoutine.reset();
}

bool BootLoader::IsBootRunning() const {
    return _bootRoutine && _bootRoutine->IsRunning();
}

void BootLoader::ApplyGameplayOptions() {
    if (_d.UserSettings) {
        data::GameplaySettingsData& gameplay = _d.UserSettings->GameplaySettings;
        // Values below 1 are replaced, except the one that stands for an uncapped rate. A stored 0
        // on a display whose first mode runs at 144 Hz becomes 144, and that result is written
        // back into the settings.
        if (gameplay.FPS < 1 && gameplay.FPS != data::GameplaySettingsData::UncappedTargetFrameRateValue) {
            // Without a display (headless) there is no refresh rate: 60, never "as fast as possible", which
            // would spin a core for nothing.
            const std::vector<engine::DisplayMode> modes = engine::Screen::Resolutions();
            gameplay.FPS =
                modes.empty() || modes.front().refreshRate < 1 ? DefaultFrameRate : modes.front().refreshRate;
        }
        engine::Screen::SetTargetFrameRate(gameplay.FPS);
        engine::Screen::SetVSync(gameplay.VSync != 0);
    }
    // Fired after the frame rate has been filled in, so the value being saved is the one in use.
    if (_d.SaveUserSettingsSignal) _d.SaveUserSettingsSignal->Fire();
    // Recorded only while both values are still zero. A later boot with the same process state
    // therefore keeps the first size, even if the resolution has been changed since.
    if (_d.ProcessState && _d.ProcessState->NativeScreenWidth == 0 &&
        _d.ProcessState->NativeScreenHeight == 0) {
        _d.ProcessState->NativeScreenWidth = engine::Screen::Width();
        _d.ProcessState->NativeScreenHeight = engine::Screen::Height();
    }
}

// Without valid settings or a coroutine starter no routine is created, so IsBootRunning stays
// false.
void BootLoader::StartBootSequence() {
    if (!_d.BuildSettings || _d.BuildSettings->Invalid() || !_d.CoroutineStarter) {
        if (_d.Logger) _d.Logger->LogError("Unable to start boot sequence!", {});
        if (_d.MessageBox) {
            _d.MessageBox->Show("Build settings error", "Publish your build settings!",
                                MessageBoxType::Confirm, std::nullopt, std::nullopt, nullptr, nullptr, false);
        }
        return;
    }
    _bootRoutine = std::make_shared<zarvo::ZarvoCoroutine>(*_d.CoroutineStarter, BootSequence());
}

void BootLoader::CacheGibSettings() {
    if (!_d.ResourceService || !_d.ResourceService->ResourceCache) return;
    // When the settings do not load, nothing is cached and the boot goes on.
    if (std::shared_ptr<const GibSettings> gibs = GibSettings::Load()) {
        _d.ResourceService->ResourceCache->CacheAsset(std::string(GibSettingsLocation), std::move(gibs));
    }
}

// The order is: ask for static data and log in, wait for both, fetch the user, wait for bundles,
// load visual data, wait for the remaining flags, then pick the first scene. Each wait yields a
// frame at a time, so StopBoot can end the routine there.
engine::Routine BootLoader::BootSequence() {
    // The first step is a yield, so the work below does not run inside the constructor.
    co_yield engine::WaitForNextFrame{};
    engine::Screen::SetKeepAwake(true);
    // Used only for the boot duration sent to telemetry near the end.
    _startTime = Now();
    // Comes before the static-data request, whose answer leads to DownloadAssets asking this
    // service for the client manifest.
    if (_d.ResourceService) _d.ResourceService->Initialize();
    _d.ResourceSettings->DownloadRemainingAssets = !OfflineMode();
    SetProgress("boot.connecting", 0.10f);

    _d.Backend->GetStaticData([this, life = std::weak_ptr<int>(_life)](const data::Response& response) {
        if (!life.expired()) OnStaticDataReceived(response);
    });
    // With the splash shown, this run does not log in and stays in the wait below. The guest
    // button then reloads the app instead of continuing here.
    if (_d.AccountService && _d.AccountService->ShowLoginSplash()) {
        if (BootView* view = LiveView()) view->ToggleLoginPanel(true);
    } else {
        Authenticate();
    }

    // Offline play needs no network: waiting for a verified one would hold a machine without any forever.
    while ((!OfflineMode() && _d.Reachability->Status() != vireo::ReachabilityStatus::Verified) ||
           !_isStaticDataLoaded || !_isAuthenticated) {
        // Static data and login are answered in either order, so their flags are polled together
        // rather than one after the other.
        co_yield engine::WaitForNextFrame{};
    }

    if (BootView* view = LiveView()) view->ToggleLoginPanel(false);
    if (OfflineMode()) {
        // Offline, the last logged-in user's stored data takes the place of the backend's answer.
        // The current season is added before the data reaches the cache, so that the user has an
        // entry for it.
        const std::shared_ptr<data::UserData> user = _d.UserSettings->LastLoggedUserData;
        if (const auto config = _d.DataService->GameConfig(); user && config)
            AddSeasonEntry(*user, config->SeasonID);
        _d.PlayerCache->UpdateUserData(user);
        _isInitialized = true;
    } else {
        // Holds back reloads while the user data is being fetched. OnInitialized sets this to 0 as
        // soon as the answer is in, which releases a waiting reload.
        _appReloadDelay = Now() + MaxAppReloadDelay;
        _d.Backend->Initialize(
            [this, life = std::weak_ptr<int>(_life)](const data::GetUserDataResponse& response) {
                if (!life.expired()) OnInitialized(response);
            });
        if (_d.BuildSettings->FeatureSettings && _d.BuildSettings->FeatureSettings->CheckPlatform &&
            _d.AccountService) {
            _d.AccountService->CheckPlatform();
        }
    }

    SetProgress("boot.loadingassets", 0.15f);
    // DownloadAssets initialised the service when static data arrived, possibly before login was
    // done. This flag is raised only once the waits above are over.
    _d.AssetBundleService->SetReadyToDownload(true);
    while (!_d.AssetBundleService->HasLoaded() && !_d.AssetBundleService->HasFailed()) {
        co_yield engine::WaitForNextFrame{};
    }
    // FailedAssets has already stopped the boot and chosen between restart and message; returning
    // keeps the loads below from running on missing bundles.
    if (_d.AssetBundleService->HasFailed()) {
        FailedAssets();
        co_return;
    }

    // This 0.90 is also the value at which the bundle progress ends, so the bar does not jump. The
    // yield lets a frame pass with the new text before the loads below, which run without a pause.
    SetProgress("boot.generatingassets", 0.90f);
    co_yield engine::WaitForNextFrame{};

    _d.VisualDataService->LoadVisualDatas();
    if (_d.VisualEffectService) _d.VisualEffectService->LoadVisualEffects();
    static_cast<void>(game::SceneInfo::ReflectionHelper());
    CacheGibSettings();
    zarvo::LUTUtility::Init(_d.Logger);
    SetProgress("boot.preparetofight", 1.0f);

    // These flags are set elsewhere: user data by OnInitialized or the offline branch, maps by
    // LoadArenas, the latest static data by OnStaticDataReceived. Offline play waits for all of
    // them too.
    while (!_isInitialized || !_hasMaps || !_hasLatestStaticData || !_d.VisualDataService->Loaded()) {
        co_yield engine::WaitForNextFrame{};
    }

    if (_d.DebugService) _d.DebugService->ValidateAccess();
    if (!OfflineMode()) {
        // Seconds to whole milliseconds: a boot of 12.5 s is sent as 12500.
        if (_d.TelemetryService)
            _d.TelemetryService->Boot(static_cast<std::int32_t>((Now() - _startTime) * 1000.0));
        if (_d.PresenceService) _d.PresenceService->Init();
        if (_d.NotificationScheduler) {
            _d.NotificationScheduler->ScheduleShardFillNotification();
            _d.NotificationScheduler->ScheduleFreeStoreItemNotification();
            _d.NotificationScheduler->ScheduleChallengeNotifications();
            _d.NotificationScheduler->ScheduleNewSeasonNotification();
        }
    }
    engine::Screen::SetKeepAwake(false);

    if (OfflineMode()) {
        // Offline there is a server to return to rather than a ticket. While one is being obtained
        // the searching screen is shown and the routine waits; otherwise the home screen opens.
        _d.Matcher->RestorePreviousServer();
        if (_d.Matcher->CurrentState() == online::MatcherState::GettingServer) {
            _d.SceneLoader->LoadMenuScene(vireo::ScreenId::MatchmakingSearching, false);
            while (_d.Matcher->CurrentState() == online::MatcherState::GettingServer) {
                co_yield engine::WaitForNextFrame{};
            }
        } else {
            _d.SceneLoader->LoadMenuScene(vireo::ScreenId::Home, false);
        }
    } else {
        // The matcher settles first, and only then is a scene chosen. Any state other than Idle
        // after restoring means matchmaking is still going on, so the player returns to the
        // searching screen.
        _d.Matcher->RestorePreviousTicket();
        while (_d.Matcher->CurrentState() == online::MatcherState::Restoring) {
            co_yield engine::WaitForNextFrame{};
        }
        if (_d.Matcher->CurrentState() != online::MatcherState::Idle) {
            _d.SceneLoader->LoadMenuScene(vireo::ScreenId::MatchmakingSearching, false);
        } else {
            const std::shared_ptr<data::UserData> user = _d.PlayerCache->UserData;
            bool firstGame = false;
            // A player goes straight into matchmaking only with no games played and the
            // auto-matchmake entry in the tutorial list. Missing user data, list or profile leads
            // to the home screen.
            if (user && user->TutorialList && user->Profile && user->Profile->TotalGames == 0) {
                for (const std::string& tutorial : *user->TutorialList) {
                    firstGame = firstGame || tutorial == AutoMatchmakeTutorial;
                }
            }
            if (firstGame) {
                // Matching starts before the searching scene is loaded.
                _d.Matcher->StartMatching(-1);
                _d.SceneLoader->LoadMenuScene(vireo::ScreenId::MatchmakingSearching, false);
            } else {
                _d.SceneLoader->LoadMenuScene(vireo::ScreenId::Home, false);
            }
        }
    }
    // Cleared only when the boot gets this far, so failures in a row add up across restarts and
    // the next boot after a success has its full number of restarts again.
    _d.ProcessState->BootFailureAutoRestarts = 0;
}

// Called on the first successful static-data answer, because the arena routine reads its map list
// from that data. Bundles and arenas then load side by side, apart from BootSequence.
void BootLoader::DownloadAssets() {
    // A platform name given in the dependencies wins over the detected one.
    const std::string platform =
        _d.PlatformName.empty() ? zarvo::PlatformUtility::GetCurrentPlatformName() : _d.PlatformName;
    std::optional<ClientManifest> manifest;
    if (_d.ResourceService) manifest = _d.ResourceService->ClientManifest();
    _assetsRoutine = std::make_shared<zarvo::ZarvoCoroutine>(
        *_d.CoroutineStarter,
        _d.AssetBundleService->Initialize(platform, _d.Backend->ContentLocation(), std::move(manifest),
                                          OfflineMode(), std::nullopt));
    _mapsRoutine = std::make_shared<zarvo::ZarvoCoroutine>(*_d.CoroutineStarter, LoadArenas());
}

// Sends empty strings for the account and token when no Kestro login is stored. The answer sets
// _isAuthenticated or leads to one of the failure boxes.
void BootLoader::Authenticate() {
    if (!_d.Backend) return;
    std::string accountID;
    std::string accountToken;
    if (_d.AccountService) {
        if (const std::optional<ProfileSettingsData> login = _d.AccountService->KestroLogin()) {
            accountID = login->ID;
            accountToken = login->Token;
        }
    }
    // A reload asked for while the request is open waits until OnAuthenticated clears this, or
    // until the limit has passed.
    _appReloadDelay = Now() + MaxAppReloadDelay;
    auto answer = [this, life = std::weak_ptr<int>(_life)](const data::AccountAccessResponse& response) {
        if (!life.expired()) OnAuthenticated(response);
    };
    if (OfflineMode()) {
        const std::shared_ptr<data::UserData> last = _d.UserSettings->LastLoggedUserData;
        // Falls back to user 0 when nobody has logged in on this machine before.
        const std::int32_t userID = last && last->Profile ? last->Profile->UserID : 0;
        _d.Backend->AuthenticateOffline(userID, std::move(answer));
    } else {
        _d.Backend->Authenticate(accountID, accountToken, std::move(answer));
    }
}

// Handles more than one answer. The first success starts the downloads; if a later one says the
// data was updated, what was loaded is out of date, so the stored arenas are deleted and the app
// reloads. Failures end in the update box or the static-data box.
void BootLoader::OnStaticDataReceived(const data::Response& response) {
    if (!IsBootRunning()) return;
    if (response.Success()) {
        // Tested before the flag is set below. A first answer that already says updated must not
        // reload, since nothing has been built on older data yet.
        if (_isStaticDataLoaded && response.ResponseText == StaticDataWasUpdated) {
            _d.ArenaCache->DeleteArenas(*_d.DataService, *_d.StorageService);
            ReloadApp();
        }
        if (response.ResponseText == StaticDataNoChanges || response.ResponseText == StaticDataWasUpdated) {
            _hasLatestStaticData = true;
        }
        if (!_isStaticDataLoaded) {
            DownloadAssets();
            _isStaticDataLoaded = true;
        }
        return;
    }
    // Once set, the flag is not cleared here, so a later failure of either request also leads to
    // the update box.
    if (MentionsVersion(response.Error)) _needsUpdate = true;
    if (_needsUpdate) {
        FailedBootNeedsUpdate();
        return;
    }
    if (_d.Logger) {
        _d.Logger->LogError("Unable to load static data. Response: {0} Response Code: {1}",
                            {response.ToString(), std::to_string(response.StatusCode)});
    }
    FailedStaticData();
}

void BootLoader::OnAuthenticated(const data::AccountAccessResponse& response) {
    // Cleared even when the boot has already been stopped, because a reload may be waiting for
    // this answer.
    _appReloadDelay = 0;
    if (!IsBootRunning()) return;
    if (!response.Success()) {
        std::string reason = DefaultAuthenticationError;
        if (response.Error) {
            // A backend error replaces the default text with its own user-facing one, and only
            // then is it checked for the version case.
            reason = data::ErrorResponseExtensions::ToUserFacingString(*response.Error);
            if (MentionsVersion(response.Error)) _needsUpdate = true;
        }
        if (_needsUpdate) {
            FailedBootNeedsUpdate();
            return;
        }
        if (_d.Logger) _d.Logger->LogError("Unable to authenticate: Response: {0}", {reason});
        FailedAuthentication(reason);
        return;
    }
    if (_d.Logger && response.Data && response.Data->Auth) _d.Logger->SetUserID(response.Data->Auth->UserID);
    _isAuthenticated = true;
}

// Online counterpart of the offline branch in BootSequence: success sets the flag that its last
// wait needs. Failure goes through the automatic restarts before a message appears.
void BootLoader::OnInitialized(const data::GetUserDataResponse& response) {
    _appReloadDelay = 0;
    if (!IsBootRunning()) return;
    if (response.Success()) {
        _isInitialized = true;
        const std::shared_ptr<data::UserData> user = _d.PlayerCache->UserData;
        const std::shared_ptr<data::ProfileData> profile = user ? user->Profile : nullptr;
        // Raises the level over the one the constructor took from the build settings. Admins and
        // development builds come first; other players need the override in their profile.
        if ((profile && profile->IsAdmin) || zarvo::IsDevelopmentBuild) {
            if (_d.Logger) {
                _d.Logger->SetLogLevel(zarvo::LogLevel::All);
                _d.Logger->Log("User is admin or in a debug build, Setting log level to all", {});
            }
        } else if (profile && profile->OverrideLogLevel && _d.Logger) {
            _d.Logger->SetLogLevel(zarvo::LogLevel::All);
            _d.Logger->Log("User is overriding log level, Setting log level to all", {});
        }
        return;
    }
    if (response.Error && _d.Logger) {
        _d.Logger->LogError("Unable to initialize: Response: {0}", {response.Error->Message});
    }
    FailedInitialization();
}

// Sets _hasMaps from the first source that works: stored arenas, then offline whatever subset is
// stored, then a download. The download waits for the latest static data, so that the hashes asked
// for are current. Ending without maps counts as failed assets.
engine::Routine BootLoader::LoadArenas() {
    const data::RowListView<data::Map> maps = _d.DataService->Maps();
    if (!maps || maps->empty()) {
        if (_d.Logger) _d.Logger->LogError("Invalid Map List from Static data. Not downloading maps.", {});
    } else {
        // Playground arenas are cleared before the load in every environment but stg and prod, and
        // may be added again at the end.
        const data::EnvironmentTarget target = _d.BuildSettings->EnvironmentTarget;
        if (target != data::EnvironmentTarget::stg && target != data::EnvironmentTarget::prod) {
            online::ArenaCache::ClearPlaygroundArenas(*_d.DataService);
        }
        _hasMaps = _d.ArenaCache->LoadArenas(*_d.DataService, *_d.StorageService);
        const std::shared_ptr<const game::ArenaCache> stored = _d.ArenaCache->Cache();
        if (_hasMaps) {
            if (_d.Logger) _d.Logger->Log("Maps loaded from local cache", {});
        } else if (OfflineMode()) {
            // Offline there is no content server to download from: the stored (shipped) arenas are the ones
            // that can be played, and the boot goes on with them.
            const std::size_t count = stored ? stored->size() : 0;
            // One stored arena is enough offline: with 3 of 12 maps the boot goes on, with 0 it
            // fails below.
            _hasMaps = count > 0;
            if (_d.Logger) {
                _d.Logger->LogWarning(
                    "Offline: {0} of {1} maps have a stored arena; only those can be played",
                    {std::to_string(count), std::to_string(maps->size())});
            }
        } else {
            if (_d.Logger)
                _d.Logger->Log("Maps invalid or not found in local storage. Downloading Maps...", {});
            while (!_hasLatestStaticData) co_yield engine::WaitForNextFrame{};

            // The list may have changed with the latest static data.
            const data::RowListView<data::Map> latest = _d.DataService->Maps();
            // Pairs a request with its map's asset name, which is needed again for the file name
            // once the body has arrived.
            struct Download {
                std::string Asset;
                std::shared_ptr<WebGetRequest> Request;
            };
            std::vector<Download> downloads;
            const std::string base = _d.Backend->ContentLocation();
            for (const std::shared_ptr<data::Map>& map : latest ? *latest : *maps) {
                if (!map) continue;
                // A map without a readable hash gets the all-zero one, which no file matches.
                downloads.push_back(
                    {map->Asset, _d.WebRequests->Get(base + "Maps/" + map->Asset + ".dat",
                                                     ContentHash::Parse(map->Hash).value_or(ContentHash{}))});
            }
            // Checks all requests every frame. One failed request fails the whole set, and an
            // empty list finishes at once because 0 equals its size.
            while (true) {
                std::size_t done = 0;
                for (const Download& download : downloads) {
                    const WebGetRequest::Result result = download.Request->CurrentResult();
                    if (result == WebGetRequest::Result::ConnectionError ||
                        result == WebGetRequest::Result::ProtocolError ||
                        result == WebGetRequest::Result::DataProcessingError) {
                        if (_d.Logger) {
                            _d.Logger->LogError("Download failure! URL: {0} Error: {1}",
                                                {download.Request->Url(), download.Request->Error()});
                        }
                        FailedAssets();
                        // FailedAssets has handled the failure already, so the routine leaves
                        // before the check at its end.
                        co_return;
                    }
                    if (download.Request->DownloadProgress() >= 1.0f) ++done;
                }
                if (done == downloads.size()) break;
                co_yield engine::WaitForNextFrame{};
            }
            for (Download& download : downloads) {
                // ArenaFileName refuses an asset that is no plain file name, so a backend name never
                // steers the path.
                if (const std::optional<std::string> file =
                        _d.ArenaCache->ArenaFileName(download.Asset, *_d.StorageService)) {
                    const std::string body = download.Request->Body();
                    const std::span<const std::uint8_t> bytes(
                        reinterpret_cast<const std::uint8_t*>(body.data()), body.size());
                    _d.StorageService->WriteBytes(bytes, data::LocationDirectory::AppData, *file);
                }
                // Drops the request as soon as its body is handled, so the bodies are not all kept
                // until the loop ends.
                download.Request.reset();
            }
            // The same load as at the start, now over the written files. Its result, not the
            // finished downloads, decides whether there are maps.
            _hasMaps = _d.ArenaCache->LoadArenas(*_d.DataService, *_d.StorageService);
            if (_d.Logger) {
                if (_hasMaps) {
                    _d.Logger->Log("Maps loaded from downloaded source.", {});
                } else {
                    _d.Logger->LogError("Could not load maps.", {});
                }
            }
        }
    }
    if (!_hasMaps) FailedAssets();
    const data::EnvironmentTarget target = _d.BuildSettings->EnvironmentTarget;
    // Added after the regular arenas, only in sandbox and dev, and only with a folder configured.
    // _hasMaps does not depend on them.
    if ((target == data::EnvironmentTarget::sandbox || target == data::EnvironmentTarget::dev) &&
        !_d.PlaygroundFolder.empty()) {
        _d.ArenaCache->LoadPlaygroundArenas(*_d.DataService, _d.PlaygroundFolder);
    }
}

// Fires at once when no request is pending, since _appReloadDelay is then 0 or in the past. With
// _appReloadDelay at 130 and Now() at 112, a routine waits until the clock reaches 130 or an
// answer resets the value to 0.
void BootLoader::ReloadApp() {
    if (_appReloadDelay < Now()) {
        if (_d.ApplicationReloadSignal) _d.ApplicationReloadSignal->Fire();
        return;
    }
    // One waiting reload is enough: a second would load the boot scene twice.
    if (_reloadWaiting || !_d.CoroutineStarter) return;
    _reloadWaiting = true;
    _d.CoroutineStarter->StartCoroutine(ReloadAppWhenReady());
}

// Runs directly on the starter and is not among the routines StopBoot ends, so a reload survives
// the stop that a failure brings. Only disposal cancels it, through _life.
engine::Routine BootLoader::ReloadAppWhenReady() {
    // A local copy that can be tested after the loader is gone; it has to be checked before any
    // member is read.
    const std::weak_ptr<int> life = _life;
    while (!life.expired() && _appReloadDelay > Now()) co_yield engine::WaitForNextFrame{};
    if (life.expired()) co_return;
    // Reset before the signal, so that a reload asked for by a listener is not dropped as a
    // duplicate.
    _reloadWaiting = false;
    if (_d.ApplicationReloadSignal) _d.ApplicationReloadSignal->Fire();
}

// Rounds to the nearest whole MiB, and exact halves to the even number: 1572864 bytes (1.5 MiB)
// gives 2, and 2621440 bytes (2.5 MiB) also gives 2.
std::int64_t BootLoader::DownloadMegabytes(std::int64_t totalBytes) {
    constexpr std::int64_t MiB = 1048576;
    std::int64_t whole = totalBytes / MiB;
    const std::int64_t rest = totalBytes % MiB;
    // Comparing twice the remainder with a full MiB keeps the test in integers, so an exact half
    // is recognised reliably.
    if (rest * 2 > MiB || (rest * 2 == MiB && whole % 2 == 1)) ++whole;
    return whole;
}

// Only mobile data needs the player's consent. On other connections, or with no reachability
// service, the download is allowed straight away.
void BootLoader::OnDownloadStart(std::int64_t totalBytes) {
    if (!_d.Reachability ||
        _d.Reachability->Reachability() != vireo::DeviceReachability::CarrierDataNetwork) {
        _d.AssetBundleService->SetUserAllowedDownload(true);
        return;
    }
    AskDownload(totalBytes);
}

void BootLoader::AskDownload(std::int64_t totalBytes) {
    if (!_d.MessageBox) return;
    const std::string size =
        zarvo::LUTUtility::GetIntStringFromLUT(static_cast<int>(DownloadMegabytes(totalBytes)));
    const std::string text = _d.Localization ? _d.Localization->Translate("boot.abouttodownload", {size})
                                             : "boot.abouttodownload " + size;
    // OK allows the download. Cancel does not end the boot but brings the question back, so the
    // boot waits until the player agrees.
    _d.MessageBox->Show(
        Text("boot.downloadassets"), text, MessageBoxType::ConfirmCancel, Text("qxid.ok"),
        Text("general.cancel"),
        [this, life = std::weak_ptr<int>(_life)] {
            if (!life.expired()) _d.AssetBundleService->SetUserAllowedDownload(true);
        },
        [this, totalBytes, life = std::weak_ptr<int>(_life)] {
            if (!life.expired() && _d.CoroutineStarter)
                _d.CoroutineStarter->StartCoroutine(ShowDownloadAgain(totalBytes));
        },
        true);
}

// Waits a frame so that the new box is opened outside the callback of the one being closed. The
// weak copy is taken before the wait, because the loader may be disposed during it.
engine::Routine BootLoader::ShowDownloadAgain(std::int64_t totalBytes) {
    const std::weak_ptr<int> life = _life;
    co_yield engine::WaitForNextFrame{};
    if (!life.expired()) AskDownload(totalBytes);
}

void BootLoader::OnAssetBundleProgress(const std::string& progressText, float downloadProgress) {
    BootView* view = LiveView();
    if (!view) return;
    view->UpdateDescription(progressText);
    // Maps the download onto the stretch from the current stage to 0.9. Starting at 0.15, a
    // half-finished download shows 0.15 + 0.75 * 0.5 = 0.525, and a finished one 0.9.
    view->UpdateProgress(_currentProgress + (0.9f - _currentProgress) * downloadProgress);
}

// Losing the network ends the boot only in online play; other status changes are left to the wait
// in BootSequence.
void BootLoader::OnNetworkStatusChanged(vireo::ReachabilityStatus status) {
    if (status == vireo::ReachabilityStatus::Offline && !OfflineMode()) FailedInternet();
}

// Runs for this loader's own reloads as well as for those fired elsewhere.
void BootLoader::OnApplicationReload() {
    StopBoot();
}

// Coming back from a pause reloads the app. An open login panel prevents this, as the reload would
// take the panel away from the player.
void BootLoader::OnApplicationPaused(bool paused) {
    if (paused) return;
    const BootView* view = LiveView();
    if (view && view->IsLoginPanelShowing()) return;
    ReloadApp();
}

void BootLoader::OnGuestLoginPressed() {
    // Removed before the reload, since Authenticate reads the stored login and would otherwise use
    // the account again.
    if (_d.AccountService) _d.AccountService->SetKestroLogin(std::nullopt);
    ReloadApp();
}

void BootLoader::OnKestroLoginPressed() {
    // Set before the popup opens, so the flag is in place by the time a registration can finish.
    if (_d.QXIDContext) _d.QXIDContext->ForceRestartWhenRegistered = true;
    if (_d.AccountPopups) _d.AccountPopups->OpenUpsell();
}

void BootLoader::SetProgress(std::string_view titleKey, float progress) {
    // Stored even without a view, because OnAssetBundleProgress starts its share of the bar from
    // this value.
    _currentProgress = progress;
    if (BootView* view = LiveView()) view->UpdateProgress(Text(titleKey), std::string(), progress);
}

void BootLoader::ShowFatal(std::string_view titleKey, std::string_view descriptionKey,
                           MessageCallbackHandler onConfirm) {
    if (!_d.MessageBox) return;
    _d.MessageBox->Show(Text(titleKey), Text(descriptionKey), MessageBoxType::Confirm,
                        Text("fatal.buttonaction"), std::nullopt, std::move(onConfirm), nullptr, true);
}

// The box stays up after the boot has stopped, and confirming it is what starts the reload. The
// same pattern is used by the other fatal boxes.
void BootLoader::FailedInternet() {
    ShowFatal("fatal.internet.title", "fatal.internet.description", [this, life = std::weak_ptr<int>(_life)] {
        if (!life.expired()) ReloadApp();
    });
    StopBoot();
}

void BootLoader::FailedStaticData() {
    ShowFatal("fatal.static.title", "fatal.static.description", [this, life = std::weak_ptr<int>(_life)] {
        if (life.expired()) return;
        if (_d.BuildSettings->APISettings) {
            // The stored static data is deleted on confirmation, so the next boot does not start
            // from the same file. The name comes from the API settings, without which only the
            // reload is done.
            _d.StorageService->Delete(data::LocationDirectory::AppData,
                                      _d.BuildSettings->APISettings->StaticDataFileName);
        }
        ReloadApp();
    });
    StopBoot();
}

void BootLoader::FailedAuthentication(const std::string& reason) {
    if (_d.AccountService && _d.AccountService->IsKestroLoggedIn()) {
        // The profile's ID is read before the login is cleared below, since it cannot be taken
        // from there afterwards.
        if (const std::optional<ProfileSettingsData> login = _d.AccountService->KestroLogin()) {
            _d.AccountService->UnrememberProfile(login->ID);
        }
        _d.AccountService->SetKestroLogin(std::nullopt);
    }
    if (_d.MessageBox) {
        _d.MessageBox->Show(
            Text("general.autherror"), reason, MessageBoxType::Confirm, Text("qxid.continue"), std::nullopt,
            [this, life = std::weak_ptr<int>(_life)] {
                if (life.expired()) return;
                // Confirming opens the login panel instead of reloading, so the player can choose
                // how to log in.
                if (BootView* view = LiveView()) view->ToggleLoginPanel(true);
            },
            nullptr, true);
    }
    StopBoot();
}

void BootLoader::FailedBootNeedsUpdate() {
    if (_d.MessageBox) {
        _d.MessageBox->Show(
            Text("boot.updateavailable"), Text("boot.getnewversionmobile"), MessageBoxType::Confirm,
            Text("general.update"), std::nullopt,
            [this, life = std::weak_ptr<int>(_life)] {
                if (life.expired()) return;
                const bool ios =
                    _d.BuildSettings->APISettings &&
                    _d.BuildSettings->APISettings->AuthenticationType == data::AuthenticationType::ios;
                // This build never runs in the test-distribution channel.
                engine::Platform::OpenUrl(ios ? IOSURL() : AndroidURL());
                // Shows the box again after the store page opens, so the player cannot get past it
                // into a version the backend turns down.
                FailedBootNeedsUpdate();
            },
            nullptr, true);
    }
    StopBoot();
}

void BootLoader::FailedInitialization() {
    AutoRestartOrShow("fatal.initialization.title", "fatal.initialization.description");
}

// Tests the data folder first, then leaves it to the automatic restarts. The two modes differ only
// in the text: offline nothing was downloaded, so the message speaks of content.
void BootLoader::FailedAssets() {
    if (!DataFolderWritable()) {
        // Restarting cannot help: the box says what to fix.
        ShowFatal("fatal.storage.title", "fatal.storage.description",
                  [this, life = std::weak_ptr<int>(_life)] {
                      if (!life.expired()) ReloadApp();
                  });
        StopBoot();
        return;
    }
    if (OfflineMode()) {
        AutoRestartOrShow("fatal.content.title", "fatal.content.description");
    } else {
        AutoRestartOrShow("fatal.download.title", "fatal.download.description");
    }
}

// Finds out by trying: it writes an empty probe file and deletes it again. Without a storage
// service there is nothing to test, and the folder counts as writable.
bool BootLoader::DataFolderWritable() const {
    if (!_d.StorageService) return true;
    const data::StorageResponse written =
        _d.StorageService->WriteBytes({}, data::LocationDirectory::AppData, WriteProbeFileName);
    if (!written.IsSuccess()) {
        if (_d.Logger) _d.Logger->LogError("The data folder cannot be written: {0}", {written.ToString()});
        return false;
    }
    _d.StorageService->Delete(data::LocationDirectory::AppData, WriteProbeFileName);
    return true;
}

// Restarts silently a limited number of times, then shows the message. With a limit of 2, the
// first and second failures restart and the third shows the box. The count is kept in the process
// state because each restart brings a new loader.
void BootLoader::AutoRestartOrShow(std::string_view titleKey, std::string_view descriptionKey) {
    StopBoot();
    if (++_d.ProcessState->BootFailureAutoRestarts <= BootFailureMaxAutoRestarts) {
        // Puts the reload time in the future, so that ReloadApp waits instead of firing at once.
        _appReloadDelay = Now() + AutoRestartDelay;
        ReloadApp();
        return;
    }
    ShowFatal(titleKey, descriptionKey, [this, life = std::weak_ptr<int>(_life)] {
        if (!life.expired()) ReloadApp();
    });
}

// Without publishing settings the result is the bare prefix; the other store addresses below
// behave the same way.
std::string BootLoader::IOSURL() const {
    const auto& publishing = _d.BuildSettings ? _d.BuildSettings->PublishingSettings : nullptr;
    return std::string(IOSURLPrefix) + (publishing ? publishing->AppleAPPID : std::string());
}

std::string BootLoader::TestflightURL() const {
    const auto& publishing = _d.BuildSettings ? _d.BuildSettings->PublishingSettings : nullptr;
    return std::string(TestflightURLPrefix) + (publishing ? publishing->AppleAPPID : std::string());
}

std::string BootLoader::AndroidURL() const {
    const auto& publishing = _d.BuildSettings ? _d.BuildSettings->PublishingSettings : nullptr;
    return std::string(AndroidURLPrefix) + (publishing ? publishing->AndroidAPPID : std::string());
}

std::string BootLoader::AndroidDeveloperURL() const {
    const auto& publishing = _d.BuildSettings ? _d.BuildSettings->PublishingSettings : nullptr;
    return std::string(AndroidDeveloperURLPrefix) +
           (publishing ? publishing->AndroidDeveloperID : std::string());
}

std::string BootLoader::AttributionDevKey() const {
    const auto& publishing = _d.BuildSettings ? _d.BuildSettings->PublishingSettings : nullptr;
    return publishing ? publishing->AttributionDevKey : std::string();
}

// Without a localization service the key itself is shown, so a box still has some text.
std::string BootLoader::Text(std::string_view key) const {
    return _d.Localization ? _d.Localization->Translate(key) : std::string(key);
}

// Reload delays and the boot duration all use this clock. It is real time, so a changed game time
// scale does not stretch the waits; a clock in the dependencies replaces it.
double BootLoader::Now() const {
    return _d.RealTime ? _d.RealTime() : engine::Time::RealtimeSinceStartupAsDouble();
}

// Worked out anew on each call, so a settings change during the boot takes effect at the next
// check.
bool BootLoader::OfflineMode() const {
    // A demo build runs on the offline backend whatever the user chose, as the API choice does.
    if (_d.BuildSettings && _d.BuildSettings->FeatureSettings && _d.BuildSettings->FeatureSettings->DemoMode)
        return true;
    return _d.UserSettings && _d.UserSettings->OfflineMode;
}

// Asked again before each use, because the engine can destroy the view while the pointer is still
// held.
BootView* BootLoader::LiveView() const {
    return engine::AliveOrNull(_d.View);
}

}  // namespace skyrend::app
