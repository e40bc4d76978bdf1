// Server flight of projectiles on the shipped arena "Skyline": floors with their top at y = 0 (x -52..-5 and
// 5..52), 1-unit platforms at y 9..10 (x -32..-16 and 16..32), 3-unit outer walls from x = 52 outward and a
// bridge (which shots pass) over the pit.

#include <cmath>

#include <gtest/gtest.h>

#include "game/entities/CombatTestSupport.h"
#include "game/entities/ProjectileTestSupport.h"
#include "support/FakeServerClient.h"

namespace skyrend::game::test {
namespace {

using M = SkyrendNetworkMessages;

class ProjectileFlight : public ::testing::Test {
protected:
    ProjectileWorld match{true, "Skyline"};
    PlayerEntity& shooter = match.World.AddHuman("shooter", GameTeam::None, 0);
};

TEST_F(ProjectileFlight, BouncesCountFromASquaredSpeedOfTwentyFiveAndGrazingHitsStop) {
    const WeaponRef bouncy = match.Weapon(500, [](data::Weapon& w) { w.ForceBounce = 0.5f; });
    struct Case {
        Vector2D Velocity;
        bool Bounced;
        bool Stopped;
    };
    // The displacement always crosses the floor; the velocity decides how the hit goes.
    for (const Case c : {Case{{0.0f, -5.0f}, true, false}, Case{{0.0f, -4.99f}, false, false},
                         Case{{5.0f, 0.0f}, true, true}}) {
        ProjectileEntity& p = match.Fire(&shooter, bouncy, {-40.0f, 0.5f}, -90.0f, 5.0f);
        p.SetVelocity(c.Velocity);
        const ProjectileEntity::MoveResult move = p.Move({0.0f, -1.0f});
        SCOPED_TRACE(c.Velocity);
        EXPECT_EQ(move.Bounced, c.Bounced);
        EXPECT_EQ(move.Stopped, c.Stopped);
        EXPECT_EQ(move.Normal, Vector2D(0.0f, 1.0f));
        EXPECT_NEAR(p.Position().Y, 0.01f, 1e-5f);
        if (!c.Stopped) {
            EXPECT_NEAR(p.Velocity().Y, -c.Velocity.Y, 1e-5f);  // restitution 2 x 0.5
        }
    }
    EXPECT_EQ(ProjectileEntity::Bounce({3.0f, -4.0f}, {0.0f, 1.0f}, 0.5f), Vector2D(1.5f, 2.0f));
}

// A drilling shot enters a wall only when it hits steeply and the wall ends within four units (an even
// number of edges crossed), and it drills at most one wall.
TEST_F(ProjectileFlight, DrillingFollowsTheParityOfTheEdgesAhead) {
    const WeaponRef drill = match.Weapon(501, [](data::Weapon& w) {
        w.IsDrilling = true;
        w.DrillDampening = 0.5f;
        w.ExplodeTime = 5.0f;
    });
    struct Case {
        const char* Name;
        Vector2D From;
        float Angle;
        bool Drills;
    };
    const Case cases[] = {
        {"straight down through a platform", {-24.0f, 12.3f}, -90.0f, true},
        {"45 degrees into a 3-unit wall: 4.24 units of wall", {-49.0f, 10.0f}, -135.0f, false},
        {"shallow along a wall", {-51.5f, 20.0f}, -114.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ProjectileEntity& p = match.Fire(&shooter, drill, c.From, c.Angle, 30.0f);
        bool entered = false;
        for (int i = 0; i < 45 && !p.IsDestroyed(); ++i) {
            match.Ticks(1);
            entered = entered || p.IsInWall();
        }
        ASSERT_FALSE(p.IsDestroyed());
        EXPECT_EQ(entered, c.Drills);
        EXPECT_EQ(p.HasTraversedWall(), c.Drills);
        EXPECT_FALSE(p.IsInWall());
        if (c.Drills) {
            // Through the platform, then held on the floor, which it may not drill as well.
            EXPECT_NEAR(p.Position().Y, 0.01f, 1e-4f);
        } else {
            EXPECT_GT(p.Position().X, -52.0f);
        }
        match.World.Core->Despawn(p);
        p.Destroy();
    }
}

// One damped step may cross a whole thin wall; the shot then comes out beyond the far side instead of
// being put back just inside the entry surface, where it would stay stuck.
TEST_F(ProjectileFlight, AFastDrillThatCrossesAWallInOneStepComesOutBeyondIt) {
    const WeaponRef drill = match.Weapon(501, [](data::Weapon& w) {
        w.IsDrilling = true;
        w.DrillDampening = 0.5f;
    });
    ProjectileEntity& p = match.Fire(&shooter, drill, {-24.0f, 14.0f}, -90.0f, 150.0f);
    match.Ticks(1);
    ASSERT_TRUE(p.HasTraversedWall());
    EXPECT_LT(p.Position().Y, 9.0f);
    EXPECT_FALSE(p.IsInWall());
    EXPECT_NEAR(p.Velocity().Y, -150.0f, 1e-3f);
}

TEST_F(ProjectileFlight, ABoomerangTurnsAtItsSlowestPointAndAtWalls) {
    const WeaponRef boomerang = match.Weapon(502, [](data::Weapon& w) {
        w.ForceAcceleration = -30.0f;
        w.ExplodeTime = 3.0f;
    });
    ProjectileEntity& open = match.Fire(&shooter, boomerang, {-40.0f, 5.0f}, 0.0f, 30.0f);
    ProjectileEntity& walled = match.Fire(&shooter, boomerang, {45.0f, 5.0f}, 0.0f, 30.0f);
    match.Ticks(9);
    // The wall at x 52 turned it: time lived becomes the lifetime minus the time lived so far.
    EXPECT_LT(walled.Velocity().X, 0.0f);
    EXPECT_GT(walled.Lifetime(), 2.5f);
    EXPECT_GT(open.Velocity().X, 0.0f);
    match.Ticks(22);  // 31 ticks: the speed fell by 1 per tick and ran out after 29
    EXPECT_LT(open.Velocity().X, 0.0f);
    EXPECT_GT(open.Lifetime(), 2.0f);
    EXPECT_LT(open.Lifetime(), 2.25f);
    EXPECT_GT(open.StartPos().X, open.Position().X - 16.0f);
}

TEST_F(ProjectileFlight, ShotsNeverHitTheirShooterTeamMatesOrTheDead) {
    const WeaponRef gun = match.Weapon(503, [](data::Weapon& w) { w.ProjectileSize = 0.1f; });
    PlayerEntity& mate = match.World.AddHuman("mate", GameTeam::None, 1);
    DamageProbe& own = match.Probe({-38.0f, 3.0f});
    own.OwnerPlayer = &shooter;
    shooter.Team = GameTeam::Team1;
    mate.Team = GameTeam::Team1;
    DamageProbe& friendly = match.Probe({-36.0f, 3.0f});
    friendly.OwnerPlayer = &mate;
    DamageProbe& dead = match.Probe({-34.0f, 3.0f});
    dead.Alive = false;
    DamageProbe& target = match.Probe({-30.0f, 3.0f});
    PawnEntity& pawn = match.World.MakePawn(shooter, {-40.0f, 3.0f});
    ProjectileEntity& p = match.Fire(&shooter, gun, pawn.Position(), 0.0f, 30.0f);
    match.Ticks(20);
    EXPECT_TRUE(p.IsDestroyed());
    EXPECT_TRUE(own.Received.empty());
    EXPECT_TRUE(friendly.Received.empty());
    EXPECT_TRUE(dead.Received.empty());
    ASSERT_EQ(target.Received.size(), 1u);
    EXPECT_EQ(target.Received[0].Damage, 10);
    EXPECT_EQ(target.Received[0].Instigator, &shooter);
    EXPECT_EQ(shooter.TotalHits, 1);
}

TEST_F(ProjectileFlight, APenetratingBoomerangHitsAnEntityOnceEachWay) {
    const WeaponRef blade = match.Weapon(504, [](data::Weapon& w) {
        w.IsPenetrating = true;
        w.ForceAcceleration = -30.0f;
        w.ProjectileSize = 0.1f;
    });
    DamageProbe& near = match.Probe({-35.0f, 5.0f});
    DamageProbe& far = match.Probe({-30.0f, 5.0f});
    match.Fire(&shooter, blade, {-40.0f, 5.0f}, 0.0f, 30.0f);
    match.Ticks(70);
    EXPECT_EQ(near.Received.size(), 2u);
    EXPECT_EQ(far.Received.size(), 2u);
    EXPECT_EQ(shooter.TotalHits, 2);  // counted for the first victim of each leg only
}

// A connected shooter's shots sweep the match as its client saw it: every other pawn is rewound and put
// back, while the shooter's own pawn stays where it is and is neither rewound nor restored.
TEST(ProjectileLagCompensation, TheShooterStaysInThePresentWhileItsShotsSweepTheRewoundMatch) {
    // The shipped combat makers: weapon contexts, whose round trip sets the rewind time.
    ProjectileWorld match{true, "Skyline", {}, CombatCore()};
    vireo::test::FakeServerClient connection(1, {}, {.RTT = 100.0f});
    PlayerEntity& shooter = match.World.Core->CreatePlayer(match.World.PlayerTemplate, "shooter", 5, 1, 100,
                                                           GameTeam::None, &connection);
    match.World.Core->Spawn(shooter);
    PawnEntity& pawn = match.World.MakePawn(shooter, {-40.0f, 0.6f});
    const WeaponRef gun = match.Weapon(505, [](data::Weapon& w) { w.ProjectileSize = 0.1f; });
    pawn.SetPrimaryWeapon(gun);
    PawnEntity& faller = match.World.MakePawn(match.World.AddBot("faller", GameTeam::None), {-20.0f, 8.0f});
    match.Ticks(10);  // history to rewind into, while the other pawn falls

    ProjectileEntity& shot = match.Fire(&shooter, gun, {-39.0f, 20.0f}, 90.0f, 10.0f);
    ASSERT_GT(shot.LagCompRewindTime(), 0.0f);
    const Vector2D shooterAt = pawn.MainContext().Character->Position();
    const Vector2D fallerAt = faller.MainContext().Character->Position();
    EXPECT_FALSE(shot.CheckDamage(shot.Position(), shot.Position() + Vector2D(0.0f, 1.0f)));
    EXPECT_EQ(pawn.MainContext().Character->Position(), shooterAt);
    EXPECT_EQ(faller.MainContext().Character->Position(), fallerAt);
    EXPECT_FALSE(pawn.DisableRewinding()) << "excluded for the sweep only";
    match.Ticks(5);  // the shot's own sweeps
    EXPECT_FALSE(shot.IsDestroyed());
    EXPECT_FALSE(match.World.Log.Contains("Failed to restore frame"));
}

// The pawn tests' arena: portal 1 at (20, 1.5) on the floor leads to portal 2; both send bodies to the right.
TEST(ProjectilePortals, AShotPassesOnePortalAndTheNextPortalHitIsAWall) {
    ArenaLayout layout;
    layout.PortalB = {-20.0f, 1.5f};
    ProjectileWorld match(true, "", layout);
    PlayerEntity& shooter = match.World.AddHuman("shooter", GameTeam::None, 0);
    const WeaponRef lob = match.Weapon(505, [](data::Weapon& w) {
        w.CanTeleport = true;
        w.ProjectileSize = 0.2f;
        w.ForceGravity = 20.0f;
    });
    ProjectileEntity& p = match.Fire(&shooter, lob, {20.0f, 2.5f}, -90.0f, 15.0f);
    match.Ticks(6);
    ASSERT_TRUE(p.HasTeleported);
    EXPECT_GT(p.Velocity().Y, 0.0f);  // same portal angles: it leaves portal 2 the way it entered portal 1
    EXPECT_NEAR(p.Position().X, -20.0f, 1e-4f);
    const auto hits = match.World.Room.SentOfType(MessageId(M::MsgPortalHit));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].Channel, vireo::QoSChannel::Unreliable);
    const auto reader = vireo::DataReader::Get(hits[0].Body, static_cast<std::int32_t>(hits[0].Body.size()));
    EXPECT_EQ(reader->ReadUInt16(), 1);
    EXPECT_EQ(reader->ReadUInt16(), 2);
    EXPECT_FALSE(reader->ReadBool());
    match.Ticks(60);  // falls back onto the floor, no second teleport: the flight ends there
    EXPECT_TRUE(p.IsDestroyed());
    EXPECT_EQ(match.World.Room.SentOfType(MessageId(M::MsgPortalHit)).size(), 1u);
}

}  // namespace
}  // namespace skyrend::game::test
