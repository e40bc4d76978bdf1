// The scene loader's transitions, counted loads and reloads, on the engine's scene manager.

#include <gmock/gmock.h>

#include "SceneLoaderRig.h"
#include "data/caches/ApplicationSignals.h"

namespace skyrend::app::test {
namespace {

using ::testing::ElementsAre;
using Names = std::vector<std::string>;

// One match from entry to exit, in three legs: menus to map 3, map 3 to map 9, then back to the
// menus. Each leg compares whole lists, so an extra, missing or reordered step fails.
TEST_F(SceneLoaderRig, EnteringChangingAndLeavingAMatchOpenAndCloseTheScenesInOrder) {
    StartInMenus();

    EnterMap(3);
    // A plus marks a scene opening and a minus one closing. The loading screen opens before Menus
    // closes and closes last, so it covers the whole swap.
    EXPECT_EQ(steps,
              (Names{"+LoadingScreen", "-Menus", "+Gameplay", "+Skyline", "-Transition", "-LoadingScreen"}));
    EXPECT_EQ(OpenScenes(), (Names{"Gameplay", "Skyline"}));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().GetName(), "Gameplay");
    // The snapshot switch goes off once and comes back on once during the load; a missing true
    // would mean it was left off.
    EXPECT_EQ(vireo->snapshotSwitches, (std::vector<bool>{false, true}));
    EXPECT_EQ(bundles->calls, Names{"GetSceneAsync arenas_skyline Skyline"});
    // ElementsAre fixes order and count: the scene change is reported only after the loading
    // screen has gone.
    EXPECT_THAT(trace.fired, ElementsAre("loading on", "arena loaded", "gameplay on", "loading off",
                                         "changed Menus->Gameplay"));
    EXPECT_FALSE(client->ReplayPaused);

    // The recorders accumulate, so they are emptied before each leg.
    steps.clear();
    bundles->calls.clear();
    EnterMap(9);  // a map change inside the match swaps only the arena
    EXPECT_EQ(steps, (Names{"+LoadingScreen", "-Skyline", "+Stadium", "-Transition", "-LoadingScreen"}));
    EXPECT_EQ(OpenScenes(), (Names{"Gameplay", "Stadium"}));
    // The old arena's bundle is given back before the new one is requested.
    EXPECT_EQ(bundles->calls,
              (Names{"UnloadWithDependencies arenas_skyline", "GetSceneAsync arenas_stadium Stadium"}));

    steps.clear();
    bundles->calls.clear();
    trace.fired.clear();
    loader->LoadMenuScene(vireo::ScreenId::Home, false);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(steps, (Names{"+LoadingScreen", "-Stadium", "-Gameplay", "+Menus", "-LoadingScreen"}));
    EXPECT_EQ(OpenScenes(), Names{"Menus"});
    EXPECT_EQ(bundles->calls, Names{"UnloadWithDependencies arenas_stadium"});
    EXPECT_THAT(trace.fired, ElementsAre("loading on", "gameplay unloaded", "loading off", "main menu",
                                         "changed Gameplay->Menus"));
    // The count must return to zero, because a load left counted would hold back a later
    // application reload.
    EXPECT_EQ(loader->PendingSceneLoads(), 0);
    EXPECT_EQ(loader->CurrentScene(), "Menus");
}

TEST_F(SceneLoaderRig, TheMapSignalRepeatingTheCurrentMapIsIgnored) {
    StartInMenus();
    EnterMap(3);
    steps.clear();
    // No frame runs between the signal and the check, so the repeat has to be refused within the
    // call itself.
    container.Build<online::MapChangedSignal>()->Fire(3);
    EXPECT_FALSE(loader->IsLoading());
    EXPECT_EQ(
        log->Count(zarvo::LogLevel::Warning, "Scene load triggered for already loaded map, ignoring..."), 1);

    // Asked for directly, the already loaded map loads nothing yet still reports the change.
    telemetry->events.clear();
    trace.fired.clear();
    loader->LoadScene(scenes::Gameplay, engine::LoadSceneMode::Additive);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(steps.empty());
    EXPECT_THAT(trace.fired, ElementsAre("changed Gameplay->Gameplay"));
    // Asserted rather than expected, because the next line indexes into the list.
    ASSERT_EQ(telemetry->events.size(), 2u);
    EXPECT_EQ(telemetry->events[0], "start Gameplay->Gameplay");
}

TEST_F(SceneLoaderRig, APlaygroundArenaIsReleasedToTheBundleItCameFrom) {
    StartInMenus();
    // Negative ids name arenas too: -2 resolves to the Playground scene, and the unload must name
    // the same bundle as the request.
    EnterMap(-2);
    loader->LoadMenuScene(vireo::ScreenId::Home, false);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(bundles->calls, (Names{"GetSceneAsync arenas_playground Playground",
                                     "UnloadWithDependencies arenas_playground"}));
}

TEST_F(SceneLoaderRig, AnUnknownMapBuildsTheMatchWithoutAnArena) {
    StartInMenus();
    // An id with no map costs only the arena: the error is logged once and Gameplay still opens.
    EnterMap(42);
    EXPECT_EQ(OpenScenes(), Names{"Gameplay"});
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error, "Attempted to load map with ID 42 which does not exist"), 1);
    EXPECT_THAT(trace.fired, ::testing::Not(::testing::Contains("arena loaded")));
}

