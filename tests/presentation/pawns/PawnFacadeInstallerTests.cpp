/*
 * Checks that PawnFacadeInstaller gives a pawn's container its own set of signals. A Pawn holds
 * the facade's container and a view container cross-linked to it, both under one scene container,
 * so a view resolves the very signal objects its facade fires. Two pawns side by side show that
 * the signals are not shared through the scene, and a bare container shows that they are made on
 * first request and then kept.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "foundation/di/Container.h"
#include "presentation/pawns/PawnFacade.h"
#include "presentation/pawns/PawnFacadeInstaller.h"

namespace skyrend::presentation::test {
namespace {

struct FlagLog {
    std::vector<PawnFlag> Seen;
    void On(const PawnFlag& flag, const bool&) { Seen.push_back(flag); }
};

// One pawn: the facade's context with the installer and its view's context cross-linked to it, both below
// one scene container.
struct Pawn {
    explicit Pawn(zarvo::IContainer& scene) : Facade(&scene), View(&scene) {
        // The bindings must be in the container before PullInject below fills the signals from it.
        engine::GameObject::Create("Pawn").AddComponent<PawnFacadeInstaller>().InstallBindings(Facade);
        View.CreateCrossLink(&Facade);
        Signals.PullInject(Facade);
    }
    zarvo::Container Facade;
    zarvo::Container View;
    PawnFacadeSignals Signals;
};

TEST(PawnFacadeInstaller, EachPawnHasItsOwnSignalsSharedWithItsViewOnly) {
    engine::Engine engine;
    zarvo::Container scene;
    Pawn first(scene);
    Pawn second(scene);

    FlagLog firstView, secondView;
    auto firstFlags = first.View.Get<PawnFlagChangedSignal>();
    auto secondFlags = second.View.Get<PawnFlagChangedSignal>();
    ASSERT_NE(firstFlags, nullptr);
    ASSERT_NE(secondFlags, nullptr);
    firstFlags->AddListener({&firstView, &FlagLog::On});
    secondFlags->AddListener({&secondView, &FlagLog::On});

    // The two pawns fire different flags, so a signal shared between them would leave both flags
    // in both logs.
    second.Signals.PawnFlagChanged->Fire(PawnFlag::Jetpacking, true);
    first.Signals.PawnFlagChanged->Fire(PawnFlag::IsStunned, true);
    EXPECT_EQ(firstView.Seen, std::vector<PawnFlag>{PawnFlag::IsStunned});
    EXPECT_EQ(secondView.Seen, std::vector<PawnFlag>{PawnFlag::Jetpacking});

    // Every per-pawn signal the facade fires is the one its view resolves, and none is the other pawn's.
    EXPECT_EQ(first.View.Get<ActorSpawnedSignal>(), first.Signals.ActorSpawned);
    EXPECT_EQ(first.View.Get<ActorDiedSignal>(), first.Signals.ActorDied);
    EXPECT_EQ(first.View.Get<ActorAngleChangedSignal>(), first.Signals.ActorAngleChanged);
    EXPECT_EQ(first.View.Get<PawnAmmoChangedSignal>(), first.Signals.PawnAmmoChanged);
    EXPECT_EQ(first.View.Get<PawnFuelCellsChangedSignal>(), first.Signals.PawnFuelCellsChanged);
    EXPECT_NE(first.Signals.ActorSpawned, second.Signals.ActorSpawned);
    EXPECT_NE(first.Signals.PawnShieldChanged, second.Signals.PawnShieldChanged);
    // Match-wide signals are not the installer's: unbound here, so the facade skips them.
    EXPECT_EQ(first.Signals.PostGameTick, nullptr);
}

TEST(PawnFacadeInstaller, NothingIsMadeBeforeTheFirstRequest) {
    engine::Engine engine;
    zarvo::Container container;
    engine::GameObject::Create("Pawn").AddComponent<PawnFacadeInstaller>().InstallBindings(container);
    // GetCachedInstance looks without creating, so an empty answer shows that installing made
    // nothing. The two Get calls after it must return the same object.
    EXPECT_FALSE(container.GetCachedInstance(zarvo::TypeIdOf<PawnFlagChangedSignal>()));
    EXPECT_FALSE(container.GetCachedInstance(zarvo::TypeIdOf<ActorDiedSignal>()));
    auto flags = container.Get<PawnFlagChangedSignal>();
    EXPECT_EQ(container.Get<PawnFlagChangedSignal>(), flags);
}

}  // namespace
}  // namespace skyrend::presentation::test
