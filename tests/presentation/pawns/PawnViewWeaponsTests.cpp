// The pawn view's weapons: which model loads and shows on a weapon change, the charge, cancel, overheat
// and cooldown effects of the weapon flags, the enemy weapon's stencil under Blackout and the local fills.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PawnViewRig.h"
#include "app/content/VisualDataRecords.h"
#include "data/staticdata/Weapon.h"
#include "engine/Material.h"

namespace skyrend::presentation::test {
namespace {

using Calls = std::vector<std::string>;

// Builds a pawn view whose two weapon slots are fakes that log what they are told, and compares
// those logs. A test spawns the pawn as the local player's or another's, equips a slot through
// OnPlayerWeaponChanged, then fires pawn flags or reports fills. The checks on Calls compare whole
// lists, so both the order and the absence of further entries count, and a test that wants one
// step alone clears the log before it. The table tests and the signal test build their own rig or
// view in place of the fixture's.
WeaponRecord MakeWeapon(std::int32_t id) {
    auto weapon = std::make_shared<data::Weapon>();
    weapon->ID = id;
    return weapon;
}

// Inheriting the rig gives the tests its view, slots and signals as members. Googletest makes a
// new fixture for each test, so logs and pawn flags never carry over, but nothing is set up until
// a test calls SpawnOther, SpawnLocal or the rig's own set-up.
class PawnViewWeaponsTest : public ::testing::Test, protected PawnViewRig {
protected:
    // The second argument of the spawn signal says whether the pawn is the local player's: false
    // here, true in SpawnLocal. The first one ghosts the view, so both helpers leave it false to
    // have the weapons shown.
    void SpawnOther() {
        SetUpOther(game::GameTeam::Team2);
        spawned->Fire(false, false, false);
    }
    void SpawnLocal() {
        SetUpLocal();
        spawned->Fire(false, true, false);
    }
    void Hold(bool on) { flags->Fire(PawnFlag::WeaponHoldingFire, on); }
    void Overheat(bool on) { flags->Fire(PawnFlag::WeaponOverheating, on); }
    // Null both when the view has no aim ring and when the ring is of another type, so assert on
    // it before use.
    FakeAimRing* Ring() const { return dynamic_cast<FakeAimRing*>(view->Widgets.AimRing()); }