TEST_F(SceneLoaderRig, AReloadWaitsForEveryCountedLoadThenStartsTheBoot) {
    StartInMenus();
    // Holding the bundle request keeps the arena load pending until Release, which gives the
    // reload something to wait for.
    bundles->hold = true;
    container.Build<online::MapChangedSignal>()->Fire(3);
    // Runs frames until the arena is requested; the limit of 20 makes a loader that never asks
    // fail the next check instead of hanging.
    for (int i = 0; i < 20 && bundles->calls.empty(); ++i) Frame();
    ASSERT_EQ(loader->PendingSceneLoads(), 1);  // the held arena

    // A forced restart leaves the arena counted and counts the boot scene.
    loader->ReloadApplication();
    ASSERT_EQ(loader->PendingSceneLoads(), 2);
    // Unlike the direct call above, the signal respects the count: with 2 pending it only logs and
    // defers.
    container.Build<data::ApplicationReloadSignal>()->Fire();
    EXPECT_EQ(
        log->Count(zarvo::LogLevel::Log,
                   "Application reload was triggered but 2 scenes are loading, it will be deferred until "
                   "all scene loads complete"),
        1);
    // This frame finishes the boot scene, taking the count from 2 to 1. The single reload line so
    // far belongs to the direct call, since the held arena still blocks the deferred one.
    Frame();
    ASSERT_EQ(loader->PendingSceneLoads(), 1);
    EXPECT_EQ(log->Count(zarvo::LogLevel::Log, "Reloading Application..."), 1);

    bundles->Release();
    Frame();  // the arena reports loaded: none is pending, so the deferred reload runs
    EXPECT_EQ(log->Count(zarvo::LogLevel::Log, "Reloading Application..."), 2);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(OpenScenes(), Names{"Boot"});
    EXPECT_EQ(loader->PendingSceneLoads(), 0);
    EXPECT_EQ(vireo->snapshotSwitches.back(), true);
}

TEST_F(SceneLoaderRig, AReloadWithNothingPendingLoadsTheBootAtOnce) {
    StartInMenus();
    container.Build<data::ApplicationReloadSignal>()->Fire();
    // Checked before any frame: with a count of zero the signal starts the load immediately.
    EXPECT_TRUE(loader->IsLoading());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(OpenScenes(), Names{"Boot"});
    EXPECT_EQ(loader->CurrentScene(), "Boot");
}

struct MenuWait {
    const char* name;
    int signalAfterFrames;  // -1: never
    bool errorLogged;
};

