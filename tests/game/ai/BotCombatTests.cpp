#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "data/staticdata/Weapon.h"
#include "game/ai/BotTestSupport.h"
#include "game/core/MatchRandom.h"
#include "game/entities/CombatTestSupport.h"

namespace skyrend::game::test {
namespace {

TEST(BotCombat, TheFirstOfEqualAggroWinsAndACrowdedTargetNeedsAggroAboveOne) {
    BotWorld w;
    BotPlayerEntity& bot = w.AddArmedBot("bot", GameTeam::Team1, {0.0f, 0.6f});
    PawnEntity& a = w.AddHumanPawn("a", GameTeam::Team2, {5.0f, 0.6f}, 1000, 1);
    PawnEntity& b = w.AddHumanPawn("b", GameTeam::Team2, {-5.0f, 0.6f}, 1000, 2);

    TargetAggro pick = bot.ChooseTarget(std::vector<TargetAggro>{{&a, 3.0f}, {&b, 3.0f}}, 0.0f);
    EXPECT_EQ(pick.Target(), &a);
    EXPECT_EQ(pick.Aggro, 3.0f);
    EXPECT_EQ(bot.ChooseTarget(std::vector<TargetAggro>{{&a, 3.0f}}, 3.0f).Target(), nullptr);

    // Two attackers of the bot's team already on `a` (crowd limit 1).
    a.SlotManager()->Add(GameTeam::Team1);
    a.SlotManager()->Add(GameTeam::Team1);
    EXPECT_EQ(bot.ChooseTarget(std::vector<TargetAggro>{{&a, 0.9f}, {&b, 0.5f}}, 0.0f).Target(), &b);
    EXPECT_EQ(bot.ChooseTarget(std::vector<TargetAggro>{{&a, 1.5f}, {&b, 0.5f}}, 0.0f).Target(), &a);
    // Another team's attackers do not count against it.
    b.SlotManager()->Add(GameTeam::Team2);
    b.SlotManager()->Add(GameTeam::Team2);
    EXPECT_EQ(bot.ChooseTarget(std::vector<TargetAggro>{{&b, 0.5f}}, 0.0f).Target(), &b);
}

TEST(BotCombat, BaseAggroFallsWithTheLogOfDistanceAndRisesWithLostHealth) {
    struct Case {
        float Distance;
        bool Invisible;
        float Health;
        float Expected;
    };
    const Case cases[] = {
        {10.0f, false, 100.0f, 2.0f},  // a fifth of 50 with line of sight: 2 x 1
        {50.0f, false, 100.0f, 0.0f},  // the reference distance
        {10.0f, false, 50.0f, 2.25f},  // half health adds 0.5 x 0.5
        {1.6f, true, 100.0f, 2.0f},    // invisible: the reference is 8
        {8.0f, true, 100.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Distance << " " << c.Invisible << " " << c.Health);
        BotWorld w;
        BotPlayerEntity& bot = w.AddArmedBot("bot", GameTeam::Team1, {0.0f, 0.6f});
        PawnEntity& target = w.AddHumanPawn("t", GameTeam::Team2, {c.Distance, 0.6f}, 1000);
        target.IsInvisible = c.Invisible;
        target.SetHealth(c.Health);
        target.PlaceAt(BotWorld::PawnOf(bot).Position() + Vector2D{c.Distance, 0.0f}, 0.0f);
        EXPECT_NEAR(bot.GetBaseAggro(target), c.Expected, 1e-4f);
    }
}

// A Hard bot and a human target in clear sight 8 units away, with working weapons. The core's generator is
// seeded from the clock; the duel seeds it, so its aim error wanders the same way on every run.
struct FiringDuel {
    explicit FiringDuel(std::int32_t seed = 1) {
        w.World.AddTemplate<RecordingProjectile>("Projectile");
        w.Core().RNG() = MatchRandom(seed);
        bot.SetDifficulty(BotDifficulty::Hard);
        w.Core().Cheats().BotTargetOverride = vireo::GameEntityReference<PlayerEntity>(target.Owner());
    }

