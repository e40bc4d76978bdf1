/*
 * Runs the installer against a container that holds just three signals, then checks the two
 * facades it binds. Each facade must come back as one shared object under its concrete class and
 * its vireo contract, holding the very signal instances the container holds. The mode facade is
 * then driven by a snapshot and two steps to show that the wiring works.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "foundation/di/Container.h"
#include "game/modes/GameModeTDM.h"
#include "presentation/world/ClientMatch.h"
#include "presentation/world/GameModeFacade.h"
#include "presentation/world/MatchFacadesInstaller.h"
#include "presentation/world/SessionFacade.h"

namespace skyrend::presentation::test {
namespace {

struct Timers {
    int Published = 0;
    void On(const double&) { ++Published; }
};

TEST(MatchFacadesInstaller, OneFacadeEachUnderBothContractsWiredToTheBoundSignals) {
    engine::Engine engine;
    zarvo::Container container;
    container.BindSelf<PostGameTickSignal>();
    container.BindSelf<GameTimerChangedSignal>();
    container.BindSelf<MapChangedSignal>();
    engine::GameObject::Create("Facades").AddComponent<MatchFacadesInstaller>().InstallBindings(container);

    auto mode = container.Get<GameModeFacade>();
    ASSERT_NE(mode, nullptr);
    // The contract pointer is cast back to the concrete class, so equality holds only if both
    // bindings yield one object; a second instance would differ in address.
    EXPECT_EQ(std::dynamic_pointer_cast<GameModeFacade>(container.Get<vireo::IGameModeFacade>()), mode);
    EXPECT_EQ(container.Get<vireo::IGameModeFacade>(), container.Get<vireo::IGameModeFacade>());
    auto session = container.Get<SessionFacade>();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<SessionFacade>(container.Get<vireo::ISessionFacade>()), session);
    EXPECT_EQ(session->MapChanged, container.Get<MapChangedSignal>());
    EXPECT_EQ(session->MutatorChanged, nullptr);  // not bound: skipped

    // The mode facade publishes its timer on every step of the bound step signal.
    ClientMatch match;
    game::GameModeTDM& tdm = match.Add<game::GameModeTDM>();
    mode->SetEntity(tdm);
    // An empty previous record and the true flag make this the mode's first snapshot.
    Deliver(*mode, tdm, std::optional<game::GameModeNetState>{}, game::GameModeNetState{}, true);
    Timers timers;
    // The listener joins after the snapshot, so the count of 2 comes from the two steps alone.
    container.Get<GameTimerChangedSignal>()->Register({&timers, &Timers::On});
    container.Get<PostGameTickSignal>()->Fire(1.0f / 30.0f);
    container.Get<PostGameTickSignal>()->Fire(1.0f / 30.0f);
    EXPECT_EQ(timers.Published, 2);
    mode->Dispose();
    container.Dispose();
}

}  // namespace
}  // namespace skyrend::presentation::test
