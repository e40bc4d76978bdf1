/*
 * Follows the ammo refill animation from pawn events to HUD signals. A test raises ammo events on
 * a fake pawn, steps the engine frame by frame and compares one trace of everything the controller
 * fired, so the order between fill and cooldown signals is checked too. A frame is 0.125 s, a
 * quarter of the usual 0.5 s refill, which gives steps of 25 percent.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/headless/HeadlessBackend.h"
#include "input/AmmoChargeController.h"
#include "support/online/FakeClientPawn.h"

namespace skyrend::input {
namespace {

// An empty component whose only job is to lend the controller a live scene object to run the
// refill on.
struct RoutineHost final : engine::MonoBehaviour {};

using online::PawnEventKind;

// A local pawn whose primary refills in 0.5 s and whose secondary in 1 s at half regeneration.
struct AmmoPawn final : online::test::FakeClientPawn {
    AmmoPawn() {
        Primary->ShootInterval = 0.0625f;
        Primary->ShootCooldown = 0.125f;
        // The primary's refill is its cooldown times its ammo: 0.125 × 4 = 0.5 s.
        Primary->Ammo = 4;
        Secondary->ShootCooldown = 1.0f;
        SecondaryRegen = 0.5f;
    }
    void Ammo(bool primary, float fraction) { Raise(PawnEventKind::AmmoChanged, primary, 0, fraction); }
    void Bomb(bool carrying) { Raise(PawnEventKind::CarryingBombChanged, carrying); }
};

struct Trace {
    std::vector<std::string> Fired;
    void Fill(bool primary, float f) { Fired.push_back(Line("fill", primary, f)); }
    void Cooldown(bool primary, float f) { Fired.push_back(Line("cooldown", primary, f)); }
    void Bomb(bool carrying) { Fired.push_back(carrying ? "bomb:1" : "bomb:0"); }
    static std::string Line(const char* what, bool primary, float f) {
        // Whole percent, rounded by adding a half before the cast, so small float errors can't
        // change the text.
        return std::string(what) + (primary ? ":p:" : ":s:") +
               std::to_string(static_cast<int>(f * 100.0f + 0.5f));
    }
};

class AmmoChargeControllerTest : public ::testing::Test {
protected:
    std::unique_ptr<engine::Engine> engine;
    RoutineHost* host = nullptr;
    UpdateWeaponFillSignal fill;
    WeaponCooldownChangedSignal cooldown;
    LocalCarryingBombChangedSignal bomb;
    Trace trace;
    AmmoPawn pawn;
    std::unique_ptr<AmmoChargeController> controller;

    void SetUp() override {
        engine::EngineConfig config;
        config.backend =
            std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Options{64, 64, true});
        engine = std::make_unique<engine::Engine>(std::move(config));
        host = &engine::GameObject::Create("routines").AddComponent<RoutineHost>();
        fill.AddListener({&trace, &Trace::Fill});
        cooldown.AddListener({&trace, &Trace::Cooldown});
        bomb.AddListener({&trace, &Trace::Bomb});
        controller = std::make_unique<AmmoChargeController>(
            *host, AmmoChargeController::Signals{&fill, &cooldown, &bomb});
        controller->OnLocalPawnCreated(&pawn);
        // One frame passes after the pawn is announced, before a test raises its first event.
        engine->Step(0.125f);
    }
    void TearDown() override {
        // The controller goes first, as it holds a reference to the host, which lives in the
        // engine's scene.
        controller.reset();
        engine.reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine->Step(0.125f);
        }
    }
};

TEST_F(AmmoChargeControllerTest, AnEmptyWeaponAnimatesItsRefillUntilFull) {
    pawn.Ammo(true, 0.0f);
    // Four frames complete the refill; the other two show that nothing is fired after 100.
    Frames(6);
    EXPECT_EQ(trace.Fired, (std::vector<std::string>{"fill:p:0", "cooldown:p:0", "cooldown:p:25",
                                                     "cooldown:p:50", "cooldown:p:75", "cooldown:p:100"}));
}

TEST_F(AmmoChargeControllerTest, MultipliersApplyWhileTheRefillRuns) {
    pawn.Ammo(true, 0.0f);
    Frames(1);
    // The progress made so far is kept as a fraction: 25 plus 0.125 / 0.25 gives 75, and the next
    // step is capped at 100. Elapsed time measured against the new length would have jumped to 100
    // at once.
    pawn.PrimaryRegen = 0.5f;  // 0.25 s now: half the refill per frame
    Frames(3);
    EXPECT_EQ(trace.Fired, (std::vector<std::string>{"fill:p:0", "cooldown:p:0", "cooldown:p:25",
                                                     "cooldown:p:75", "cooldown:p:100"}));
}

TEST_F(AmmoChargeControllerTest, FullAmmoEndsARunningRefillAndOtherFractionsOnlyRelay) {
    pawn.Ammo(false, 1.0f);  // full without a refill: relayed only
    pawn.Ammo(false, 0.5f);  // not exactly empty: no refill
    Frames(2);
    pawn.Ammo(false, 0.0f);  // secondary: 1 × 0.5 = 0.5 s
    Frames(1);
    // Arrives at 25 percent: the cooldown jumps to 100 once and the remaining frames add nothing.
    pawn.Ammo(false, 1.0f);
    Frames(3);
    EXPECT_EQ(trace.Fired, (std::vector<std::string>{"fill:s:100", "fill:s:50", "fill:s:0", "cooldown:s:0",
                                                     "cooldown:s:25", "fill:s:100", "cooldown:s:100"}));
}

// The shoot interval replaces the cooldown and ammo product, which would have reached just 25
// after one frame.
TEST_F(AmmoChargeControllerTest, OneShotPrimaryRefillsOverItsShootInterval) {
    pawn.PrimaryOneShot = true;  // 0.0625 s: full after one frame
    pawn.Ammo(true, 0.0f);
    Frames(2);
    EXPECT_EQ(trace.Fired, (std::vector<std::string>{"fill:p:0", "cooldown:p:0", "cooldown:p:100"}));
}

TEST_F(AmmoChargeControllerTest, ADestroyedPawnStopsTheRefillAndIsNoLongerHeard) {
    pawn.Bomb(true);
    pawn.Ammo(true, 0.0f);
    // The refill is cut off at 0 without a closing 100. The pawn object itself lives on, so the
    // events raised below prove that the controller has stopped listening.
    controller->OnLocalPawnDestroyed();
    Frames(3);
    pawn.Ammo(true, 0.5f);
    pawn.Bomb(false);
    EXPECT_EQ(trace.Fired, (std::vector<std::string>{"bomb:1", "fill:p:0", "cooldown:p:0"}));
}

}  // namespace
}  // namespace skyrend::input
