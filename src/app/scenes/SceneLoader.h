#pragma once
// The one door for scene changes. "Boot" and "Menus" load as single scenes; a match is built behind the
// "LoadingScreen" scene from "Gameplay" and the arena scene of its map, with an empty "Transition" scene
// active meanwhile that is merged into "Gameplay" at the end. Leaving a match takes the arena and
// "Gameplay" away and adds the target scene. Counted loads hold an application reload back until every
// one has reported loaded. One load routine runs at a time, on the shared routine starter.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Event.h"
#include "engine/Routine.h"
#include "engine/SceneManager.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoCoroutine.h"
#include "foundation/util/Reflection.h"
#include "netcode/messages/MulticastEvent.h"
#include "netcode/service/ISceneLoader.h"

namespace zarvo {
class IContainer;
class IZarvoLog;
class CoroutineStarter;
}  // namespace zarvo
namespace skyrend::data {
class ApplicationReloadSignal;
}  // namespace skyrend::data
namespace vireo {
class IVireoService;
}  // namespace vireo
namespace skyrend::data {
class IDataService;
}
namespace skyrend::online {
class MapChangedSignal;
class PawnAssetsLoadedSignal;
class ShowLoadingScreenSignal;
class ArenaLoadedSignal;
class ISkyrendClientService;
}  // namespace skyrend::online

namespace skyrend::app {

class IAssetBundleService;
class ResourceService;
class StartScreenContext;
class HomeMenuContext;
class MenuAssetsLoadedSignal;
class GameplayActiveSignal;
class MatchmakingActiveSignal;
class MainMenuActiveSignal;

// The scene events of the telemetry service.
class ISceneTelemetry {
public:
    virtual ~ISceneTelemetry() = default;
    virtual void StartSceneLoad(const std::string& from, const std::string& to) = 0;
    virtual void CompleteSceneLoad(const std::string& from, const std::string& to, std::int32_t ms) = 0;
};

// Takes what the container has bound when it is built; every dependency may be absent.
class SceneLoader final : public vireo::ISceneLoader,
                          public zarvo::IPullInject,
                          public zarvo::IInitialize,
                          public zarvo::IDisposable {
public:
    static constexpr std::string_view PlaygroundArenasBundle = "arenas_playground";
    static constexpr float MaximumPawnLoadTime = 5.0f;
    // Real time after which the wait for the menus' assets is given up.
    static constexpr double MenuAssetsWaitLimit = 30.0;

    SceneLoader() = default;
    ~SceneLoader() override;
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // Pulled from the container; any may be absent.
    std::shared_ptr<ISceneTelemetry> TelemetryService;
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    std::shared_ptr<zarvo::CoroutineStarter> CoroutineService;
    std::shared_ptr<online::MapChangedSignal> MapChangedSignal;
    std::shared_ptr<online::PawnAssetsLoadedSignal> PawnAssetsLoaded;
    std::shared_ptr<online::ISkyrendClientService> SkyrendClientService;
    std::shared_ptr<online::ShowLoadingScreenSignal> ShowLoadingScreen;
    std::shared_ptr<vireo::IVireoService> VireoService;  // taken on first use, unless set
    std::shared_ptr<online::ArenaLoadedSignal> ArenaLoaded;
    std::shared_ptr<app::ResourceService> ResourceService;
    std::shared_ptr<IAssetBundleService> AssetBundleService;
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<data::ApplicationReloadSignal> ReloadSignal;
    std::shared_ptr<StartScreenContext> StartScreen;
    std::shared_ptr<app::MenuAssetsLoadedSignal> MenuAssetsLoadedSignal;
    std::shared_ptr<app::GameplayActiveSignal> GameplayActiveSignal;
    std::shared_ptr<app::MatchmakingActiveSignal> MatchmakingActiveSignal;
    std::shared_ptr<app::MainMenuActiveSignal> MainMenuActiveSignal;
    std::shared_ptr<app::HomeMenuContext> HomeMenuContext;

    // Real time in seconds for the load durations and the menu-asset wait; the engine's real time since
    // start unless set.
    std::function<double()> RealtimeClock;

    // Fills the dependencies from the container, then Initialize.
    void PullInject(zarvo::IContainer& container) override;
    void Initialize() override;
    void Dispose() override;

    void LoadScene(const std::string& name, engine::LoadSceneMode mode);
    void LoadMenuScene(vireo::ScreenId startScreen, bool showLoadingScreenUntilLoadComplete) override;
    void ReloadApplication();

    vireo::MulticastEvent<std::string, std::string>& SceneChanged() override { return _sceneChanged; }
    vireo::MulticastEvent<>& GameplaySceneUnloadedEvent() { return _gameplaySceneUnloaded; }
    bool IsLoading() const override { return _isLoading; }
    const std::string& CurrentScene() const { return _currentScene; }
    int PendingSceneLoads() const { return _pendingSceneLoads; }

    static void Describe(zarvo::BuilderOf<SceneLoader> auto& t) {
        t.Name("Skyrend.SceneLoader").template Base<vireo::ISceneLoader>();
    }

private:
    void ResolveMatchServices();
    // The container the two match services are taken from on first use; none once taken.
    zarvo::IContainer* _matchServices = nullptr;
    engine::Routine LoadSceneAsync(std::string name, engine::LoadSceneMode mode);
    engine::Routine EnterGameplayRoutine();
    engine::Routine ExitGameplayRoutine(std::string target);
    engine::Routine LoadMap(std::int32_t mapID);
    engine::Routine UnloadMap(std::int32_t mapID);
    // Counts the load; null (and uncounted) when the engine refuses it.
    std::shared_ptr<engine::SceneOperation> LoadSceneAsyncInternal(const std::string& name,
                                                                   engine::LoadSceneMode mode);
    engine::Routine UnloadIfOpen(std::string name);
    void CountSceneLoad(const std::string& name);

    void OnApplicationReload();
    void OnPawnAssetsLoaded();
    void OnMapChanged(std::int32_t mapID);
    void OnMenuAssetsLoaded();
    void OnSceneLoaded(engine::Scene& scene);

    double Now() const;
    void SetProcessSnapshots(bool on);
    void FireShowLoadingScreen(bool show);

    vireo::MulticastEvent<std::string, std::string> _sceneChanged;
    vireo::MulticastEvent<> _gameplaySceneUnloaded;
    std::optional<zarvo::ZarvoCoroutine> _loadRoutine;
    int _pawnsLoaded = 0;
    std::int32_t _lastLoadedMapID = 0;
    std::int32_t _mapToLoad = 0;
    int _pendingSceneLoads = 0;
    bool _deferredReload = false;
    bool _showLoadingScreenUntilLoadComplete = false;
    bool _isLoading = false;
    std::string _currentScene;
    std::optional<engine::EventToken> _sceneLoadedToken;
    bool _listening = false;
};

}  // namespace skyrend::app