    // Seconds from the first tick until the bot first holds fire; none within `limit`.
    std::optional<double> FirstFire(double limit) {
        w.Run(PawnWorld::Dt);
        const double start = bot.Engine()->LastTargetChangeTime();
        while (w.Now() - start < limit) {
            w.Run(PawnWorld::Dt);
            if (bot.GetInput().Fire) return w.Now() - start;
        }
        return std::nullopt;
    }
    bool BotLaunched() const {
        for (const LaunchRecord& record : RecordingProjectile::Launched()) {
            if (record.Instigator == &bot) return true;
        }
        return false;
    }

    BotWorld w{CombatCore()};
    BotPlayerEntity& bot = w.AddArmedBot("bot", GameTeam::Team1, {0.0f, 0.6f});
    PawnEntity& target = w.AddHumanPawn("human", GameTeam::Team2, {8.0f, 0.6f}, 1000);
};

class BotFiring : public ::testing::Test, protected FiringDuel {};

TEST_F(BotFiring, ABotFiresOnlyAfterItsMinimumAimTime) {
    const std::optional<double> fired = FirstFire(3.0);
    ASSERT_TRUE(fired.has_value());
    EXPECT_GE(*fired, 1.0);  // Hard: minimum aim time 1 s
    EXPECT_LE(*fired, 2.0);
    w.Run(0.5);
    EXPECT_TRUE(BotLaunched());
    EXPECT_EQ(bot.CurrentDifficulty(), BotDifficulty::Hard);
}

TEST_F(BotFiring, AQuietBotNeverFiresNorHoldsItsSecondary) {
    bot.SetBehavior(BotBehavior::Quiet);
    for (int i = 0; i < 90; ++i) {
        w.Run(PawnWorld::Dt);
        EXPECT_FALSE(bot.GetInput().Fire);
        EXPECT_FALSE(bot.GetInput().IsSecondary);
    }
    EXPECT_FALSE(BotLaunched());
}

// Tutorial (a target of valor below 10): aim time 2 s, health check 4 s, so a target at 25% health is spared
// until 3 s on it. Its wide aim error can also hold fire for a while, so each weakened duel is matched with a
// healthy twin of the same seed: both aim alike, and only the health check tells them apart.
TEST_F(BotFiring, AWeakenedNewTargetIsSparedWhileTheHealthCheckRuns) {
    bool firedBeforeTheCheckEnded = false;
    for (const std::int32_t seed : {1, 2, 3, 17, 1234, 9001}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::optional<double> fired[2];
        for (const bool weakened : {false, true}) {
            FiringDuel duel(seed);
            duel.target.Owner()->Valor = 5;
            duel.target.CanHealthRecharge = false;
            duel.target.SetHealth(weakened ? 25.0f : 100.0f);
            fired[weakened] = duel.FirstFire(8.0);
            ASSERT_TRUE(fired[weakened].has_value()) << (weakened ? "weakened" : "healthy");
            EXPECT_EQ(duel.bot.CurrentDifficulty(), BotDifficulty::Tutorial);
        }
        const double healthy = *fired[0];
        const double weakened = *fired[1];
        EXPECT_GE(healthy, 2.0);
        EXPECT_GE(weakened, 3.0);
        EXPECT_GE(weakened, healthy);
        // Past 3 s the check spares nothing: the weakened bot fires on the same tick as its twin.
        if (healthy >= 3.0) {
            EXPECT_DOUBLE_EQ(weakened, healthy);
        }
        firedBeforeTheCheckEnded = firedBeforeTheCheckEnded || weakened < 4.0;
    }
    // The sparing ends at 3 s, not with the 4 s check.
    EXPECT_TRUE(firedBeforeTheCheckEnded) << "no seed fired on the weakened target before 4 s";
}

// A Hard bot (dodge chance 0.5) and an enemy projectile of 60 damage near it.
struct DodgeWorld {
    DodgeWorld() {
        auto weapon = w.World.Data->AddWeapon(70, 9);
        weapon->Damage = 60;
        weapon->DamageRadius = 2.0f;
        shot.Weapon = weapon;
        shot.Shooter = &w.World.AddBot("enemy", GameTeam::Team2);
        bot.SetDifficulty(BotDifficulty::Hard);
        w.Run(PawnWorld::Dt);
    }
    ~DodgeWorld() { w.Core().UnregisterProjectile(shot); }

