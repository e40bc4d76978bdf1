/*
 * Drives a real SceneLoader frame by frame and records its effects in separate logs: scene loads
 * and unloads, fired signals, telemetry events and bundle requests. A test normally calls
 * StartInMenus, which reaches the menus and empties those logs, then EnterMap, which fires a map
 * change and steps until the loader is idle. Frame moves the loader's clock and the engine
 * together, so elapsed times depend on the steps and not on the machine. To stop halfway through
 * an arena load, a test sets hold on the bundle double, steps frames itself and calls Release.
 */
#pragma once
// A scene loader built by its installer in a container of fakes: scenes with one marker object each, an
// arena bundle service that hands arena scenes to the scene manager when the test lets it, a client
// double, a telemetry recorder and a stepped real-time clock.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BuildPaths.h"
#include "app/content/IAssetBundleService.h"
#include "app/content/ResourceService.h"
#include "app/scenes/SceneLoader.h"
#include "app/scenes/SceneLoaderInstaller.h"
#include "app/scenes/SceneNames.h"
#include "app/scenes/SceneSignals.h"
#include "data/caches/ApplicationSignals.h"
#include "data/staticdata/DataService.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "foundation/di/Container.h"
#include "foundation/di/Installers.h"
#include "game/server/ServerContent.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/GameSignals.h"
#include "online/client/LoopbackSignals.h"
#include "support/EngineTestSupport.h"
#include "support/NullVireoService.h"
#include "support/RecordingLog.h"
#include "support/online/FakeClientService.h"

namespace skyrend::app::test {

// Arena scenes by bundle: each request is recorded and loads its scene once released (at once unless held).
class ArenaBundles final : public AssetBundleServiceFlags {
public:
    std::vector<std::string> calls;
    // Read at the moment of each scene request, so it must be set beforehand; clearing it later
    // does not free requests already held.
    bool hold = false;

    // Every held arena's download finishes: its scene is handed to the scene manager.
    void Release() {
        for (auto& [scene, handed] : _held) {
            // The scene is handed over before the flag is raised, so an operation that reports
            // success has its scene already with the scene manager.
            engine::SceneManager::LoadScene(scene, engine::LoadSceneMode::Additive);
            *handed = true;
        }
        // Emptied so that a second Release does not load the same scenes again.
        _held.clear();
    }