// Runs the wait once with the menus' signal arriving and once without it.
class MenuAssetWait : public SceneLoaderRig, public ::testing::WithParamInterface<MenuWait> {};

TEST_P(MenuAssetWait, LeavingWithTheLoadingScreenKeptWaitsForTheMenusAtMostThirtySeconds) {
    StartInMenus();
    EnterMap(3);
    trace.fired.clear();
    loader->LoadMenuScene(vireo::ScreenId::EndOfRoundShowcase, true);
    int frames = 0;
    bool stillLoadingAt29 = false;
    // Each frame lasts one second, so the frame count reads as seconds waited; the cap of 100 ends
    // the loop if the loader never gives up.
    while (loader->IsLoading() && frames < 100) {
        // Fires ahead of the frame with that index: 5 means after five seconds. The count starts
        // at 0, so -1 never matches.
        if (frames == GetParam().signalAfterFrames) container.Build<MenuAssetsLoadedSignal>()->Fire();
        Frame(1.0f);
        ++frames;
        // Brackets the timeout from below: without the signal the loader must still be waiting
        // after 29 seconds. With the signal at 5 the loop has ended well before, and the flag
        // stays false.
        if (frames == 29) stillLoadingAt29 = loader->IsLoading();
    }
    EXPECT_FALSE(loader->IsLoading());
    const char* error =
        "Loading assets when exiting gameplay is taking an abnormally long time.  Did you set "
        "_showLoadingScreenUntilLoadComplete?";
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error, error), GetParam().errorLogged ? 1 : 0);
    EXPECT_EQ(stillLoadingAt29, GetParam().signalAfterFrames < 0);
    EXPECT_EQ(OpenScenes(), Names{"Menus"});
    EXPECT_EQ(trace.fired.back(), "changed Gameplay->Menus");
    EXPECT_THAT(trace.fired, ::testing::Not(::testing::Contains("main menu")));  // not the home screen
}

INSTANTIATE_TEST_SUITE_P(SceneLoader, MenuAssetWait,
                         ::testing::Values(MenuWait{"AssetsShown", 5, false},
                                           MenuWait{"NeverShown", -1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneLoaderRig, TelemetryCarriesTheWholeMillisecondsOfTheLoad) {
    // Boot is loaded first so that it is the scene the telemetry names as the origin.
    engine::SceneManager::LoadScene(scenes::Boot);
    Frame();
    now = 10.0;
    loader->LoadScene(scenes::Menus, engine::LoadSceneMode::Single);
    // The clock is moved by hand between the start and the completion: 12.5 - 10.0 = 2.5 seconds,
    // reported as 2500.
    now = 12.5;
    ASSERT_TRUE(Settle(200, 0.0f));
    EXPECT_THAT(telemetry->events, ElementsAre("start Boot->Menus", "complete Boot->Menus 2500"));
}

TEST_F(SceneLoaderRig, TheMenusFromTheBootMarkTheIntroAndASecondLoadIsSkipped) {
    engine::SceneManager::LoadScene(scenes::Boot);
    Frame();
    loader->LoadMenuScene(vireo::ScreenId::Home, false);
    EXPECT_THAT(trace.fired, ElementsAre("main menu"));  // before the load
    EXPECT_TRUE(container.Build<HomeMenuContext>()->IntroChallenges);
    // Requested while the menus are still loading, this load is dropped, not queued.
    loader->LoadScene(scenes::Gameplay, engine::LoadSceneMode::Additive);
    EXPECT_EQ(
        log->Count(zarvo::LogLevel::Log, "Skipped Gameplay load, there was another scene load in progress"),
        1);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(container.Build<StartScreenContext>()->StartScreen, vireo::ScreenId::Home);
    // The interface and the concrete loader must be one object, or callers of each would see
    // separate loading states.
    EXPECT_EQ(container.Build<vireo::ISceneLoader>().get(), loader.get());
}

}  // namespace
}  // namespace skyrend::app::test
