// Drones and suicide robots in a real server match over a floor (top at y = 0) with a grid of flying
// navigation nodes: the drone's leash around its owner and its idle hover, the suicide robot's run at the
// survival base and its contact rules.

#include <gtest/gtest.h>

#include <algorithm>

#include "game/ai/AITestSupport.h"
#include "game/ai/DroneRobot.h"
#include "game/ai/RobotEntities.h"
#include "game/ai/SuicideRobot.h"
#include "game/entities/CombatTestSupport.h"
#include "game/entities/ProjectileTemplates.h"
#include "game/entities/SurvivalBaseEntity.h"
#include "game/modes/GameModeBase.h"
#include "game/modes/IWaveMode.h"

namespace skyrend::game {
namespace {

using test::AIWorld;
using test::PawnWorld;
using test::RecordingProjectile;

// A mode that plays waves, as survival does.
class WaveMode final : public GameModeBase<WaveMode>, public IWaveMode {
public:
    bool IsPvE() const override { return true; }
    bool IsTeamBased() const override { return true; }
    // The wave number stays at 1 whatever a test does, because jumping is a no-op. The mode only
    // has to show that waves are being played.
    void JumpToWave(std::int32_t) override {}
    std::int32_t CurrentWaveNumber() const override { return 1; }
};

constexpr float GridStep = 4.0f;
// The drone gun's range: 14 x 0.6 s x (1 - 5 / 100).
constexpr float ShortRange = 7.98f;

// Flying nodes every 4 units over x -40..40 at heights 3, 7 and 11, linked to their grid neighbours.
std::vector<std::uint8_t> GridArena() {
    SceneInfo info;
    info.Bounds = AABB2D::FromMinMax({-60, -10}, {60, 40});
    info.StaticCollision.push_back(test::EdgeSet({test::Box(-100, -5, 100, 0)}));
    constexpr int Columns = 21;
    constexpr int Rows = 3;
    for (int row = 0; row < Rows; ++row) {
        for (int column = 0; column < Columns; ++column) {
            // Nodes go in row by row, and the linking pass below computes ids from that order. Row
            // 1, column 2 is id 1 x 21 + 2 = 23 and lies at (-32, 7).
            test::AddWaypoint(
                info, NavWaypointType::Flying,
                {-40.0f + GridStep * static_cast<float>(column), 3.0f + GridStep * static_cast<float>(row)});
        }
    }
    // Links are added after all the nodes because each one points forward to a higher id: one to
    // the right and one a row up. Linking both ways covers the left and down directions.
    for (int row = 0; row < Rows; ++row) {
        for (int column = 0; column < Columns; ++column) {
            const int id = row * Columns + column;
            // The column check keeps a row's end from being joined to the start of the next.
            // Without it id 20 at x = 40 would link to id 21 at x = -40.
            if (column + 1 < Columns) test::LinkBothWays(info, id, id + 1);
            if (row + 1 < Rows) test::LinkBothWays(info, id, id + Columns);
        }
    }
    return info.ToBytes();
}

// A match with the grid loaded and its round already running when the constructor returns. A test
// then adds players and spawns robots, and moves time on with Step.
struct FlyerMatch {
    AIWorld W{test::CombatCore()};

