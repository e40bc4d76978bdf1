// Sentry robots in a real server match over the pawn tests' floor (top at y = 0): ghosting, aiming and
// firing, expiry, damage rules and the damage message, kill awards, rewind, replication, the robot perks and
// projectile homing onto robots.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "game/ai/AITestSupport.h"
#include "game/ai/DroneRobot.h"
#include "game/ai/RobotEntities.h"
#include "game/ai/SentryRobot.h"
#include "game/ai/SuicideRobot.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/entities/CombatTestSupport.h"
#include "game/entities/ProjectileTestSupport.h"

namespace skyrend::game {
namespace {

using test::AIWorld;
using test::PawnWorld;
using test::RecordingProjectile;

// These two ids must agree with the weapons added below, since the tests compare them with the
// weapon ids of recorded launches.
constexpr std::int32_t SentryGunID = 1003;
constexpr std::int32_t ExplosionID = 1009;
constexpr float StandingY = 0.76f;  // a sentry of radius 0.75 resting on the floor

// The robot weapons as the robot templates name them.
void AddRobotWeapons(test::TestStaticData& data) {
    // By the range formula of the flyer tests these guns reach 60 x 0.6 x 0.95 = 34.2 units, so
    // targets 10 or 30 away are in range and one 40 away is not.
    for (const std::int32_t id : {1003, 1006, 1007, 1008, 1010, 1014, 1015}) {
        auto weapon = data.AddWeapon(id, 0);
        weapon->Force = 60.0f;
        weapon->ForceBase = 60.0f;
        weapon->ForceGravity = 5.0f;
        weapon->ExplodeTime = 0.6f;
        weapon->Ammo = 30;
        weapon->ShootInterval = 0.15f;
    }
    // The explosion weapons need to exist and to burn out quickly; their other values stay at the
    // defaults.
    for (const std::int32_t id : {1009, 1011}) data.AddWeapon(id, 0)->ExplodeTime = 0.05f;
}

// A server match with recorded instead of real projectiles and three players on two teams. Shots
// land in RecordingProjectile's shared list, which tests clear when they want to look at later
// launches alone.
struct SentryMatch {
    AIWorld W{test::CombatCore()};
    PlayerEntity* Owner = nullptr;
    PlayerEntity* Teammate = nullptr;
    PlayerEntity* Enemy = nullptr;

    SentryMatch() {
        W.World.AddTemplate<RecordingProjectile>(ProjectileTemplateName);
        AddRobotWeapons(*W.World.Data);
        RegisterRobotEntities(W.World.Table);
        W.World.Core->Session->WeaponForceScale = 1.0f;
        W.World.Core->Engine().NetworkTime = 1.0;   // explode times are only armed above 0
        W.World.Core->GameMode()->BeginProgress();  // a full round ahead: no end-of-match slow motion
        // The players start without bodies. A test calls MakePawn for those that should be seen,
        // targeted or given aggro, and the others serve as owners or instigators.
        Owner = &W.World.AddHuman("Owner", GameTeam::Team1, 0);
        Teammate = &W.World.AddHuman("Mate", GameTeam::Team1, 1);
        Enemy = &W.World.AddHuman("Enemy", GameTeam::Team2, 2);
    }

    SkyrendGameCore& Core() { return *W.World.Core; }
    double Now() { return Core().NetworkTime(); }

    // Spawned as the perks and the survival mode do.
    template <class T = SentryRobot>
    T& Drop(std::string_view templateName, Vector2D at, float lifetime, PlayerEntity* owner) {
        // The robot is made from the template in the entity table, so a value changed on the
        // template before this call carries over to the robot.
        auto& robot = Core().Instantiate<T>(Core().Engine().EntityTable().FindByName<T>(templateName));
        robot.SetPosition(at);
        robot.SetOwner(owner);
        robot.SetExplodeTime(lifetime);
        robot.VisualID = 5;
        Core().Spawn(robot);
        return robot;
    }
    // The default lifetime of 100 s is longer than any test that relies on it runs, so expiry does
    // not interfere unless a test asks for a shorter one.
    SentryRobot& DropSentry(Vector2D at, float lifetime = 100.0f) {
        return Drop(SentryMachineGunTemplateName, at, lifetime, Owner);
    }
    void Step(int ticks = 1) {
        for (int i = 0; i < ticks; ++i) Core().Tick(PawnWorld::Dt);
    }
    // Rounded, not truncated, because the division can land just below a whole number and would
    // then lose a tick. 1.2 s gives 36 ticks.
    void StepSeconds(double seconds) { Step(static_cast<int>(std::lround(seconds / PawnWorld::Dt))); }
    // Standing, past its ghosting and its passive first second.
    SentryRobot& ActiveSentry(Vector2D at = {0.0f, StandingY}) {
        SentryRobot& sentry = DropSentry(at);
        // 1.2 s covers both delays, the half second of ghosting on the ground and the passive
        // first second, with a few ticks to spare.
        StepSeconds(1.2);
        return sentry;
    }
    // Compares addresses with the room's list of spawned entities, so it can also be asked about a
    // robot that has just been destroyed.
    bool IsSpawned(const vireo::INetworkedEntity& entity) const {
        return std::find(W.World.Room.Spawned.begin(), W.World.Room.Spawned.end(), &entity) !=
               W.World.Room.Spawned.end();
    }
    // Returns the messages sent since the match began. Tests that care about a single hit
    // therefore count before and after it, or send no other.
    std::vector<test::SentMessage> DamageMessages() const {
        return W.World.Room.SentOfType(MessageId(SkyrendNetworkMessages::MsgPlayerDamage));
    }
};

// A match with real projectiles and the robot templates.
struct RealProjectileMatch {
    test::ProjectileWorld P{true, ""};