    const WeaponRecord rifle = MakeWeapon(11);
    const WeaponRecord pistol = MakeWeapon(12);
};

TEST_F(PawnViewWeaponsTest, AWeaponChangeLoadsOnlyANewModelAndShowsTheEquippedSlot) {
    SpawnOther();
    int primaryAnnounced = 0, secondaryAnnounced = 0;
    view->PrimaryWeaponLoaded().Add([&primaryAnnounced] { ++primaryAnnounced; });
    view->SecondaryWeaponLoaded().Add([&secondaryAnnounced] { ++secondaryAnnounced; });

    view->Weapons.OnPlayerWeaponChanged(true, rifle, nullptr);
    EXPECT_EQ(primary->Loads, 1);
    EXPECT_EQ(primary->Weapon, rifle);
    EXPECT_TRUE(primary->Shown);
    EXPECT_FALSE(secondary->Shown);
    EXPECT_EQ(primaryAnnounced, 1);
    EXPECT_TRUE(view->Weapons.IsPrimaryEquipped());

    // The rifle's model stays loaded while hidden. That is why the switch back to it at the end
    // can show it with the load count still at 1.
    view->Weapons.OnPlayerWeaponChanged(false, pistol, nullptr);
    EXPECT_EQ(secondary->Loads, 1);
    EXPECT_FALSE(primary->Shown);
    EXPECT_TRUE(secondary->Shown);
    EXPECT_EQ(secondaryAnnounced, 1);
    EXPECT_FALSE(view->Weapons.IsPrimaryEquipped());

    view->Weapons.OnPlayerWeaponChanged(true, rifle, nullptr);
    EXPECT_EQ(primary->Loads, 1) << "the same records keep the model";
    EXPECT_TRUE(primary->Shown);
    EXPECT_FALSE(secondary->Shown);
}

TEST_F(PawnViewWeaponsTest, EquippingTheSecondaryWhileCarryingTheBombLoadsNothingAndHidesBoth) {
    SpawnOther();
    view->Weapons.OnPlayerWeaponChanged(true, rifle, nullptr);
    flags->Fire(PawnFlag::IsCarryingBomb, true);
    // The bomb flag comes first because the weapon change is judged by the state at that moment.
    // The record is one the slot has not had before, so the missing load cannot be put down to an
    // unchanged weapon.
    view->Weapons.OnPlayerWeaponChanged(false, MakeWeapon(900), nullptr);
    EXPECT_EQ(secondary->Loads, 0);
    EXPECT_FALSE(secondary->Weapon);
    EXPECT_FALSE(primary->Shown);
    EXPECT_FALSE(secondary->Shown);
}

TEST_F(PawnViewWeaponsTest, AModelArrivingWhileTheViewIsGhostedOrHiddenStaysHidden) {
    SetUpOther(game::GameTeam::Team2);
    view->Weapons.OnPlayerWeaponChanged(false, pistol, nullptr);
    // Invoking Loaded by hand plays a model's late arrival. The ghosted spawn covers the first
    // half; the plain spawn further down lifts the ghosting, so that in the second half
    // Show(false) alone keeps the weapon hidden.
    spawned->Fire(true, false, false);
    secondary->Loaded.Invoke();
    EXPECT_FALSE(secondary->Shown) << "ghosted";
    spawned->Fire(false, false, false);
    view->Show(false, false, false);
    secondary->Loaded.Invoke();
    EXPECT_FALSE(secondary->Shown) << "hidden";
}

TEST_F(PawnViewWeaponsTest, TheFacadesWeaponCallsReachTheirSlots) {
    SpawnOther();
    view->Weapons.OnPlayerWeaponChanged(false, pistol, nullptr);
    ASSERT_TRUE(secondary->Shown);
    view->DisableSecondary();
    EXPECT_FALSE(secondary->Shown);

    auto skin = std::make_shared<app::WeaponVisualData>();
    skin->SetID(3013);
    view->ChangeWeaponSkin(skin);
    EXPECT_EQ(primary->Calls, (Calls{"skin 3013"})) << "a skin change dresses the primary weapon only";
    EXPECT_EQ(secondary->Calls, Calls{});
}

TEST_F(PawnViewWeaponsTest, ThePowerUpsTellBothWeaponsTheirStateBeforeTheLook) {
    SpawnLocal();
    // Ten entries come from three signals: the power-up logs two (glow, state), turning invisible
    // four (state, tint, faint glow, double damage again) and turning visible four more. The glow
    // is set again on each change of visibility because its form depends on it.
    flags->Fire(PawnFlag::IsDoubleDamage, true);
    flags->Fire(PawnFlag::IsInvisible, true);
    flags->Fire(PawnFlag::IsInvisible, false);
    for (FakeWeapon* weapon : {primary.get(), secondary.get()}) {
        // The local pilot keeps seeing his glow, in its faint form while invisible.
        EXPECT_EQ(weapon->Calls,
                  (Calls{"glow on", "double damage", "invisible", "tint", "glow on faint", "double damage",
                         "visible", "reset colour", "glow on", "double damage"}));
    }
}

// One rig per case: a rig is a running engine of its own.
TEST(PawnViewWeaponCharge, HoldingFireChargesWhenTheWeaponHasAmmoOrIsAnotherPlayers) {
    const WeaponRecord rifle = MakeWeapon(11);
    // The pressed and released lists are the log entries of the two halves. The firing column
    // stands apart because it differs from charging: the local pawn with an empty weapon counts as
    // firing while its charge list is empty.
    struct Case {
        const char* name;
        bool local;
        bool hasAmmo;
        bool equipped;
        Calls pressed;
        Calls released;
        bool firing;
    };
    const Case cases[] = {
        {"local with ammo",
         true,
         true,
         true,
         {"charge local"},
         {"stop charge", "cancel local", "decay local"},
         true},
        // Nobody tracks another player's ammo: its charge always shows.
        {"remote empty", false, false, true, {"charge"}, {"stop charge", "cancel", "decay"}, true},
        {"local empty", true, false, true, {}, {}, true},
        {"no weapon record yet", true, true, false, {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PawnViewRig rig;
        if (c.local) {
            rig.SetUpLocal();
        } else {
            rig.SetUpOther(game::GameTeam::Team2);
        }
        rig.spawned->Fire(false, c.local, false);
        if (c.equipped) rig.view->Weapons.OnPlayerWeaponChanged(true, rifle, nullptr);
        rig.view->Weapons.OnAmmoChanged(true, c.hasAmmo ? 0.5f : 0.0f);

        rig.flags->Fire(PawnFlag::WeaponHoldingFire, true);
        EXPECT_EQ(rig.primary->Calls, c.pressed);
        EXPECT_EQ(rig.view->Weapons.IsFiring(), c.firing);
        EXPECT_EQ(rig.view->Weapons.IsHoldingFire(), !c.pressed.empty());
        rig.primary->Calls.clear();
        rig.flags->Fire(PawnFlag::WeaponHoldingFire, false);
        EXPECT_EQ(rig.primary->Calls, c.released);
        EXPECT_FALSE(rig.view->Weapons.IsFiring());
        EXPECT_FALSE(rig.view->Weapons.IsHoldingFire());
    }
}

TEST_F(PawnViewWeaponsTest, AHiddenPawnChargesSilently) {
    SpawnOther();
    view->Weapons.OnPlayerWeaponChanged(true, rifle, nullptr);
    view->Show(false, false, false);
    Hold(true);
    EXPECT_TRUE(view->Weapons.IsHoldingFire());
    // The log is not cleared after the press, so the single entry also proves that the press
    // itself played nothing.
    Hold(false);
    EXPECT_EQ(primary->Calls, (Calls{"stop charge"}))
        << "the charge sounds of both slots end, nothing new plays";
    EXPECT_EQ(secondary->Calls, (Calls{"stop charge"}));
}

TEST_F(PawnViewWeaponsTest, AChargeWeaponThatOverheatsWhileHeldCancelsAndChargesAgainAfterwards) {
    SpawnLocal();
    primary->IsCharge = true;
    view->Weapons.OnPlayerWeaponChanged(true, rifle, nullptr);
    Hold(true);
    // The fire flag is not sent again from here on: the overheat flag alone has to act as a
    // release and then as a new press, going by the held state the view remembers.
    primary->Calls.clear();
    Overheat(true);
    EXPECT_EQ(primary->Calls, (Calls{"stop charge", "cancel local", "decay local"}));
    EXPECT_FALSE(view->Weapons.IsHoldingFire());
    primary->Calls.clear();
    Overheat(false);
    EXPECT_EQ(primary->Calls, (Calls{"charge local"})) << "still held: the charge resumes";
    EXPECT_TRUE(view->Weapons.IsHoldingFire());
}

TEST_F(PawnViewWeaponsTest, AnOverheatCoolsAPlainWeaponDownOnlyWhileFiring) {
    SpawnOther();
    view->Weapons.OnPlayerWeaponChanged(true, rifle, nullptr);
    Overheat(true);
    Overheat(false);
    EXPECT_TRUE(primary->Calls.empty()) << "not firing";
    Hold(true);
    primary->Calls.clear();
    Overheat(true);
    Overheat(false);
    EXPECT_EQ(primary->Calls, (Calls{"cooldown", "decay"}));
}

TEST_F(PawnViewWeaponsTest, TheLocalCooldownFillReachesTheAimRingAndANearlyFullOneCompletes) {
    SpawnLocal();
    view->Weapons.OnPlayerWeaponChanged(true, rifle, nullptr);
    ASSERT_NE(Ring(), nullptr);
    view->Weapons.OnWeaponCooldownChanged(true, 0.5f);
    EXPECT_TRUE(primary->Calls.empty());
    // As a float this is about 0.99999988, still below 1, so a plain comparison with 1 would miss
    // it. The ring's log prints six decimals, which is why the same fill reads 1.000000 there.
    view->Weapons.OnWeaponCooldownChanged(true, 0.9999999f);
    EXPECT_EQ(primary->Calls, (Calls{"cooldown complete local"}));
    view->Weapons.OnWeaponCooldownChanged(false, 1.0f);
    EXPECT_EQ(secondary->Calls, (Calls{"cooldown complete local"})) << "the slot of the fill";
    view->Weapons.OnWeaponChargeChanged(true, 0.25f);
    view->Weapons.OnUpdateWeaponFillChanged(false, 0.75f);
    EXPECT_EQ(Ring()->Fills,
              (Calls{"cooldown primary 0.500000", "cooldown primary 1.000000", "cooldown secondary 1.000000",
                     "charge primary 0.250000", "ammo secondary 0.750000"}));
}

TEST_F(PawnViewWeaponsTest, AnotherPlayersPawnIgnoresTheLocalFills) {
    SpawnOther();
    view->Weapons.OnPlayerWeaponChanged(true, rifle, nullptr);
    view->Weapons.OnWeaponCooldownChanged(true, 1.0f);
    view->Weapons.OnWeaponChargeChanged(true, 0.5f);
    // A fill of 1 completes the cooldown on a local pawn, so an empty log here comes from the pawn
    // being someone else's, not from the value.
    EXPECT_TRUE(primary->Calls.empty());
    EXPECT_EQ(view->Widgets.AimRing(), nullptr);
}

TEST(PawnViewWeaponMaterial, UnderBlackoutOnlyAnEnemysWeaponMaterialGetsTheEnemyStencil) {
    struct Case {
        const char* name;
        bool blackout;
        game::GameTeam team;
        bool stencilled;
    };
    for (const Case& c : {Case{"enemy under Blackout", true, game::GameTeam::Team2, true},
                          Case{"friend under Blackout", true, game::GameTeam::Team1, false},
                          Case{"enemy without Blackout", false, game::GameTeam::Team2, false}}) {
        SCOPED_TRACE(c.name);
        PawnViewRig rig;
        rig.match->SetMutator(c.blackout ? game::MutatorType::Blackout : game::MutatorType::None);
        rig.SetUpOther(c.team);
        engine::Material material("Sprites/Default");
        rig.primary->Material.Invoke(material);
        EXPECT_EQ(material.Sheet().Find(ShaderIDs::StencilRefValue) != nullptr, c.stencilled);
        if (!c.stencilled) continue;
        EXPECT_EQ(material.GetInt(ShaderIDs::StencilRefValue), 10);
        // With Equal, the weapon draws only where the stencil buffer already holds the reference
        // value, 10.
        EXPECT_EQ(material.GetInt(ShaderIDs::CompareFunction), static_cast<int>(CompareFunction::Equal));
    }
}

TEST(PawnViewWeaponSignals, TheViewHearsTheAmmoAndFillSignalsUntilDisposed) {
    engine::Engine engine;
    PawnView& view = engine::GameObject::Create("View").AddComponent<PawnView>();
    auto parts = std::make_shared<FakeParts>();
    auto weapon = std::make_shared<FakeWeapon>();
    auto ammo = std::make_shared<PawnAmmoChangedSignal>();
    auto cooldown = std::make_shared<input::WeaponCooldownChangedSignal>();
    auto flags = std::make_shared<PawnFlagChangedSignal>();
    // Parts, slot and signals go into the view's fields before Initialize, so that they are there
    // when it subscribes. The spawn with its second argument true makes this the local pawn, which
    // the cooldown effect below needs.
    view.Parts = parts;
    view.Weapons.PrimaryWeapon = weapon;
    view.Weapons.PawnAmmoChanged = ammo;
    view.Weapons.WeaponCooldownChanged = cooldown;
    view.PawnFlagChanged = flags;
    view.Initialize();
    view.InitializeLocalPlayerUI();
    view.InitializePlayerData(1, 3);
    view.OnActorSpawned(false, true, false);
    view.Weapons.OnPlayerWeaponChanged(true, MakeWeapon(5), nullptr);

    ammo->Fire(true, 0.0f);
    flags->Fire(PawnFlag::WeaponHoldingFire, true);
    EXPECT_TRUE(weapon->Calls.empty()) << "empty: no charge";
    cooldown->Fire(true, 1.0f);
    EXPECT_EQ(weapon->Calls, (Calls{"cooldown complete local"}));

    // The test still holds the signals after the view is disposed, so a listener left behind would
    // be called on a view that has been taken down.
    view.Dispose();
    EXPECT_EQ(ammo->ListenerCount(), 0u);
    EXPECT_EQ(cooldown->ListenerCount(), 0u);
}

}  // namespace
}  // namespace skyrend::presentation::test
