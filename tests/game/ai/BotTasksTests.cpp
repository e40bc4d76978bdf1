/*
 * Puts bots into a running server match and checks which task each one picks, at what priority,
 * and what it passes to the position query for that task. The common tasks are checked in a bare
 * BotWorld; the battle-ball tasks need BallWorld, which wraps a BotWorld and adds goals, a bomb
 * and the mode. A test places its pawns, usually lets the match tick so that the bots choose
 * targets and rescore, then reads priorities, the active task and QueryDetails. Tests with a
 * carrier first take the loose bomb out of play, so that the carried one is the only bomb in the
 * match.
 */
#include <gtest/gtest.h>

#include "game/ai/BotTestSupport.h"
#include "game/arena/BombCaptureAnchor.h"
#include "game/arena/PlayerSpawnAnchor.h"
#include "game/entities/BombEntity.h"
#include "game/modes/BombCapturePointEntity.h"
#include "game/modes/BombSpawnerEntity.h"
#include "game/modes/GameModeBattleBall.h"

namespace skyrend::game::test {
namespace {

// The test runs no tick of its own, so the tasks and the active one must be in place once the bot
// is spawned with an armed pawn. The names are compared as one list, so an added, missing or
// reordered task fails.
TEST(BotTasks, ABotTakesTheCommonTasksInOrderAndStartsChasing) {
    BotWorld w;
    BotPlayerEntity& bot = w.AddArmedBot("bot", GameTeam::Team1, {0.0f, 0.6f});
    std::vector<std::string> names;
    for (const AITask& task : bot.Scheduler().Tasks()) names.push_back(task.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Chase", "AirstrikeCover", "Dodge", "GrabHealth", "GrabShield",
                                               "GrabPowerup"}));
    EXPECT_EQ(bot.Scheduler().ActiveTaskName(), "Chase");
}

TEST(BotTasks, TheChaseRangeShrinksAfterTenSecondsOnTheSameTarget) {
    struct Case {
        double SecondsOnTarget;
        float MinFactor, MaxFactor;
    };
    // Queried somewhere in the 1.5 s after the jump, so the middle case spans that stretch of the ramp.
    const Case cases[] = {{5.0, 1.0f, 1.0f}, {25.0, 0.45f, 0.5f}, {41.0, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.SecondsOnTarget);
        BotWorld w;
        BotPlayerEntity& bot = w.AddArmedBot("bot", GameTeam::Team1, {0.0f, 0.6f});
        bot.SetDifficulty(BotDifficulty::Hard);
        PawnEntity& target = w.AddHumanPawn("human", GameTeam::Team2, {8.0f, 0.6f}, 1000);
        // Fixes the bot's target to the human, so the time on target is measured from one change
        // and not restarted by another choice.
        w.Core().Cheats().BotTargetOverride = vireo::GameEntityReference<PlayerEntity>(target.Owner());
        // These ticks let the bot take the target. LastTargetChangeTime is read just below and
        // means nothing for this target before that.
        w.Run(0.5);
        ASSERT_EQ(bot.Engine()->Target(), &target);
        // Moves the clock instead of ticking through up to 41 s. Counting from the change itself
        // makes the time on target exact, whatever tick the bot took the target on.
        w.Core().Engine().NetworkTime = bot.Engine()->LastTargetChangeTime() + c.SecondsOnTarget;
        w.Run(1.5);
        ASSERT_EQ(bot.Scheduler().ActiveTaskName(), "Chase");
        const float range = AIEngine::GetWeaponRange(*w.Gun);
        // Where both factors are equal, as with 1 and 1 or 0 and 0, the two bounds together demand
        // that value to within 1e-4.
        EXPECT_GE(bot.QueryDetails().OwnerWeaponRange, range * c.MinFactor - 1e-4f);
        EXPECT_LE(bot.QueryDetails().OwnerWeaponRange, range * c.MaxFactor + 1e-4f);
        EXPECT_EQ(bot.QueryDetails().Target, &target);
    }
}

