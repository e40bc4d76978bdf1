// Target selection: slot counts, aggro arithmetic and decay, the periodic scan with its candidates, switch
// margins and forbidden arc, validity, and the bots' pickup tracking, over real pawns in a server match.

#include <gtest/gtest.h>

#include <optional>

#include "AITestSupport.h"
#include "game/ai/TargetSlotManager.h"
#include "game/entities/DoubleDamagePickup.h"
#include "game/entities/HealthPickup.h"
#include "game/entities/InvisibilityPickup.h"
#include "game/entities/ShieldPickup.h"

namespace skyrend::game {
namespace {

using test::AIWorld;
using test::TestBot;

constexpr GameTeam Combined = static_cast<GameTeam>(3);

TEST(TargetSlotManagerTest, CountsTeamOneApartFromEveryOtherTeamValue) {
    TargetSlotManager slots;
    // One Team1 entry against four others, which share a single count. That is why Team2 and None
    // both read 4.
    for (GameTeam team : {GameTeam::Team1, GameTeam::Team2, GameTeam::None, Combined, GameTeam::Team3})
        slots.Add(team);
    EXPECT_EQ(slots.GetTotalTargetting(GameTeam::Team1), 1);
    EXPECT_EQ(slots.GetTotalTargetting(GameTeam::Team2), 4);
    EXPECT_EQ(slots.GetTotalTargetting(GameTeam::None), 4);

    // The second remove has no matching Add, and the count goes from 1 to -1 instead of stopping
    // at 0.
    slots.Remove(GameTeam::Team1);
    slots.Remove(GameTeam::Team1);
    EXPECT_EQ(slots.GetTotalTargetting(GameTeam::Team1), -1) << "an unmatched remove shows";
    slots.Clear();
    EXPECT_EQ(slots.GetTotalTargetting(GameTeam::Team1), 0);
    EXPECT_EQ(slots.GetTotalTargetting(GameTeam::Team4), 0);
}

// A bot of Team1 with a weapon and one enemy ten units away. The world is declared first because
// the two pawns are created in it.
class AIEngineTest : public ::testing::Test {
protected:
    AIWorld w;
    PawnEntity& bot = w.PlaceArmedBot(GameTeam::Team1, {0, 5});
    PawnEntity& enemy = w.PlacePawn(w.World.AddBot("Enemy", GameTeam::Team2), {10, 5});
};

TEST_F(AIEngineTest, RaisingSetsALevelAndDamageAddsUpToTheCap) {
    struct Case {
        const char* Name;
        std::optional<float> Existing;
        bool Damage;
        float Amount;
        float Expected;
    };
    // Raising keeps the larger of the two levels, so 2 leaves 3 alone. Damage adds, 3 + 4 = 7.
    // Both are cut at 5.
    const Case cases[] = {
        {"raise 3 with 2", 3.0f, false, 2.0f, 3.0f},
        {"raise 3 with 7", 3.0f, false, 7.0f, 5.0f},
        {"raise none with 7", std::nullopt, false, 7.0f, 5.0f},
        {"damage 4 on 3", 3.0f, true, 4.0f, 5.0f},
        {"damage 4 on none", std::nullopt, true, 4.0f, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new target for each row, because TotalAggro lives on the pawn and would carry over
        // from the row before.
        PawnEntity& target = w.PlacePawn(w.World.AddBot("Target", GameTeam::Team2), {20, 5});
        AIEngine engine = w.EngineFor(bot, AIEngineSettings::Bot());
        if (c.Existing) engine.IncreaseOrAddAggro(target, *c.Existing);
        if (c.Damage) {
            engine.UpdateAggro(target, c.Amount);
        } else {
            engine.IncreaseOrAddAggro(target, c.Amount);
        }
        EXPECT_FLOAT_EQ(engine.GetAggro(&target), c.Expected);
        EXPECT_FLOAT_EQ(target.TotalAggro, c.Expected) << "the target sums what was put on it";
        EXPECT_EQ(engine.AggroList().size(), 1u);
    }
}

TEST_F(AIEngineTest, AggroWithoutARecordIsTheOwnersJudgement) {
    AIEngine engine = w.EngineFor(bot, AIEngineSettings::Bot());
    // No record exists, so GetAggro asks the owner. Asking does not create a record, as the empty
    // list below shows, and a null target reads 0.
    w.Owner.BaseAggro[&enemy] = 0.7f;
    EXPECT_FLOAT_EQ(engine.GetAggro(&enemy), 0.7f);
    EXPECT_EQ(engine.GetAggro(nullptr), 0.0f);
    EXPECT_TRUE(engine.AggroList().empty());
}

TEST_F(AIEngineTest, EveryScanDecaysRecordsFasterForInvisiblePawnsAndNeverBelowZero) {
    struct Case {
        bool Invisible;
        float Start;
        float Expected;
    };
    // A scan takes 0.5 from a visible pawn and 1.0 from an invisible one, and 0.3 - 0.5 stops at
    // 0.
    for (const Case& c : {Case{false, 3.0f, 2.5f}, Case{true, 3.0f, 2.0f}, Case{false, 0.3f, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << "invisible " << c.Invisible << " from " << c.Start);
        AIEngine engine = w.EngineFor(bot, AIEngineSettings::Bot());
        enemy.IsInvisible = c.Invisible;
        engine.IncreaseOrAddAggro(enemy, c.Start);
        engine.ScanTargets(0.0f);
        EXPECT_FLOAT_EQ(engine.GetAggro(&enemy), c.Expected);
    }
}

TEST_F(AIEngineTest, ScanTakesLivingEnemiesOnlyAndCountsTheAttacker) {
    w.PlacePawn(w.World.AddBot("Mate", GameTeam::Team1), {5, 5});
    PawnEntity& dead = w.PlacePawn(w.World.AddBot("Dead", GameTeam::Team2), {12, 5});
    dead.SetHealth(0.0f);
    // The owner now rates a pawn without an entry of its own at 1, so the mate and the dead pawn
    // are left out by the scan and not for lack of aggro.
    w.Owner.DefaultBaseAggro = 1.0f;
    AIEngine engine = w.EngineFor(bot, AIEngineSettings::Bot());

    engine.ScanTargets(0.0f);

    ASSERT_EQ(engine.AggroList().size(), 1u);
    EXPECT_EQ(engine.AggroList()[0].Target(), &enemy);
    EXPECT_EQ(engine.Target(), &enemy);
    EXPECT_EQ(w.Owner.Thresholds.back(), 0.0f) << "with no target any positive record may be taken";
    EXPECT_EQ(enemy.SlotManager()->GetTotalTargetting(GameTeam::Team1), 1);
}

TEST_F(AIEngineTest, WithoutTeamsTheOwnersOwnBodyIsNeverACandidate) {
    // A separate world, because the fixture's pawns have teams. With None on both sides the team
    // cannot rule out the bot's own body, so the scan has to do it.
    AIWorld ffa;
    PawnEntity& self = ffa.PlaceArmedBot(GameTeam::None, {0, 5});
    PawnEntity& other = ffa.PlacePawn(ffa.World.AddBot("Other", GameTeam::None), {10, 5});
    ffa.Owner.DefaultBaseAggro = 1.0f;
    AIEngine engine = ffa.EngineFor(self, AIEngineSettings::Bot());
    engine.ScanTargets(0.0f);
    ASSERT_EQ(engine.AggroList().size(), 1u);
    EXPECT_EQ(engine.AggroList()[0].Target(), &other);
}

TEST_F(AIEngineTest, HeldTargetIsRescannedOnlyAfterTheIntervalAndDroppedOnceItsAggroIsGone) {
    w.Owner.DefaultBaseAggro = 1.0f;
    AIEngine engine = w.EngineFor(bot, AIEngineSettings::Bot());
    engine.ScanTargets(0.0f);
    ASSERT_EQ(engine.Target(), &enemy);
    w.Owner.DefaultBaseAggro = 0.0f;  // out of sight: no longer raised

    // The interval lies between 0.3 and 0.6 s. The first scan after 0.3 is skipped and the one at
    // 0.6 takes 1.0 down to 0.5. Another 0.6 s later the record reaches 0 and the target is
    // dropped, which also releases its slot.
    w.Advance(0.3);
    engine.ScanTargets(0.0f);
    EXPECT_FLOAT_EQ(engine.GetAggro(&enemy), 1.0f) << "within the interval nothing happens";
    w.Advance(0.3);
    engine.ScanTargets(0.0f);
    EXPECT_FLOAT_EQ(engine.GetAggro(&enemy), 0.5f);
    w.Advance(0.6);
    engine.ScanTargets(0.0f);

    EXPECT_EQ(engine.Target(), nullptr) << "dropped although no other candidate exists";
    EXPECT_EQ(engine.PreviousTarget(), &enemy);
    EXPECT_DOUBLE_EQ(engine.LastTargetChangeTime(), w.World.Core->NetworkTime());
    EXPECT_EQ(enemy.SlotManager()->GetTotalTargetting(GameTeam::Team1), 0);

    // Thresholds grows by one entry per scan that really runs, so its size counts the scans. The
    // interval holds back a rescan only while a target is held.
    const std::size_t scans = w.Owner.Thresholds.size();
    engine.ScanTargets(0.0f);
    engine.ScanTargets(0.0f);
    EXPECT_EQ(w.Owner.Thresholds.size(), scans + 2) << "without a target every call scans";
}

TEST_F(AIEngineTest, AChallengerMustBeatTheCurrentTargetByTheOwnersMargin) {
    struct Case {
        const char* Name;
        AIEngineSettings Settings;
        float Challenger;
        bool Switches;
    };
    // The margin comes from the settings, 0.25 for robots and 0.1 for bots, so a challenger at 2.2
    // fails for one and wins for the other.
    const Case cases[] = {
        {"robot, 2.2 against 2 + 0.25", AIEngineSettings::Robot(), 2.2f, false},
        {"robot, 2.3 against 2 + 0.25", AIEngineSettings::Robot(), 2.3f, true},
        {"bot, 2.05 against 2 + 0.1", AIEngineSettings::Bot(), 2.05f, false},
        {"bot, 2.2 against 2 + 0.1", AIEngineSettings::Bot(), 2.2f, true},
    };
    PawnEntity& challenger = w.PlacePawn(w.World.AddBot("Challenger", GameTeam::Team2), {-10, 5});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        AIEngine engine = w.EngineFor(bot, c.Settings);
        // The challenger starts at 0 so that the first scan settles on the enemy.
        w.Owner.BaseAggro = {{&enemy, 2.0f}, {&challenger, 0.0f}};
        engine.ScanTargets(0.0f);
        ASSERT_EQ(engine.Target(), &enemy);

        // Long enough to pass the scan interval; otherwise the second scan would be skipped and
        // the challenger not considered.
        w.Advance(0.6);
        w.Owner.BaseAggro[&challenger] = c.Challenger;
        engine.ScanTargets(0.0f);
        // The enemy's own rating of 2 makes up for the decay of this scan, so the bar is 2 plus
        // the margin.
        EXPECT_FLOAT_EQ(w.Owner.Thresholds.back(), 2.0f + c.Settings.SwitchTargetsMinAggroDiff);
        EXPECT_EQ(engine.Target(), c.Switches ? &challenger : &enemy);
        // Gives the slot back, since the pawns are shared by all rows while the engine is not.
        engine.SetTarget(nullptr);
    }
}

TEST_F(AIEngineTest, RobotsSkipCandidatesTheirAimCannotTurnTo) {
    struct Case {
        const char* Name;
        bool Limits;
        float Min;
        float Max;
        Vector2D At;
        bool Taken;
    };
    // The limits describe an arc that is forbidden, not one that is allowed: 7.2 within 0 to 20 is
    // skipped and 7.2 outside 90 to 180 is taken. At 60 units no angle exists, so the arc cannot
    // exclude the pawn.
    const Case cases[] = {
        {"angle 7.2 inside 0..20", true, 0.0f, 20.0f, {10, 5}, false},
        {"angle 7.2 outside 90..180", true, 90.0f, 180.0f, {10, 5}, true},
        {"limits off", false, 0.0f, 20.0f, {10, 5}, true},
        {"out of reach has no angle", true, 0.0f, 20.0f, {60, 5}, true},
    };
    w.Owner.DefaultBaseAggro = 1.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The pawn and the aim are shared between rows, so position and all three limit values are
        // set anew before the scan.
        enemy.PlaceAt(c.At, 0.0f);
        w.Aim.SetEnableLimits(c.Limits);
        w.Aim.SetLimitMin(c.Min);
        w.Aim.SetLimitMax(c.Max);
        AIEngine engine = w.EngineFor(bot, AIEngineSettings::Robot());
        engine.ScanTargets(0.0f);
        EXPECT_EQ(engine.AggroList().size(), c.Taken ? 1u : 0u);
        engine.SetTarget(nullptr);
    }
}

TEST_F(AIEngineTest, SwitchingTargetsMovesTheOwnersTeamCount) {
    PawnEntity& other = w.PlacePawn(w.World.AddBot("Other", GameTeam::Team2), {-10, 5});
    for (GameTeam team : {GameTeam::Team1, GameTeam::Team2, GameTeam::None}) {
        SCOPED_TRACE(static_cast<int>(team));
        bot.Owner()->Team = team;
        // None is counted together with Team2, as in the slot manager test, so just Team1 has a
        // count of its own.
        const GameTeam counted = team == GameTeam::Team1 ? GameTeam::Team1 : GameTeam::Team2;
        const GameTeam uncounted = team == GameTeam::Team1 ? GameTeam::Team2 : GameTeam::Team1;
        AIEngine engine = w.EngineFor(bot, AIEngineSettings::Bot());

        engine.SetTarget(&enemy);
        // Moving to the other pawn takes the enemy's count from 1 back to 0 and raises the other's
        // to 1.
        engine.SetTarget(&other);

        EXPECT_EQ(enemy.SlotManager()->GetTotalTargetting(counted), 0);
        EXPECT_EQ(other.SlotManager()->GetTotalTargetting(counted), 1);
        EXPECT_EQ(other.SlotManager()->GetTotalTargetting(uncounted), 0);
        EXPECT_EQ(engine.PreviousTarget(), &enemy);
        // Forgets the target without giving its slot back, unlike SetTarget(nullptr).
        engine.ResetAIEngine();
        EXPECT_EQ(engine.Target(), nullptr);
        EXPECT_EQ(other.SlotManager()->GetTotalTargetting(counted), 1) << "a reset leaves the counts";
        // Needed because of that reset: Team2 and None share a count, so the last round would
        // otherwise start at 1.
        other.SlotManager()->Clear();
    }
}

TEST_F(AIEngineTest, TeammatesDeadAndDestroyedEntitiesAreInvalidAndLeaveTheList) {
    PawnEntity& mate = w.PlacePawn(w.World.AddBot("Mate", GameTeam::Team1), {5, 5});
    AIEngine engine = w.EngineFor(bot, AIEngineSettings::Bot());
    EXPECT_TRUE(engine.IsInvalidForTargeting(nullptr));
    EXPECT_TRUE(engine.IsInvalidForTargeting(&mate));
    EXPECT_FALSE(engine.IsInvalidForTargeting(&enemy));

    // Damage creates a record and SetTarget holds the pawn, so the scan after Destroy has both to
    // clear.
    engine.UpdateAggro(enemy, 3.0f);
    engine.SetTarget(&enemy);
    enemy.Destroy();
    EXPECT_TRUE(engine.IsInvalidForTargeting(&enemy));
    engine.ScanTargets(0.0f);
    EXPECT_EQ(engine.Target(), nullptr);
    EXPECT_TRUE(engine.AggroList().empty());
}

TEST_F(AIEngineTest, BotEngineFollowsItsPawnAndIsInertWithoutOne) {
    // A player without a pawn. Its engine has nothing to scan from, so the owner is not even asked
    // for a judgement.
    TestBot& idle = w.World.AddBot("Idle", GameTeam::Team1);
    AIEngine inert = AIEngine::ForBot(idle, w.Owner, w.Aim);
    w.Owner.DefaultBaseAggro = 1.0f;
    inert.ScanTargets(0.0f);
    EXPECT_TRUE(w.Owner.Thresholds.empty());
    EXPECT_FALSE(inert.HasLOS(Vector2D{1, 5}));

    AIEngine engine = AIEngine::ForBot(*bot.Owner(), w.Owner, w.Aim);
    EXPECT_EQ(engine.Weapon(), w.Gun);
    EXPECT_EQ(engine.Settings().SwitchTargetsMinAggroDiff, AIEngineSettings::Bot().SwitchTargetsMinAggroDiff);
    engine.ScanTargets(0.0f);
    EXPECT_EQ(engine.Target(), &enemy);
    // The engine was built while the gun was still mounted. It reads the weapon through the pawn
    // on each call and keeps no copy that could go stale.
    bot.SetPrimaryWeapon(nullptr);
    EXPECT_EQ(engine.Weapon(), nullptr) << "a weapon change is seen at once";
}

TEST_F(AIEngineTest, RobotEngineNeedsItsOwningPlayer) {
    w.Owner.DefaultBaseAggro = 1.0f;
    // A robot's weapon comes from a callback instead of from a bot's pawn.
    const auto weapon = [&] { return WeaponRef(w.Gun); };
    // The null owning player is the one difference from the robot built below, and it is enough to
    // stop the scan before the owner is consulted.
    AIEngine orphan = AIEngine::ForRobot(bot, nullptr, bot, w.Owner, *w.World.Core, w.Aim, weapon);
    orphan.ScanTargets(0.0f);
    EXPECT_EQ(orphan.Target(), nullptr);
    EXPECT_TRUE(w.Owner.Thresholds.empty());

    AIEngine robot = AIEngine::ForRobot(bot, bot.Owner(), bot, w.Owner, *w.World.Core, w.Aim, weapon);
    EXPECT_EQ(robot.Settings().ProjectileArcMaxDist, 15.0f);
    robot.ScanTargets(0.0f);
    EXPECT_EQ(robot.Target(), &enemy);
}

TEST_F(AIEngineTest, BotKeepsItsTrackedPickupUntilItIsGone) {
    // Twenty units from the bot; the second pickup, at three units, is closer but arrives later.
    HealthPickup& far = w.SpawnPickup<HealthPickup>("Health", {20, 5});
    AIEngine engine = w.EngineFor(bot, AIEngineSettings::Bot());
    engine.ScanTargets(0.0f);
    EXPECT_EQ(engine.ClosestHealthPickup(), &far);

    HealthPickup& near = w.SpawnPickup<HealthPickup>("Health", {3, 5});
    engine.ScanTargets(0.0f);
    // GetClosestPickup answers by distance at this moment, while ClosestHealthPickup is the
    // tracked choice, which does not change until its pickup is destroyed. This keeps a bot from
    // turning round whenever a nearer one appears.
    EXPECT_EQ(engine.GetClosestPickup(typeid(HealthPickup)), &near);
    EXPECT_EQ(engine.ClosestHealthPickup(), &far) << "kept while it exists";

    far.Destroy();
    // The scan after the destruction replaces the lost pickup; tracking is brought up to date
    // there.
    engine.ScanTargets(0.0f);
    EXPECT_EQ(engine.ClosestHealthPickup(), &near);
    EXPECT_EQ(engine.ClosestFuelCellPickup(), nullptr) << "not tracked outside fuel frenzy";

    AIEngine robot = w.EngineFor(bot, AIEngineSettings::Robot());
    robot.ScanTargets(0.0f);
    EXPECT_TRUE(robot.Pickups().empty()) << "robots track no pickups";
}

TEST_F(AIEngineTest, BotPrefersDoubleDamageAsItsPowerUpAndTracksShields) {
    // Invisibility and double damage share one tracked place, while shields have their own.
    InvisibilityPickup& cloak = w.SpawnPickup<InvisibilityPickup>("Invisibility", {2, 5});
    ShieldPickup& shield = w.SpawnPickup<ShieldPickup>("Shields", {8, 5});
    AIEngine engine = w.EngineFor(bot, AIEngineSettings::Bot());
    engine.ScanTargets(0.0f);
    EXPECT_EQ(engine.ClosestPowerupPickup(), &cloak) << "invisibility while there is no double damage";
    EXPECT_EQ(engine.ClosestShieldPickup(), &shield);

    // Appearing while the cloak is still tracked, it has to wait, just as the nearer health pickup
    // did in the test before.
    DoubleDamagePickup& damage = w.SpawnPickup<DoubleDamagePickup>("DoubleDamage", {30, 5});
    engine.ScanTargets(0.0f);
    EXPECT_EQ(engine.ClosestPowerupPickup(), &cloak) << "kept while it exists";
    cloak.Destroy();
    engine.ScanTargets(0.0f);
    EXPECT_EQ(engine.ClosestPowerupPickup(), &damage) << "double damage first, though farther";
    // With nothing left of either kind, the next scan must clear both places instead of keeping
    // pointers to destroyed pickups.
    damage.Destroy();
    shield.Destroy();
    engine.ScanTargets(0.0f);
    EXPECT_EQ(engine.ClosestPowerupPickup(), nullptr);
    EXPECT_EQ(engine.ClosestShieldPickup(), nullptr);
}

}  // namespace
}  // namespace skyrend::game