    bool HasLoaded() const override { return true; }
    bool HasFailed() const override { return false; }
    engine::Routine Initialize(std::string, std::string, std::optional<ClientManifest>, bool,
                               std::optional<ContentHash>) override {
        // The co_return makes this a coroutine, which finishes without ever yielding.
        co_return;
    }
    void Reset() override {}
    void StopAllDownloads() override {}
    std::shared_ptr<AssetBundleLoadAsyncOperation> GetAssetAsync(const std::string&, const std::string&,
                                                                 bool) override {
        // The operation is already finished and carries no asset.
        return std::make_shared<CachedAssetLoadedOperation>(std::nullopt);
    }
    std::shared_ptr<LoadLevelAsyncOperation> GetSceneAsync(const std::string& bundle,
                                                           const std::string& scene, bool, bool) override {
        calls.push_back("GetSceneAsync " + bundle + " " + scene);
        // The flag is shared between the _held entry and the operation's callback, so it outlives
        // the clearing of _held for as long as the loader keeps the operation.
        auto handed = std::make_shared<bool>(false);
        if (hold) {
            _held.emplace_back(scene, handed);
            // An empty optional means still pending, and true means loaded. A held request
            // therefore stays pending for any number of frames until Release.
            return std::make_shared<LoadLevelAsyncOperation>(
                [handed]() -> std::optional<bool> { return *handed ? std::optional(true) : std::nullopt; });
        }
        // The load takes place when the operation runs this callback, and the scene manager's own
        // result becomes the operation's result.
        return std::make_shared<LoadLevelAsyncOperation>([scene]() -> std::optional<bool> {
            return engine::SceneManager::LoadScene(scene, engine::LoadSceneMode::Additive);
        });
    }
    // Unloading is only noted here; the scene itself stays open unless the loader closes it.
    void UnloadAssetBundle(const std::string& bundle) override { calls.push_back("Unload " + bundle); }
    void UnloadAssetBundlesAndDependencies(const std::string& bundle) override {
        calls.push_back("UnloadWithDependencies " + bundle);
    }
    bool AssetBundleContains(const std::string&, const std::string&) override { return false; }
    void GetAllAssets(const std::string&, const std::string&, AssetsFoundHandler) override {}
    bool Exist(const std::string&) override { return true; }
    std::shared_ptr<AssetBundleLoadAsyncOperation> ReattemptDownload(const std::string&,
                                                                     const std::string&) override {
        return GetAssetAsync("", "", true);
    }
    std::int64_t GetDeltaDownloadSizeFromInstall() override { return 0; }

private:
    std::vector<std::pair<std::string, std::shared_ptr<bool>>> _held;
};

// Turns each telemetry call into one string, so a test can compare whole sequences. A load from A
// to B taking 300 ms gives "start A->B", then "complete A->B 300".
class SceneTelemetryRecorder final : public ISceneTelemetry {
public:
    std::vector<std::string> events;
    void StartSceneLoad(const std::string& from, const std::string& to) override {
        events.push_back("start " + from + "->" + to);
    }
    void CompleteSceneLoad(const std::string& from, const std::string& to, std::int32_t ms) override {
        events.push_back("complete " + from + "->" + to + " " + std::to_string(ms));
    }
};

// What the loader fires, in order.
class SignalTrace {
public:
    // One list for all the signals, so the order between different signals can be checked as well.
    std::vector<std::string> fired;
    void OnShowLoadingScreen(const bool& show) { fired.push_back(show ? "loading on" : "loading off"); }
    void OnGameplayActive(const bool& active) { fired.push_back(active ? "gameplay on" : "gameplay off"); }
    void OnArenaLoaded() { fired.push_back("arena loaded"); }
    void OnMainMenuActive() { fired.push_back("main menu"); }
    void OnSceneChanged(const std::string& from, const std::string& to) {
        fired.push_back("changed " + from + "->" + to);
    }
    void OnGameplayUnloaded() { fired.push_back("gameplay unloaded"); }
};

// Tests derive from this fixture and use its members directly. The constructor builds the world in
// dependency order: scenes, fakes, bindings, installer, loader, and last the listeners.
class SceneLoaderRig : public ::testing::Test {
protected:
    SceneLoaderRig() {
        for (const char* name : {scenes::Boot, scenes::Menus, scenes::Gameplay, scenes::LoadingScreen,
                                 "Skyline", "Stadium", "Playground"}) {
            // Every scene gets one object named after it, such as SkylineMarker, by which a test
            // can tell that its content was built. The arena names must match the assets that
            // LoadData writes.
            engine::SceneManager::RegisterScene(name, [name](engine::Scene& scene) {
                engine::GameObject::Create(std::string(name) + "Marker", scene);
            });
        }
        // Opens are logged with a plus and closes with a minus, in a single list. An entry "+A"
        // ahead of "-B" shows that the new scene was open before the old one went.
        engine::SceneManager::sceneLoaded.Add(
            [this](engine::Scene& scene, engine::LoadSceneMode) { steps.push_back("+" + scene.GetName()); });
        engine::SceneManager::sceneUnloaded.Add(
            [this](engine::Scene& scene) { steps.push_back("-" + scene.GetName()); });

        auto& holder = engine::GameObject::Create("Routines");
        starter = &holder.AddComponent<zarvo::CoroutineStarter>();
        // The resource service gets the same bundle double that is bound below, so calls by either
        // route land in one list.
        resources->AssetBundleService = bundles;
        data = LoadData();

        // The fakes are bound under their interfaces, hence the explicit conversions: the
        // container looks them up by contract, not by the fake's type.
        container.Bind<zarvo::IZarvoLog>().AsSingle(std::shared_ptr<zarvo::IZarvoLog>(log));
        container.Bind<zarvo::CoroutineStarter>().AsSingle(*starter);
        container.Bind<online::ISkyrendClientService>().AsSingle(
            std::shared_ptr<online::ISkyrendClientService>(client));
        container.Bind<ISceneTelemetry>().AsSingle(telemetry);
        container.Bind<vireo::IVireoService>().AsSingle(vireo);
        container.Bind<ResourceService>().AsSingle(resources);
        container.Bind<IAssetBundleService>().AsSingle(std::shared_ptr<IAssetBundleService>(bundles));
        container.Bind<data::IDataService>().AsSingle(std::shared_ptr<data::IDataService>(data));
        container.BindSelf<online::MapChangedSignal>();
        container.BindSelf<online::PawnAssetsLoadedSignal>();
        container.BindSelf<online::ShowLoadingScreenSignal>();
        container.BindSelf<online::ArenaLoadedSignal>();
        container.BindSelf<data::ApplicationReloadSignal>();
        container.BindSelf<MenuAssetsLoadedSignal>();
        auto& installerObject = engine::GameObject::Create("Installers");
        // Runs after the bindings above, so that what the loader depends on is present when it is
        // built.
        installerObject.AddComponent<SceneLoaderInstaller>().InstallBindings(container);
        container.CreateNoNLazyObjects();
        loader = container.Build<SceneLoader>();
        // Replaced before the first frame, so that no load is timed by the real clock.
        loader->RealtimeClock = [this] { return now; };

        // The trace listens only from here on; anything fired while the loader was being built is
        // not in it.
        container.Build<online::ShowLoadingScreenSignal>()->Register(&trace,
                                                                     &SignalTrace::OnShowLoadingScreen);
        container.Build<GameplayActiveSignal>()->Register(&trace, &SignalTrace::OnGameplayActive);
        container.Build<online::ArenaLoadedSignal>()->Register(&trace, &SignalTrace::OnArenaLoaded);
        container.Build<MainMenuActiveSignal>()->Register(&trace, &SignalTrace::OnMainMenuActive);
        loader->SceneChanged().Add(&trace, &SignalTrace::OnSceneChanged);
        loader->GameplaySceneUnloadedEvent().Add(&trace, &SignalTrace::OnGameplayUnloaded);
    }
    // A destructor body runs before any member is destroyed, so the container is disposed while
    // the engine, the trace and the fakes are still alive.
    ~SceneLoaderRig() override { container.Dispose(); }