// A battle-ball match on a floor (top y = 0) with goals at x = -30 (Team1's) and 30, `goalHeight` above the
// floor, and one bomb anchor at (0, 3); the bomb is in play once the match runs. The bomb is thrown at up to
// 30 units/s after a full one-second charge and never goes off by itself while held.
struct BallWorld {
    BotWorld w;
    // Has to be declared after w: members are initialised in declaration order, and this one adds
    // its weapon to w's data.
    std::shared_ptr<data::Weapon> BombWeapon = w.World.Data->AddWeapon(BombEntity::BombWeaponID, 90);

    explicit BallWorld(float goalHeight = 0.5f) {
        BombWeapon->Ammo = 1;
        BombWeapon->Force = 30.0f;
        // With no base force the charge alone gives the speed, so a throw let go early is clearly
        // slower than the full 30. The carrier test relies on that difference.
        BombWeapon->ForceBase = 0.0f;
        BombWeapon->ForceGravity = 40.0f;
        BombWeapon->ForceBounce = 0.5f;
        BombWeapon->ProjectileSize = 0.2f;
        BombWeapon->ShootDelay = 0.1f;
        BombWeapon->ShootCharge = 1.0f;
        BombWeapon->ShootRelease = 0.0f;
        BombWeapon->ShootInterval = 0.5f;
        BombWeapon->ExplodeTime = 10.0f;
        // The templates are registered under the names the mode uses, before the mode is spawned
        // further down.
        w.World.AddTemplate<GameModeBattleBall>("BattleBall");
        w.World.AddTemplate<BombCapturePointEntity>(GameModeBattleBall::BombCapturePointName);
        w.World.AddTemplate<BombSpawnerEntity>(GameModeBattleBall::BombSpawnerName);
        w.World.AddTemplate<BombEntity>(GameModeBattleBall::BombName);
        SceneInfo info;
        info.Bounds = AABB2D::FromMinMax({-120, -20}, {120, 60});
        info.StaticCollision.push_back(EdgeSet({Box(-100, -5, 100, 0)}));
        for (float x : {-30.0f, 30.0f}) {
            auto goal = std::make_unique<BombCaptureAnchor>();
            goal->Position = {x, goalHeight};
            info.Anchors.push_back(std::move(goal));
        }
        auto bombSpawn = std::make_unique<SceneAnchor>();
        // The spawn point is a plain SceneAnchor, so its tag is what marks it as the bomb's place.
        bombSpawn->Tag = GameModeBattleBall::BombSpawnName;
        bombSpawn->Position = {0.0f, 3.0f};
        info.Anchors.push_back(std::move(bombSpawn));
        for (float x : {-25.0f, 25.0f}) {
            auto spawn = std::make_unique<PlayerSpawnAnchor>();
            spawn->Position = {x, 0.5f};
            info.Anchors.push_back(std::move(spawn));
        }
        auto arena = std::make_shared<Arena>(w.World.Log);
        arena->LoadSceneInfo(info.ToBytes());
        arena->PrepareArena();
        (*w.World.Arenas)[1] = arena;
        // Loads the arena stored under key 1 just above. The map comes before the mode, whose
        // goals and bomb spawner take their places from the arena's anchors.
        w.Core().LoadMap(1);
        w.World.Data->AddGameMode(3, "BattleBall", "BB", 5);
        // The mode data carries the name BattleBall, the same as the template registered above.
        // Mode() dereferences the core's game mode, so it can be called only from here on.
        w.Core().SpawnGameMode(w.World.Data->Mode(3));
        Mode().BeginProgress();
        w.Core().Session->PickUpSize = 1.0f;
        w.Core().Session->PlayerForceScale = 1.0f;
        // One tick after the start of progress; the tests expect the loose bomb to exist as soon
        // as the constructor returns.
        w.Run(PawnWorld::Dt);
    }
    GameModeBattleBall& Mode() { return dynamic_cast<GameModeBattleBall&>(*w.Core().GameMode()); }
    // Takes the loose bomb of the match out of play.
    void RemoveLooseBomb() {
        if (BombEntity* loose = Mode().Bomb()) {
            w.Core().Despawn(*loose);
            loose->Destroy();
        }
        w.Run(PawnWorld::Dt);
    }
    // A Medium bot (throws from up to 25 units) carrying the bomb at `at`.
    BotPlayerEntity& AddCarrier(Vector2D at) {
        BotPlayerEntity& bot = w.AddArmedBot("carrier", GameTeam::Team1, at);
        bot.SetDifficulty(BotDifficulty::Medium);
        BotWorld::PawnOf(bot).SetIsCarryingBomb(true);
        return bot;
    }
    // Runs until the carrier lets the bomb go (at most `seconds`); the bomb in flight, if any.
    BombEntity* RunUntilThrown(PlayerEntity& carrier, double seconds) {
        // Checks after each tick and stops at the first one without the bomb, so the caller sees
        // the velocity close to the release, before gravity has changed it much. Null means the
        // time ran out with the bomb still held, or that the mode has no bomb. The carrier must
        // keep its pawn throughout, because PawnOf dereferences it.
        for (double t = 0.0; t < seconds && BotWorld::PawnOf(carrier).IsCarryingBomb(); t += PawnWorld::Dt) {
            w.Run(PawnWorld::Dt);
        }
        return BotWorld::PawnOf(carrier).IsCarryingBomb() ? nullptr : Mode().Bomb();
    }
};

