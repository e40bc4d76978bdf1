/*
 * Drives a WeaponChargeController, first directly on a scripted clock and then through
 * LocalWeaponCharge with a PawnFacade, and checks what it sends out. In the direct tests each
 * frame moves the clock, writes the fire input and ticks the controller, which answers through
 * signals that a Recorder collects in order. The tests compare those lists, so a missing, extra or
 * misplaced announcement fails just as a wrong value does. A pawn has to be announced before
 * frames count, since no charge is measured without one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "hud/controls/LocalWeaponCharge.h"
#include "hud/controls/WeaponChargeController.h"
#include "hud/state/HudStateTestSupport.h"
#include "presentation/pawns/PawnFacade.h"
#include "support/online/FakeClientPawn.h"

namespace skyrend::hud::test {
namespace {

using online::PawnEventKind;

// The local pawn holding its primary, a straight weapon; its bomb charges for 2 s.
struct FakePawn final : online::test::FakeClientPawn {
    // With 2 s to charge, a 0.1 s frame is worth 0.1 / 2 = 0.05, the fill the bomb case expects on
    // its second held frame.
    FakePawn() { Bomb->ShootCharge = 2.0f; }
    void Switched(bool primary, int weaponID) { Raise(PawnEventKind::WeaponSwitched, primary, weaponID); }
};

struct Recorder {
    // In both lists the flag is the slot, true for the primary, and the float is a fill from 0 to
    // 1.
    std::vector<std::pair<bool, float>> Charges, Cooldowns;
    std::vector<bool> Selections;
    void OnCharge(const bool& primary, const float& charge) { Charges.emplace_back(primary, charge); }
    void OnCooldown(const bool& primary, const float& fill) { Cooldowns.emplace_back(primary, fill); }
    void OnSelection(const bool& primary) { Selections.push_back(primary); }
};

// The controller on a scripted clock, its signals recorded.
struct Charging {
    Charging() {
        signals.WeaponChargeChanged = std::make_shared<presentation::WeaponChargeChangedSignal>();
        signals.WeaponCooldownChanged = std::make_shared<input::WeaponCooldownChangedSignal>();
        signals.SetWeaponSelection = std::make_shared<SetWeaponSelectionSignal>();
        // Listeners are attached before OnLocalPawnCreated below, because that call already fires
        // the two cooldown resets the first test looks for.
        signals.WeaponChargeChanged->AddListener({&record, &Recorder::OnCharge});
        signals.WeaponCooldownChanged->AddListener({&record, &Recorder::OnCooldown});
        signals.SetWeaponSelection->AddListener({&record, &Recorder::OnSelection});
        // The clock reads now through this, and the listeners above hold the address of record, so
        // the fixture has to stay where it was built.
        controller = std::make_unique<WeaponChargeController>(input, signals, [this] { return now; });
        controller->OnLocalPawnCreated(&pawn);
    }
    // One frame with the fire input as given.
    void Frame(bool fire, bool cancel = false, float seconds = 0.1f) {
        // Time moves before the tick, so the first held frame marks the start and reports 0; the
        // second is the first with time elapsed.
        now += seconds;
        input.State.Fire = fire;
        input.State.FireCancel = cancel;
        controller->Tick();
    }
    // Drops the slot and lets a test skip charges it has already checked. An index at or past the
    // end gives an empty list.
    std::vector<float> ChargesSince(std::size_t from) const {
        std::vector<float> out;
        for (std::size_t i = from; i < record.Charges.size(); ++i) out.push_back(record.Charges[i].second);
        return out;
    }

    // A charge worked out from the absolute time instead of the time since the press would be full
    // at once with this start.
    double now = 50.0;
    input::InputStateContainer input;
    WeaponChargeController::Signals signals;
    Recorder record;
    FakePawn pawn;
    // Members are destroyed in reverse order, so the controller goes first, while the pawn,
    // signals and input it was given still exist.
    std::unique_ptr<WeaponChargeController> controller;
};

using Charges = std::vector<float>;

TEST(WeaponChargeControllerTest, AnnouncedPawnResetsBothGaugesAndItsWeaponSwitchesAreRelayedUntilItIsGone) {
    Charging c;
    // These two come from the fixture's constructor, before any frame has run.
    EXPECT_EQ(c.record.Cooldowns, (std::vector<std::pair<bool, float>>{{true, 1.0f}, {false, 1.0f}}));
    c.pawn.Switched(false, 7);
    c.pawn.Switched(true, 3);
    c.controller->OnLocalPawnDestroyed();
    c.pawn.Switched(false, 7);
    EXPECT_EQ(c.record.Selections, (std::vector<bool>{false, true}));
    // Without a pawn nothing is measured.
    c.Frame(true);
    c.Frame(false);
    EXPECT_TRUE(c.record.Charges.empty());
}

TEST(WeaponChargeControllerTest, ChargeRisesLinearlyToFullAndAReleaseOrCancelAnnouncesZeroOnce) {
    Charging c;
    c.pawn.Primary->ShootCharge = 0.4f;
    for (int i = 0; i < 9; ++i) c.Frame(true);  // twice the charge time and more
    EXPECT_EQ(c.record.Charges.front(), (std::pair<bool, float>{true, 0.0f}));
    const Charges held = c.ChargesSince(0);
    ASSERT_EQ(held.size(), 9u);
    // Each frame adds 0.1 / 0.4 = 0.25, so the nine values are 0, 0.25, 0.5, 0.75 and then 1 five
    // times.
    for (std::size_t i = 0; i < held.size(); ++i) {
        EXPECT_NEAR(held[i], std::min(0.25f * static_cast<float>(i), 1.0f), 1e-4f) << i;
    }
    c.Frame(false);
    c.Frame(false);
    EXPECT_EQ(c.ChargesSince(9), (Charges{0.0f}));

    // Cancel ends the hold; holding again without cancel starts from 0.
    c.Frame(true);
    c.Frame(true);
    c.Frame(true, true);
    c.Frame(true, true);
    c.Frame(true);
    c.Frame(true);
    // Index 10 skips the nine held values and the release's 0. Six frames give five entries: 0,
    // 0.25, a 0 for the cancel, nothing for the second cancelled frame, then 0 and 0.25.
    const Charges again = c.ChargesSince(10);
    ASSERT_EQ(again.size(), 5u);
    EXPECT_NEAR(again[1], 0.25f, 1e-4f);
    EXPECT_EQ(again[2], 0.0f);
    EXPECT_EQ(again[3], 0.0f);
    EXPECT_NEAR(again[4], 0.25f, 1e-4f);
}

// Each block builds its own Charging, so a held trigger or an altered pawn cannot carry over and
// the counts can start from index 0.
TEST(WeaponChargeControllerTest, WeaponsThatDoNotChargeEmptyWeaponsSwitchesAndTheBomb) {
    {  // No charge time, with ammunition: silent while held, one 0 on release.
        Charging c;
        c.Frame(true);
        c.Frame(true);
        c.Frame(false);
        c.Frame(false);
        EXPECT_EQ(c.ChargesSince(0), (Charges{0.0f}));
    }
    {  // Empty and not carrying the bomb: a 0 every frame, held or not.
        Charging c;
        c.pawn.Primary->ShootCharge = 0.4f;
        c.pawn.HasAmmo = false;
        c.Frame(true);
        c.Frame(false);
        c.Frame(false);
        EXPECT_EQ(c.ChargesSince(0), (Charges{0.0f, 0.0f, 0.0f}));
    }
    {  // A switch of weapon while held restarts the charge.
        Charging c;
        c.pawn.Primary->ShootCharge = 0.4f;
        c.Frame(true);
        c.Frame(true);
        // The switch is made in the input state alone. Without a restart the third frame would
        // read 0.2 / 0.4 = 0.5.
        c.input.State.IsSecondary = true;
        c.Frame(true);
        const Charges got = c.ChargesSince(0);
        ASSERT_EQ(got.size(), 3u);
        EXPECT_NEAR(got[1], 0.25f, 1e-4f);
        EXPECT_EQ(got[2], 0.0f);
    }
    {  // The bomb charges by its own time on the secondary slot, even with an empty weapon in hand.
        Charging c;
        c.pawn.HoldsPrimary = false;
        c.pawn.CarryingBomb = true;
        c.pawn.HasAmmo = false;
        c.Frame(true);
        c.Frame(true);
        EXPECT_FALSE(c.record.Charges.back().first);
        EXPECT_NEAR(c.record.Charges.back().second, 0.05f, 1e-4f);
        // A bomb of no charge time is full at once, never NaN.
        c.pawn.Bomb->ShootCharge = 0.0f;
        c.Frame(true);
        EXPECT_EQ(c.record.Charges.back().second, 1.0f);
    }
}

TEST(LocalWeaponChargeTest, TheControllerFollowsTheAnnouncedPawnFacadeAndLetsGoOfItWhenItGoes) {
    auto engine = MakeHeadlessEngine();
    Recorder record;
    WeaponChargeController::Signals fills{std::make_shared<presentation::WeaponChargeChangedSignal>(),
                                          std::make_shared<input::WeaponCooldownChangedSignal>(),
                                          std::make_shared<SetWeaponSelectionSignal>()};
    fills.WeaponChargeChanged->AddListener({&record, &Recorder::OnCharge});
    fills.WeaponCooldownChanged->AddListener({&record, &Recorder::OnCooldown});
    fills.SetWeaponSelection->AddListener({&record, &Recorder::OnSelection});
    LocalWeaponCharge::Signals pawns{std::make_shared<online::LocalPawnCreatedSignal>(),
                                     std::make_shared<online::LocalPawnDestroyedSignal>()};
    auto input = std::make_shared<input::InputStateContainer>();
    // The clock stands still, as this test checks which pawn is followed and measures no charge.
    LocalWeaponCharge charge(input, fills, pawns, [] { return 0.0; });
    charge.Initialize();

    auto& facade = engine::GameObject::Create("pawn").AddComponent<presentation::PawnFacade>();
    pawns.LocalPawnCreated->Fire(static_cast<online::IClientPawn*>(&facade));
    using Fills = std::vector<std::pair<bool, float>>;
    EXPECT_EQ(record.Cooldowns, (Fills{{true, 1.0f}, {false, 1.0f}})) << "both gauges start full";
    facade.PawnEvents.Invoke({PawnEventKind::WeaponSwitched, false, 7});
    EXPECT_EQ(record.Selections, std::vector<bool>{false});
    input->State.Fire = true;
    charge.Tick();  // a pawn with no weapon yet: nothing charges
    EXPECT_TRUE(record.Charges.empty());

    pawns.LocalPawnDestroyed->Fire();
    facade.PawnEvents.Invoke({PawnEventKind::WeaponSwitched, true, 3});
    EXPECT_EQ(record.Selections, std::vector<bool>{false}) << "a gone pawn's switches are not relayed";

    pawns.LocalPawnCreated->Fire(nullptr);  // no pawn: the gauges reset, none followed
    // Two resets came from the first announcement and two more from the null one.
    EXPECT_EQ(record.Cooldowns.size(), 4u);
    charge.Dispose();
    pawns.LocalPawnCreated->Fire(static_cast<online::IClientPawn*>(&facade));
    EXPECT_EQ(record.Cooldowns.size(), 4u) << "disposed: deaf to the match";
    facade.PawnEvents.Invoke({PawnEventKind::WeaponSwitched, true, 3});
    EXPECT_EQ(record.Selections.size(), 1u);
}

}  // namespace
}  // namespace skyrend::hud::test
