/*
 * Carries out scene changes as routines spread over frames and counts the loads still open.
 * LoadScene starts LoadSceneAsync, which runs EnterGameplayRoutine, ExitGameplayRoutine or a plain
 * load, depending on the wanted scene and the active one. The pawn and menu-asset signals only
 * change state that the running routine polls. The count goes up before the engine or a bundle
 * service is asked, and comes down in OnSceneLoaded or at once when the load is refused; a
 * requested reload waits until it is zero. Initialize must have run for the signals to be heard,
 * and Dispose undoes it.
 */
#include "app/scenes/SceneLoader.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/content/AssetBundleType.h"
#include "app/content/IAssetBundleService.h"
#include "app/content/ResourceService.h"
#include "app/scenes/SceneNames.h"
#include "app/scenes/SceneSignals.h"
#include "data/caches/ApplicationSignals.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/Map.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/WaitInstructions.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/Installers.h"
#include "foundation/logging/IZarvoLog.h"
#include "netcode/service/IVireoService.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/GameSignals.h"
#include "online/client/ISkyrendClientService.h"
#include "online/client/LoopbackSignals.h"

namespace skyrend::app {

namespace {

constexpr const char* LoadingSceneFormat = "Loading scene: {0}, now loading {1} scene(s)";

bool IsOpen(const std::string& name) {
    return engine::SceneManager::GetSceneByName(name) != nullptr;
}

std::string ActiveSceneName() {
    return engine::SceneManager::GetActiveScene().GetName();
}

// Polls once per frame. The operation is taken by value so that the routine keeps it alive between
// frames; a null one, as a refused load gives, ends the wait at once.
engine::Routine WaitFor(std::shared_ptr<engine::SceneOperation> operation) {
    while (operation && !operation->IsDone()) co_yield engine::WaitForNextFrame{};
}

}  // namespace

void SceneLoader::PullInject(zarvo::IContainer& c) {
    TelemetryService = c.Get<ISceneTelemetry>();
    Logger = c.Get<zarvo::IZarvoLog>();
    CoroutineService = c.Get<zarvo::CoroutineStarter>();
    MapChangedSignal = c.Get<online::MapChangedSignal>();
    PawnAssetsLoaded = c.Get<online::PawnAssetsLoadedSignal>();
    // The netcode service and the client game service are taken on first use: making them here, while
    // either of them may be the one being made, would make a second netcode service.
    _matchServices = &c;
    ShowLoadingScreen = c.Get<online::ShowLoadingScreenSignal>();
    ArenaLoaded = c.Get<online::ArenaLoadedSignal>();
    ResourceService = c.Get<app::ResourceService>();
    AssetBundleService = c.Get<IAssetBundleService>();
    DataService = c.Get<data::IDataService>();
    ReloadSignal = c.Get<data::ApplicationReloadSignal>();
    StartScreen = c.Get<StartScreenContext>();
    MenuAssetsLoadedSignal = c.Get<app::MenuAssetsLoadedSignal>();
    GameplayActiveSignal = c.Get<app::GameplayActiveSignal>();
    MatchmakingActiveSignal = c.Get<app::MatchmakingActiveSignal>();
    MainMenuActiveSignal = c.Get<app::MainMenuActiveSignal>();
    HomeMenuContext = c.Get<app::HomeMenuContext>();
    // The container registers no lifecycle for objects that pull their dependencies.
    Initialize();
}

SceneLoader::~SceneLoader() {
    Dispose();
}

void SceneLoader::Initialize() {
    // PullInject already calls this, so a second call must do nothing: listening twice would take
    // each loaded scene off the count twice.
    if (_listening) return;
    _listening = true;
    if (ReloadSignal) ReloadSignal->Register(this, &SceneLoader::OnApplicationReload);
    if (PawnAssetsLoaded) PawnAssetsLoaded->Register(this, &SceneLoader::OnPawnAssetsLoaded);
    if (MapChangedSignal) MapChangedSignal->Register(this, &SceneLoader::OnMapChanged);
    if (MenuAssetsLoadedSignal) MenuAssetsLoadedSignal->Register(this, &SceneLoader::OnMenuAssetsLoaded);
    // A lambda cannot be found again by value, so the token is kept for Dispose to remove it. It
    // captures `this` and must not stay registered after the loader is gone.
    _sceneLoadedToken = engine::SceneManager::sceneLoaded.Add(
        [this](engine::Scene& scene, engine::LoadSceneMode) { OnSceneLoaded(scene); });
}

void SceneLoader::Dispose() {
    // The netcode service and the client game service hold this loader in turn: letting go of them here is
    // what lets all three be freed with the project.
    VireoService.reset();
    SkyrendClientService.reset();
    // From here on ResolveMatchServices finds no container, so a late SetProcessSnapshots cannot
    // take the services again.
    _matchServices = nullptr;
    if (!_listening) return;
    _listening = false;
    if (ReloadSignal) ReloadSignal->UnRegister(this, &SceneLoader::OnApplicationReload);
    if (PawnAssetsLoaded) PawnAssetsLoaded->UnRegister(this, &SceneLoader::OnPawnAssetsLoaded);
    if (MapChangedSignal) MapChangedSignal->UnRegister(this, &SceneLoader::OnMapChanged);
    if (MenuAssetsLoadedSignal) MenuAssetsLoadedSignal->UnRegister(this, &SceneLoader::OnMenuAssetsLoaded);
    if (_sceneLoadedToken) engine::SceneManager::sceneLoaded.Remove(*_sceneLoadedToken);
    _sceneLoadedToken.reset();
    // The routine works on this loader's members, so it must not be resumed after the loader is
    // gone.
    if (_loadRoutine) _loadRoutine->Stop();
    _loadRoutine.reset();
}

double SceneLoader::Now() const {
    return RealtimeClock ? RealtimeClock() : engine::Time::RealtimeSinceStartupAsDouble();
}

// Tries once: the container pointer is cleared even if a service was not bound, and that service
// then stays null. A service set beforehand is kept.
void SceneLoader::ResolveMatchServices() {
    if (_matchServices == nullptr) return;
    if (!VireoService) VireoService = _matchServices->Get<vireo::IVireoService>();
    if (!SkyrendClientService) SkyrendClientService = _matchServices->Get<online::ISkyrendClientService>();
    _matchServices = nullptr;
}

void SceneLoader::SetProcessSnapshots(bool on) {
    ResolveMatchServices();
    if (VireoService) VireoService->SetProcessSnapshots(on);
}

void SceneLoader::FireShowLoadingScreen(bool show) {
    if (ShowLoadingScreen) ShowLoadingScreen->Fire(show);
}

// ---- loads -----------------------------------------------------------------------------------------

void SceneLoader::LoadScene(const std::string& name, engine::LoadSceneMode mode) {
    // A load asked for during another is dropped, not queued; the caller gets no sign of it beyond
    // the log.
    if (_loadRoutine && _loadRoutine->IsRunning()) {
        if (Logger) Logger->Log("Skipped {0} load, there was another scene load in progress", name);
        return;
    }
    if (!CoroutineService) {
        if (Logger) Logger->LogError("Coroutine service not injected!");
        return;
    }
    _loadRoutine.emplace(*CoroutineService, LoadSceneAsync(name, mode));
}

// The name is taken by value because the routine outlives the caller's string. `previous` is read
// before anything loads, since the branches below change the active scene.
engine::Routine SceneLoader::LoadSceneAsync(std::string name, engine::LoadSceneMode mode) {
    // There is no garbage collector to switch on here; the match's frames allocate nothing per frame.
    const std::string previous = ActiveSceneName();
    _isLoading = true;
    const double start = Now();
    if (TelemetryService) TelemetryService->StartSceneLoad(previous, name);

    if (name == scenes::Gameplay) {
        // When the wanted map is the last one loaded there is nothing to build, but the change is
        // still raised and reported below.
        if (_lastLoadedMapID != _mapToLoad) co_yield EnterGameplayRoutine();
    } else if (previous == scenes::Gameplay) {
        // This routine adds the target itself, so `mode` has no effect when leaving a match: the
        // Single that LoadMenuScene passes is not used here.
        co_yield ExitGameplayRoutine(name);
    } else {
        co_yield WaitFor(LoadSceneAsyncInternal(name, mode));
        if (mode == engine::LoadSceneMode::Additive) {
            if (engine::Scene* loaded = engine::SceneManager::GetSceneByName(name)) {
                engine::SceneManager::SetActiveScene(*loaded);
            }
        }
    }
    co_yield engine::WaitForNextFrame{};

    // LoadMenuScene fires this signal at once except when Gameplay is active; in that case it is
    // fired here, after the match has been taken down.
    if (name == scenes::Menus && previous == scenes::Gameplay && StartScreen &&
        StartScreen->StartScreen == vireo::ScreenId::Home && MainMenuActiveSignal) {
        MainMenuActiveSignal->Fire();
    }
    _loadRoutine.reset();
    _isLoading = false;
    _currentScene = name;
    // Raised after the loading state is cleared, so a listener sees IsLoading false and the new
    // CurrentScene, and a load it asks for is not turned away by LoadScene.
    _sceneChanged.Raise(previous, name);
    if (TelemetryService) {
        // The small addend keeps rounding error from losing a millisecond: 249.9999999 would floor
        // to 249, but with 0.000001 added it gives 250.
        const auto ms = static_cast<std::int32_t>(std::floor((Now() - start) * 1000.0 + 1e-6));
        TelemetryService->CompleteSceneLoad(previous, name, ms);
    }
}

void SceneLoader::LoadMenuScene(vireo::ScreenId startScreen, bool showLoadingScreenUntilLoadComplete) {
    // Stored before the load starts, because LoadSceneAsync reads it at its end to decide whether
    // the main menu has become active.
    if (StartScreen) StartScreen->StartScreen = startScreen;
    // Waited on only in ExitGameplayRoutine; from any other scene the menus load without that
    // wait.
    _showLoadingScreenUntilLoadComplete = showLoadingScreenUntilLoadComplete;
    const std::string active = ActiveSceneName();
    if (startScreen == vireo::ScreenId::Home) {
        if (active != scenes::Gameplay && MainMenuActiveSignal) MainMenuActiveSignal->Fire();
        if (active == scenes::Boot && HomeMenuContext) HomeMenuContext->IntroChallenges = true;
    } else if (startScreen == vireo::ScreenId::MatchmakingSearching) {
        if (MatchmakingActiveSignal) MatchmakingActiveSignal->Fire();
    }
    LoadScene(scenes::Menus, engine::LoadSceneMode::Single);
}

void SceneLoader::CountSceneLoad(const std::string& name) {
    ++_pendingSceneLoads;
    if (Logger) Logger->Log(LoadingSceneFormat, name, _pendingSceneLoads);
}

std::shared_ptr<engine::SceneOperation> SceneLoader::LoadSceneAsyncInternal(const std::string& name,
                                                                            engine::LoadSceneMode mode) {
    // Counted before the engine is asked, so that a load reported during the call cannot take the
    // count below zero.
    CountSceneLoad(name);
    auto operation = engine::SceneManager::LoadSceneAsync(name, mode);
    // A load the engine refuses never reports loaded; counting it would hold every later reload back.
    if (!operation) --_pendingSceneLoads;
    return operation;
}

engine::Routine SceneLoader::UnloadIfOpen(std::string name) {
    if (IsOpen(name)) co_yield WaitFor(engine::SceneManager::UnloadSceneAsync(name));
}

// Builds a match behind the loading scene, or swaps the arena when Gameplay is already active. The
// order matters: the loading scene is up before anything is taken away, and it goes only after the
// arena is in, the pawns have been waited for and Transition has been merged.
engine::Routine SceneLoader::EnterGameplayRoutine() {
    ResolveMatchServices();
    // Must be read before Transition is made active below; after that the active scene no longer
    // tells whether a match was open.
    const bool hasGameplayScene = ActiveSceneName() == scenes::Gameplay;
    // Snapshots and the replay are held until LoadMap has finished, so that neither advances while
    // the scenes are being exchanged.
    SetProcessSnapshots(false);
    if (SkyrendClientService) SkyrendClientService->SetPauseReplay(true);
    co_yield WaitFor(LoadSceneAsyncInternal(scenes::LoadingScreen, engine::LoadSceneMode::Additive));

    FireShowLoadingScreen(true);
    engine::Scene* transition = engine::SceneManager::GetSceneByName(scenes::Transition);
    if (transition == nullptr) transition = &engine::SceneManager::CreateScene(scenes::Transition);
    // Being active, Transition takes over from the menu scenes before they are unloaded.
    engine::SceneManager::SetActiveScene(*transition);

    if (!hasGameplayScene) {
        for (const char* name : {scenes::Boot, scenes::Menus, scenes::EnteringMatch}) {
            co_yield UnloadIfOpen(name);
        }
        // Assets are owned by their users and freed with them; there is no engine-wide sweep to wait for.
        co_yield engine::WaitForNextFrame{};
        co_yield WaitFor(LoadSceneAsyncInternal(scenes::Gameplay, engine::LoadSceneMode::Additive));
    }

    // _mapToLoad is read only now, so a map named while the earlier steps were waiting is the one
    // that gets loaded.
    co_yield LoadMap(_mapToLoad);

    // In replay mode snapshots stay off. Without a client service the match counts as live and
    // they are turned on.
    if (!SkyrendClientService || !SkyrendClientService->ReplayMode()) SetProcessSnapshots(true);
    if (SkyrendClientService) SkyrendClientService->SetPauseReplay(false);
    co_yield engine::WaitForNextFrame{};

    // Scaled time: at a time scale of 0.5 the 5 second limit takes 10 real seconds.
    const float waitStart = engine::Time::ScaledTime();
    for (;;) {
        // Read again each frame because the number of pawns can change during the wait. With 10
        // pawns and 7 loaded the loop goes on until the other 3 report or the limit passes;
        // without a client service the number is 0 and it ends at once.
        const std::size_t pawns = SkyrendClientService ? SkyrendClientService->Pawns().size() : 0;
        if (static_cast<std::size_t>(_pawnsLoaded) >= pawns) break;
        if (engine::Time::ScaledTime() - waitStart > MaximumPawnLoadTime) {
            if (Logger) {
                Logger->LogWarning("Pawn load time exceeded maximum of {0}s. Pawns Loaded: {1}/{2}",
                                   MaximumPawnLoadTime, _pawnsLoaded, pawns);
            }
            break;
        }
        co_yield engine::WaitForNextFrame{};
    }

    // Both scenes are looked up again because many frames have passed since the earlier pointer
    // was taken.
    engine::Scene* gameplay = engine::SceneManager::GetSceneByName(scenes::Gameplay);
    transition = engine::SceneManager::GetSceneByName(scenes::Transition);
    if (gameplay != nullptr && transition != nullptr)
        engine::SceneManager::MergeScenes(*transition, *gameplay);
    co_yield UnloadIfOpen(scenes::LoadingScreen);

    if (GameplayActiveSignal) GameplayActiveSignal->Fire(true);
    FireShowLoadingScreen(false);
}

engine::Routine SceneLoader::ExitGameplayRoutine(std::string target) {
    co_yield WaitFor(LoadSceneAsyncInternal(scenes::LoadingScreen, engine::LoadSceneMode::Additive));
    FireShowLoadingScreen(true);
    // Needs _lastLoadedMapID, so that is reset only at the end of the routine.
    co_yield UnloadMap(_lastLoadedMapID);
    co_yield UnloadIfOpen(scenes::Gameplay);
    _gameplaySceneUnloaded.Raise();
    // Added rather than loaded as a single scene, so that LoadingScreen stays up during the wait
    // below.
    co_yield WaitFor(LoadSceneAsyncInternal(target, engine::LoadSceneMode::Additive));

    // The menus clear the flag once their assets show. One that never does must not keep the player
    // behind the loading scene: after the limit the error is logged and the load finishes anyway.
    const double waitStart = Now();
    while (_showLoadingScreenUntilLoadComplete) {
        if (Now() - waitStart > MenuAssetsWaitLimit) {
            if (Logger) {
                Logger->LogError(
                    "Loading assets when exiting gameplay is taking an abnormally long time.  Did you set "
                    "_showLoadingScreenUntilLoadComplete?");
            }
            break;
        }
        co_yield engine::WaitForNextFrame{};
    }

    co_yield UnloadIfOpen(scenes::LoadingScreen);
    FireShowLoadingScreen(false);
    // Back to 0 so that the next match is not taken for one already loaded: after leaving map 4, a
    // new match on map 4 compares 0 with 4 and is built.
    _lastLoadedMapID = 0;
    _pawnsLoaded = 0;
    _showLoadingScreenUntilLoadComplete = false;
}

engine::Routine SceneLoader::LoadMap(std::int32_t mapID) {
    const std::shared_ptr<const data::Map> map = DataService ? DataService->GetMap(mapID) : nullptr;
    // An unknown map ends only this step; EnterGameplayRoutine goes on without an arena.
    if (!map) {
        if (Logger) Logger->LogError("Attempted to load map with ID {0} which does not exist", mapID);
        co_return;
    }
    if (_lastLoadedMapID != mapID) co_yield UnloadMap(_lastLoadedMapID);
    if (IsOpen(map->Asset)) co_return;

    _lastLoadedMapID = mapID;
    // Counted by hand because a bundle service opens the arena, not LoadSceneAsyncInternal.
    // OnSceneLoaded takes it off again, or the refusal branch below does.
    CountSceneLoad(map->Asset);
    std::shared_ptr<LoadLevelAsyncOperation> operation;
    // The sign of the ID picks the source: -3 comes from the shared playground bundle, 3 through
    // the resource service. UnloadMap makes the same split and must stay in step with it.
    if (mapID < 0) {
        if (AssetBundleService) {
            operation = AssetBundleService->GetSceneAsync(std::string(PlaygroundArenasBundle), map->Asset,
                                                          true, true);
        }
    } else if (ResourceService) {
        operation = ResourceService->LoadArena(map->Asset, true, true);
    }
    while (operation && !operation->IsDone()) co_yield engine::WaitForNextFrame{};
    if (operation && operation->Loaded()) {
        // The bundle hands the scene to the scene manager, which builds it at the end of that frame.
        while (!IsOpen(map->Asset)) co_yield engine::WaitForNextFrame{};
    } else {
        --_pendingSceneLoads;  // a refused arena never reports loaded
    }
    // Fires after a refused arena too, so a listener cannot take it as proof that the scene is
    // open.
    if (ArenaLoaded) ArenaLoaded->Fire();
}

engine::Routine SceneLoader::UnloadMap(std::int32_t mapID) {
    const std::shared_ptr<const data::Map> map = DataService ? DataService->GetMap(mapID) : nullptr;
    if (!map) co_return;
    co_yield UnloadIfOpen(map->Asset);
    // The bundle released is the one the arena was loaded from: playground arenas share one bundle.
    const std::string bundle =
        mapID < 0 ? std::string(PlaygroundArenasBundle)
                  : AssetBundleUtility::GetAssetBundleName(AssetBundleType::arenas, map->Asset);
    // Released after the scene has been unloaded, since the arena was loaded from this bundle.
    if (ResourceService) ResourceService->UnloadAssetBundle(bundle, true);
}

// ---- reloads and notifications ---------------------------------------------------------------------

void SceneLoader::OnApplicationReload() {
    if (_pendingSceneLoads == 0) {
        ReloadApplication();
        return;
    }
    if (Logger) {
        Logger->Log(
            "Application reload was triggered but {0} scenes are loading, it will be deferred until all "
            "scene "
            "loads complete",
            _pendingSceneLoads);
    }
    // A flag and not a count: several requests during one load end in a single reload.
    _deferredReload = true;
}

void SceneLoader::ReloadApplication() {
    if (Logger) Logger->Log("Reloading Application...");
    // The running load is stopped and dropped first; otherwise LoadScene below would skip Boot as
    // a second load.
    if (_loadRoutine) _loadRoutine->Stop();
    // The starter is shared, so this also ends routines that other objects started on it.
    if (CoroutineService) CoroutineService->StopAllCoroutines();
    _loadRoutine.reset();
    _isLoading = false;
    _lastLoadedMapID = 0;
    _pawnsLoaded = 0;
    _showLoadingScreenUntilLoadComplete = false;
    // The stopped routine may have been EnterGameplayRoutine with snapshots off, and nothing else
    // would turn them on again.
    SetProcessSnapshots(true);
    LoadScene(scenes::Boot, engine::LoadSceneMode::Single);
}

void SceneLoader::OnSceneLoaded(engine::Scene& scene) {
    const std::string& name = scene.GetName();
    if (name == scenes::TournamentSelection || name == scenes::EnteringMatch || name == scenes::MatchWon)
        return;
    --_pendingSceneLoads;
    // Happens when a scene was opened without CountSceneLoad: the count goes from 0 to -1. It is
    // put back to 0, since the next counted load would otherwise bring it to 0 while still running
    // and let a reload through.
    if (_pendingSceneLoads < 0) {
        if (Logger) {
            Logger->LogError(
                "_pendingSceneLoads has gone negative ({0}) when loading {1}, make sure all scene loads are "
                "going through the scene loader.",
                _pendingSceneLoads, name);
        }
        _pendingSceneLoads = 0;
        return;
    }
    if (Logger) {
        if (_pendingSceneLoads == 0) {
            Logger->Log("Scene Loaded: {0}, all scenes have finished loading, deferredReload: {1}", name,
                        _deferredReload);
        } else {
            Logger->Log("Scene Loaded: {0}, # of scenes still loading: {1}, deferredReload: {2}", name,
                        _pendingSceneLoads, _deferredReload);
        }
    }
    if (_deferredReload && _pendingSceneLoads == 0) {
        // Cleared before reloading: the reload loads Boot, and with the flag still set Boot's own
        // loaded report would start another reload.
        _deferredReload = false;
        ReloadApplication();
    }
}

void SceneLoader::OnMapChanged(std::int32_t mapID) {
    // Both conditions are needed: the same ID arriving from the menus is a new match on the same
    // map and has to load.
    if (mapID == _mapToLoad && ActiveSceneName() == scenes::Gameplay) {
        if (Logger) Logger->LogWarning("Scene load triggered for already loaded map, ignoring...");
        return;
    }
    _mapToLoad = mapID;
    LoadScene(scenes::Gameplay, engine::LoadSceneMode::Additive);
}

void SceneLoader::OnPawnAssetsLoaded() {
    // Counts reports without telling which pawn they belong to; EnterGameplayRoutine compares the
    // total with the number of pawns.
    ++_pawnsLoaded;
}

void SceneLoader::OnMenuAssetsLoaded() {
    // Ends the wait in ExitGameplayRoutine at its next check.
    _showLoadingScreenUntilLoadComplete = false;
}

}  // namespace skyrend::app
