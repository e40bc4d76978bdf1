/*
 * Tests rings that hide pawns from opponents, and airstrikes that drop a row of projectiles across
 * the arena. Both depend on the engine's NetworkTime, which the tests write by hand before
 * ticking, so every deadline can be checked just before and exactly when it falls due. The ring
 * tests build a small match, place a ring and ask one pawn whether it is cloaked from another. The
 * airstrike tests tick a controller directly or let the core run it, and read the drops back from
 * the list that RecordingProjectile keeps for all its instances.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/core/KillScoring.h"
#include "game/entities/AirstrikeController.h"
#include "game/entities/CloakRingEntity.h"
#include "game/entities/CombatTestSupport.h"
#include "support/RecordingDebugDrawer.h"

namespace skyrend::game::test {
namespace {

// --- cloak rings -------------------------------------------------------------------------------------------

struct RingMatch {
    // The hider stands 2 units from the default ring centre, while the mate and the enemy start 70
    // and 80 units away, so only the hider is inside until a test moves someone. Without teams all
    // three get GameTeam::None and the mate is an opponent like the enemy.
    explicit RingMatch(bool teams) {
        world.AddTemplate<CloakRingEntity>("CloakRing");
        world.Core->Engine().NetworkTime = 1.0;  // explode times are only armed above 0
        const GameTeam one = teams ? GameTeam::Team1 : GameTeam::None;
        const GameTeam two = teams ? GameTeam::Team2 : GameTeam::None;
        hider = &world.MakePawn(world.AddHuman("hider", one, 0), {2.0f, 0.6f});
        mate = &world.MakePawn(world.AddHuman("mate", one, 1), {-70.0f, 0.6f});
        enemy = &world.MakePawn(world.AddHuman("enemy", two, 2), {-80.0f, 0.6f});
    }

    // A null owner gives a ring that belongs to nobody. Position and owner are set before Spawn,
    // so the ring never enters the world half set up.
    CloakRingEntity& PlaceRing(PlayerEntity* owner, Vector2D at = {0.0f, 0.6f}) {
        CloakRingEntity& ring = world.Core->Instantiate<CloakRingEntity>("CloakRing");
        ring.SetPosition(at);
        ring.SetOwner(owner);
        world.Core->Spawn(ring);
        return ring;
    }

    // Holds the pawns the three pointers below refer to, so they are valid only as long as this
    // match lives.
    PawnWorld world{true};
    PawnEntity* hider = nullptr;
    PawnEntity* mate = nullptr;
    PawnEntity* enemy = nullptr;
};

TEST(CloakRingTest, APawnInsideARingOfItsSideIsHiddenFromEnemiesOutside) {
    struct Case {
        const char* Name;
        bool Teams;
        // Who owns the ring: 0 the hider, 1 the mate, 2 the enemy, -1 nobody.
        int RingOwner;
        // Moves the enemy to 3 units from the ring's centre, on the other side from the hider.
        bool EnemyInside;
        bool Expired;
        // The expected answer to whether the hider is cloaked from the enemy.
        bool HiddenFromEnemy;
    };
    // Ownership counts only with teams. The enemy's ring appears twice: with teams it does not
    // hide the hider from him, without teams it does, even though he owns it.
    const Case cases[] = {
        {"own ring, enemy outside", true, 0, false, false, true},
        {"a teammate's ring", true, 1, false, false, true},
        {"an enemy inside the ring sees", true, 0, true, false, false},
        {"an enemy's ring hides nobody from him", true, 2, false, false, false},
        {"without teams every ring hides", false, 2, false, false, true},
        {"an expired ring still hides", true, 0, false, true, true},
        {"a ring whose owner left", true, -1, false, false, false},
    };
    for (const Case& c : cases) {
        RingMatch match(c.Teams);
        PawnEntity* owners[] = {match.hider, match.mate, match.enemy};
        // The -1 row must be caught before the array is indexed; it places a ring without an
        // owner.
        CloakRingEntity& ring = match.PlaceRing(c.RingOwner >= 0 ? owners[c.RingOwner]->Owner() : nullptr);
        if (c.Expired) {
            // The delay counts from the current network time: 1.0 + 0 = 1.0 is above 0, so the
            // timer is armed and already due at the next tick. The ring then counts as expired but
            // still exists, which is the state this row needs.
            ring.SetExplodeTime(0.0f);
            match.world.Core->Tick(PawnWorld::Dt);
            ASSERT_TRUE(ring.IsExpired()) << c.Name;
        }
        if (c.EnemyInside) match.enemy->PlaceAt({-3.0f, 0.6f}, 0.0f);
        EXPECT_EQ(match.hider->IsCloakedFrom(*match.enemy), c.HiddenFromEnemy) << c.Name;
        // Also holds in the row where the enemy is inside, because the hider then shares the ring
        // with him.
        EXPECT_FALSE(match.enemy->IsCloakedFrom(*match.hider)) << c.Name << ": the enemy is not inside";
        if (c.Teams) {
            EXPECT_FALSE(match.hider->IsCloakedFrom(*match.mate)) << c.Name << ": never from a teammate";
        }
    }
}

TEST(CloakRingTest, TwoPawnsInTheSameRingSeeEachOther) {
    RingMatch match(false);
    match.PlaceRing(match.hider->Owner());
    match.enemy->PlaceAt({-2.0f, 0.6f}, 0.0f);
    EXPECT_FALSE(match.hider->IsCloakedFrom(*match.enemy));
    EXPECT_FALSE(match.enemy->IsCloakedFrom(*match.hider));
}

TEST(CloakRingTest, ARingOfSixSecondsHidesForEightThenDisappears) {
    RingMatch match(true);
    auto& engine = match.world.Core->Engine();
    // Undoes the 1.0 set by RingMatch, so the six seconds end at exactly 6.0 and the removal falls
    // at 8.0.
    engine.NetworkTime = 0.0;
    CloakRingEntity& ring = match.PlaceRing(match.hider->Owner());
    ring.SetExplodeTime(6.0f);
    // Expiry and removal are acted on in a tick, so moving the clock alone would change nothing.
    const auto tickAt = [&](double time) {
        engine.NetworkTime = time;
        match.world.Core->Tick(PawnWorld::Dt);
    };
    tickAt(5.9);
    EXPECT_FALSE(ring.IsExpired());
    EXPECT_FALSE(ring.BuildEntityState(nullptr)->Destroyed);
    tickAt(6.0);
    EXPECT_TRUE(ring.IsExpired());
    // Clients are told the ring is destroyed at 6.0, two seconds before the server removes it at
    // 8.0. In between it still hides, as the next check shows.
    EXPECT_TRUE(ring.BuildEntityState(nullptr)->Destroyed);
    EXPECT_TRUE(match.hider->IsCloakedFrom(*match.enemy));
    tickAt(7.9);
    EXPECT_FALSE(ring.IsDestroyed());
    tickAt(8.0);
    EXPECT_TRUE(ring.IsDestroyed());
}

TEST(CloakRingTest, ARingWithoutExplodeTimeStays) {
    RingMatch match(true);
    CloakRingEntity& ring = match.PlaceRing(match.hider->Owner());
    ring.ClearExplodeTime();
    // Far beyond any delay used here, so a timer left armed would have ended the ring.
    match.world.Core->Engine().NetworkTime = 1000.0;
    match.world.Core->Tick(PawnWorld::Dt);
    EXPECT_FALSE(ring.IsExpired() || ring.IsDestroyed());
}

TEST(CloakRingTest, ClientsTakeTheExpiredFlagVisualAndPosition) {
    RingMatch server(true);
    CloakRingEntity& ring = server.PlaceRing(server.hider->Owner(), {3.0f, 4.0f});
    ring.VisualID = 16;
    ring.SetExplodeTime(0.0f);
    server.world.Core->Tick(PawnWorld::Dt);
    const auto state = ring.BuildEntityState(nullptr);

    PawnWorld client(false);
    // The client needs its own template under the same name, because Instantiate clones from the
    // world it is called on.
    client.AddTemplate<CloakRingEntity>("CloakRing");
    CloakRingEntity& copy = client.Core->Instantiate<CloakRingEntity>("CloakRing");
    copy.ApplyEntityState(*state, 1.0);
    EXPECT_TRUE(copy.IsExpired());
    EXPECT_EQ(copy.VisualID, 16);
    EXPECT_EQ(copy.Position(), Vector2D(3.0f, 4.0f));
    // The owner travels as a player ID. This client has no such player, so the ID must be kept
    // without looking the player up.
    EXPECT_EQ(copy.OwnerID(), server.hider->Owner()->PlayerID);
}

TEST(CloakRingTest, ClonesTakeTheTemplatesRadius) {
    PawnWorld world(true);
    // Changed on the template before cloning; the clone below must start with this value.
    world.AddTemplate<CloakRingEntity>("CloakRing")->CollisionRadius = 4.0f;
    CloakRingEntity& ring = world.Core->Instantiate<CloakRingEntity>("CloakRing");
    EXPECT_EQ(ring.CollisionRadius, 4.0f);
    ring.SetPosition({0.0f, 0.0f});
    EXPECT_TRUE(ring.Contains({3.9f, 0.0f}));
    // The edge is outside: at radius 4, a point 3.9 from the centre is contained and one at
    // exactly 4.0 is not.
    EXPECT_FALSE(ring.Contains({4.0f, 0.0f}));
}

// The core draws every entity's overlay from white: the ring's red ray does not tint what follows it.
TEST(CloakRingTest, TheOverlayShowsTheReachInWhiteAndTheAngleInRed) {
    // Declared before the world, which gets a pointer to it, so it is destroyed after the world.
    vireo::test::RecordingDebugDrawer drawer;
    PawnWorld world(true, {}, {}, &drawer);
    world.AddTemplate<CloakRingEntity>("CloakRing")->CollisionRadius =
        10.0f;  // pooled templates keep old values
    CloakRingEntity& ring = world.Core->Instantiate<CloakRingEntity>("CloakRing");
    ring.SetPosition({3.0f, 0.5f});
    ring.SetAngle(0.0f);
    world.AddHuman("after", GameTeam::None, 0);  // an entity drawn after the ring
    world.Core->DrawDebugOverlay();

    const std::vector<std::string>& calls = drawer.Calls;
    const std::string white = vireo::test::RecordingDebugDrawer::White;
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), white);
    const auto circle = std::find(calls.begin(), calls.end(), "circle 3 0.5 10");
    ASSERT_NE(circle, calls.end());
    // Together with the next check this keeps the slice from two calls before the circle to three
    // after it inside the recorded list.
    ASSERT_GE(circle - calls.begin(), 2);
    ASSERT_GE(calls.end() - circle, 4);
    // At angle 0 the ray leaves the centre along +X with length 2. The last white comes from the
    // entity drawn next, which shows that the red did not carry over.
    EXPECT_EQ(
        std::vector<std::string>(circle - 2, circle + 4),
        (std::vector<std::string>{white, white, "circle 3 0.5 10", "color 1 0 0 1", "ray 3 0.5 2 0", white}));
}

// --- airstrikes
// ----------------------------------------------------------------------------------------------

class Airstrikes : public ::testing::Test {
protected:
    // Registering RecordingProjectile as the "Projectile" template makes each drop leave a launch
    // record instead of needing a real flight. The force of 25 is set here so that a test can
    // recognise it in those records.
    Airstrikes() {
        world.AddTemplate<RecordingProjectile>("Projectile");
        for (std::int32_t id :
             {AirstrikeController::AirstrikeRocketWeaponID, AirstrikeController::AirstrikeNapalmWeaponID}) {
            world.Data->AddWeapon(id, 1)->Force = 25.0f;
        }
    }

    // The bounds run from x = 0 to 100 with their top at y = 40; the drops expected below start at
    // y = 50, 10 above that. The strike is handed to the caller and not registered with the core,
    // so the test must tick it itself.
    std::unique_ptr<AirstrikeController> Start(std::int32_t perkType, bool facingLeft) {
        return std::make_unique<AirstrikeController>(player, *world.Core, world.Core->GameData(), perkType,
                                                     facingLeft,
                                                     AABB2D::FromMinMax({0.0f, -10.0f}, {100.0f, 40.0f}));
    }

    // Only moves the clock; a strike reacts at its next Tick.
    void At(double time) { world.Core->Engine().NetworkTime = time; }

    // Must come before player, which is a reference to a player created in this world.
    PawnWorld world{true, {}, CombatCore()};
    PlayerEntity& player = world.AddHuman("pilot", GameTeam::Team1, 0);
};

TEST_F(Airstrikes, ARocketStrikeDropsTwentyAcrossAHundredUnitsAndEndsAtEightPointFour) {
    At(0.0);
    auto strike = Start(static_cast<std::int32_t>(PerkType::AirstrikeRocket), false);
    ASSERT_EQ(strike->RemainingProjectiles(), 20);
    auto& launched = RecordingProjectile::Launched();
    // Ticks land exactly on each drop time (the interval is a float, added to the time of the last drop).
    const double interval = static_cast<double>(AirstrikeController::RocketDropInterval);
    // Summed step by step, as the strike does it, since k times the interval could round
    // differently and miss the exact drop time.
    double due = 0.0;
    for (int k = 0; k < 20; ++k) {
        due += interval;
        // Just short of the due time nothing may drop yet, though Tick still returns true because
        // the strike is running.
        At(due - 1e-4);
        EXPECT_TRUE(strike->Tick());
        EXPECT_EQ(launched.size(), static_cast<std::size_t>(k)) << "drop " << k << " too early";
        At(due);
        EXPECT_TRUE(strike->Tick());
        ASSERT_EQ(launched.size(), static_cast<std::size_t>(k + 1)) << "drop " << k;
        const LaunchRecord& drop = launched.back();
        // The row starts one step of 5 in from the left edge: k = 0 lands at x = 5 and k = 19 at x
        // = 100, the right edge.
        EXPECT_EQ(drop.Position, Vector2D(5.0f + 5.0f * static_cast<float>(k), 50.0f)) << k;
        EXPECT_EQ(drop.Angle, -75.0f);
        EXPECT_EQ(drop.WeaponID, AirstrikeController::AirstrikeRocketWeaponID);
        EXPECT_EQ(drop.Force, 25.0f);
        EXPECT_EQ(drop.Instigator, &player);
        EXPECT_FALSE(drop.Predicted || drop.FiredByCharacter || drop.DoubleDamage);
    }
    EXPECT_NEAR(due, 8.0, 1e-5);
    // After the last drop at 8.0 the strike stays alive for one more interval of 0.4 and ends at
    // 8.4 without a twenty-first projectile.
    At(due + interval - 1e-4);
    EXPECT_TRUE(strike->Tick());
    At(due + interval);
    EXPECT_NEAR(due + interval, 8.4, 1e-5);
    EXPECT_FALSE(strike->Tick());
    EXPECT_EQ(launched.size(), 20u);
}

TEST_F(Airstrikes, FacingLeftTheNapalmRowStartsAtTheRightEdge) {
    // A start other than 0 shows that the drop times count from the start of the strike.
    At(2.0);
    auto strike = Start(static_cast<std::int32_t>(PerkType::AirstrikeNapalm), true);
    EXPECT_EQ(strike->StartTime(), 2.0);
    At(2.25);
    strike->Tick();
    At(2.5);
    strike->Tick();
    auto& launched = RecordingProjectile::Launched();
    ASSERT_EQ(launched.size(), 2u);
    // Mirrored from the right edge: 100 - 5 = 95, then 90.
    EXPECT_EQ(launched[0].Position, Vector2D(95.0f, 50.0f));
    EXPECT_EQ(launched[1].Position, Vector2D(90.0f, 50.0f));
    EXPECT_EQ(launched[0].Angle, 265.0f);
    EXPECT_EQ(launched[0].WeaponID, AirstrikeController::AirstrikeNapalmWeaponID);
}

TEST_F(Airstrikes, OtherPerksAndUnknownWeaponsGiveAnEmptyStrike) {
    At(1.0);
    EXPECT_FALSE(Start(static_cast<std::int32_t>(PerkType::TriggerHappy), false)->Tick());
    // This world has no weapons, so a valid airstrike perk finds nothing to drop and the strike is
    // over at its first tick.
    PawnWorld bare(true);
    auto strike = std::make_unique<AirstrikeController>(
        player, *bare.Core, bare.Core->GameData(), static_cast<std::int32_t>(PerkType::AirstrikeRocket),
        false, AABB2D::FromMinMax({0.0f, 0.0f}, {100.0f, 40.0f}));
    EXPECT_FALSE(strike->Tick());
    EXPECT_TRUE(RecordingProjectile::Launched().empty());
}

TEST_F(Airstrikes, TheCoreRunsRegisteredStrikesAndTheyKeepTheirKills) {
    // The pawn must exist before the strike starts, because its side of the arena decides the
    // direction: x = -50 is left of the centre.
    PawnEntity& pawn = world.MakePawn(player, {-50.0f, 0.6f});
    (void)pawn;
    KillScoring::StartAirstrike(*world.Core, player, static_cast<std::int32_t>(PerkType::AirstrikeRocket));
    ASSERT_EQ(world.Core->RunningAirstrikes().size(), 1u);
    // The core's list is not typed to this controller, so the cast also proves which kind of
    // strike was registered.
    auto* strike = dynamic_cast<AirstrikeController*>(world.Core->RunningAirstrikes()[0].get());
    ASSERT_NE(strike, nullptr);
    EXPECT_EQ(strike->Angle(), 265.0f) << "left of the centre: the row comes from the right";
    PlayerEntity& victim = world.AddHuman("victim", GameTeam::Team2, 1);
    // Kills are noted on the strike itself; the player who called it is not in the list unless
    // added.
    strike->AddKilledPlayer(victim);
    EXPECT_TRUE(strike->HasKilled(victim));
    EXPECT_FALSE(strike->HasKilled(player));
    EXPECT_EQ(strike->KilledPlayers(), std::vector<PlayerEntity*>{&victim});
    EXPECT_EQ(strike->StrikeWeapon()->ID, AirstrikeController::AirstrikeRocketWeaponID);
}

}  // namespace
}  // namespace skyrend::game::test