TEST(BotBattleBallTasks, TheTwoNearestOfATeamGoForTheBombAndOthersOnlyWithinTenUnits) {
    BallWorld ball;
    ASSERT_NE(ball.Mode().Bomb(), nullptr);
    std::vector<BotPlayerEntity*> bots;
    // The bomb is near x = 0, so the bots stand about 3, 5, 8 and 20 units from it and rank 0, 1,
    // 2 and 3 within their team.
    for (float x : {3.0f, -5.0f, 8.0f, -20.0f}) {
        bots.push_back(&ball.w.AddArmedBot("bot", GameTeam::Team1, {x, 0.6f}));
    }
    // At 40 units the rival is far beyond the ten-unit limit, yet it is first in its own team. It
    // shows that places are counted per team and that the nearest two go at any distance tried
    // here.
    BotPlayerEntity& rival = ball.w.AddArmedBot("rival", GameTeam::Team2, {40.0f, 0.6f});
    std::vector<std::string> names;
    for (const AITask& task : rival.Scheduler().Tasks()) names.push_back(task.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Chase", "AirstrikeCover", "Dodge", "GrabHealth", "GrabShield",
                                               "GrabPowerup", "GrabBomb", "CampBombSpawn", "ScoreBomb",
                                               "EscortBomb", "DefendGoal"}));
    ball.w.Run(2 * PawnWorld::Dt);  // the first update rescores at once
    ASSERT_NE(ball.Mode().Bomb(), nullptr);

    const Vector2D bomb = ball.Mode().Bomb()->Position();
    EXPECT_EQ(bots[0]->GetTeamPlaceToPoint(bomb, nullptr), 0);
    EXPECT_EQ(bots[2]->GetTeamPlaceToPoint(bomb, nullptr), 2);
    // Leaving out the two nearest bots moves the last one from place 3 to place 1, behind only the
    // bot at x = 8.
    const std::vector<PlayerEntity*> without{bots[0], bots[1]};
    EXPECT_EQ(bots[3]->GetTeamPlaceToPoint(bomb, &without), 1);
    // The first two qualify by place. The third has place 2 but is within ten units; the fourth
    // has place 3 and is 20 units away, so it gets nothing.
    const float expected[] = {200.0f, 200.0f, 200.0f, 0.0f};
    for (std::size_t i = 0; i < bots.size(); ++i) {
        EXPECT_EQ(BotWorld::PriorityOf(*bots[i], "GrabBomb"), expected[i]) << i;
        EXPECT_EQ(BotWorld::PriorityOf(*bots[i], "CampBombSpawn"), 0.0f) << "a loose bomb is in play";
    }
    EXPECT_EQ(bots[0]->Scheduler().ActiveTaskName(), "GrabBomb");
    EXPECT_EQ(BotWorld::PriorityOf(rival, "GrabBomb"), 200.0f) << "the nearest of its own team";
}

