// What projectiles do to the world on the server, on the shipped arena "Skyline" (floor top y = 0, a
// platform at y 9..10 over x -32..-16, the outer wall from x = -52 outward).

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "game/core/CoreErrors.h"
#include "game/entities/ProjectileTestSupport.h"

namespace skyrend::game::test {
namespace {

using M = SkyrendNetworkMessages;

// Each test gets a fresh fixture and so a fresh match, which is why weapon IDs such as 603 and 606
// can come back in several tests with different settings. The shooter is created through the
// match, so the match member has to stay declared above it.
class ProjectileHits : public ::testing::Test {
protected:
    ProjectileWorld match{true, "Skyline"};
    PlayerEntity& shooter = match.World.AddHuman("shooter", GameTeam::None, 0);

    // Builds a weapon whose blast gives round numbers: 100 damage and a push of 10 at the centre.
    // The lambda may capture the arguments by reference because Weapon runs it before returning.
    // Tests whose shots must set each other off pass true for exploding.
    WeaponRef Rocket(std::int32_t id, float radius, bool exploding = false) {
        return match.Weapon(id, [&](data::Weapon& w) {
            w.Damage = 100;
            w.DamageRadius = radius;
            w.HitKnockback = 10.0f;
            w.IsExploding = exploding;
            w.ProjectileSize = 0.1f;
        });
    }
};

// Explode is called directly on a motionless shot, so no tick is needed and the blast centre is
// exactly (-24, 12).
TEST_F(ProjectileHits, AreaDamageFallsOffWithDistanceAndPassesThroughWalls) {
    const WeaponRef rocket = Rocket(600, 10.0f);
    DamageProbe& centre = match.Probe({-24.0f, 12.0f});
    DamageProbe& belowPlatform = match.Probe({-24.0f, 7.0f});  // the platform lies between
    DamageProbe& rim = match.Probe({-24.0f, 2.0f});
    // 10.1 units from the centre against a radius of 10. The probe's body of 0.5 would still
    // overlap the blast, so this pins that distance is measured to the target's position and not
    // to its edge.
    DamageProbe& outside = match.Probe({-24.0f, 1.9f});
    ProjectileEntity& p = match.Fire(&shooter, rocket, {-24.0f, 12.0f}, 0.0f, 0.0f);
    p.Explode(&shooter, 10.0f, 100, nullptr, rocket);

    struct Expected {
        DamageProbe* Probe;
        std::int32_t Damage;
        Vector2D Push;
    };
    // Damage and push shrink linearly with distance. Five units away in a radius of 10 leaves
    // half: 50 damage and a push of 5, directed away from the blast and so downwards. At the
    // centre there is no such direction, and the full push goes straight up. Exactly on the rim
    // the message is still sent, with 0 damage.
    for (const Expected& e : {Expected{&centre, 100, {0.0f, 10.0f}},
                              Expected{&belowPlatform, 50, {0.0f, -5.0f}}, Expected{&rim, 0, {0.0f, 0.0f}}}) {
        ASSERT_EQ(e.Probe->Received.size(), 1u);
        const DamageMessage& m = e.Probe->Received[0];
        EXPECT_EQ(m.Damage, e.Damage);
        EXPECT_NEAR(m.ForcePush.X, e.Push.X, 1e-4f);
        EXPECT_NEAR(m.ForcePush.Y, e.Push.Y, 1e-4f);
        EXPECT_FALSE(m.CanGib);
        EXPECT_EQ(m.Instigator, &shooter);
        EXPECT_EQ(m.Projectile, static_cast<IProjectile*>(&p));
    }
    EXPECT_TRUE(outside.Received.empty());
}

// The shot covers one unit per tick and the victim stands 10 units ahead, so 15 ticks are ample.
// The bystander is 2 units above the line of flight, too far to be touched by the shot itself but
// well inside the blast radius of 4.
TEST_F(ProjectileHits, ADirectHitTakesTheFullDamageAndBystandersTheAreaDamage) {
    const WeaponRef rocket = Rocket(601, 4.0f);
    DamageProbe& victim = match.Probe({-30.0f, 5.0f});
    DamageProbe& bystander = match.Probe({-30.0f, 7.0f});
    ProjectileEntity& p = match.Fire(&shooter, rocket, {-40.0f, 5.0f}, 0.0f, 30.0f);
    match.Ticks(15);
    EXPECT_TRUE(p.IsDestroyed());
    // One message, not two: the victim of the direct hit is left out of the area damage that
    // follows.
    ASSERT_EQ(victim.Received.size(), 1u);
    EXPECT_EQ(victim.Received[0].Damage, 100);
    EXPECT_NEAR(victim.Received[0].ForcePush.X, 10.0f, 1e-4f);  // along the flight
    ASSERT_EQ(bystander.Received.size(), 1u);
    // Bounds rather than an exact value, because the falloff depends on where along its path the
    // shot touched the victim.
    EXPECT_GT(bystander.Received[0].Damage, 0);
    EXPECT_LT(bystander.Received[0].Damage, 100);
}

// With a radius of 5 the first mine reaches the second, 3 units away, but not the third at 7. The
// second then reaches the third at 4, while the last mine, 13 units beyond that, stays out of the
// chain.
TEST_F(ProjectileHits, AChainSendsOneDestroyMessagePerDetonatedProjectile) {
    const WeaponRef mine = Rocket(602, 5.0f, true);
    ProjectileEntity& first = match.Fire(&shooter, mine, {-40.0f, 5.0f}, 0.0f, 0.0f);
    ProjectileEntity& second = match.Fire(&shooter, mine, {-37.0f, 5.0f}, 0.0f, 0.0f);
    ProjectileEntity& third =
        match.Fire(&shooter, mine, {-33.0f, 5.0f}, 0.0f, 0.0f);  // reached from the second
    ProjectileEntity& apart = match.Fire(&shooter, mine, {-20.0f, 5.0f}, 0.0f, 0.0f);
    // The IDs are read while the mines are still live, before the blast destroys them.
    const std::uint32_t secondID = second.NetworkID().Value;
    const std::uint32_t thirdID = third.NetworkID().Value;
    first.Explode(&shooter, 5.0f, 100, nullptr, mine);
    std::vector<std::uint32_t> destroyed;
    for (const SentMessage& m : match.World.Room.SentOfType(MessageId(M::MsgDestroyProjectile))) {
        EXPECT_EQ(m.Channel, vireo::QoSChannel::Reliable);
        destroyed.push_back(
            vireo::DataReader::Get(m.Body, static_cast<std::int32_t>(m.Body.size()))->ReadUInt32());
    }
    // The list is in order of detonation. The first mine is missing from it because the test
    // exploded it by a direct call, and that call announces only the projectiles it sets off.
    EXPECT_EQ(destroyed, (std::vector<std::uint32_t>{secondID, thirdID}));
    EXPECT_TRUE(second.IsDestroyed());
    EXPECT_TRUE(third.IsDestroyed());
    EXPECT_FALSE(apart.IsDestroyed());
}

// The shooter is passed both as owner and to Explode, yet the damage message names no instigator.
// The weapon's ID is what selects this case.
TEST_F(ProjectileHits, TheBombsExplosionCreditsNobody) {
    const WeaponRef blast = match.Weapon(ProjectileEntity::BombExplosionID, [](data::Weapon& w) {
        w.Damage = 50;
        w.DamageRadius = 3.0f;
    });
    DamageProbe& probe = match.Probe({-30.0f, 5.0f});
    ProjectileEntity& p = match.Fire(&shooter, blast, {-30.0f, 5.0f}, 0.0f, 0.0f);
    p.Explode(&shooter, 3.0f, 50, nullptr, blast);
    ASSERT_EQ(probe.Received.size(), 1u);
    EXPECT_EQ(probe.Received[0].Instigator, nullptr);
}

// Contact comes within the first 5 ticks, as the victim is 4 units away and the shot flies one
// unit per tick. The fuse of 0.5 s is then 15 ticks long.
TEST_F(ProjectileHits, AStickyShotSticksFirstAndDetonatesOnItsTimer) {
    const WeaponRef sticky = match.Weapon(603, [](data::Weapon& w) {
        w.IsSticky = true;
        w.StickExplodeTime = 0.5f;
        w.Damage = 40;
        w.DamageRadius = 2.0f;
        w.ProjectileSize = 0.1f;
    });
    DamageProbe& victim = match.Probe({-36.0f, 5.0f});
    ProjectileEntity& p = match.Fire(&shooter, sticky, {-40.0f, 5.0f}, 0.0f, 30.0f);
    match.Ticks(5);
    ASSERT_EQ(p.StuckEntity(), static_cast<vireo::GameEntity*>(&victim));
    EXPECT_TRUE(victim.Received.empty());
    // Moving the victim off the line of flight makes the next check meaningful: a shot that merely
    // stopped at the point of contact would still be near y = 5.
    victim.SetPosition({-36.0f, 8.0f});
    match.Ticks(1);
    EXPECT_EQ(p.Position(), victim.Position());  // follows the entity
    match.Ticks(15);
    EXPECT_TRUE(p.IsDestroyed());
    ASSERT_EQ(victim.Received.size(), 1u);  // the direct part only: the area part leaves it out
    EXPECT_EQ(victim.Received[0].Damage, 40);
    // The push is straight up here, unlike a hit in flight, which pushes along the shot's path.
    EXPECT_EQ(victim.Received[0].ForcePush, Vector2D(0.0f, 10.0f));
}

// The fuse of 5 s cannot run out in the 6 ticks of this test, so the shot can end only because its
// victim went away. The bystander, one unit from the victim and inside the radius of 5, would
// record any explosion.
TEST_F(ProjectileHits, AShotStuckToADespawnedEntityVanishesWithoutExploding) {
    const WeaponRef sticky = match.Weapon(603, [](data::Weapon& w) {
        w.IsSticky = true;
        w.StickExplodeTime = 5.0f;
        w.DamageRadius = 5.0f;
        w.ProjectileSize = 0.1f;
    });
    DamageProbe& victim = match.Probe({-36.0f, 5.0f});
    // Spawned explicitly so that it can be despawned through the core below.
    match.World.Core->Spawn(victim);
    DamageProbe& bystander = match.Probe({-36.0f, 6.0f});
    ProjectileEntity& p = match.Fire(&shooter, sticky, {-40.0f, 5.0f}, 0.0f, 30.0f);
    match.Ticks(5);
    ASSERT_NE(p.StuckEntity(), nullptr);
    match.World.Core->Despawn(victim);
    match.Ticks(1);
    EXPECT_TRUE(p.IsDestroyed());
    EXPECT_TRUE(bystander.Received.empty());
}

// The cluster finds its child weapon by ID, so 605 must exist before the impact. Its ShootAmount
// of 4 sets the number of fragments.
TEST_F(ProjectileHits, FragmentsLeaveAWallAlongTheMirroredDirection) {
    match.Weapon(605, [](data::Weapon& w) {
        w.Force = 20.0f;
        w.ShootAmount = 4;
    });
    const WeaponRef cluster = match.Weapon(604, [](data::Weapon& w) {
        w.IsFragmenting = true;
        w.ChildWeaponID = 605;
    });
    match.Fire(&shooter, cluster, {-40.0f, 1.0f}, -45.0f, 30.0f);  // down and right onto the floor
    match.Ticks(3);
    std::vector<ProjectileEntity*> fragments = match.Live();
    ASSERT_EQ(fragments.size(), 4u);
    for (const ProjectileEntity* f : fragments) {
        EXPECT_TRUE(f->IsFragment());
        // StartPos stays at the launch point while the fragment flies on: 0.01 is the gap a shot
        // keeps from a surface it hits, and 0.1 is a further step away from the floor.
        EXPECT_NEAR(f->StartPos().Y, 0.01f + 0.1f, 1e-4f);
        EXPECT_GT(f->Velocity().Y, 0.0f);  // up off the floor
        // A shot at -45 degrees mirrored on the floor normal (0, 1) leaves at +45 degrees, so X
        // keeps its sign while Y turns over.
        EXPECT_GT(f->Velocity().X, 0.0f);
        // Kills by a fragment count for the cluster weapon that was fired, not for child weapon
        // 605.
        EXPECT_EQ(f->KillWeaponInfo(), cluster);
    }
}

TEST_F(ProjectileHits, AnIncendiaryClusterLaysNineFlamesOnAWideFloorAndNoneWithoutAFloor) {
    // Set on the template before firing, since the flames are made from it. Half of 0.6 is 0.3,
    // less than the spacing of one unit.
    match.FlameTemplate->Radius = 0.6f;  // flames a unit apart do not replace each other
    const WeaponRef napalm = match.Weapon(606, [](data::Weapon& w) {
        w.IsFragmenting = true;
        w.IsIncendiary = true;
        w.ShootInterval = 0.5f;
    });
    match.Fire(&shooter, napalm, {-40.0f, 1.2f}, -90.0f, 30.0f);
    match.Ticks(3);
    std::vector<FlameEntity*> flames = match.Live<FlameEntity>();
    ASSERT_EQ(flames.size(), 9u);
    std::vector<float> xs;
    for (const FlameEntity* f : flames) {
        EXPECT_NEAR(f->Position().Y, 0.0f, 1e-4f);
        EXPECT_EQ(f->Owner(), &shooter);
        EXPECT_EQ(f->WeaponInfo, napalm);
        xs.push_back(f->Position().X);
    }
    std::sort(xs.begin(), xs.end());
    // Four flames on each side of the impact at x = -40, plus one on it, span -44 to -36.
    EXPECT_NEAR(xs.front(), -44.0f, 1e-3f);
    EXPECT_NEAR(xs.back(), -36.0f, 1e-3f);

    // At a wall with no floor within 4 units below the impact.
    match.Fire(&shooter, napalm, {-50.0f, 20.0f}, 180.0f, 30.0f);
    match.Ticks(3);
    // Still nine: the wall hit added none, and the earlier flames are still burning.
    EXPECT_EQ(match.Live<FlameEntity>().size(), 9u);
}

TEST_F(ProjectileHits, ANewFlameNearAnOwnFlameTakesItsPlace) {
    match.FlameTemplate->Radius = 4.0f;
    const WeaponRef torch = match.Weapon(607, [](data::Weapon& w) {
        w.IsIncendiary = true;
        w.ShootInterval = 0.5f;
    });
    match.Fire(&shooter, torch, {-40.0f, 1.2f}, -90.0f, 30.0f);
    match.Ticks(3);
    ASSERT_EQ(match.Live<FlameEntity>().size(), 1u);
    // Copied by value, because this flame may be gone after the second shot.
    const Vector2D first = match.Live<FlameEntity>()[0]->Position();
    match.Fire(&shooter, torch, {-39.0f, 1.2f}, -90.0f, 30.0f);  // within half a flame radius
    match.Ticks(3);
    const std::vector<FlameEntity*> flames = match.Live<FlameEntity>();
    ASSERT_EQ(flames.size(), 1u);
    // The second shot lands at x = -39, one unit from the first flame and within half its radius,
    // 2. The single flame left stands at the first impact, not at the new one.
    EXPECT_EQ(flames[0]->Position(), first);
}

// A flame template that cannot be found is a data error found when the templates load; should a projectile
// still meet one at run time, the fire is skipped with an error and the match goes on.
TEST_F(ProjectileHits, AMissingFlameTemplateFailsTheLoadAndIsSkippedInAMatch) {
    // A separate table keeps the failed registration away from the templates of the running match.
    vireo::EntityTable table;
    EXPECT_THROW(RegisterProjectileTemplates(table, "no-such-flame"), InvalidOperationError);
    // Changed before the shot is fired, so that the projectile made from this template carries the
    // bad reference into the match.
    match.ProjectileTemplate->FlameEntityTemplate = "no-such-flame";
    EXPECT_THROW(ValidateProjectileTemplates(match.World.Table), InvalidOperationError);

    const WeaponRef napalm = match.Weapon(606, [](data::Weapon& w) {
        w.IsFragmenting = true;
        w.IsIncendiary = true;
        w.ShootInterval = 0.5f;
    });
    ProjectileEntity& p = match.Fire(&shooter, napalm, {-40.0f, 1.2f}, -90.0f, 30.0f);
    EXPECT_NO_THROW(match.Ticks(3));
    EXPECT_TRUE(p.IsDestroyed());
    EXPECT_TRUE(match.Live<FlameEntity>().empty());
    EXPECT_TRUE(match.World.Log.Contains("Missing or invalid flame entity template reference"));
}

}  // namespace
}  // namespace skyrend::game::test