    // With waves set, the WaveMode above replaces the mode the core came with. Suicide robots act
    // on their own only in such a mode, as the last test checks.
    explicit FlyerMatch(bool waves = false) {
        W.World.AddTemplate<RecordingProjectile>(ProjectileTemplateName);
        for (const std::int32_t id : {1008, 1011}) {
            auto weapon = W.World.Data->AddWeapon(id, 0);
            // Force, gravity and explode time are the three inputs of ShortRange above, so
            // changing one here means working that constant out again.
            weapon->Force = 14.0f;
            weapon->ForceBase = 14.0f;
            weapon->ForceGravity = 5.0f;
            weapon->ExplodeTime = 0.6f;
            weapon->Ammo = 30;
            weapon->ShootInterval = 0.15f;
        }
        RegisterRobotEntities(W.World.Table);
        W.World.AddTemplate<SurvivalBaseEntity>("SurvivalBase");
        if (waves) {
            W.World.AddTemplate<WaveMode>("WaveMode");
            W.World.Data->AddGameMode(9, "WaveMode", "Survival", 5);
            Core().SpawnGameMode(W.World.Data->Mode(9));
            // The mode is put into Progress by hand, and BeginProgress further down then gives it
            // a round to run.
            Core().GameMode()->SetState(GameState::Progress);
        }
        Core().LoadSceneFromRaw(GridArena());
        Core().Session->WeaponForceScale = 1.0f;
        // The clock starts above 0 because explode times are armed only then.
        Core().Engine().NetworkTime = 1.0;
        Core().GameMode()->BeginProgress();  // a full round ahead: no end-of-match slow motion
    }

    SkyrendGameCore& Core() { return *W.World.Core; }
    void Step(int ticks = 1) {
        for (int i = 0; i < ticks; ++i) Core().Tick(PawnWorld::Dt);
    }

    // Position, owner and explode time are set before Core().Spawn, so the robot enters the match
    // complete. NeverExplode takes expiry out of these tests: a robot that disappears was
    // destroyed by something else.
    template <class T>
    T& Spawn(std::string_view templateName, Vector2D at, PlayerEntity& owner) {
        auto& robot = Core().Instantiate<T>(Core().Engine().EntityTable().FindByName<T>(templateName));
        robot.SetPosition(at);
        robot.SetOwner(&owner);
        robot.SetExplodeTime(SentryRobotBase::NeverExplode);
        robot.VisualID = 100;
        Core().Spawn(robot);
        return robot;
    }
    SurvivalBaseEntity& Base(Vector2D at) {
        auto& base = Core().Instantiate<SurvivalBaseEntity>("SurvivalBase");
        base.SetPosition(at);
        Core().Spawn(base);
        return base;
    }
};

TEST(DroneRobotTest, HoversCloseToItsOwnerWithoutATarget) {
    FlyerMatch m;
    PlayerEntity& owner = m.W.World.AddHuman("Owner", GameTeam::Team1, 0);
    // The pawn stands 1 unit from the column at x = -8 and 3 from the one at x = -12, so the
    // distances to the lowest nodes are about 2.2 and 3.6 and there is no tie.
    PawnEntity& pawn = m.W.World.MakePawn(owner, {-9.0f, 1.0f});  // nearer one node than the other
    auto& drone = m.Spawn<DroneRobot>(DroneMachineGunTemplateName, {-9.0f, 1.5f}, owner);
    EXPECT_FALSE(drone.IsGhosted()) << "flyers are never ghosted";
    m.Step(6 * 30);
    EXPECT_EQ(drone.AI()->Target(), nullptr);
    EXPECT_FALSE(drone.Path().empty());
    // The 2 units on top of the idle radius leave room for the drone's movement around its node,
    // since it is measured at whatever point of its flight the last tick left it.
    EXPECT_LT((drone.Position() - pawn.Position()).Magnitude(), DroneRobot::IdleMaxRadius + 2.0f);
    EXPECT_GT(drone.Position().Y, 1.0f) << "it rose off the floor toward a flying node";
}

TEST(DroneRobotTest, ChasesItsTargetOnTheLeashAroundItsOwner) {
    FlyerMatch m;
    PlayerEntity& owner = m.W.World.AddHuman("Owner", GameTeam::Team1, 0);
    PlayerEntity& enemy = m.W.World.AddHuman("Enemy", GameTeam::Team2, 1);
    // Off the grid's columns, so that the idle query has two nodes of different score near the owner.
    PawnEntity& pawn = m.W.World.MakePawn(owner, {-18.5f, 1.0f});
    PawnEntity& enemyPawn = m.W.World.MakePawn(enemy, {-2.0f, 1.0f});
    auto& drone = m.Spawn<DroneRobot>(DroneMachineGunTemplateName, {-18.5f, 1.5f}, owner);

    float farthestFromOwner = 0.0f;
    float closestToEnemy = (drone.Position() - enemyPawn.Position()).Magnitude();
    // Both extremes are sampled after every tick and carried over from one call to the next, so a
    // brief overshoot between the start and the end of a flight is caught too.
    const auto fly = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 30.0); ++i) {
            m.Step();
            farthestFromOwner = std::max(farthestFromOwner, (drone.Position() - pawn.Position()).Magnitude());
            closestToEnemy = std::min(closestToEnemy, (drone.Position() - enemyPawn.Position()).Magnitude());
        }
    };
    fly(8.0);
    // The enemy stands 16.5 from the owner: inside the leash of 20 but well outside the gun's
    // 7.98, so the drone has to fly closer before it can fire.
    EXPECT_EQ(drone.AI()->Target(), &enemyPawn);
    EXPECT_LT(closestToEnemy, ShortRange + 2.0f) << "it closed in to its weapon range";
    std::size_t shots = 0;
    // Shots carry the owner as instigator, not the drone, so the comparison adds 1 for each shot
    // the drone fired on the owner's behalf.
    for (const test::LaunchRecord& shot : RecordingProjectile::Launched()) shots += shot.Instigator == &owner;
    EXPECT_GT(shots, 0u);

    // Beyond the leash: no chase point lies within 20 of the owner, so the drone comes back.
    enemyPawn.PlaceAt({8.0f, 1.0f}, 0.0f);
    enemyPawn.StepDown();
    // The enemy is now at x = 8. The column at x = 0 is 8 away, just out of the 7.98 range, and
    // the next one at x = 4 is already 22.5 from the owner.
    fly(8.0);
    EXPECT_LT(farthestFromOwner, FlyingRobot::MaxDistanceFromOwner) << "it never left its leash";
    EXPECT_LT((drone.Position() - pawn.Position()).Magnitude(), DroneRobot::IdleMaxRadius + 2.0f);
}

