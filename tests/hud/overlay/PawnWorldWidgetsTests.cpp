// The stuck arrow's blink, the local pilot's stuck arrow as the HUD composes it, and the submerged mutator's
// water line.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "foundation/di/Container.h"
#include "hud/overlay/PawnWorldWidgets.h"
#include "hud/state/HudStateTestSupport.h"
#include "netcode/service/VireoSignals.h"
#include "support/online/FakeClientService.h"

namespace skyrend::hud {
namespace {

// Drives the blink by hand with a fixed frame time and compares the arrow's alpha frame by frame
// over a little more than two full periods.
TEST(StuckIndicatorTest, ShownTheArrowBlinksOffThenOnEachFadeDurationAndHiddenItStops) {
    auto engine = test::MakeHeadlessEngine();
    engine::GameObject& object = engine::GameObject::Create("stuck");
    auto& arrow = engine::GameObject::Create("arrow").AddComponent<engine::SpriteRenderer>();
    auto& indicator = object.AddComponent<StuckIndicator>();
    indicator._arrow = &arrow;
    indicator._fadeDuration = 0.25f;  // binary fractions: no rounding in the running time
    // Four of these make exactly 0.25, so the frame that lands on the boundary does so without
    // error and the comparison below can be exact.
    indicator.FrameTime = [] { return 0.0625f; };

    indicator.Show(true);
    EXPECT_TRUE(arrow.IsEnabled());
    std::vector<float> alphas;
    // By the time elapsed before each frame, frames 1 to 5 see 0 to 0.25 and are off, and frames 6
    // to 8 see 0.3125 to 0.4375 and are on. At 0.5 the period starts again, so frame 9 is off:
    // five frames off and three on, repeating every eight.
    for (int frame = 0; frame < 18; ++frame) {
        indicator.Tick();
        alphas.push_back(arrow.color.a);
    }
    // Four frames to a fade duration; a frame at exactly one duration's end is still off.
    const std::vector<float> expected{0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0};
    EXPECT_EQ(alphas, expected);

    indicator.Show(false);
    EXPECT_FALSE(arrow.IsEnabled());
    indicator.Tick();
    EXPECT_EQ(arrow.color.a, 0.0f);
    // Shown again, the blink starts over, off.
    indicator.Show(true);
    indicator.Tick();
    EXPECT_EQ(arrow.color.a, 0.0f);
}

// Projectiles stuck to pawns, as the projectile facades announce them, against the arrow over the local
// pilot.
TEST(LocalStuckIndicatorTest, TheArrowShowsOverTheLocalPilotWhileAnyProjectileIsStuckToIt) {
    auto engine = test::MakeHeadlessEngine();
    zarvo::Container container;
    // This test binds the signal but no client service, and the next one does the reverse. The
    // installer has to produce a working indicator in both cases.
    container.BindSelf<vireo::PawnStuckChangedSignal>();
    StuckIndicatorInstaller::InstallBindings(container);
    container.CreateNoNLazyObjects();
    const auto stuck = container.Get<LocalStuckIndicator>();
    ASSERT_TRUE(stuck && stuck->Indicator && stuck->Indicator->_arrow);
    std::optional<LocalStuckIndicator::LocalPawn> local =
        LocalStuckIndicator::LocalPawn{7, {3.0f, 1.0f, 0.0f}};
    // Replaces the installed source of the local pawn. The optional is captured by reference, so
    // resetting it below makes the pawn disappear at the next Tick.
    stuck->Local = [&local] { return local; };
    const auto signal = container.Get<vireo::PawnStuckChangedSignal>();
    // Two distinct facades, because projectiles are told apart by identity.
    test::NoEntityFacade grenade, arrow;
    // Each step builds on the ones before. The arrow projectile is announced twice but comes off
    // once, and that must be enough to hide the indicator, so a plain counter would fail here: it
    // would still stand at 1. The removal for player 8 names the same projectile and must not
    // release it from player 7.
    const struct {
        const char* name;
        vireo::IEntityFacade* projectile;
        std::int32_t player;
        bool stuck;
        bool shown;
    } steps[] = {
        {"stuck to another pilot", &grenade, 8, true, false},
        {"stuck to the local pilot", &grenade, 7, true, true},
        {"a second one", &arrow, 7, true, true},
        {"the same one again", &arrow, 7, true, true},
        {"the first comes off", &grenade, 7, false, true},
        {"another pilot's comes off", &arrow, 8, false, true},
        {"the last comes off", &arrow, 7, false, false},
        {"stuck again", &grenade, 7, true, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        signal->Fire(step.projectile, step.player, step.stuck);
        stuck->Tick();
        EXPECT_EQ(stuck->Indicator->Visible(), step.shown);
        EXPECT_EQ(stuck->Indicator->_arrow->IsEnabled(), step.shown);
    }
    const engine::Vector3 above = stuck->Indicator->GetTransform().GetPosition();
    EXPECT_FLOAT_EQ(above.x, 3.0f);
    EXPECT_FLOAT_EQ(above.y, 1.0f + LocalStuckIndicator::Height);

    local.reset();  // the pawn went with its projectiles
    stuck->Tick();
    EXPECT_FALSE(stuck->Indicator->Visible());
    // The new pawn has the same player ID as the old one, and the grenade was never announced as
    // coming off. The Tick without a pawn is what made the indicator forget it.
    local = LocalStuckIndicator::LocalPawn{7, {}};
    stuck->Tick();
    EXPECT_FALSE(stuck->Indicator->Visible()) << "a new pawn has nothing stuck to it";
    container.Dispose();
    signal->Fire(&grenade, 7, true);  // no longer heard
}

// The installed arrow's pilot is the client's local pawn, read through the one pawn model while its scene
// object lives.
TEST(LocalStuckIndicatorTest, TheLocalPilotIsTheClientsLocalPawnWhileItsObjectLives) {
    auto engine = test::MakeHeadlessEngine();
    auto client = std::make_shared<online::test::FakeClientService>();
    zarvo::Container container;
    container.Bind<online::ISkyrendClientService>().AsSingle(client);
    StuckIndicatorInstaller::InstallBindings(container);
    container.CreateNoNLazyObjects();
    const auto stuck = container.Get<LocalStuckIndicator>();
    ASSERT_TRUE(stuck && stuck->Local);
    // The installed function is queried directly, before the fake client has been given a pawn.
    EXPECT_FALSE(stuck->Local()) << "no local pawn";

    auto& pawn = engine::GameObject::Create("Pawn").AddComponent<test::FakePawn>();
    pawn.Player = 7;
    pawn.At = {3.0f, 1.0f, 0.0f};
    // Set after the installer has run, so the pawn must be looked up on each call and not once at
    // creation.
    client->LocalPawn = &pawn;
    const std::optional<LocalStuckIndicator::LocalPawn> local = stuck->Local();
    ASSERT_TRUE(local);
    EXPECT_EQ(local->PlayerID, 7);
    EXPECT_EQ(local->Position, pawn.At);

    // The client's pointer is still set after this, so the empty result comes from the destroyed
    // object and not from a null pawn.
    engine::Object::DestroyImmediate(pawn.GetGameObject());
    EXPECT_FALSE(stuck->Local()) << "its object is gone";
    client->LocalPawn = nullptr;
    container.Dispose();
}

// Initialize decides whether the line is active, and Tick moves it to the water's height. Each
// case checks a known height, a missing one and a new one.
TEST(SubmergedHeightIndicatorTest, TheLineFollowsTheWaterOnlyInASubmergedMatch) {
    auto engine = test::MakeHeadlessEngine();
    struct Case {
        const char* name;
        SubmergedHeightIndicator::Match Match;
        bool Active;
    };
    // The first flag tells whether there is a session, the second whether the mutator is the
    // submerged one. Both must be true, and the height alone activates nothing.
    const std::vector<Case> cases{
        {"submerged", {true, true, 3.5f}, true},
        {"another mutator", {true, false, 3.5f}, false},
        {"no session", {false, true, 3.5f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject& object = engine::GameObject::Create("water");
        auto& line = object.AddComponent<SubmergedHeightIndicator>();
        // A copy for each case, because the height is changed below and the lambda reads it by
        // reference.
        SubmergedHeightIndicator::Match match = c.Match;
        line.MatchInfo = [&match] { return match; };
        line.Initialize();
        EXPECT_EQ(object.ActiveSelf(), c.Active);
        // Tick is also called on the inactive lines, which must stay at y = 0 whatever height the
        // match reports.
        line.Tick();
        EXPECT_EQ(object.GetTransform().GetPosition().y, c.Active ? 3.5f : 0.0f);
        // No running mode: the line stays where it was.
        match.Height.reset();
        line.Tick();
        EXPECT_EQ(object.GetTransform().GetPosition().y, c.Active ? 3.5f : 0.0f);
        match.Height = 7.0f;
        line.Tick();
        EXPECT_EQ(object.GetTransform().GetPosition().y, c.Active ? 7.0f : 0.0f);
    }
}

}  // namespace
}  // namespace skyrend::hud