    RealProjectileMatch() {
        AddRobotWeapons(*P.World.Data);
        RegisterRobotEntities(P.World.Table);
    }
    // Unlike Drop, this sets neither a lifetime nor a visual id; both stay as the template has
    // them.
    SentryRobot& Sentry(Vector2D at, PlayerEntity& owner) {
        auto& sentry = P.World.Core->Instantiate<SentryRobot>(SentryMachineGunTemplateName);
        sentry.SetPosition(at);
        sentry.SetOwner(&owner);
        P.World.Core->Spawn(sentry);
        return sentry;
    }
};

// The difference is wrapped before its size is taken, so 350 and 10 degrees count as 20 apart and
// a turn through 0 does not look like nearly a full circle.
float AngleGap(float a, float b) {
    return std::fabs(AnglePIDController::NormalizeAngle(a - b));
}

TEST(SentryRobotTest, StaysGhostedWhileFallingAndForHalfASecondOnTheGround) {
    SentryMatch m;
    m.W.World.MakePawn(*m.Enemy, {40.0f, 1.0f});  // an attacker with a body that aggro could be put on
    SentryRobot& sentry = m.DropSentry({0.0f, 5.0f});
    EXPECT_TRUE(sentry.IsGhosted());
    EXPECT_TRUE(sentry.IsEnabled()) << "a ghost still blocks shots";
    int ticksFalling = 0;
    // The limit of 60 ticks, 2 seconds, is ample for a fall of about 4 units. The loop checks the
    // ghost state after each step, including the one that lands the sentry.
    while (!sentry.Grounded() && ticksFalling < 60) {
        m.Step();
        ++ticksFalling;
        EXPECT_TRUE(sentry.IsGhosted());
    }
    ASSERT_TRUE(sentry.Grounded());
    ASSERT_GT(ticksFalling, 5) << "it fell for a while";
    EXPECT_NEAR(sentry.Position().Y, StandingY, 0.05f);

    // Hits while ghosted do nothing and raise no aggro, but are still reported.
    m.Step(13);  // 14 grounded steps: about 0.47 s
    ASSERT_TRUE(sentry.IsGhosted());
    sentry.ReceiveMessage(DamageMessage(30, 0.0f, false, m.Enemy, nullptr, nullptr, {}));
    EXPECT_EQ(sentry.Health(), sentry.MaxHealth);
    EXPECT_TRUE(sentry.AI()->AggroList().empty());
    // The message goes out even though the hit took no health, so clients still hear about it.
    ASSERT_EQ(m.DamageMessages().size(), 1u);

    // These two steps make 16 on the ground, about 0.53 s, and so cross the half second that the
    // 14 before them had not reached.
    m.Step(2);
    EXPECT_FALSE(sentry.IsGhosted());
    sentry.ReceiveMessage(DamageMessage(30, 0.0f, false, m.Enemy, nullptr, nullptr, {}));
    EXPECT_EQ(sentry.Health(), sentry.MaxHealth - 30);
}

TEST(SentryRobotTest, TurnsTowardATargetInSightAndFiresShotsOwnedByItsOwner) {
    SentryMatch m;
    m.W.World.MakePawn(*m.Enemy, {-10.0f, 1.0f});  // behind the sentry, which starts facing right
    SentryRobot& sentry = m.DropSentry({0.0f, StandingY});

    // 27 ticks, just short of the full second, so neither a target nor a shot may exist yet.
    m.StepSeconds(0.9);
    EXPECT_TRUE(RecordingProjectile::Launched().empty()) << "passive during its first second";
    EXPECT_EQ(sentry.AI()->Target(), nullptr);

    m.StepSeconds(8.0);
    ASSERT_NE(sentry.AI()->Target(), nullptr);
    // The pawn is nearly level with the sentry on its left, so the aim has to swing from 0 to
    // about 180 degrees. 150 leaves room for the small height difference.
    EXPECT_GT(AngleGap(sentry.TargetAngle(), 0.0f), 150.0f) << "the target stands to the left";
    EXPECT_LT(AngleGap(sentry.Angle(), sentry.TargetAngle()), 3.0f) << "the PID brought the aim round";
    const auto& launched = RecordingProjectile::Launched();
    ASSERT_GT(launched.size(), 10u);
    for (const test::LaunchRecord& shot : launched) {
        EXPECT_EQ(shot.Instigator, m.Owner);
        EXPECT_EQ(shot.WeaponID, SentryGunID);
        EXPECT_FALSE(shot.FiredByCharacter);
        EXPECT_FALSE(shot.Predicted);
        EXPECT_FALSE(shot.DoubleDamage);
        EXPECT_NEAR(shot.Position.Y, sentry.Position().Y + sentry.ShootVerticalOffset, 1e-3f);
    }
    // The last shot alone is held to the aim, because earlier ones may have left while the barrel
    // was still turning.
    EXPECT_LT(AngleGap(launched.back().Angle, sentry.TargetAngle()), 3.0f)
        << "late shots leave along the aim";
    // The count is a single byte and starts again at 0 after 255, so the number of launches is cut
    // to the same width before the two are compared.
    EXPECT_EQ(sentry.ShotCount(), static_cast<std::uint8_t>(launched.size()));
}

TEST(SentryRobotTest, TeammatesAndTheOwnerAreNeverTargeted) {
    SentryMatch m;
    // Both pawns stand 5 units away, one on each side and well inside gun range, so team and
    // ownership are what keep them from being chosen.
    m.W.World.MakePawn(*m.Owner, {5.0f, 1.0f});
    m.W.World.MakePawn(*m.Teammate, {-5.0f, 1.0f});
    SentryRobot& sentry = m.ActiveSentry();
    m.StepSeconds(1.0);
    EXPECT_EQ(sentry.AI()->Target(), nullptr);
    EXPECT_TRUE(RecordingProjectile::Launched().empty());
}

TEST(SentryRobotTest, AnAimLimitNeitherAimsNorFiresIntoTheForbiddenArc) {
    struct Case {
        const char* Name;
        Vector2D Target;
        bool Fires;
    };
    // From the sentry at height 0.76 the first target is 2.24 up over 10 across, about 13 degrees
    // and under the limit of 45. The second is 9.24 up over 2 across, about 78 degrees.
    const Case cases[] = {
        {"level target", {10.0f, 3.0f}, true},
        {"target needing about 78 degrees", {2.0f, 10.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SentryMatch m;
        // The limit is set on the template before the sentry is dropped, so that the sentry starts
        // its life with it. The match is new for each case, so the change does not leak into the
        // next.
        m.Core().Engine().EntityTable().FindByName<SentryRobot>(SentryMachineGunTemplateName)->MaxAimAngle =
            45.0f;
        // A hovering enemy drone: flyers keep still without navigation nodes.
        auto& drone = m.Drop<DroneRobot>(DroneMachineGunTemplateName, c.Target, 100.0f, m.Enemy);
        SentryRobot& sentry = m.DropSentry({0.0f, StandingY});
        ASSERT_TRUE(sentry.AimController().EnableLimits());
        m.StepSeconds(3.0);
        // The angles worked out for the cases hold only if the drone has stayed exactly where it
        // was put.
        ASSERT_EQ(drone.Position(), c.Target);
        // The drone is armed as well and its shots go into the same list, so launches are told
        // apart by their instigator.
        std::size_t sentryShots = 0;
        for (const test::LaunchRecord& shot : RecordingProjectile::Launched())
            sentryShots += shot.Instigator == m.Owner;
        EXPECT_EQ(sentryShots > 0, c.Fires);
        if (!c.Fires) {
            EXPECT_EQ(sentry.TargetAngle(), 0.0f) << "keeps its last valid aim";
            EXPECT_EQ(sentry.AI()->Target(), nullptr);
        }
    }
}

TEST(SentryRobotTest, ExpiresAtItsExplodeTimeAndExplodesTwoSecondsLater) {
    SentryMatch m;
    const double start = m.Now();
    SentryRobot& sentry = m.DropSentry({0.0f, StandingY}, 20.0f);
    // The Destroyed flag in the state goes up at expiry, two seconds before IsDestroyed turns
    // true. The loop waits for the flag, with 700 ticks, about 23 s, as the limit.
    for (int i = 0; i < 700 && !sentry.BuildEntityState(nullptr)->Destroyed; ++i) m.Step();
    EXPECT_TRUE(sentry.Expired());
    // The first step at or past the explode time (the clock reads one step later after it).
    EXPECT_NEAR(m.Now() - start, 20.0 + PawnWorld::Dt, 1e-3);
    // An expired sentry stays in the room until it explodes, so clients have time to see its end.
    EXPECT_TRUE(m.IsSpawned(sentry));
    // Whatever was launched before expiry is dropped here, so the single launch expected below can
    // only be the explosion.
    RecordingProjectile::Launched().clear();
    // 100 ticks are about 3.3 s, enough for the two-second delay to run out.
    for (int i = 0; i < 100 && !sentry.IsDestroyed(); ++i) m.Step();
    EXPECT_TRUE(sentry.IsDestroyed());
    EXPECT_NEAR(m.Now() - start, 22.0 + PawnWorld::Dt, 1e-3);
    EXPECT_FALSE(m.IsSpawned(sentry));
    const auto& launched = RecordingProjectile::Launched();
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0].WeaponID, ExplosionID);
    EXPECT_EQ(launched[0].Force, 1.0f);
    EXPECT_EQ(launched[0].Instigator, m.Owner);
}

TEST(SentryRobotTest, DamageRulesAndTheRobotFormOfTheDamageMessage) {
    // Instigator is a pointer to a member because the table is built before any match exists. Each
    // case makes its own match and looks the player up in it.
    struct Case {
        const char* Name;
        PlayerEntity* SentryMatch::*Instigator;  // null member: no instigator
        std::int32_t Damage;
        float Stun;
        std::int32_t Taken;
    };
    // Hits from the owner's side take nothing, with or without stun. For an enemy, stun raises the
    // damage taken, here from 10 to 40, and a hit without instigator counts in full.
    const Case cases[] = {
        {"owner", &SentryMatch::Owner, 10, 0.0f, 0},
        {"teammate", &SentryMatch::Teammate, 10, 0.0f, 0},
        {"teammate stun", &SentryMatch::Teammate, 10, 1.0f, 0},
        {"enemy", &SentryMatch::Enemy, 10, 0.0f, 10},
        {"enemy stun", &SentryMatch::Enemy, 10, 0.5f, 40},
        {"no instigator", nullptr, 10, 0.0f, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SentryMatch m;
        SentryRobot& sentry = m.ActiveSentry();
        ASSERT_FALSE(sentry.IsGhosted());
        // A null member pointer must not be applied to the match, so the case without instigator
        // is sorted out first.
        PlayerEntity* instigator = c.Instigator != nullptr ? m.*c.Instigator : nullptr;
        sentry.ReceiveMessage(DamageMessage(c.Damage, c.Stun, false, instigator, nullptr, nullptr, {}));
        EXPECT_EQ(sentry.Health(), sentry.MaxHealth - c.Taken);

        const auto sent = m.DamageMessages();
        // One message is expected in every case, including those in which the sentry took no
        // damage.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].Channel, vireo::QoSChannel::Unreliable);
        EXPECT_EQ(sent[0].Target, nullptr);
        // The fields have to be read in the order they were written. A wrong read shifts
        // everything after it, so a failure further down can have its cause higher up.
        auto reader = vireo::DataReader::Get(sent[0].Body, static_cast<std::int32_t>(sent[0].Body.size()));
        // The message holds the damage taken, not the damage sent: 0 for a teammate's hit of 10,
        // and 40 for the enemy's stun hit.
        EXPECT_EQ(reader->ReadVarUInt16(), c.Taken);
        EXPECT_FALSE(reader->ReadBool()) << "no pawn";
        EXPECT_FALSE(reader->ReadBool()) << "robot form";
        EXPECT_EQ(reader->ReadUInt16(), m.Owner->PlayerID);
        EXPECT_EQ(reader->ReadUInt32(), sentry.NetworkID().Value);
        // This flag says whether a player id follows. It is asserted because reading on after a
        // mismatch would take the wrong bits for the later fields.
        ASSERT_EQ(reader->ReadBool(), instigator != nullptr);
        if (instigator != nullptr) {
            EXPECT_EQ(reader->ReadUInt16(), instigator->PlayerID);
        }
        EXPECT_FALSE(reader->ReadBool()) << "no projectile";
    }
}

TEST(SentryRobotTest, ADamageMessageCarriesTheProjectileAndItsOffset) {
    RealProjectileMatch m;
    test::ProjectileWorld& p = m.P;
    PlayerEntity& owner = p.World.AddHuman("Owner", GameTeam::Team1, 0);
    PlayerEntity& enemy = p.World.AddHuman("Enemy", GameTeam::Team2, 1);
    SentryRobot& sentry = m.Sentry({0.0f, StandingY}, owner);
    // The sentry already rests on the floor, so 20 ticks, about 0.67 s, take it past its ghosting.
    p.Ticks(20);
    ASSERT_FALSE(sentry.IsGhosted());
    const auto gun = p.Weapon(77, [](data::Weapon& w) { w.Damage = 25; });
    ProjectileEntity& shot = p.Fire(&enemy, gun, {3.0f, 2.0f}, 180.0f, 1.0f);

    // The hit is delivered by hand instead of by a collision, so the projectile is still at its
    // firing point and the offset is known.
    sentry.ReceiveMessage(DamageMessage(25, 0.0f, false, &enemy, &shot, gun, {}));
    const auto sent = p.World.Room.SentOfType(MessageId(SkyrendNetworkMessages::MsgPlayerDamage));
    ASSERT_EQ(sent.size(), 1u);
    auto reader = vireo::DataReader::Get(sent[0].Body, static_cast<std::int32_t>(sent[0].Body.size()));
    EXPECT_EQ(reader->ReadVarUInt16(), 25);
    EXPECT_FALSE(reader->ReadBool());
    EXPECT_FALSE(reader->ReadBool()) << "the robot form";
    // The owner and robot ids are checked in the test before this one; here they are read to move
    // on to the projectile part.
    reader->ReadUInt16();
    reader->ReadUInt32();
    ASSERT_TRUE(reader->ReadBool());
    reader->ReadUInt16();
    ASSERT_TRUE(reader->ReadBool());
    EXPECT_EQ(reader->ReadUInt32(), shot.NetworkID().Value);
    // Offsets are the shot's position relative to the sentry, sent in steps of 0.1, hence the
    // tolerance of half a step. The height of about 1.24 arrives as 1.2.
    EXPECT_NEAR(reader->ReadSingle(0.1f), 3.0f, 0.05f);
    EXPECT_NEAR(reader->ReadSingle(0.1f), 2.0f - sentry.Position().Y, 0.05f);
    EXPECT_LT(reader->BitsRemaining(), 32) << "only the padding of the last word is left";
    // Comparing the whole body also catches changes that a matching reader would hide, such as a
    // field that grows on both the writing and the reading side.
    EXPECT_EQ(sent[0].Body,
              (std::vector<std::uint8_t>{0x40, 0x00, 0x00, 0x19, 0x60, 0x01, 0x00, 0x00, 0x00, 0x00,
                                         0x50, 0x00, 0x80, 0x07, 0x60, 0x00, 0x00, 0x00, 0x00, 0x0c}))
        << "the recorded bytes";
}

TEST(SentryRobotTest, AHumanKillIsAwardedAndExplodesTheSentry) {
    SentryMatch m;
    m.W.World.MakePawn(*m.Enemy, {30.0f, 1.0f});
    SentryRobot& sentry = m.ActiveSentry();
    // Cleared because the active sentry may already have fired at the enemy pawn, which stands 30
    // units away and in range.
    RecordingProjectile::Launched().clear();
    const std::int32_t scoreBefore = m.Enemy->Score;
    const auto gun = m.W.World.Data->AddWeapon(42, 3);
    // The hit goes 50 beyond the remaining health, which shows that health stops at 0 and does not
    // go negative.
    sentry.ReceiveMessage(DamageMessage(sentry.Health() + 50, 0.0f, false, m.Enemy, nullptr, gun, {}));

    EXPECT_EQ(sentry.Health(), 0);
    EXPECT_TRUE(sentry.IsDestroyed());
    EXPECT_FALSE(m.IsSpawned(sentry));
    EXPECT_EQ(m.Enemy->Score - scoreBefore, SentryRobot::KillScore);
    ASSERT_FALSE(RecordingProjectile::Launched().empty());
    EXPECT_EQ(RecordingProjectile::Launched().back().WeaponID, ExplosionID);
    EXPECT_EQ(m.DamageMessages().size(), 1u);
}

TEST(SentryRobotTest, KillsByBotsOrWithoutInstigatorAwardNothing) {
    for (const bool byBot : {true, false}) {
        SCOPED_TRACE(byBot ? "bot" : "no instigator");
        SentryMatch m;
        test::TestBot& bot = m.W.World.AddBot("Bot", GameTeam::Team2);
        SentryRobot& sentry = m.ActiveSentry();
        PlayerEntity* killer = byBot ? &bot : nullptr;
        // The damage is far above the sentry's health, so this one message kills it and no step is
        // needed before the checks.
        sentry.ReceiveMessage(DamageMessage(1000, 0.0f, false, killer, nullptr, nullptr, {}));
        EXPECT_TRUE(sentry.IsDestroyed());
        EXPECT_EQ(bot.Score, 0);
        // A dead robot ignores further hits.
        const std::size_t reported = m.DamageMessages().size();
        // The sentry is used again after its death on purpose: a second hit must not add a message
        // to the count taken just before.
        sentry.ReceiveMessage(DamageMessage(10, 0.0f, false, killer, nullptr, nullptr, {}));
        EXPECT_EQ(m.DamageMessages().size(), reported);
    }
}

TEST(SentryRobotTest, HitsAddAggroTowardTheAttackersPawnOnly) {
    SentryMatch m;
    PawnEntity& enemyPawn = m.W.World.MakePawn(*m.Enemy, {30.0f, 1.0f});
    PawnEntity& matePawn = m.W.World.MakePawn(*m.Teammate, {-30.0f, 1.0f});
    SentryRobot& sentry = m.ActiveSentry();
    // Returns nullopt when the list has no record for the entity, which differs from a record
    // whose aggro is 0. The teammate's check at the end depends on that difference.
    const auto aggroOf = [&](const IMoveableEntity& entity) -> std::optional<float> {
        for (const TargetAggro& record : sentry.AI()->AggroList()) {
            if (record.IsFor(&entity)) return record.Aggro;
        }
        return std::nullopt;
    };
    const std::optional<float> before = aggroOf(enemyPawn);
    ASSERT_TRUE(before.has_value()) << "the scan rated the enemy";
    sentry.ReceiveMessage(DamageMessage(10, 0.0f, false, m.Enemy, nullptr, nullptr, {}));
    // The scan has already given the enemy some aggro, so the rise is measured, not the total. No
    // step runs between the two readings, so the 2 comes from the hit of 10 alone.
    EXPECT_NEAR(aggroOf(enemyPawn).value_or(0.0f) - *before, 2.0f, 1e-4f);
    sentry.ReceiveMessage(DamageMessage(10, 0.0f, false, m.Teammate, nullptr, nullptr, {}));
    EXPECT_FALSE(aggroOf(matePawn).has_value());
}

TEST(SentryRobotTest, ThePvEUpgradeRaisesHealthByFifteenPercentPerLevel) {
    SentryMatch m;
    // The mode and the owner's level are set before the drop, and the health is checked without a
    // step in between, so the upgrade has to be applied while the sentry is being spawned.
    dynamic_cast<test::TestMode&>(*m.Core().GameMode()).Settings.PvE = true;
    m.Owner->AvatarTypeUpgradeLevelID = 3;
    SentryRobot& sentry = m.DropSentry({0.0f, StandingY});
    // Three levels at 15 percent each add up without compounding: 100 x (1 + 3 x 0.15) = 145.
    EXPECT_EQ(sentry.MaxHealth, 145);
    EXPECT_EQ(sentry.Health(), 145);
}

TEST(SentryRobotTest, RewindMovesToTheNewestEntryNotAfterTheTimeAndRestoreComesBack) {
    SentryMatch m;
    SentryRobot& sentry = m.DropSentry({0.0f, 10.0f});  // falling: every entry has its own height
    const double first = m.Now();                       // the time of the first entry
    // 300 steps overfill the history. With the 44 oldest entries dropped, 256 remain, which is the
    // size of the buffer.
    m.Step(300);
    ASSERT_EQ(sentry.RewindHistoryCount(), SentryRobotBase::RewindBufferSize);
    const Vector2D now = sentry.Position();

    // The tenth step after the first entry is among the 44 that were dropped. Rewind then reports
    // failure and must leave the sentry where it is.
    EXPECT_FALSE(sentry.Rewind(first + 10 * PawnWorld::Dt)) << "the 44 oldest entries were dropped";
    EXPECT_EQ(sentry.Position(), now);
    sentry.Restore();

    const char* mismatch =
        "Failed to restore frame - no restore state was set! Did you mismatch calls to Rewind/Restore?";
    // Counted after the first Restore, so the check below is about the second one, which has no
    // rewind before it.
    const int logged = m.W.World.Log.Count(zarvo::LogLevel::Error, mismatch);
    sentry.Restore();
    EXPECT_EQ(m.W.World.Log.Count(zarvo::LogLevel::Error, mismatch), logged + 1);
    EXPECT_EQ(sentry.Position(), now);

    // A new match, because the first sentry has long since landed and its latest entries share one
    // height, which could not show which entry was picked.
    SentryMatch fresh;
    SentryRobot& falling = fresh.DropSentry({0.0f, 10.0f});
    std::vector<std::pair<double, Vector2D>> trail;
    for (int i = 0; i < 10; ++i) {
        // The time is read before the step and the position after it, because an entry is stamped
        // with the clock as it stood before the tick moved it on.
        const double at = fresh.Now();
        fresh.Step();
        trail.emplace_back(at, falling.Position());
    }
    const Vector2D present = falling.Position();
    // Half a step past entry 3 lies between entries 3 and 4. The earlier one has to be chosen,
    // without blending or rounding up to the next.
    ASSERT_TRUE(falling.Rewind(trail[3].first + 0.5 * PawnWorld::Dt));
    EXPECT_EQ(falling.Position(), trail[3].second);
    falling.Restore();
    EXPECT_EQ(falling.Position(), present);
}

TEST(SentryRobotTest, TheStateCarriesTheRobotAndAClientInterpolatesIt) {
    SentryMatch m;
    SentryRobot& sentry = m.DropSentry({4.0f, StandingY});
    // A negative angle is used on purpose: the state carries it as 330, so the wrap is tested
    // along with the value.
    sentry.SetAngle(-30.0f);
    m.Step();
    auto first = sentry.BuildEntityState(nullptr);
    EXPECT_EQ(first->VisualID, 5);
    EXPECT_NEAR(first->PosX(), 4.0f, 1e-3f);
    EXPECT_NEAR(first->Angle(), 330.0f, 0.01f);
    EXPECT_EQ(first->Health, sentry.MaxHealth);
    EXPECT_EQ(first->MaxHealth, sentry.MaxHealth);
    EXPECT_EQ(first->OwnerID, m.Owner->PlayerID);
    EXPECT_FALSE(first->Destroyed);

    PawnWorld client(false);
    RegisterRobotEntities(client.Table);
    auto& mirror = client.Core->Instantiate<SentryRobot>(SentryMachineGunTemplateName);
    // The client's clock is set by hand and the two states are stamped 9.8 and 10.0, which fixes
    // where between them the robot will be drawn.
    client.Core->Engine().NetworkTime = 10.0;
    mirror.ApplyEntityState(*first, 9.8);
    sentry.SetPosition({6.0f, StandingY});
    sentry.SetAngle(10.0f);
    sentry.SetHealth(40);
    auto second = sentry.BuildEntityState(nullptr);
    mirror.ApplyEntityState(*second, 10.0);
    // Health is taken over as soon as the state is applied, before any tick; position and angle
    // are blended over time.
    EXPECT_EQ(mirror.Health(), 40);
    EXPECT_EQ(mirror.VisualID, 5);

    client.Core->Engine().NetworkTime = 10.0;  // render time 9.9: halfway
    client.Core->Tick(PawnWorld::Dt);
    EXPECT_NEAR(mirror.Position().X, 5.0f, 1e-3f);
    // From 330 to 10 the short way is 40 degrees, so halfway is 350. Blending the plain numbers
    // would give 170, with the robot facing the other way.
    EXPECT_NEAR(AngleGap(mirror.Angle(), 350.0f), 0.0f, 0.01f) << "the short way round through 0";
}

TEST(SentryRobotTest, PushesNeedAllowAddForceAndFlyersTakeHalf) {
    SentryMatch m;
    SentryRobot& sentry = m.DropSentry({0.0f, 5.0f});
    // The push is given directly and the velocity read without a step, so gravity and movement
    // have no part in the result.
    sentry.AddForce({4.0f, 0.0f});
    EXPECT_EQ(sentry.Velocity().X, 0.0f) << "sentry templates take no pushes";
    auto& drone = m.Drop<DroneRobot>(DroneMachineGunTemplateName, {0.0f, 5.0f}, 100.0f, m.Owner);
    ASSERT_TRUE(drone.AllowAddForce);
    drone.AddForce({4.0f, 0.0f});
    // Half of the push of 4 arrives, so the drone moves off at 2.
    EXPECT_EQ(drone.Velocity(), Vector2D(2.0f, 0.0f));
}

// ---- perks ----

TEST(RobotPerkTest, EachRobotPerkDropsItsRobotAtThePawn) {
    struct Case {
        PerkType Perk;
        const char* Template;
        bool Drone;
    };
    const Case cases[] = {
        {PerkType::SentryMachinegun, SentryMachineGunTemplateName, false},
        {PerkType::SentryRocket, SentryRocketTemplateName, false},
        {PerkType::SentryRailgun, SentryRailgunTemplateName, false},
        {PerkType::DroneMachinegun, DroneMachineGunTemplateName, true},
        {PerkType::DroneLightning, DroneLightningTemplateName, true},
        {PerkType::DroneRocket, DroneRocketTemplateName, true},
        {PerkType::DroneFlame, DroneFlameTemplateName, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Template);
        SentryMatch m;
        // The second number is the perk's duration in seconds, which comes back below as the
        // robot's explode time, 20 s after now.
        m.W.World.Data->AddPerk(static_cast<std::int32_t>(c.Perk), 20);
        PawnEntity& pawn = m.W.World.MakePawn(*m.Owner, {7.0f, 1.0f});
        pawn.ApplyPerk(c.Perk);

        // Searching by the common base class finds sentries and drones alike, and the size check
        // shows that one perk drops exactly one robot.
        std::vector<SentryRobotBase*> robots;
        m.Core().GetEntitiesOfType(robots);
        ASSERT_EQ(robots.size(), 1u);
        SentryRobotBase& robot = *robots[0];
        EXPECT_EQ(robot.Name(), c.Template);
        EXPECT_EQ(dynamic_cast<DroneRobot*>(&robot) != nullptr, c.Drone);
        EXPECT_EQ(robot.Position(), pawn.Position());
        EXPECT_EQ(robot.Owner(), m.Owner);
        // The perk's number doubles as the visual id, so clients can pick the look from it.
        EXPECT_EQ(robot.VisualID, static_cast<std::int32_t>(c.Perk));
        EXPECT_DOUBLE_EQ(robot.ExplodeTime(), m.Now() + 20.0);
        EXPECT_TRUE(m.IsSpawned(robot));
        ASSERT_NE(robot.Weapon(), nullptr);
        // A weapon object alone is not enough: its data must have been found too, which fails if
        // AddRobotWeapons lacks the id that a template names.
        EXPECT_TRUE(robot.Weapon()->WeaponInfo());
    }
}

TEST(RobotPerkTest, ARobotPerkWithoutItsTemplateIsLogged) {
    AIWorld w;
    // The perk exists in the data but RegisterRobotEntities has not been called, so the lookup by
    // template name is what fails. The error is logged and the match goes on without a robot.
    w.World.Data->AddPerk(static_cast<std::int32_t>(PerkType::SentryRailgun), 20);
    PlayerEntity& owner = w.World.AddHuman("Owner", GameTeam::Team1, 0);
    PawnEntity& pawn = w.World.MakePawn(owner, {0.0f, 1.0f});
    pawn.ApplyPerk(PerkType::SentryRailgun);
    EXPECT_EQ(w.World.Log.Count(zarvo::LogLevel::Error, "Unsupported robot type: SentryRailgun"), 1);
    std::vector<SentryRobotBase*> robots;
    w.World.Core->GetEntitiesOfType(robots);
    EXPECT_TRUE(robots.empty());
}

TEST(RobotTemplatesTest, RegisteringKeepsTemplatesTheTableAlreadyHolds) {
    vireo::EntityTable table;
    vireo::Pooled<SentryRobot> own = vireo::ObjectPool<SentryRobot>::Get();
    own->SetName(SentryRocketTemplateName);
    // A health of 7 marks this template as the one put in by hand; it would be lost if
    // registration replaced it.
    own->MaxHealth = 7;
    table.RegisterEntityTemplate(vireo::PooledCast<vireo::INetworkedEntity>(std::move(own)));
    RegisterRobotEntities(table);
    // The second call must change nothing, so registration can be repeated on a table that is
    // already filled.
    RegisterRobotEntities(table);
    // Seven perk robots and the suicide robot make eight. The rocket sentry registered by hand
    // counts as one of them and is not doubled.
    EXPECT_EQ(table.Count(), 8u);
    EXPECT_EQ(table.FindByName<SentryRobot>(SentryRocketTemplateName)->MaxHealth, 7);
    EXPECT_NE(table.FindByName<SuicideRobot>(SuicideRobotTemplateName), nullptr);
    EXPECT_NE(table.FindByName<DroneRobot>(DroneFlameTemplateName), nullptr);
}

// ---- homing ----

TEST(RobotHomingTest, HomingShotsChooseEnemyRobotsButNeverTheShootersOwn) {
    for (const bool ownRobot : {false, true}) {
        SCOPED_TRACE(ownRobot ? "own robot" : "enemy robot");
        RealProjectileMatch m;
        test::ProjectileWorld& p = m.P;
        // Both players have no team, so ownership is the one thing that separates the two rounds
        // of the loop.
        PlayerEntity& shooter = p.World.AddHuman("Shooter", GameTeam::None, 0);
        PlayerEntity& other = p.World.AddHuman("Other", GameTeam::None, 1);
        SentryRobot& sentry = m.Sentry({10.0f, 3.0f}, ownRobot ? shooter : other);
        const auto homing = p.Weapon(78, [](data::Weapon& w) {
            w.Force = 20.0f;
            w.HomingStrength = 1.0f;
        });
        ProjectileEntity& shot = p.Fire(&shooter, homing, {0.0f, 3.0f}, 0.0f, 20.0f);
        // The target is chosen as the shot is fired, so it can be read without a tick. The sentry
        // lies straight ahead in both rounds, and with the shooter's own robot the shot ends up
        // with no target.
        EXPECT_EQ(shot.HomingTarget(), ownRobot ? nullptr : static_cast<IMoveableEntity*>(&sentry));
    }
}

// Outside team modes nothing but the owner check keeps a shot from hitting its shooter's own robots.
TEST(RobotHitFilterTest, WithoutTeamsShotsPassTheShootersOwnRobotsAndHitOthers) {
    RealProjectileMatch m;
    test::ProjectileWorld& p = m.P;
    PlayerEntity& shooter = p.World.AddHuman("Shooter", GameTeam::None, 0);
    PlayerEntity& other = p.World.AddHuman("Other", GameTeam::None, 1);
    SentryRobot& own = m.Sentry({5.0f, StandingY}, shooter);
    SentryRobot& foreign = m.Sentry({10.0f, StandingY}, other);
    // Both sentries have to be past their ghosting, otherwise the foreign one would take no damage
    // from the hit.
    p.Ticks(20);
    ASSERT_FALSE(own.IsGhosted());
    ASSERT_FALSE(foreign.IsGhosted());
    const auto gun = p.Weapon(79, [](data::Weapon& w) {
        w.Damage = 5;
        w.ProjectileSize = 0.1f;
    });
    // The shot flies level at the height of both sentries and meets the shooter's own at 5 before
    // the other at 10, so it reaches the second only by passing through the first.
    ProjectileEntity& shot = p.Fire(&shooter, gun, {0.0f, StandingY}, 0.0f, 30.0f);
    // The filter is asked directly first, so a failure shows whether the rule or the flight below
    // went wrong.
    EXPECT_FALSE(shot.ProjectileHitscanFilter(own, shooter.Team));
    EXPECT_TRUE(shot.ProjectileHitscanFilter(foreign, shooter.Team));
    p.Ticks(15);
    EXPECT_EQ(own.Health(), own.MaxHealth) << "the shot flew through its shooter's sentry";
    EXPECT_LT(foreign.Health(), foreign.MaxHealth);
}

// The server names the homing target in the state; the client's copy takes a robot as well as a player's
// entity, even where its own search would find none (here: straight above a shot flying right).
TEST(RobotHomingTest, AClientCopyHomesOntoTheRobotOrPawnTheServerNamed) {
    // Passing false makes this world a client, where a projectile takes its homing target from the
    // server's state.
    test::ProjectileWorld p{false, ""};
    AddRobotWeapons(*p.World.Data);
    RegisterRobotEntities(p.World.Table);
    PlayerEntity& shooter = p.World.AddHuman("Shooter", GameTeam::None, 0);
    PlayerEntity& other = p.World.AddHuman("Other", GameTeam::None, 1);
    auto& robot = p.World.Core->Instantiate<SentryRobot>(SentryMachineGunTemplateName);
    // Network ids are given by hand because the states built below refer to their targets by these
    // numbers.
    robot.SetNetworkID({50});
    robot.SetPosition({0.0f, 10.0f});
    robot.SetOwner(&other);
    PawnEntity& pawn = p.World.MakePawn(other, {2.0f, 10.0f});
    pawn.SetNetworkID({51});
    other.Control(&pawn);  // a reference holds the id the entity had when it was taken
    test::DamageProbe& probe = p.Probe({-2.0f, 10.0f});  // moveable and damageable, but no one's entity
    probe.SetNetworkID({52});
    const auto homing = p.Weapon(78, [](data::Weapon& w) {
        w.Force = 20.0f;
        w.HomingStrength = 1.0f;
    });
    struct Case {
        const char* Name;
        std::uint32_t TargetID;
        IMoveableEntity* Target;
    };
    // Ids for the copies start at 100, clear of the targets at 50 to 52 and of the 99 that must
    // not match anything.
    std::uint32_t nextID = 100;
    for (const Case& c : {Case{"robot", 50, &robot}, Case{"a player's pawn", 51, &pawn},
                          Case{"anything else", 52, nullptr}, Case{"no such entity", 99, nullptr}}) {
        ProjectileEntityNetState s;
        s.SetPosX(0.0f);
        s.SetPosY(3.0f);
        s.SetVelocity({20.0f, 0.0f});
        s.FireTime = p.World.Core->NetworkTime();
        s.WeaponID = static_cast<std::uint16_t>(homing->ID);
        s.WasFiredByCharacter = true;
        s.HasInstigator = true;
        s.InstigatorID = shooter.PlayerID;
        // The homing flag and the target id go together: the flag makes the copy a homing shot and
        // the id says what to follow. An id that fits neither a robot nor a player's entity leaves
        // the target null.
        s.IsHoming = true;
        s.HomingTargetID = c.TargetID;
        ProjectileEntity& copy = p.World.Core->Instantiate<ProjectileEntity>(p.ProjectileTemplate);
        copy.SetNetworkID({nextID++});
        copy.ApplyEntityState(s, p.World.Core->NetworkTime());
        EXPECT_EQ(copy.HomingTarget(), c.Target) << c.Name;
        if (c.Target == &robot) {
            // The copy starts with no vertical speed and the robot is 7 units above it, so after a
            // few ticks any upward speed comes from the homing.
            p.Ticks(5);
            EXPECT_GT(copy.Velocity().Y, 0.0f) << "it turns up towards the robot";
        }
    }
}

}  // namespace
}  // namespace skyrend::game