TEST(SuicideRobotTest, FliesToTheSurvivalBaseDamagesItAndDestroysItself) {
    FlyerMatch m(true);
    // Base and robot both sit on grid nodes of the middle row, 48 units apart, so a straight run
    // of linked nodes joins them.
    SurvivalBaseEntity& base = m.Base({24.0f, 7.0f});
    ASSERT_EQ(base.Health, SurvivalBaseEntity::DefaultMaxHealth);
    test::TestBot& bot = m.W.World.AddBot("DRONE", GameTeam::Team2);
    auto& robot = m.Spawn<SuicideRobot>(SuicideRobotTemplateName, {-24.0f, 7.0f}, bot);
    bot.Control(&robot);
    EXPECT_EQ(robot.Health(), SuicideRobot::DefaultMaxHealth);
    EXPECT_EQ(robot.ActionType(), AwardActionType::DroneDestroyed);
    // Taken before the run to show that a robot blowing itself up neither rewards nor costs the
    // bot that controls it.
    const std::int32_t botScore = bot.Score;

    int ticks = 0;
    // The limit of 900 ticks, 30 seconds, turns a robot that gets stuck into a failed assertion
    // with its position instead of an endless loop.
    while (!robot.IsDestroyed() && ticks < 30 * 30) {
        m.Step();
        ++ticks;
    }
    ASSERT_TRUE(robot.IsDestroyed()) << "still at " << robot.Position().ToString();
    EXPECT_GT(ticks, 30) << "it had to fly there and wait at the base";
    EXPECT_EQ(base.Health, SurvivalBaseEntity::DefaultMaxHealth - SuicideRobot::BaseDamage);
    EXPECT_EQ(bot.Score, botScore);
    const auto& launched = RecordingProjectile::Launched();
    ASSERT_FALSE(launched.empty());
    // The explosion is looked for at the back of the list because it is the last thing the robot
    // launches. Its position must lie within entering distance of the base.
    EXPECT_EQ(launched.back().WeaponID, SuicideRobot::ExplosionProjectileID);
    EXPECT_LT((launched.back().Position - base.Position()).Magnitude(), FlyingRobot::EnterPortalDistanceMin);
}

