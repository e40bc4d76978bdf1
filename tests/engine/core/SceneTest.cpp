/*
 * Drives scene loading, unloading, merging and object placement through the static SceneManager,
 * and checks what changes at once and what waits for engine.Step. The fixture registers two scenes
 * and listens to three scene events, so a test can compare two logs: events for scene changes, and
 * trace for the lifecycle calls reported by Probe components. A requested load is applied by the
 * next Step, while CreateScene and MergeScenes show their result without one. The tests at the end
 * cover Event on its own and the clearing of scene listeners when an Engine ends.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/SceneManager.h"
#include "support/EngineTestSupport.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// The listeners and scene builders capture this, while SceneManager's events are static. They must
// therefore not be invoked once the fixture is gone; destroying the engine member clears the
// sceneLoaded listeners, as ListenersAreClearedAtShutdown checks.
class SceneTest : public ::testing::Test {
protected:
    // The constructor body runs after all members are initialised, so the engine already exists
    // when the listeners and scenes are registered.
    SceneTest() {
        SceneManager::activeSceneChanged.Add([this](Scene& from, Scene& to) {
            events.push_back("active:" + from.GetName() + "->" + to.GetName());
        });
        SceneManager::sceneLoaded.Add([this](Scene& scene, LoadSceneMode mode) {
            events.push_back("loaded:" + scene.GetName() +
                             (mode == LoadSceneMode::Single ? ":Single" : ":Additive"));
        });
        SceneManager::sceneUnloaded.Add(
            [this](Scene& scene) { events.push_back("unloaded:" + scene.GetName()); });
        // The builder runs when the scene is loaded, not here. It creates Floor without naming a
        // scene, and the tests then find it in the scene being loaded. The address is kept so that
        // a test can compare it with the active scene.
        SceneManager::RegisterScene("Arena", [this](Scene& scene) {
            GameObject::Create("Floor").AddComponent<Probe>(trace, "Floor");
            builtInto = &scene;
        });
        SceneManager::RegisterScene(
            "Overlay", [this](Scene&) { GameObject::Create("Hud").AddComponent<Probe>(trace, "Hud"); });
    }

    // Entries look like "active:Untitled->Arena" or "loaded:Arena:Single", so one ElementsAre
    // checks kind, scene, mode and order together.
    Trace events;
    Trace trace;
    Scene* builtInto = nullptr;
    // Declared last so that it is destroyed first: components torn down with the engine may still
    // write to trace, and listeners to events. Moving it above those members would leave them
    // writing to destroyed containers.
    Engine engine{EngineConfig{1.0f, 8}};
};

TEST_F(SceneTest, EngineStartsWithOneEmptyActiveScene) {
    EXPECT_EQ(SceneManager::SceneCount(), 1u);
    EXPECT_EQ(SceneManager::GetActiveScene().GetName(), "Untitled");
    EXPECT_TRUE(SceneManager::GetActiveScene().IsLoaded());
    // The active scene is the very object at index 0, not a second scene with the same name.
    EXPECT_EQ(&SceneManager::GetSceneAt(0), &SceneManager::GetActiveScene());
}

TEST_F(SceneTest, SingleLoadReplacesScenesButKeepsObjectsMarkedToSurvive) {
    Probe& menu = GameObject::Create("Menu").AddComponent<Probe>(trace, "Menu");
    GameObject& keeper = GameObject::Create("Keeper");
    keeper.AddComponent<Probe>(trace, "Keeper");
    Object::DontDestroyOnLoad(keeper);
    Scene& untitled = SceneManager::GetActiveScene();
    // This first frame gets the start-up callbacks of Menu and Keeper out of the way; the clear
    // below then leaves only the frame that carries out the load.
    engine.Step(0.1f);
    trace.clear();

    ASSERT_TRUE(SceneManager::LoadScene("Arena"));
    EXPECT_EQ(&SceneManager::GetActiveScene(), &untitled);  // applied at the end of the frame
    engine.Step(0.1f);

    // A single load unloads the old scene first, then switches the active scene, and reports the
    // load last.
    EXPECT_THAT(events, ElementsAre("unloaded:Untitled", "active:Untitled->Arena", "loaded:Arena:Single"));
    // Both old objects still get their Update and LateUpdate, because the load is applied after
    // them. Only Menu is then destroyed. Floor wakes too late in this frame to get an Update of
    // its own, and Keeper gets no OnDisable or OnDestroy.
    EXPECT_THAT(trace, ElementsAre("Menu:Update", "Keeper:Update", "Menu:LateUpdate", "Keeper:LateUpdate",
                                   "Menu:OnDisable", "Menu:OnDestroy", "Floor:Awake", "Floor:OnEnable"));
    EXPECT_FALSE(IsAlive(&menu));
    // The reference taken before the load is read after the unload, so this relies on the Scene
    // object outliving its unloaded state.
    EXPECT_FALSE(untitled.IsLoaded());
    EXPECT_TRUE(keeper.IsAlive());
    EXPECT_EQ(keeper.GetScene().GetName(), "DontDestroyOnLoad");
    // Keeper's "DontDestroyOnLoad" scene is not counted: only Arena is.
    EXPECT_EQ(SceneManager::SceneCount(), 1u);
    Scene& arena = SceneManager::GetActiveScene();
    EXPECT_EQ(arena.GetName(), "Arena");
    EXPECT_EQ(builtInto, &arena);
    ASSERT_EQ(arena.RootCount(), 1u);
    EXPECT_EQ(arena.GetRootGameObjects()[0]->GetName(), "Floor");
}

TEST_F(SceneTest, AdditiveLoadAndUnload) {
    ASSERT_TRUE(SceneManager::LoadScene("Overlay", LoadSceneMode::Additive));
    engine.Step(0.1f);
    Scene* overlay = SceneManager::GetSceneByName("Overlay");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(SceneManager::SceneCount(), 2u);
    EXPECT_EQ(SceneManager::GetActiveScene().GetName(), "Untitled");
    EXPECT_EQ(overlay->RootCount(), 1u);

    // Making the overlay active first means that the unload has to find another active scene.
    ASSERT_TRUE(SceneManager::SetActiveScene(*overlay));
    ASSERT_TRUE(SceneManager::UnloadScene("Overlay"));
    engine.Step(0.1f);
    // When the active scene is unloaded, the switch back to Untitled is reported before the
    // unload, the reverse of the order in a single load, where the unload comes first.
    EXPECT_THAT(events, ElementsAre("loaded:Overlay:Additive", "active:Untitled->Overlay",
                                    "active:Overlay->Untitled", "unloaded:Overlay"));
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "Hud:OnDestroy"), 1);
    EXPECT_EQ(SceneManager::GetSceneByName("Overlay"), nullptr);
    EXPECT_EQ(SceneManager::SceneCount(), 1u);
}

TEST_F(SceneTest, BadRequestsAreRefused) {
    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadScene("NoSuchScene"));
    EXPECT_FALSE(SceneManager::UnloadScene("NoSuchScene"));
    EXPECT_FALSE(SceneManager::UnloadScene("Untitled"));  // the only loaded scene
    // One error for each refused call above. The two calls below report misuse by throwing
    // instead.
    EXPECT_EQ(log.Count(LogType::Error), 3u);
    EXPECT_THROW(SceneManager::CreateScene("Untitled"), std::invalid_argument);
    // With one scene loaded, 0 is the only valid index.
    EXPECT_THROW(SceneManager::GetSceneAt(1), std::out_of_range);
    // A refused request must not stay queued: a Step that applied one would add to events.
    engine.Step(0.1f);
    EXPECT_TRUE(events.empty());
}

TEST_F(SceneTest, CreatedSceneTakesObjectsAndCanBecomeActive) {
    Scene& lobby = SceneManager::CreateScene("Lobby");
    GameObject& inLobby = GameObject::Create("Board", lobby);
    // Creating a scene does not activate it, so an object made without a scene argument still goes
    // to Untitled.
    GameObject& inActive = GameObject::Create("Camera");
    EXPECT_EQ(&inLobby.GetScene(), &lobby);
    EXPECT_EQ(inActive.GetScene().GetName(), "Untitled");

    inActive.GetTransform().SetParent(&inLobby.GetTransform());
    EXPECT_EQ(&inActive.GetScene(), &lobby);  // a child lives in its parent's scene
    // Board is the only root, since Camera now counts as its child; Untitled has lost its only
    // root.
    EXPECT_EQ(lobby.RootCount(), 1u);
    EXPECT_EQ(SceneManager::GetActiveScene().RootCount(), 0u);
}

TEST_F(SceneTest, AllObjectsOfALoadedSceneExistBeforeAnyWakes) {
    // Looks for its later sibling from inside Awake. If objects woke as they were built, only
    // First would exist and the size would be 1. The flag starts false, so an Awake that never
    // runs fails the test as well.
    struct Finder : MonoBehaviour {
        bool foundLater = false;
        void Awake() override {
            const auto roots = GetGameObject().GetScene().GetRootGameObjects();
            foundLater = roots.size() == 2 && roots[1]->GetComponent<Probe>() != nullptr;
        }
    };
    Finder* finder = nullptr;
    // The builder captures locals by reference, so the scene has to be loaded while this test body
    // is still running.
    SceneManager::RegisterScene("Ordered", [&](Scene&) {
        finder = &GameObject::Create("First").AddComponent<Finder>();
        GameObject::Create("Second").AddComponent<Probe>(trace, "Second");
    });
    SceneManager::LoadScene("Ordered");
    engine.Step(0.1f);
    ASSERT_NE(finder, nullptr);
    EXPECT_TRUE(finder->foundLater);
}

TEST_F(SceneTest, AsyncOperationsCompleteWhenTheirSceneEventsHaveRun) {
    const auto load = SceneManager::LoadSceneAsync("Overlay", LoadSceneMode::Additive);
    ASSERT_NE(load, nullptr);
    // The handle exists as soon as the request is accepted, but it is not done until a Step has
    // applied the load.
    EXPECT_FALSE(load->IsDone());
    engine.Step(0.1f);
    EXPECT_TRUE(load->IsDone());
    EXPECT_NE(SceneManager::GetSceneByName("Overlay"), nullptr);

    const auto unload = SceneManager::UnloadSceneAsync("Overlay");
    ASSERT_NE(unload, nullptr);
    EXPECT_FALSE(unload->IsDone());
    engine.Step(0.1f);
    EXPECT_TRUE(unload->IsDone());
    EXPECT_THAT(events, ElementsAre("loaded:Overlay:Additive", "unloaded:Overlay"));

    LogCapture log;
    // A refused asynchronous request gives a null handle and one logged error, so callers must
    // check the handle before using it. Overlay is refused because it was already unloaded above.
    EXPECT_EQ(SceneManager::LoadSceneAsync("NoSuchScene"), nullptr);
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Overlay"), nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 2u);
}

TEST_F(SceneTest, MergingMovesTheObjectsAndUnloadsTheEmptySource) {
    SceneManager::LoadScene("Arena", LoadSceneMode::Additive);
    engine.Step(0.1f);
    Scene* arena = SceneManager::GetSceneByName("Arena");
    ASSERT_NE(arena, nullptr);
    Scene& transition = SceneManager::CreateScene("Transition");
    ASSERT_TRUE(SceneManager::SetActiveScene(transition));
    GameObject& camera = GameObject::Create("Camera", transition);
    GameObject::Create("Lens", transition).GetTransform().SetParent(&camera.GetTransform());
    camera.AddComponent<Probe>(trace, "Camera");
    // Lets Camera's Probe start up, so that a wrongful destruction during the merge would show in
    // trace. The events of the setup are dropped afterwards.
    engine.Step(0.1f);
    events.clear();

    ASSERT_TRUE(SceneManager::MergeScenes(transition, *arena));
    // No Step comes between the merge and this check, so the merge takes effect at once. The
    // source was active, so the destination becomes active before the source is reported as
    // unloaded.
    EXPECT_THAT(events, ElementsAre("active:Transition->Arena", "unloaded:Transition"));
    EXPECT_EQ(SceneManager::GetSceneByName("Transition"), nullptr);
    EXPECT_EQ(&SceneManager::GetActiveScene(), arena);
    EXPECT_EQ(&camera.GetScene(), arena);
    EXPECT_EQ(&camera.GetTransform().GetChild(0).GetGameObject().GetScene(), arena);
    EXPECT_EQ(arena->RootCount(), 2u);  // Floor and Camera; Lens moved with its parent
    // The objects are moved, not destroyed and built again.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "Camera:OnDestroy"), 0);

    LogCapture log;
    EXPECT_FALSE(SceneManager::MergeScenes(*arena, *arena));
    EXPECT_EQ(log.Count(LogType::Error), 1u);
}

// Invoke(1) calls first, which removes second before its turn; the third listener throws, and last
// still runs. Once first is removed, Invoke(2) reaches only the throwing listener and last. That
// gives "first:1", "last:1", "last:2" and two logged exceptions, one per Invoke.
TEST(EventTest, TokensRemoveListenersAlsoDuringInvoke) {
    LogCapture log;
    Event<int> event;
    Trace calls;
    // Declared ahead of the first listener, which captures it by reference and so sees the token
    // assigned further down.
    EventToken second = 0;
    const EventToken first = event.Add([&](int v) {
        calls.push_back("first:" + std::to_string(v));
        event.Remove(second);
    });
    second = event.Add([&](int v) { calls.push_back("second:" + std::to_string(v)); });
    event.Add([&](int) { throw std::runtime_error("listener failed"); });
    event.Add([&](int v) { calls.push_back("last:" + std::to_string(v)); });

    event.Invoke(1);
    EXPECT_TRUE(event.Remove(first));
    // A token works once; removing it again returns false.
    EXPECT_FALSE(event.Remove(first));
    event.Invoke(2);
    EXPECT_THAT(calls, ElementsAre("first:1", "last:1", "last:2"));
    EXPECT_EQ(log.Count(LogType::Exception), 2u);
}

// The listener list is static and would outlive the engine, so a listener left over from one test
// could otherwise run in the next. The inner scope ends the Engine before the count is read.
TEST(SceneEventsTest, ListenersAreClearedAtShutdown) {
    {
        Engine engine;
        SceneManager::sceneLoaded.Add([](Scene&, LoadSceneMode) {});
    }
    EXPECT_EQ(SceneManager::sceneLoaded.Count(), 0u);
}

}  // namespace
}  // namespace engine::test
