/*
 * Feeds input frames to a server pawn and reads what came of them from the recorded projectile
 * launches, the ammo in the weapon contexts, the bomb trigger, the loadout and the log. The
 * fixture writes the weapon data first, then makes the pawn and arms it, and Frame pushes a single
 * input through ProcessInputFrame without ticking the core. The last test leaves the fixture aside
 * and sets up worlds of its own to compare their combat makers.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/core/KillScoring.h"
#include "game/entities/CloakRingEntity.h"
#include "game/entities/CombatTestSupport.h"
#include "game/entities/WeaponPickup.h"

namespace skyrend::game::test {
namespace {

constexpr std::int32_t PrimaryID = 100;
constexpr std::int32_t SecondaryID = 200;
constexpr std::int32_t OtherPrimaryID = 101;

// A server pawn with a full-auto primary and secondary weapon, and the bomb weapon's charge times.
class PawnWeapons : public ::testing::Test {
protected:
    PawnWeapons() {
        world.AddTemplate<RecordingProjectile>("Projectile");
        world.Data->AddWeaponType(2, false);
        for (std::int32_t id : {PrimaryID, OtherPrimaryID, SecondaryID}) {
            auto weapon = world.Data->AddWeapon(id, id == SecondaryID ? 2 : 1);
            // One shot takes 1 of 5 rounds, so the tests read 4 left after a shot and 5 when
            // nothing was fired. The interval of 0.1 s is three frames of 1/30 s.
            weapon->Ammo = 5;
            weapon->ShootAmount = 1;
            weapon->ShootInterval = 0.1f;
            weapon->ShootCooldownDelay = 1.0f;
            weapon->ShootCooldown = 0.5f;
            weapon->Force = 30.0f;
            weapon->ForceBase = 30.0f;
        }
        auto bomb = world.Data->AddWeapon(PawnEntity::BombWeaponID, 3);
        // The six frames the tests hold the trigger last 0.2 s, past this delay of 0.1 s but well
        // short of the 1 s charge.
        bomb->ShootDelay = 0.1f;
        bomb->ShootCharge = 1.0f;
        bomb->Force = 20.0f;
        bomb->ForceBase = 10.0f;
        world.Core->Session->WeaponForceScale = 1.0f;
        world.Core->Engine().NetworkTime = 5.0;
        pawn = &world.MakePawn(owner, {0.0f, 0.6f});
        pawn->SetPrimaryWeapon(world.Core->GameData().GetWeapon(PrimaryID));
        pawn->SetSecondaryWeapon(world.Core->GameData().GetWeapon(SecondaryID));
    }

    void Frame(bool fire, bool secondary = false, float angle = 45.0f) {
        PlayerInputState input;
        input.Fire = fire;
        input.IsSecondary = secondary;
        input.Angle = angle;
        pawn->ProcessInputFrame(input, {}, PawnWorld::Dt, false);
    }

    std::vector<LaunchRecord>& Launched() { return RecordingProjectile::Launched(); }

    PawnWorld world{true, {}, CombatCore()};
    PlayerEntity& owner = world.AddHuman("a", GameTeam::Team1, 0);
    PawnEntity* pawn = nullptr;
};

TEST_F(PawnWeapons, HeldFireLeavesThePawnAsProjectilesOfTheSelectedWeapon) {
    // The three frames give one shot per slot, so each slot goes from 5 rounds to 4. The shot
    // sequence runs on across the slots: the secondary's first shot is number 2.
    Frame(true);
    Frame(false, true);  // switching slots releases the primary
    Frame(true, true);
    ASSERT_EQ(Launched().size(), 2u);
    const LaunchRecord& first = Launched()[0];
    EXPECT_EQ(first.WeaponID, PrimaryID);
    EXPECT_EQ(first.ShotSequence, 1);
    EXPECT_EQ(first.Angle, 45.0f);
    EXPECT_EQ(first.Force, 30.0f);
    EXPECT_EQ(first.Instigator, &owner);
    EXPECT_FALSE(first.Predicted);
    EXPECT_TRUE(first.FiredByCharacter);
    EXPECT_EQ(Launched()[1].WeaponID, SecondaryID);
    EXPECT_EQ(Launched()[1].ShotSequence, 2);
    EXPECT_EQ(owner.TotalShotsFired, 2);
    EXPECT_EQ(pawn->PrimaryWeaponContext()->AmmoRemaining(), 4);
    EXPECT_EQ(pawn->SecondaryWeaponContext()->AmmoRemaining(), 4);
}

TEST_F(PawnWeapons, GhostedPawnsHoldTheirFire) {
    pawn->IsGhosted = true;
    // Five frames are 0.167 s, longer than the 0.1 s shoot interval, so the hold covers more than
    // one chance to fire.
    for (int i = 0; i < 5; ++i) Frame(true);
    EXPECT_TRUE(Launched().empty());
    EXPECT_EQ(pawn->PrimaryWeaponContext()->AmmoRemaining(), 5);
}

TEST_F(PawnWeapons, CarryingTheBombChargesAThrowInsteadOfTheSecondary) {
    pawn->SetIsCarryingBomb(true);
    for (int i = 0; i < 6; ++i) Frame(true, true);
    EXPECT_TRUE(pawn->IsCarryingBomb());
    EXPECT_GT(pawn->BombTrigger().ChargeTimer(), 0.1f);
    // Letting go is what throws. The bomb does not show up among the recorded launches, and the
    // secondary keeps its 5 rounds because the input went to the bomb trigger instead.
    Frame(false, true);
    EXPECT_TRUE(Launched().empty());
    EXPECT_EQ(pawn->SecondaryWeaponContext()->AmmoRemaining(), 5);
    EXPECT_FALSE(pawn->IsCarryingBomb());
    EXPECT_FALSE(pawn->CanPickUpBomb());  // just thrown
}

TEST_F(PawnWeapons, DeathThrowsAChargedBombAndDropsAnUnchargedOne) {
    // Both victims lose the bomb, so CanPickUpBomb tells the two outcomes apart: it is false after
    // a throw and true after a drop.
    struct Case {
        const char* Name;
        int ChargeFrames;
        bool Thrown;
    };
    std::size_t client = 1;
    for (const Case& c : {Case{"charged", 6, true}, Case{"not charged", 0, false}}) {
        PawnEntity& victim = world.MakePawn(world.AddHuman(c.Name, GameTeam::Team2, client++), {10.0f, 0.6f});
        victim.SetIsCarryingBomb(true);
        PlayerInputState input;
        input.Fire = true;
        input.IsSecondary = true;
        for (int i = 0; i < c.ChargeFrames; ++i) victim.ProcessInputFrame(input, {}, PawnWorld::Dt, false);
        // The 500 damage far exceeds the 100 health that MakePawn gives.
        victim.ReceiveMessage(DamageMessage(500, 0.0f, false, nullptr, nullptr, nullptr, {}));
        EXPECT_FALSE(victim.IsAlive()) << c.Name;
        EXPECT_FALSE(victim.IsCarryingBomb()) << c.Name;
        EXPECT_EQ(!victim.CanPickUpBomb(), c.Thrown) << c.Name;
    }
}

TEST_F(PawnWeapons, RefreshingTheSecondaryReArmsItAndTheBombTrigger) {
    // This shot leaves the secondary at 4, which makes the 5 checked below proof of a refill. The
    // bomb comes after it, as a carrier's secondary fire goes to the bomb instead.
    Frame(true, true);
    pawn->SetIsCarryingBomb(true);
    for (int i = 0; i < 3; ++i) Frame(true, true);
    pawn->ResetSecondaryWeaponCharge();
    EXPECT_EQ(pawn->SecondaryWeaponContext()->AmmoRemaining(), 5);
    EXPECT_FALSE(pawn->BombTrigger().IsFiring());
}

TEST_F(PawnWeapons, TheDownPressSwapsAWeaponPickupIntoItsSlotAndTheLoadout) {
    world.AddTemplate<WeaponPickup>("WeaponPickup");
    world.Core->Session->PickUpSize = 0.5f;
    pawn->SetCanCollectPickups(true);
    // Three equal loadouts with the middle one selected: a swap that wrote to the first entry
    // would show there and leave entry 1 unchanged.
    owner.Loadouts.assign(3, LoadoutInfo{world.Core->GameData().GetWeapon(PrimaryID),
                                         world.Core->GameData().GetWeapon(SecondaryID)});
    owner.SelectedLoadoutIndex = 1;
    WeaponPickup& pickup = world.Core->Instantiate<WeaponPickup>("WeaponPickup");
    pickup.PlaceAt(pawn->Position());
    pickup.VisualID = OtherPrimaryID;
    world.Core->Spawn(pickup);
    // The tick lets the pickup notice the pawn on top of it; the down press then takes a pickup
    // that is already hovered.
    world.Core->Tick(PawnWorld::Dt);
    ASSERT_FALSE(pickup.IsDestroyed()) << "touching is not enough";
    PlayerInputState down;
    down.MoveDown = true;
    pawn->ProcessInputFrame(down, {}, PawnWorld::Dt, false);
    EXPECT_TRUE(pickup.IsDestroyed());
    EXPECT_EQ(pawn->PrimaryWeapon()->ID, OtherPrimaryID);
    EXPECT_EQ(pawn->SecondaryWeapon()->ID, SecondaryID);
    EXPECT_EQ(owner.Loadouts[1].PrimaryWeapon->ID, OtherPrimaryID);
    EXPECT_EQ(owner.Loadouts[1].SecondaryWeapon->ID, SecondaryID);
    EXPECT_EQ(owner.Loadouts[0].PrimaryWeapon->ID, PrimaryID);
    EXPECT_EQ(pawn->PrimaryWeaponContext()->WeaponInfo()->ID, OtherPrimaryID);
}

TEST_F(PawnWeapons, RobotPerksAreReportedUnsupportedAndStartNoAirstrike) {
    // The perk has its data, so what is refused is its type and not an unknown id.
    world.Data->AddPerk(static_cast<std::int32_t>(PerkType::SentryRocket), 5);
    pawn->ApplyPerk(PerkType::SentryRocket);
    EXPECT_EQ(world.Log.Count(zarvo::LogLevel::Error, "Unsupported robot type: SentryRocket"), 1);
    EXPECT_TRUE(world.Core->RunningAirstrikes().empty());
}

TEST_F(PawnWeapons, TheCloakRingPerkPlacesAnOwnedRingForItsDuration) {
    world.AddTemplate<CloakRingEntity>("CloakRing");
    world.Data->AddPerk(static_cast<std::int32_t>(PerkType::CloakRing), 6);
    pawn->ApplyPerk(PerkType::CloakRing);
    std::vector<CloakRingEntity*> rings;
    world.Core->GetEntitiesOfType(rings);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0]->Owner(), &owner);
    EXPECT_EQ(rings[0]->Position(), pawn->Position());
    EXPECT_EQ(rings[0]->VisualID, static_cast<std::int32_t>(PerkType::CloakRing));
    // No tick runs after the perk is applied, so the clock read here is the one the ring was made
    // at; the 6 is the value given to AddPerk.
    EXPECT_DOUBLE_EQ(rings[0]->ExplodeTime(), world.Core->NetworkTime() + 6.0);
}

// Each core makes its combat pieces with the makers it was built with: two matches side by side never use
// each other's, and a core built after others without makers has none, whatever ran in the process before.
TEST(CombatMakers, BelongToTheCoreTheyWereBuiltWith) {
    int firstMade = 0;
    int secondMade = 0;
    const auto counting = [](int& made) {
        CombatFactories factories = CombatCore();
        // `shipped` is a copy taken before the assignment replaces the member. Calling through
        // `factories` by reference instead would have the wrapper call itself.
        factories.WeaponContextFactory = [&made, shipped = factories.WeaponContextFactory](PawnEntity& pawn) {
            ++made;
            return shipped(pawn);
        };
        return factories;
    };
    {
        PawnWorld first(true, {}, counting(firstMade));
        PawnWorld second(true, {}, counting(secondMade));
        PawnEntity& a = first.MakePawn(first.AddHuman("a", GameTeam::None, 0), {0.0f, 0.6f});
        EXPECT_EQ(firstMade, 2) << "a primary and a secondary context";
        EXPECT_EQ(secondMade, 0);
        EXPECT_NE(a.PrimaryWeaponContext(), nullptr);
        second.MakePawn(second.AddHuman("b", GameTeam::None, 0), {0.0f, 0.6f});
        EXPECT_EQ(firstMade, 2);
        EXPECT_EQ(secondMade, 2);
    }

    // Both earlier worlds are gone here. A maker left behind in shared state would give this pawn
    // contexts or push the total past 4.
    PawnWorld bare(true);
    PlayerEntity& player = bare.AddHuman("c", GameTeam::None, 0);
    PawnEntity& pawn = bare.MakePawn(player, {0.0f, 0.6f});
    EXPECT_EQ(pawn.PrimaryWeaponContext(), nullptr);
    EXPECT_EQ(pawn.SecondaryWeaponContext(), nullptr);
    KillScoring::StartAirstrike(*bare.Core, player, static_cast<std::int32_t>(PerkType::AirstrikeRocket));
    EXPECT_TRUE(bare.Core->RunningAirstrikes().empty());
    EXPECT_EQ(firstMade + secondMade, 4);
}

}  // namespace
}  // namespace skyrend::game::test