TEST(SuicideRobotTest, OnlyAFullSecondOfContactEntersTheBase) {
    // A stretch of time during which the robot is pinned at a fixed offset from the base.
    struct Phase {
        Vector2D Offset;
        double Seconds;
    };
    struct Case {
        const char* Name;
        bool HumanOwner;
        std::vector<Phase> Phases;
        bool Damaged;
    };
    const Case cases[] = {
        {"0.9 s, leave, 0.9 s",
         false,
         {{{0.5f, 0.0f}, 0.9}, {{5.0f, 0.0f}, 0.2}, {{0.5f, 0.0f}, 0.9}},
         false},
        {"0.9 s, leave, 1.1 s", false, {{{0.5f, 0.0f}, 0.9}, {{5.0f, 0.0f}, 0.2}, {{0.5f, 0.0f}, 1.1}}, true},
        {"just outside 1.5", false, {{{1.55f, 0.0f}, 2.0}}, false},
        {"owned by a human", true, {{{0.5f, 0.0f}, 2.0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FlyerMatch m(true);
        SurvivalBaseEntity& base = m.Base({0.0f, 7.0f});
        // The cast gives both branches of the conditional the common type PlayerEntity, which the
        // bot's branch then converts to.
        PlayerEntity& owner =
            c.HumanOwner ? static_cast<PlayerEntity&>(m.W.World.AddHuman("Human", GameTeam::Team2, 0))
                         : m.W.World.AddBot("DRONE", GameTeam::Team2);
        auto& robot = m.Spawn<SuicideRobot>(SuicideRobotTemplateName, base.Position(), owner);
        owner.Control(&robot);
        bool entered = false;
        for (const Phase& phase : c.Phases) {
            // Adding 0.5 rounds to whole ticks: 0.9 s is 27, 0.2 s is 6 and 1.1 s is 33. The first
            // case has 54 ticks of contact in all, yet no 30 in a row, so leaving must restart the
            // count.
            for (int i = 0; i < static_cast<int>(phase.Seconds * 30.0 + 0.5) && !robot.IsDestroyed(); ++i) {
                robot.SetPosition(base.Position() + phase.Offset);  // held in place
                robot.SetVelocity(Vector2D::Zero);
                m.Step();
                // Remembered across ticks, because the robot stops entering when a later phase
                // moves it away.
                entered = entered || robot.IsEnteringPortal();
            }
        }
        EXPECT_EQ(robot.IsDestroyed(), c.Damaged);
        EXPECT_EQ(base.Health,
                  SurvivalBaseEntity::DefaultMaxHealth - (c.Damaged ? SuicideRobot::BaseDamage : 0));
        // The first phase decides this: an offset of 0.5 is within the entering distance of 1.5
        // and 1.55 is not. A human's robot never starts entering, however close it is.
        EXPECT_EQ(entered, !c.HumanOwner && c.Phases.front().Offset.X < FlyingRobot::EnterPortalDistanceMin);
    }
}

TEST(SuicideRobotTest, DoesNothingOfItsOwnOutsideSurvival) {
    FlyerMatch m(false);
    SurvivalBaseEntity& base = m.Base({0.0f, 7.0f});
    test::TestBot& bot = m.W.World.AddBot("DRONE", GameTeam::Team2);
    auto& robot = m.Spawn<SuicideRobot>(SuicideRobotTemplateName, {0.5f, 7.0f}, bot);
    bot.Control(&robot);
    // Three seconds at 0.5 from the base is three times the contact that would set the robot off
    // in a wave mode.
    m.Step(3 * 30);
    EXPECT_FALSE(robot.IsDestroyed());
    EXPECT_FALSE(robot.IsEnteringPortal());
    EXPECT_TRUE(robot.Path().empty());
    EXPECT_EQ(base.Health, SurvivalBaseEntity::DefaultMaxHealth);
}

}  // namespace
}  // namespace skyrend::game