TEST(BotBattleBallTasks, TheNearestDefenderGuardsTheLineFromItsGoalToTheEnemyCarrier) {
    BallWorld ball;
    BombEntity* loose = ball.Mode().Bomb();
    ASSERT_NE(loose, nullptr);
    ball.w.Core().Despawn(*loose);
    loose->Destroy();
    ball.w.Run(PawnWorld::Dt);
    BotPlayerEntity& defender = ball.w.AddArmedBot("defender", GameTeam::Team1, {-20.0f, 0.6f});
    // This bot is nearer the carrier than the defender is, 10 units against 20, but farther from
    // their goal, 40 against 10. The priorities of 50 and 2 therefore show that nearness to the
    // goal decides.
    BotPlayerEntity& second = ball.w.AddArmedBot("second", GameTeam::Team1, {10.0f, 0.6f});
    PawnEntity& carrier = ball.w.AddHumanPawn("carrier", GameTeam::Team2, {0.0f, 0.6f}, 1000);
    carrier.SetIsCarryingBomb(true);
    ball.w.Run(0.5);

    EXPECT_EQ(defender.Engine()->OpponentWithBomb(), &carrier);
    EXPECT_EQ(BotWorld::PriorityOf(defender, "DefendGoal"), 50.0f);
    EXPECT_EQ(BotWorld::PriorityOf(second, "DefendGoal"), 2.0f);
    EXPECT_EQ(BotWorld::PriorityOf(defender, "CampBombSpawn"), 0.0f) << "the bomb is carried";
    ASSERT_EQ(defender.Scheduler().ActiveTaskName(), "DefendGoal");
    const TestDetails& details = defender.QueryDetails();
    const Vector2D goal = ball.Mode().CapturePointOf(GameTeam::Team1)->Position();
    // The query is built around the goal, not the bot: the goal is both the start of the guarded
    // line and the owner position.
    EXPECT_EQ(details.startPoint, goal);
    EXPECT_EQ(details.OwnerPosition, goal);
    EXPECT_LT((details.TargetPosition - carrier.Position()).Magnitude(), 0.1f)
        << "where the carrier was at the query";
    EXPECT_EQ(details.endPoint, details.TargetPosition);
    // A squared distance: points may lie up to 8 units from the line.
    EXPECT_EQ(details.MaxSquareDistanceFromLine, 64.0f);
}

