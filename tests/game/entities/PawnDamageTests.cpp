/*
 * Drives a server-side pawn through damage messages, hit queries, respawns and input packets, and
 * checks the health, shields, scores and outgoing room messages that result. Most tests share one
 * fixture: a fresh world with a Team1 victim whose pawn stands near the origin, a teammate and an
 * enemy. A test registers the perks, weapons or game modes it needs in the world's data, sends a
 * message to the pawn, then reads back the pawn, the player records or the bytes the room
 * recorded. The order of steps within a test matters, because health, charge and sent messages
 * carry over from one hit to the next unless the test resets them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/arena/CollisionUtils.h"
#include "game/core/HitQueries.h"
#include "game/core/KillScoring.h"
#include "game/entities/PawnTestSupport.h"
#include "game/entities/SurvivalBaseEntity.h"

namespace skyrend::game::test {
namespace {

// Members initialise from top to bottom, so world has to stay first: the players and the pawn are
// references obtained from it, and the pawn needs its victim to exist. GoogleTest builds a new
// fixture for each test, so nothing leaks between tests.
class PawnDamage : public ::testing::Test {
protected:
    PawnWorld world{true};
    PlayerEntity& victim = world.AddHuman("victim", GameTeam::Team1, 0);
    PlayerEntity& mate = world.AddHuman("mate", GameTeam::Team1, 1);
    PlayerEntity& enemy = world.AddHuman("enemy", GameTeam::Team2, 2);
    PawnEntity& pawn = world.MakePawn(victim, {0.0f, 0.6f});

    // Builds a hit without projectile or weapon and with the flag that lets a blow gib switched
    // off. A null instigator stands for damage dealt by the world.
    DamageMessage Hit(std::int32_t damage, PlayerEntity* instigator, Vector2D push = {}) {
        return DamageMessage(damage, 0.0f, false, instigator, nullptr, nullptr, push);
    }
};

TEST_F(PawnDamage, TeamRulesShapeTheDamage) {
    struct Case {
        const char* Name;
        PlayerEntity* Instigator;
        std::int32_t Damage;
        std::int32_t Health;
    };
    // All cases deal 40 points to 100 health. Own damage is scaled, 40 x 0.75 = 30, which leaves
    // 70; a teammate's hit is dropped; an enemy's hit and one without an instigator count in full
    // and leave 60.
    for (const Case c : {Case{"self x0.75", &victim, 40, 70}, Case{"teammate", &mate, 40, 100},
                         Case{"enemy", &enemy, 40, 60}, Case{"world", nullptr, 40, 60}}) {
        // Health is refilled in each pass, so a case does not depend on the ones before it.
        pawn.SetHealth(100.0f);
        pawn.ReceiveMessage(Hit(c.Damage, c.Instigator));
        EXPECT_EQ(pawn.Health(), c.Health) << c.Name;
    }
}

TEST_F(PawnDamage, ShieldsAbsorbFirstAndTheReflectorRechargesAt50) {
    pawn.SuperShield = 10;
    pawn.ReceiveMessage(FillShieldsMessage{15});
    // The super shield takes 10 and the shield 15 of the 30 points, so only 5 reach health: 100 -
    // 5 = 95.
    pawn.ReceiveMessage(Hit(30, &enemy));
    EXPECT_EQ(pawn.SuperShield, 0);
    EXPECT_EQ(pawn.Shield(), 0);
    EXPECT_EQ(pawn.Health(), 95);

    world.Data->AddPerk(15, 10);
    // Both shields are empty by now, so with health back at 100 each further loss is what the
    // reflector let through.
    pawn.SetHealth(100.0f);
    pawn.ApplyPerk(PerkType::Reflector);
    ASSERT_FLOAT_EQ(pawn.ReflectorCharge(), 50.0f);
    pawn.ReceiveMessage(Hit(30, &enemy));  // 50 -> 20
    EXPECT_FLOAT_EQ(pawn.ReflectorCharge(), 20.0f);
    EXPECT_EQ(pawn.Health(), 80);          // truncate(30 x 0.67)
    pawn.ReceiveMessage(Hit(30, &enemy));  // 20 - 30 <= 0: full again
    EXPECT_FLOAT_EQ(pawn.ReflectorCharge(), 50.0f);
    // The hit that uses up the charge is still reduced as a whole: another 20 points pass and 80 -
    // 20 = 60. The recharge does not let the excess of that hit through in full.
    EXPECT_EQ(pawn.Health(), 60);
}

TEST_F(PawnDamage, TheReflectorPassesTwoThirdsOfEachHitTruncated) {
    world.Data->AddPerk(15, 10);
    struct Case {
        std::int32_t Damage;
        std::int32_t Passed;  // truncate(damage x 0.67)
    };
    // Truncation shows where rounding would differ: 1 x 0.67 passes 0, and 149 x 0.67 = 99.83
    // passes 99, not 100. With 100 or 300 the exact product is whole, so arithmetic that lands
    // slightly below it would lose a point.
    for (const Case c : {Case{1, 0}, Case{2, 1}, Case{30, 20}, Case{100, 67}, Case{149, 99}, Case{200, 134},
                         Case{300, 201}, Case{1000, 670}}) {
        constexpr std::int32_t Reserve = 100000;
        pawn.SuperShield = Reserve;  // takes every passed point, so the pawn never dies
        // Applying the perk again puts a reflector in place for each case, whatever the previous
        // hit did to its charge. Damage far above the 50 points of charge is still scaled as one
        // hit, so 300 passes 201.
        pawn.ApplyPerk(PerkType::Reflector);
        pawn.ReceiveMessage(Hit(c.Damage, &enemy));
        // The reflector acts before the super shield, so the drop in the reserve is exactly the
        // amount passed on, and health stays untouched.
        EXPECT_EQ(Reserve - pawn.SuperShield, c.Passed) << c.Damage;
        EXPECT_EQ(pawn.Health(), 100) << c.Damage;
    }
}

TEST_F(PawnDamage, MinHealthAndDeathScheduleTheRespawn) {
    pawn.MinHealth = 5;
    // MinHealth is a floor for damage: 500 points against 100 health stop at 5, and the pawn lives
    // on.
    pawn.ReceiveMessage(Hit(500, &enemy));
    EXPECT_EQ(pawn.Health(), 5);
    // Without the floor the same hit kills. The overshoot is not kept, so raw health ends at
    // exactly 0 instead of a negative number.
    pawn.MinHealth = 0;
    pawn.ReceiveMessage(Hit(500, &enemy));
    EXPECT_FALSE(pawn.IsAlive());
    EXPECT_EQ(pawn.RawHealth(), 0.0f);
    EXPECT_EQ(pawn.Killer(), &enemy);
    EXPECT_EQ(victim.Deaths, 1);
    EXPECT_EQ(enemy.Kills, 1);
    EXPECT_TRUE(victim.HasDiedThisRound);
    // Two hits have landed, but only the lethal one counts as a death, so the room has seen a
    // single message of type 20.
    EXPECT_EQ(world.Room.SentOfType(20).size(), 1u);
    // A dead pawn still reports the hit but changes nothing.
    const auto before = world.Room.SentOfType(21).size();
    pawn.ReceiveMessage(Hit(10, &enemy));
    EXPECT_EQ(world.Room.SentOfType(21).size(), before + 1);
    EXPECT_EQ(victim.Deaths, 1);
}

TEST_F(PawnDamage, GibsAtMinus50WhenTheBlowMayGib) {
    // The limit is inclusive: 100 - 149 = -49 leaves a body, 100 - 150 = -50 gibs.
    for (const auto& [damage, gib] : {std::pair{149, false}, std::pair{150, true}}) {
        // Both blows are lethal, so the pawn has to be brought back to full health before each of
        // them.
        pawn.Respawn();
        // A respawn time of -10 puts the pawn past its spawn ghosting when the blow lands.
        pawn.SetScheduledRespawnTime(-10.0);
        pawn.ReceiveMessage(DamageMessage(damage, 0.0f, true, &enemy, nullptr, nullptr, {}));
        EXPECT_EQ(pawn.IsGib(), gib) << damage;
    }
}

TEST_F(PawnDamage, AForcedJetpackDeathNeverGibs) {
    auto weapon = world.Data->AddWeapon(77, 3);
    // The blow may gib and would take health to -400, far below the limit of -50, so this flag
    // alone decides that the body stays whole.
    pawn.ForceJetpackDeath = true;
    pawn.ReceiveMessage(DamageMessage(500, 0.0f, true, &enemy, nullptr, weapon, {}));
    EXPECT_TRUE(pawn.IsJetpackDeath());
    EXPECT_FALSE(pawn.IsGib());
}

TEST_F(PawnDamage, AnAirstrikeNeedsAnInstigatorInTheArena) {
    KillScoring::StartAirstrike(*world.Core, enemy, static_cast<std::int32_t>(PerkType::AirstrikeRocket));
    // The enemy has no pawn yet, so the call ends without sending anything. The same call after
    // MakePawn sends one message.
    EXPECT_TRUE(world.Room.SentOfType(25).empty());
    world.MakePawn(enemy, {5.0f, 0.6f});
    KillScoring::StartAirstrike(*world.Core, enemy, static_cast<std::int32_t>(PerkType::AirstrikeRocket));
    const auto sent = world.Room.SentOfType(25);
    ASSERT_EQ(sent.size(), 1u);
    // The body holds the instigator's player ID and nothing else; a further field would make the
    // byte comparison fail.
    EXPECT_EQ(sent[0].Body, WrittenBytes([&](vireo::IDataWriter& w) { w.WriteUInt16(enemy.PlayerID); }));
}

TEST_F(PawnDamage, Message21IsBitExact) {
    auto weapon = world.Data->AddWeapon(77, 3);
    pawn.ReceiveMessage(DamageMessage(40, 0.0f, false, &victim, nullptr, weapon, {1.5f, -2.0f}));
    const auto sent = world.Room.SentOfType(21);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Channel, vireo::QoSChannel::Unreliable);
    // The fields are the damage dealt, then a presence flag and ID for the player hit, the
    // instigator and the weapon, then the projectile's flag, the push and an input sequence. An
    // absent block costs only its flag. The victim hits itself here, so its ID appears twice.
    const auto expected = WrittenBytes([&](vireo::IDataWriter& w) {
        w.WriteVarUInt16(30);  // own damage x 0.75
        w.WriteBool(true);
        w.WriteUInt16(victim.PlayerID);
        w.WriteBool(true);
        w.WriteUInt16(victim.PlayerID);
        w.WriteBool(true);
        w.WriteUInt16(77);
        w.WriteBool(false);
        w.WriteSingle(3.0f, 0.01f);  // the reported push is doubled for an own hit
        w.WriteSingle(-4.0f, 0.01f);
        // This is the sequence of the input frame the push belongs to. The pawn has played no
        // input yet, so it is 0.
        w.WriteUInt16(0);
    });
    EXPECT_EQ(sent[0].Body, expected);
}

TEST_F(PawnDamage, Message21WithEveryOptionalBlockKeepsItsRecordedBytes) {
    world.AddTemplate<TestProjectile>("Projectile");
    // The projectile is instantiated and spawned before the hit, so that the message has a live
    // entity to refer to.
    auto& projectile = world.Core->Instantiate<TestProjectile>("Projectile");
    world.Core->Spawn(projectile);
    auto weapon = world.Data->AddWeapon(77, 3);
    for (int i = 0; i < 3; ++i) pawn.ProcessInputFrame({}, {}, PawnWorld::Dt, false);
    pawn.ReceiveMessage(DamageMessage(300, 0.0f, false, &enemy, &projectile, weapon, {-0.25f, 7.5f}));
    const auto sent = world.Room.SentOfType(21);
    ASSERT_EQ(sent.size(), 1u);
    // The test above builds its expectation with the same writer the message uses, so a change in
    // how the writer packs bits would pass there unnoticed. These literal bytes pin the packing
    // itself; changing them means changing what clients have to read.
    EXPECT_EQ(sent[0].Body, (std::vector<std::uint8_t>{0x00, 0x80, 0x02, 0xac, 0x09, 0xe0, 0x00, 0xc0,
                                                       0x00, 0x00, 0x00, 0xb0, 0x00, 0x00, 0x00, 0x60,
                                                       0xb8, 0x8b, 0x64, 0x10, 0x00, 0x00, 0x00, 0x00}));
}

TEST_F(PawnDamage, HeatIgnitesWithinOneSecondAndStunStartsLate) {
    // No time passes between the two doses, so they add up to 1.2 and the pawn ignites.
    pawn.ApplyHeat(0.6f, nullptr, &enemy);
    pawn.ApplyHeat(0.6f, nullptr, &enemy);
    EXPECT_TRUE(pawn.IsIgnited);
    pawn.ReceiveMessage(FillShieldsMessage{20});
    pawn.ApplyStun(1.0f);
    // The shield of 20 is gone as soon as the stun is applied, although the stun itself takes hold
    // later.
    EXPECT_EQ(pawn.Shield(), 0);
    EXPECT_FALSE(pawn.IsStunned());  // stunned from 0.2 s on
    // Nine frames of 1/30 s make 0.3 s, which is past the 0.2 s at which the stun begins.
    for (int i = 0; i < 9; ++i) pawn.ProcessInputFrame({}, {}, PawnWorld::Dt, false);
    EXPECT_TRUE(pawn.IsStunned());
}

TEST_F(PawnDamage, HitQueriesFindPawnsAndSkipTheShooter) {
    HitQueries queries(*world.Core);
    PawnEntity& other = world.MakePawn(enemy, {5.0f, 0.6f});
    // The body has radius 0.5, so a circle of radius 0.6 reaches it up to a distance of 1.1. From
    // x 4 the other pawn is about 1 away and is hit; from x 3 it is about 2 away and the first
    // pawn 3.
    EXPECT_TRUE(queries.CheckCircle(4.0f, 0.6f, 0.6f));
    EXPECT_FALSE(queries.CheckCircle(3.0f, 0.6f, 0.6f));
    RayHit2D hit;
    // The ray starts inside the victim's own pawn, yet the other pawn is reported. The flag passed
    // as true matters: the filter test further down passes false, and there a sweep that starts
    // inside a pawn does hit it.
    EXPECT_TRUE(queries.CheckHitscan({0.0f, 0.6f}, {10.0f, 0.6f}, 0.0f, true, hit, nullptr, GameTeam::None));
    EXPECT_EQ(hit.HitCollider, static_cast<ICollider*>(&other));
    // The ray enters the body at 5 - sqrt(0.5 x 0.5 - 0.1 x 0.1), which is about 4.51.
    EXPECT_NEAR(hit.Distance, 4.51f, 0.01f);  // the ray passes 0.1 above the centre
    Vector2D end;
    EXPECT_TRUE(queries.ProjectileScanForPlayersAndEnvironment({0.0f, 0.6f}, 0.0f, 10.0f, 0.0f, end, hit,
                                                               GameTeam::None, nullptr));
    EXPECT_EQ(hit.HitCollider, static_cast<ICollider*>(&other));
    // The end reported is the far end of the scan at x 10, not the place where the pawn was hit.
    EXPECT_NEAR(end.X, 10.0f, 1e-4f);
    other.IsGhosted = true;
    EXPECT_FALSE(queries.CheckHitscan({0.0f, 0.6f}, {10.0f, 0.6f}, 0.0f, true, hit, nullptr, GameTeam::None));
}

// Sweeps against the pawn's body: a hit reports the rim point and its normal, a sweep that starts inside hits
// at once, one that passes just clear misses and leaves no hit behind; a ray reports its point on the ray.
TEST_F(PawnDamage, SweepsAgainstTheBodyHitItsRimAndMissesLeaveNoHit) {
    // Cases are measured from the character's actual centre, because the pawn does not have to
    // rest exactly where it was placed.
    const Vector2D centre = pawn.MainContext().Character->Position();
    const float r = pawn.MainContext().Character->Radius();
    constexpr float Sweep = 0.25f;
    struct Case {
        const char* Name;
        Vector2D From, To;  // from the pawn's centre
        bool Hits;
        float Distance;
        Vector2D Normal;
    };
    // A moving circle meets the body when the centres are this far apart: 0.5 + 0.25 = 0.75.
    const float touch = r + Sweep;
    const float graze = touch - 0.01f;  // the two circles just overlap at the closest point
    // This is half the chord that the path cuts from the circle of radius touch. At height 0.74 it
    // is sqrt(0.5625 - 0.5476), about 0.122, so contact comes after 5 - 0.122 = 4.878 units.
    const float dx = std::sqrt(touch * touch - graze * graze);
    // Distance is how far the sweeping centre travels, 5 - 0.75 = 4.25 head on. The normal points
    // from the body towards the sweeping circle; for a start inside it points to the start
    // position, even though the sweep moves the same way.
    const Case cases[] = {
        {"HeadOn", {-5.0f, 0.0f}, {5.0f, 0.0f}, true, 5.0f - touch, {-1.0f, 0.0f}},
        {"Grazing", {-5.0f, graze}, {5.0f, graze}, true, 5.0f - dx, Vector2D(-dx, graze).Normalized()},
        {"StartsInside", {0.1f, 0.0f}, {5.0f, 0.0f}, true, 0.0f, {1.0f, 0.0f}},
        {"PassesClear", {-5.0f, touch + 0.01f}, {5.0f, touch + 0.01f}, false, 0.0f, {}},
        {"StopsShort", {-5.0f, 0.0f}, {-touch - 0.01f, 0.0f}, false, 0.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RayHit2D hit;
        // The leftover value shows that a miss resets the hit instead of merely returning false.
        hit.Distance = 99.0f;
        const bool hits =
            pawn.SweepCircle(centre + c.From, centre + c.To, Sweep, CollisionUtils::MaskAll, hit);
        ASSERT_EQ(hits, c.Hits);
        if (!c.Hits) {
            EXPECT_EQ(hit.HitCollider, nullptr);
            EXPECT_EQ(hit.Distance, 0.0f);
            continue;
        }
        EXPECT_EQ(hit.HitCollider, static_cast<ICollider*>(&pawn));
        EXPECT_NEAR(hit.Distance, c.Distance, 1e-3f);
        EXPECT_NEAR(hit.Normal.X, c.Normal.X, 1e-3f);
        EXPECT_NEAR(hit.Normal.Y, c.Normal.Y, 1e-3f);
        // The point lies at the body's radius r along the normal, not at touch, which would be the
        // centre of the sweeping circle.
        EXPECT_NEAR(hit.Point.X, centre.X + c.Normal.X * r, 1e-3f);
        EXPECT_NEAR(hit.Point.Y, centre.Y + c.Normal.Y * r, 1e-3f);
    }

    RayHit2D ray;
    ASSERT_TRUE(pawn.Raycast(centre + Vector2D(-5.0f, 0.1f), centre + Vector2D(5.0f, 0.1f),
                             CollisionUtils::MaskAll, ray));
    // The 0.01 is the ray's height above the centre squared, 0.1 x 0.1.
    const float enter = std::sqrt(r * r - 0.01f);
    EXPECT_NEAR(ray.Distance, 5.0f - enter, 1e-3f);
    EXPECT_NEAR(ray.Point.X, centre.X - enter, 1e-3f);
    EXPECT_NEAR(ray.Point.Y, centre.Y + 0.1f, 1e-4f) << "on the ray, not on the rim";
    // The ray result still holds the collider from the hit above, so the null check at the end
    // proves that a miss on a ghosted pawn clears it.
    pawn.IsGhosted = true;
    EXPECT_FALSE(pawn.SweepCircle(centre + Vector2D(-5.0f, 0.0f), centre + Vector2D(5.0f, 0.0f), Sweep,
                                  CollisionUtils::MaskAll, ray));
    EXPECT_EQ(ray.HitCollider, nullptr);
}

// A hit query asks its filter only about colliders the sweep can reach, and finds what the pawn's own sweep
// finds: sweeps that graze the body's rim, start inside it, pass just clear, stop just short or lie far away.
TEST_F(PawnDamage, HitQueriesAskTheirFilterOnlyWithinReachAndHitAsTheSweepDoes) {
    HitQueries queries(*world.Core);
    const Vector2D centre = pawn.MainContext().Character->Position();
    const float r = pawn.MainContext().Character->Radius();
    struct Case {
        const char* Name;
        Vector2D From, To;  // from the pawn's centre
        float Radius;
        // The expectation is written out per case, so a reach test that is too wide fails here
        // even when the final hit result is right.
        bool Asked;
    };
    constexpr float Sweep = 0.25f;
    const float touch = r + Sweep;
    // The margins bound the reach test from both sides: a sweep that overlaps by 1e-4 must still
    // be asked about, one that misses by 0.01 must not. StandsStillInside has no length and no
    // radius, so it has no direction to work with, yet it still has to find the pawn.
    const Case cases[] = {
        {"HeadOn", {-5.0f, 0.0f}, {5.0f, 0.0f}, Sweep, true},
        {"GrazesFromAbove", {-5.0f, touch - 1e-4f}, {5.0f, touch - 1e-4f}, Sweep, true},
        {"GrazesTheEndFromTheLeft", {-5.0f, 0.0f}, {-touch + 1e-4f, 0.0f}, Sweep, true},
        {"ARayGrazesBelow", {-5.0f, -r + 1e-4f}, {5.0f, -r + 1e-4f}, 0.0f, true},
        {"StartsInside", {0.1f, 0.0f}, {5.0f, 0.0f}, Sweep, true},
        {"StandsStillInside", {0.1f, 0.1f}, {0.1f, 0.1f}, 0.0f, true},
        {"PassesClear", {-5.0f, touch + 0.01f}, {5.0f, touch + 0.01f}, Sweep, false},
        {"StopsShort", {-5.0f, 0.0f}, {-touch - 0.01f, 0.0f}, Sweep, false},
        {"FarAway", {40.0f, 40.0f}, {50.0f, 45.0f}, Sweep, false},
        {"Diagonal", {-3.0f, -3.0f}, {3.0f, 3.0f}, Sweep, true},
    };
    // The queries' candidate list has room for every collider from their registration, so no query grows it.
    std::vector<ICollider*>& candidates = world.Core->HitCandidates();
    ASSERT_GE(candidates.capacity(), world.Core->DynamicColliders().size());
    // A vector that grows moves its elements, so an unchanged data pointer after all the queries
    // shows that none of them reallocated the list.
    ICollider* const* const storage = candidates.data();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RayHit2D own;
        const bool sweepHits =
            pawn.SweepCircle(centre + c.From, centre + c.To, c.Radius, CollisionUtils::MaskAll, own);
        std::int32_t asked = 0;
        // It accepts every collider but counts only calls about this pawn. Being asked twice
        // within one query would fail the check as well.
        const auto filter = [&](ICollider& collider, GameTeam) {
            asked += &collider == static_cast<ICollider*>(&pawn) ? 1 : 0;
            return true;
        };
        RayHit2D hit;
        const bool hits = queries.CheckHitscan(centre + c.From, centre + c.To, c.Radius, false, hit, filter,
                                               GameTeam::None);
        EXPECT_EQ(hits, sweepHits);
        EXPECT_EQ(asked, c.Asked ? 1 : 0);
        if (sweepHits) {
            EXPECT_EQ(hit.HitCollider, static_cast<ICollider*>(&pawn));
            // Compared without a tolerance: the query has to return the same float as the pawn's
            // own sweep.
            EXPECT_EQ(hit.Distance, own.Distance);
        }
        // The collecting query shares the filter, but the count was checked before this, so its
        // extra calls do no harm.
        std::vector<RayHit2D> all;
        EXPECT_EQ(queries.CheckHitscanAll(centre + c.From, centre + c.To, c.Radius, false, all, filter,
                                          GameTeam::None),
                  sweepHits);
        EXPECT_EQ(all.size(), sweepHits ? 1u : 0u);
    }
    EXPECT_EQ(candidates.data(), storage);
}

TEST_F(PawnDamage, RespawnAppliesThePityShieldOutsideDuelsAndTheInfectedRule) {
    world.Data->AddGameMode(3, "TestMode", "DUEL", 5);
    world.Data->AddGameMode(4, "TestMode", "INF", 5);
    world.Data->AddWeapon(PawnEntity::ZombieWeaponID, 40);
    struct Case {
        const char* Name;
        std::int32_t ModeID;
        std::int32_t ConsecutiveDeaths;
        bool DiedThisRound;
        std::int32_t Shield;
        bool Zombie;
    };
    // Three deaths in a row earn a shield of 50, two earn none, and a duel gives none even after
    // three. The first case also sets the died flag outside the infected mode and must not produce
    // a zombie.
    for (const Case& c :
         {Case{"free for all, third death", 1, 3, true, 50, false},
          Case{"free for all, second death", 1, 2, false, 0, false}, Case{"duel", 3, 3, false, 0, false},
          Case{"infected, died", 4, 0, true, 0, true}, Case{"infected, not died", 4, 0, false, 0, false}}) {
        world.Core->Session->ModeID = c.ModeID;
        // Respawn reads the mode and both player fields, so they have to be set before it runs.
        victim.ConsecutiveDeaths = c.ConsecutiveDeaths;
        victim.HasDiedThisRound = c.DiedThisRound;
        pawn.Respawn();
        EXPECT_EQ(pawn.Shield(), c.Shield) << c.Name;
        EXPECT_EQ(pawn.IsZombie, c.Zombie) << c.Name;
        const WeaponRef secondary = pawn.SecondaryWeapon();
        // A missing secondary counts as not being the zombie weapon, so the other cases pass with
        // an empty slot or with a different weapon.
        EXPECT_EQ(secondary && secondary->ID == PawnEntity::ZombieWeaponID, c.Zombie) << c.Name;
    }
}

TEST_F(PawnDamage, ADeathInSurvivalClearsOnlyItsOwnBaseEntry) {
    world.Data->AddGameMode(5, "TestMode", "SV", 5);
    world.Core->Session->ModeID = 5;
    SurvivalBaseEntity& base =
        world.Core->Instantiate<SurvivalBaseEntity>(world.AddTemplate<SurvivalBaseEntity>("SurvivalBase"));
    PawnEntity& other = world.MakePawn(mate, {5.0f, 0.6f});
    // The base refers to the second pawn. The first death must leave this reference alone, and the
    // death of the referenced pawn must clear it.
    base.EnteringPawn = vireo::GameEntityReference<vireo::GameEntity>(&other);
    pawn.ReceiveMessage(Hit(500, &enemy));
    EXPECT_EQ(base.EnteringPawn.Get(), &other);
    other.ReceiveMessage(Hit(500, &enemy));
    EXPECT_EQ(base.EnteringPawn.Get(), nullptr);
}

// The kill height kills every pawn under it, also one that takes no damage without an instigator (every
// survival wave bot): spared, it would live on out of play and its wave would never end.
TEST(PawnKillHeight, APawnUnderTheKillHeightDiesWhetherOrNotItCanDamageItself) {
    ArenaLayout layout;
    layout.KillHeight = -10.0f;
    for (const bool disableSelfDamage : {false, true}) {
        SCOPED_TRACE(disableSelfDamage ? "self-damage off" : "self-damage on");
        // Each pass needs its own world, because one of its pawns dies.
        PawnWorld world(true, layout);
        PawnEntity& above = world.MakePawn(world.AddHuman("above", GameTeam::Team1, 0), {0.0f, 0.6f});
        PawnEntity& under = world.MakePawn(world.AddHuman("under", GameTeam::Team1, 1), {110.0f, -12.0f});
        above.SetDisableSelfDamage(disableSelfDamage);
        under.SetDisableSelfDamage(disableSelfDamage);
        world.Core->Tick(PawnWorld::Dt);
        EXPECT_TRUE(above.IsAlive());
        EXPECT_FALSE(under.IsAlive());
        // A hit of the world that is not the kill height still spares a pawn without self-damage.
        above.ReceiveMessage(DamageMessage(40, 0.0f, false, nullptr, nullptr, nullptr, {}));
        // With self-damage on, the world's hit counts in full and 100 - 40 = 60 remain; with it
        // off, nothing is lost.
        EXPECT_EQ(above.Health(), disableSelfDamage ? 100 : 60);
    }
}

TEST_F(PawnDamage, InputFromAClientThatDoesNotOwnThePlayerIsIgnored) {
    HitQueries queries(*world.Core);
    const std::vector<PlayerInputState> frames{PlayerInputState{.MoveRight = true}};
    const auto body = WrittenBytes([&](vireo::IDataWriter& w) {
        w.WriteUInt16(victim.PlayerID);
        PlayerInputMessage::WriteBody(w, 1, frames);
    });
    // Client 0 owns the victim. The foreign client goes first, while the queue is still empty, so
    // a count of 0 shows that its frame was dropped; the owner's identical bytes then queue one
    // frame.
    for (const auto& [client, queued] : {std::pair{2u, 0}, std::pair{0u, 1}}) {
        // Reading advances a reader, so each delivery gets a new one over the same bytes.
        vireo::Pooled<vireo::DataReader> reader =
            vireo::DataReader::Get(body, static_cast<std::int32_t>(body.size()));
        queries.HandleMsgPlayerInput(*world.Clients.Handle(client), *reader);
        EXPECT_EQ(pawn.InputQueueCount(), queued) << client;
    }
    bool logged = false;
    for (const auto& entry : world.Log.Entries())
        logged |= entry.Text.find("Input for Player ID") != std::string::npos;
    EXPECT_TRUE(logged);
    // Three bytes hold the complete 16-bit player ID and one byte of the input after it. Sent by
    // the owner, the message passes the ownership check and then runs out of data, which must not
    // escape as an exception.
    const std::vector<std::uint8_t> truncated(body.begin(), body.begin() + 3);
    vireo::Pooled<vireo::DataReader> reader = vireo::DataReader::Get(truncated, 3);
    EXPECT_NO_THROW(queries.HandleMsgPlayerInput(*world.Clients.Handle(0), *reader));
}

}  // namespace
}  // namespace skyrend::game::test