    std::shared_ptr<data::DataService> LoadData() {
        nlohmann::json document;
        std::ifstream(std::filesystem::path(SKYREND_CONTENT_DIR) / "StaticData" / "StaticData.json") >>
            document;
        // The shipped map list gives way to three entries, which ties map ids to the registered
        // scenes: id 3 is Skyline, 9 is Stadium and -2 is Playground. The rest of the document
        // stays as shipped.
        document["maps"] = nlohmann::json::array();
        for (const auto& [id, asset] :
             std::vector<std::pair<int, std::string>>{{3, "Skyline"}, {9, "Stadium"}, {-2, "Playground"}}) {
            document["maps"].push_back({{"id", id}, {"asset", asset}});
        }
        // Written to the scratch folder and read back by the server's loader, so the data passes
        // through the real parsing.
        folder.Write("Content/StaticData/StaticData.json", document.dump());
        return game::ServerContent::LoadStaticData(folder.Path() / "Content", log);
    }

    // Steps frames of `dt` (real time moving with them) until the loader is idle; false past `limit`.
    bool Settle(int limit = 200, float dt = 0.1f) {
        // A frame runs before the first check, which lets a load requested just before the call
        // begin. The defaults allow 200 frames of 0.1 s, or 20 simulated seconds.
        for (int i = 0; i < limit; ++i) {
            Frame(dt);
            if (!loader->IsLoading()) return true;
        }
        return false;
    }
    void Frame(float dt = 0.1f) {
        // The clock moves first, so code run inside the step already sees the new time.
        now += dt;
        engine.Step(dt);
    }
    static std::vector<std::string> OpenScenes() {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < engine::SceneManager::SceneCount(); ++i) {
            names.push_back(engine::SceneManager::GetSceneAt(i).GetName());
        }
        return names;
    }
    // From the boot scene into the menus, with every trace emptied afterwards.
    void StartInMenus() {
        // Starts from the boot scene so that the way into the menus is the loader's own. A failed
        // ASSERT returns from this helper only, and the calling test carries on.
        engine::SceneManager::LoadScene(scenes::Boot);
        Frame();
        loader->LoadMenuScene(vireo::ScreenId::Home, false);
        ASSERT_TRUE(Settle());
        ASSERT_EQ(OpenScenes(), std::vector<std::string>{scenes::Menus});
        // Emptied only after the menus have settled, so a test can compare complete lists without
        // the start-up entries.
        steps.clear();
        trace.fired.clear();
        telemetry->events.clear();
        bundles->calls.clear();
        vireo->snapshotSwitches.clear();
    }
    void EnterMap(std::int32_t mapID) {
        // The map change arrives through the signal, with an id that must be one of those written
        // by LoadData.
        container.Build<online::MapChangedSignal>()->Fire(mapID);
        ASSERT_TRUE(Settle());
    }

    // Declared first and so destroyed last, after everything that may still refer to scenes or
    // game objects.
    engine::Engine engine;
    engine::test::TempDir folder;
    // Time in seconds, read by the loader's clock and moved only by Frame.
    double now = 0.0;
    std::vector<std::string> steps;
    SignalTrace trace;
    // Points at a component on the Routines object; the game object owns it, not the fixture.
    zarvo::CoroutineStarter* starter = nullptr;
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    std::shared_ptr<ArenaBundles> bundles = std::make_shared<ArenaBundles>();
    std::shared_ptr<ResourceService> resources = std::make_shared<ResourceService>();
    std::shared_ptr<online::test::FakeClientService> client =
        std::make_shared<online::test::FakeClientService>();
    std::shared_ptr<SceneTelemetryRecorder> telemetry = std::make_shared<SceneTelemetryRecorder>();
    std::shared_ptr<skyrend::test::NullVireoService> vireo =
        std::make_shared<skyrend::test::NullVireoService>();
    std::shared_ptr<data::DataService> data;
    // Declared after the fakes it refers to, so it goes before them; the loader below is released
    // earlier still.
    zarvo::Container container;
    std::shared_ptr<SceneLoader> loader;
};

}  // namespace skyrend::app::test