    void Fire(Vector2D offset, Vector2D velocity, bool exploding) {
        std::const_pointer_cast<data::Weapon>(shot.Weapon)->IsExploding = exploding;
        shot.At = BotWorld::PawnOf(bot).Position() + offset;
        shot.Moving = velocity;
        w.Core().RegisterProjectile(shot);
    }
    bool DodgesWithin(double seconds) {
        for (double t = 0.0; t < seconds; t += PawnWorld::Dt) {
            w.Run(PawnWorld::Dt);
            if (bot.DodgeTimer() > 0.0f) return true;
        }
        return false;
    }

    BotWorld w;
    BotPlayerEntity& bot = w.AddArmedBot("bot", GameTeam::Team1, {0.0f, 0.6f});
    StandInProjectile shot;
};

TEST(BotDodging, OnlyAClosingOrExplodingProjectileWithinItsAvoidRadiusIsDodged) {
    struct Case {
        Vector2D Offset, Velocity;
        bool Exploding;
        bool Dodges;
    };
    const Case cases[] = {
        {{-1.5f, 0.0f}, {10.0f, 0.0f}, false, true},    // closing within 2
        {{-1.5f, 0.0f}, {-10.0f, 0.0f}, false, false},  // receding
        {{-2.5f, 0.0f}, {10.0f, 0.0f}, false, false},   // closing, beyond 2
        {{-2.5f, 0.0f}, {-10.0f, 0.0f}, true, true},    // exploding within 1.5 x its radius, whatever its way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Offset << " " << c.Velocity << " " << c.Exploding);
        DodgeWorld d;
        d.Fire(c.Offset, c.Velocity, c.Exploding);
        EXPECT_EQ(d.DodgesWithin(1.0), c.Dodges);
    }
}

TEST(BotDodging, TheDodgeTaskRulesUntilItsTimerRunsOutAndMovesAwayFromTheShot) {
    DodgeWorld d;
    BotPlayerEntity& bot = d.bot;
    BotWorld& w = d.w;
    d.Fire({-1.5f, 0.0f}, {10.0f, 0.0f}, false);
    ASSERT_TRUE(d.DodgesWithin(1.0));
    w.Core().UnregisterProjectile(d.shot);
    int guard = 0;
    while (bot.Scheduler().ActiveTaskName() != "Dodge" && ++guard < 30) w.Run(PawnWorld::Dt);
    ASSERT_EQ(bot.Scheduler().ActiveTaskName(), "Dodge");
    const PlayerInputState dodging = bot.GetInput();
    EXPECT_TRUE(dodging.Dodge);
    EXPECT_TRUE(dodging.MoveRight);  // away from a shot on the left
    EXPECT_FALSE(dodging.MoveLeft);
    EXPECT_TRUE(dodging.MoveUp);  // the shot is level with the pawn

    // Each update takes one tick's dt off the 0.5 s timer: about fifteen updates, a tenth of a second apart.
    int ticks = 0;
    while (bot.DodgeTimer() > 0.0f && ticks < 300) {
        EXPECT_EQ(bot.Scheduler().ActiveTaskName(), "Dodge");
        w.Run(PawnWorld::Dt);
        ++ticks;
    }
    EXPECT_GT(ticks, 40);
    w.Run(0.6);
    EXPECT_NE(bot.Scheduler().ActiveTaskName(), "Dodge");
    EXPECT_FALSE(bot.GetInput().Dodge);
}

}  // namespace
}  // namespace skyrend::game::test
