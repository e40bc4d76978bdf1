/*
 * Checks the HUD's wiring with a real container instead of hand-assigned members. The signals and
 * the loader from outside the HUD are bound first, then both installers add their bindings, and
 * creating the non-lazy objects brings the services to life. Firing signals taken from the
 * container then shows that the services listen to those same instances.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "foundation/di/Container.h"
#include "hud/overlays/CountdownTimerController.h"
#include "hud/overlays/CountdownTimerInstaller.h"
#include "hud/state/GameplayUISignalInstaller.h"
#include "hud/state/GameplayUIStateService.h"
#include "hud/state/HudStateTestSupport.h"

namespace skyrend::hud {
namespace {

struct PhaseRecorder {
    std::vector<GameplayUIState> Fired;
    void On(GameplayUIState state) { Fired.push_back(state); }
};

TEST(HudInstallersTest, TheBuiltContainerRunsTheStateServiceAndTheCountdownsOnTheBoundSignals) {
    auto engine = test::MakeHeadlessEngine();
    zarvo::Container container;
    // What the client service's installer binds in the project's container.
    container.BindSelf<online::ShowLoadingScreenSignal>();
    container.BindSelf<online::GameStateChangedSignal>();
    container.BindSelf<online::GameTimerChangedSignal>();
    container.BindSelf<online::LocalPawnCreatedSignal>();
    auto loader = std::make_shared<test::FakeSceneLoader>();
    // Bound under the interface type, which is what the service's loader member is resolved by.
    container.Bind<vireo::ISceneLoader>().AsSingle(std::shared_ptr<vireo::ISceneLoader>(loader));

    engine::GameObject& hud = engine::GameObject::Create("HUD");
    auto& countdowns = hud.AddComponent<CountdownTimerInstaller>();
    // Assigned before InstallBindings runs; the IsPlaying check below shows that the service
    // drives this very view.
    countdowns.ModeIntro = &hud.AddComponent<ModeIntroView>();
    countdowns.InstallBindings(container);
    hud.AddComponent<GameplayUISignalInstaller>().InstallBindings(container);

    // Installing only registers bindings. Nothing is built until the non-lazy objects are created,
    // so the cache is still empty here.
    EXPECT_FALSE(container.GetCachedInstance(zarvo::TypeIdOf<GameplayUIStateService>()));
    container.CreateNoNLazyObjects();
    EXPECT_TRUE(container.GetCachedInstance(zarvo::TypeIdOf<GameplayUIStateService>()));
    EXPECT_TRUE(container.GetCachedInstance(zarvo::TypeIdOf<CountdownTimerController>()));

    PhaseRecorder phases;
    // If the container handed out a new signal on each request, this recorder would hear nothing.
    container.Get<GameplayUIStateChangeSignal>()->Register(&phases, &PhaseRecorder::On);
    container.Get<online::ShowLoadingScreenSignal>()->Fire(false);
    EXPECT_EQ(phases.Fired, std::vector<GameplayUIState>{GameplayUIState::Intro});
    EXPECT_TRUE(countdowns.ModeIntro->IsPlaying());
    // The phase stays Intro because the view is still playing and no tick has run.
    container.Get<online::GameStateChangedSignal>()->Fire(game::GameState::GameOver);
    EXPECT_EQ(container.Get<GameplayUIStateService>()->State(), GameplayUIState::Intro);  // deferred
    container.Dispose();
}

}  // namespace
}  // namespace skyrend::hud