TEST(BotBattleBallTasks, ACarrierThrowsAFullChargeAtTheGoalOnlyWithinRangeAndAClearLine) {
    struct Case {
        const char* Name;
        float CarrierX;
        bool EnemyInTheWay;
        bool Throws;
    };
    // Team1 attacks the goal at x = 30, so the carrier at 22 is 8 units short of it and the one at
    // 2 is 28 short. The blocker at 26 stands between the carrier and the goal.
    const Case cases[] = {{"clear, 8 units out", 22.0f, false, true},
                          {"an enemy on the line", 22.0f, true, false},
                          {"28 units out, beyond 25", 2.0f, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A goal 5 units up, so the line to it clears the floor.
        BallWorld ball(5.0f);
        ball.RemoveLooseBomb();
        BotPlayerEntity& carrier = ball.AddCarrier({c.CarrierX, 0.6f});
        if (c.EnemyInTheWay) ball.w.AddHumanPawn("blocker", GameTeam::Team2, {26.0f, 0.6f}, 1000);
        // Two seconds leave time for the one-second charge, so a bomb still held at the end counts
        // as a refusal to throw.
        BombEntity* thrown = ball.RunUntilThrown(carrier, 2.0);
        EXPECT_EQ(thrown != nullptr, c.Throws);
        if (thrown == nullptr) continue;
        EXPECT_EQ(thrown->LastHolder(), &carrier);
        // Held for the whole charge: a throw released early falls far short of the goal.
        EXPECT_GT(thrown->Velocity().Magnitude(), 0.95f * ball.BombWeapon->Force);
        EXPECT_GT(thrown->Velocity().X, 0.0f) << "towards the goal at x = 30";
    }
}

TEST(BotBattleBallTasks, AnUnshieldedCarrierOutOfRangePassesToATeammateNearerTheGoal) {
    struct Case {
        const char* Name;
        std::int32_t SuperShield;
        bool Passes;
    };
    const Case cases[] = {{"no shields", 0, true}, {"shields of 50", 50, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        BallWorld ball;
        ball.RemoveLooseBomb();
        // 40 units from the goal, too far to throw at it; the teammate is 10 units nearer it.
        BotPlayerEntity& carrier = ball.AddCarrier({-10.0f, 0.6f});
        BotWorld::PawnOf(carrier).SuperShield = c.SuperShield;
        PawnEntity& mate = ball.w.AddHumanPawn("mate", GameTeam::Team1, {0.0f, 0.6f}, 1000);
        BombEntity* thrown = ball.RunUntilThrown(carrier, 3.0);
        EXPECT_EQ(thrown != nullptr, c.Passes);
        if (thrown == nullptr) continue;
        EXPECT_GT(thrown->Velocity().X, 0.0f) << "towards the teammate";
        // The velocity is checked before these ticks, since they give the pass time to arrive and
        // the caught bomb is no longer in flight.
        ball.w.Run(1.5);
        EXPECT_EQ(ball.Mode().BombCarrier(), mate.Owner()) << "the teammate catches the pass";
    }
}

TEST(BotBattleBallTasks, TeammatesOfTheCarrierEscortItTowardsTheGoalItAttacks) {
    BallWorld ball;
    ball.RemoveLooseBomb();
    PawnEntity& carrier = ball.w.AddHumanPawn("carrier", GameTeam::Team1, {0.0f, 0.6f}, 1000);
    carrier.SetIsCarryingBomb(true);
    BotPlayerEntity& escort = ball.w.AddArmedBot("escort", GameTeam::Team1, {-8.0f, 0.6f});
    BotPlayerEntity& rival = ball.w.AddArmedBot("rival", GameTeam::Team2, {-40.0f, 0.6f});
    ball.w.Run(0.5);

    EXPECT_EQ(escort.Engine()->TeammateWithBomb(), &carrier);
    EXPECT_EQ(BotWorld::PriorityOf(escort, "EscortBomb"), 10.0f);
    EXPECT_EQ(BotWorld::PriorityOf(escort, "CampBombSpawn"), 0.0f) << "the bomb is carried";
    EXPECT_EQ(BotWorld::PriorityOf(rival, "EscortBomb"), 0.0f) << "an enemy carries it";
    ASSERT_EQ(escort.Scheduler().ActiveTaskName(), "EscortBomb");
    const TestDetails& details = escort.QueryDetails();
    // The escort started 8 units behind the carrier, so the 0.1 limit proves that the query is
    // centred on the carrier and not on the escort itself.
    EXPECT_LT((details.OwnerPosition - carrier.Position()).Magnitude(), 0.1f)
        << "where the carrier was at the query";
    EXPECT_EQ(details.TargetPosition, ball.Mode().CapturePointOf(GameTeam::Team2)->Position());
    EXPECT_EQ(details.OwnerWeaponRange, AIEngine::GetWeaponRange(*ball.w.Gun));
}

}  // namespace
}  // namespace skyrend::game::test
