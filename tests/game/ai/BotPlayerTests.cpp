/*
 * Drives a bot entity inside a small test world and checks what comes out of its settings: the
 * difficulty in force, the loadouts, the pawn settings and the controls it holds. The setters
 * alone decide loadouts and pawn settings, so those tests read the result straight after
 * SetBotConfig. Effective difficulty, input and active task are read after the world has run for a
 * while, because they are results of the bot's updates. The weapon tests share a fixture whose two
 * weapon records are compared by pointer, which tells a scaled clone from the record itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "data/staticdata/Weapon.h"
#include "game/ai/BotTestSupport.h"

namespace skyrend::game::test {
namespace {

// Advantage moves the requested difficulty by one step: Hard while winning becomes Medium, Medium
// while losing becomes Hard. Easy does not rise and Tutorial does not fall. A human target with
// valor below 100 replaces the result altogether, in both directions: valor 5 gives Tutorial, 50
// turns a losing Hard bot into Easy but also lifts a Tutorial bot to Easy. From 100 on valor has
// no say, so Hard while winning is Medium again.
TEST(BotPlayer, EffectiveDifficultyFollowsAdvantageAndAHumanTargetsValor) {
    struct Case {
        BotDifficulty Requested;
        BotAdvantage Advantage;
        std::optional<std::int32_t> TargetValor;
        BotDifficulty Expected;
    };
    const Case cases[] = {
        {BotDifficulty::Hard, BotAdvantage::Winning, std::nullopt, BotDifficulty::Medium},
        {BotDifficulty::Medium, BotAdvantage::Losing, std::nullopt, BotDifficulty::Hard},
        {BotDifficulty::Easy, BotAdvantage::Losing, std::nullopt, BotDifficulty::Easy},
        {BotDifficulty::Tutorial, BotAdvantage::Winning, std::nullopt, BotDifficulty::Tutorial},
        {BotDifficulty::Hard, BotAdvantage::None, 5, BotDifficulty::Tutorial},
        {BotDifficulty::Hard, BotAdvantage::Losing, 50, BotDifficulty::Easy},
        {BotDifficulty::Hard, BotAdvantage::Losing, 99, BotDifficulty::Easy},
        {BotDifficulty::Hard, BotAdvantage::Winning, 100, BotDifficulty::Medium},
        {BotDifficulty::Easy, BotAdvantage::None, 100, BotDifficulty::Easy},
        {BotDifficulty::Tutorial, BotAdvantage::None, 50, BotDifficulty::Easy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(c.Requested) << " " << int(c.Advantage) << " " << c.TargetValor.value_or(-1));
        BotWorld w;
        BotPlayerEntity& bot = w.AddArmedBot("bot", GameTeam::Team1, {0.0f, 0.6f});
        bot.SetDifficulty(c.Requested);
        bot.SetAdvantage(c.Advantage);
        if (c.TargetValor) {
            PawnEntity& human = w.AddHumanPawn("human", GameTeam::Team2, {8.0f, 0.6f}, *c.TargetValor);
            // The override fixes the human as the target, so the case does not hang on the bot's
            // own choice of target.
            w.Core().Cheats().BotTargetOverride = vireo::GameEntityReference<PlayerEntity>(human.Owner());
        }
        // The effective difficulty is worked out during the bot's updates, not in the setters, so
        // the world has to run before it is read.
        w.Run(0.2);
        EXPECT_EQ(bot.CurrentDifficulty(), c.Expected);
        // Outside PvE the table's column of the effective difficulty is in force.
        const BotConfig expected = BotConfig::FromDifficulty(c.Expected);
        EXPECT_EQ(bot.GetBotConfig().InaccuracyMaxAngle, expected.InaccuracyMaxAngle);
        EXPECT_EQ(bot.GetBotConfig().MinAimTime, expected.MinAimTime);
    }
}

// The counterpart of the test above: with PvE set, the updates must not swap the configuration for
// the table's column, or the changes merged in for a wave would be lost.
TEST(BotPlayer, InPvEModesTheConfigurationStaysAsSet) {
    BotWorld w;
    dynamic_cast<TestMode&>(*w.Core().GameMode()).Settings.PvE = true;
    BotPlayerEntity& bot = w.AddArmedBot("bot", GameTeam::Team1, {0.0f, 0.6f});
    bot.SetDifficulty(BotDifficulty::Hard);
    BotConfig config = BotConfig::FromDifficulty(BotDifficulty::Hard);
    BotConfig wave;
    wave.XPMultiplier = 2.0f;
    ApplyWaveConfig(config, wave);
    bot.SetBotConfig(config);
    w.Run(0.5);
    EXPECT_EQ(bot.GetBotConfig(), config);
    // Literal values pin the outcome of the merge itself; the comparison with config alone would
    // still hold if ApplyWaveConfig produced something else.
    EXPECT_EQ(bot.GetBotConfig().InaccuracyMaxAngle, 10.0f);
    EXPECT_EQ(bot.GetBotConfig().DodgeUseChance, 0.0f);
}

TEST(BotPlayer, DifficultyFromValor) {
    // Each pair of neighbours sits on a boundary, and the upper bound belongs to the lower
    // difficulty: 10 is still Tutorial and 11 is Easy, 100 and 101 part Easy from Medium, 500 and
    // 501 part Medium from Hard.
    const std::pair<std::int32_t, BotDifficulty> cases[] = {
        {0, BotDifficulty::Tutorial}, {10, BotDifficulty::Tutorial}, {11, BotDifficulty::Easy},
        {100, BotDifficulty::Easy},   {101, BotDifficulty::Medium},  {500, BotDifficulty::Medium},
        {501, BotDifficulty::Hard},
    };
    BotWorld w;
    BotPlayerEntity& bot = w.AddBot("bot", GameTeam::Team1);
    for (const auto& [valor, expected] : cases) {
        bot.Valor = valor;
        bot.UpdateDifficultyBasedOnValor();
        EXPECT_EQ(bot.Difficulty(), expected) << valor;
    }
}

// The bot is created by a member initializer that uses w, so w must stay declared before it. The
// constructor body runs after both and adds the weapon records; a bot therefore gets them only
// through a later SetBotConfig.
class BotWeapons : public ::testing::Test {
protected:
    BotWeapons() {
        primary = w.World.Data->AddWeapon(60, 1);
        primary->Damage = 40;
        primary->ShootInterval = 0.3f;
        primary->ShootCooldown = 1.0f;
        primary->ShootCooldownDelay = 2.0f;
        w.World.Data->AddWeaponType(2, false);
        secondary = w.World.Data->AddWeapon(61, 2);
    }

    BotConfig Config(float damageScale, float fireRateScale) const {
        BotConfig config = BotConfig::FromDifficulty(BotDifficulty::Medium);
        config.PrimaryWeaponID = 60;
        config.SecondaryWeaponID = 61;
        config.WeaponDamageScale = damageScale;
        config.WeaponFireRateScale = fireRateScale;
        return config;
    }

    BotWorld w;
    BotPlayerEntity& bot = w.AddBot("bot", GameTeam::Team1);
    std::shared_ptr<data::Weapon> primary;
    std::shared_ptr<data::Weapon> secondary;
};

// Damage is multiplied by its scale: 40 * 1.5 = 60 and 40 * 1.25 = 50. A fire rate of 2 halves the
// cooldown (1.0 to 0.5) and its delay (2.0 to 1.0). The rest depends on the ammo: a weapon with a
// single round halves its shoot interval, 0.3 to 0.15, while one with ten rounds keeps the
// interval and doubles the ammo to 20.
TEST_F(BotWeapons, TheScaledPrimaryIsACloneInEveryLoadoutAndTheSecondaryIsTheRecord) {
    struct Case {
        float DamageScale, FireRateScale;
        std::int32_t Ammo;
        std::int32_t Damage, ScaledAmmo;
        float Interval, Cooldown, CooldownDelay;
    };
    const Case cases[] = {
        {1.5f, 1.0f, 10, 60, 10, 0.3f, 1.0f, 2.0f},
        {1.0f, 2.0f, 1, 40, 1, 0.15f, 0.5f, 1.0f},
        {1.0f, 2.0f, 10, 40, 20, 0.3f, 0.5f, 1.0f},
        {1.25f, 1.0f, 3, 50, 3, 0.3f, 1.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.DamageScale << " " << c.FireRateScale << " " << c.Ammo);
        // The ammo is changed on the shared record before the configuration is set, since the
        // clone takes its values from the record at that moment.
        primary->Ammo = c.Ammo;
        bot.SetBotConfig(Config(c.DamageScale, c.FireRateScale));
        ASSERT_EQ(bot.Loadouts.size(), 3u);
        const WeaponRef scaled = bot.Loadouts[0].PrimaryWeapon;
        ASSERT_NE(scaled, nullptr);
        EXPECT_NE(scaled, primary);
        EXPECT_EQ(scaled->ID, 60);
        EXPECT_EQ(scaled->Damage, c.Damage);
        EXPECT_EQ(scaled->Ammo, c.ScaledAmmo);
        EXPECT_FLOAT_EQ(scaled->ShootInterval, c.Interval);
        EXPECT_FLOAT_EQ(scaled->ShootCooldown, c.Cooldown);
        EXPECT_FLOAT_EQ(scaled->ShootCooldownDelay, c.CooldownDelay);
        for (const LoadoutInfo& loadout : bot.Loadouts) {
            // Pointer equality: all three loadouts share one clone instead of holding one each.
            EXPECT_EQ(loadout.PrimaryWeapon, scaled);
            EXPECT_EQ(loadout.SecondaryWeapon, secondary);
        }
        EXPECT_EQ(primary->Damage, 40) << "the shared record is never changed";
    }
}

// With both scales at 1 there is nothing to change, so no clone is made and the loadouts point at
// the shared records.
TEST_F(BotWeapons, UnscaledWeaponsAreTheRecordsThemselves) {
    bot.SetBotConfig(Config(1.0f, 1.0f));
    ASSERT_EQ(bot.Loadouts.size(), 3u);
    EXPECT_EQ(bot.Loadouts[2].PrimaryWeapon, primary);
    EXPECT_EQ(bot.Loadouts[2].SecondaryWeapon, secondary);
}

// One bad ID is enough to leave both slots alone, even when the other ID is valid. An ID of 0
// means no weapon was given and passes silently; an ID without a record, such as 999, is logged.
TEST_F(BotWeapons, AMissingOrUnknownWeaponIdKeepsTheLoadouts) {
    const LoadoutInfo before{w.Gun, w.Gun};
    struct Case {
        std::int32_t Primary, Secondary;
        bool Logged;
    };
    for (const Case c : {Case{0, 61, false}, Case{60, 0, false}, Case{999, 61, true}, Case{60, 998, true}}) {
        SCOPED_TRACE(testing::Message() << c.Primary << " " << c.Secondary);
        bot.Loadouts.assign(3, before);
        // The log keeps growing over the cases, so each case compares with the count just before
        // its own call.
        const std::size_t logged = w.World.Log.Entries().size();
        BotConfig config = Config(1.5f, 1.0f);
        config.PrimaryWeaponID = c.Primary;
        config.SecondaryWeaponID = c.Secondary;
        bot.SetBotConfig(config);
        for (const LoadoutInfo& loadout : bot.Loadouts) {
            EXPECT_EQ(loadout.PrimaryWeapon, w.Gun);
            EXPECT_EQ(loadout.SecondaryWeapon, w.Gun);
        }
        EXPECT_EQ(w.World.Log.Entries().size() > logged, c.Logged);
        // The configuration is stored even when its weapons are not applied.
        EXPECT_EQ(bot.GetBotConfig(), config);
    }
}

// A bot without a configuration still has usable settings: everything is allowed and MaxHealth is
// 0. The second half changes three fields and checks that the two left alone stay true.
TEST(BotPlayer, PawnSettingsComeFromTheConfigurationAndDefaultWithoutOne) {
    BotWorld w;
    BotPlayerEntity& bot = w.AddBot("bot", GameTeam::Team1);
    const BotPawnSettings defaults = bot.PawnSettings();
    EXPECT_TRUE(defaults.CanCollectPickups && defaults.CanDamageItself && defaults.CanHealthRecharge);
    EXPECT_FALSE(defaults.SuppressSpawns);
    EXPECT_EQ(defaults.MaxHealth, 0);

    BotConfig config = BotConfig::FromDifficulty(BotDifficulty::Easy);
    config.MaxHealth = 300;
    config.CanCollectPickups = false;
    config.SuppressSpawns = true;
    bot.SetBotConfig(config);
    const BotPawnSettings set = bot.PawnSettings();
    EXPECT_EQ(set.MaxHealth, 300);
    EXPECT_FALSE(set.CanCollectPickups);
    EXPECT_TRUE(set.SuppressSpawns);
    EXPECT_TRUE(set.CanDamageItself && set.CanHealthRecharge);
}

TEST(BotPlayer, AJumpingBotPulsesItsJetpackAndNeverFires) {
    BotWorld w;
    BotPlayerEntity& bot = w.AddArmedBot("bot", GameTeam::Team1, {0.0f, 0.6f});
    // An enemy close by gives the bot something to shoot at, so that holding fire is a result of
    // the behavior.
    w.AddHumanPawn("human", GameTeam::Team2, {6.0f, 0.6f}, 1000);
    bot.SetBehavior(BotBehavior::Jumping);
    int held = 0;
    int released = 0;
    for (int i = 0; i < 150; ++i) {
        w.Run(PawnWorld::Dt);
        // The jetpack follows the world clock in cycles of two seconds, held in the first and
        // released in the second. The checks leave out 0.1 s around each change, where a tick may
        // fall on either side.
        const double phase = std::fmod(w.Now(), 2.0);
        const PlayerInputState input = bot.GetInput();
        EXPECT_FALSE(input.Fire);
        EXPECT_FALSE(input.MoveLeft || input.MoveRight || input.Dodge);
        // A single wrong tick costs 1000, more than the 150 ticks of the loop can win back, so the
        // sum ends above zero only if every sampled tick was right.
        if (phase > 0.1 && phase < 0.9) held += input.MoveUp ? 1 : -1000;
        if (phase > 1.1 && phase < 1.9) released += input.MoveUp ? -1000 : 1;
    }
    EXPECT_GT(held, 0);
    EXPECT_GT(released, 0);
}

TEST(BotPlayer, ADeadOrStillBotHoldsNoControls) {
    BotWorld w;
    BotPlayerEntity& bot = w.AddArmedBot("bot", GameTeam::Team1, {0.0f, 0.6f});
    w.AddHumanPawn("human", GameTeam::Team2, {-10.0f, 0.6f}, 1000);
    w.Run(3.0);
    // A task must be active first, otherwise finding none after the death would prove nothing.
    ASSERT_NE(bot.Scheduler().ActiveTask(), nullptr);

    bot.SetBehavior(BotBehavior::Still);
    w.Run(0.1);
    PlayerInputState input = bot.GetInput();
    // A still bot lets go of every control but keeps its aim: the angle stays at the pawn's look
    // angle, whereas a dead bot reports 0.
    EXPECT_EQ(input, (PlayerInputState{.Angle = BotWorld::PawnOf(bot).GetFrame().LookAngle}));

    // Back to Active, so that the empty input below comes from the death and not from Still.
    bot.SetBehavior(BotBehavior::Active);
    // The respawn is put far off so that the pawn is still dead when the input is read.
    BotWorld::PawnOf(bot).SetScheduledRespawnTime(w.Now() + 100.0);
    BotWorld::PawnOf(bot).SetHealth(0.0f);
    w.Run(0.1);
    input = bot.GetInput();
    EXPECT_FALSE(input.MoveUp || input.MoveDown || input.MoveLeft || input.MoveRight || input.Fire ||
                 input.IsSecondary || input.Dodge);
    EXPECT_EQ(input.Angle, 0.0f);
    EXPECT_EQ(bot.Scheduler().ActiveTask(), nullptr);
}

}  // namespace
}  // namespace skyrend::game::test
