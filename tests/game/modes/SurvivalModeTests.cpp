/*
 * Runs whole survival matches on a small floor arena and checks the rules of the mode: how enemies
 * are pooled, revived and scaled, how waves end and pay out, where the base moves, who may spawn
 * where, and how an enemy inside the base damages it. The fixture builds arena, stage, rules,
 * players and mode in that order, and its helpers then drive the match by ticking until a given
 * time or condition. Waits follow the network clock, since finishing a wave slows the match down.
 * Exact tolerances are used where no tick lies between an action and its check, and wider ones
 * where a tick may shift the result.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>

#include "game/arena/ItemSpawnAnchor.h"
#include "game/arena/PlayerSpawnAnchor.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/entities/DoubleDamagePickup.h"
#include "game/entities/HealthPickup.h"
#include "game/entities/PawnTestSupport.h"
#include "game/entities/ShieldPickup.h"
#include "game/entities/SurvivalBaseEntity.h"
#include "game/entities/WaveContinuePickup.h"
#include "game/modes/GameModeSurvival.h"
#include "game/modes/ModeTestSupport.h"

namespace skyrend::game {
namespace {

constexpr std::int32_t SurvivalModeID = 7;
constexpr std::int32_t StageID = 1;

// A floor (top y = 0) with the base anchor at x = 0, item anchors just above the floor at x = 10, 25 and 45
// (base points), one at x = -65 (too far from the base anchor) and one high in the air at x = -20 (no floor
// below it), and spawn anchors at x = -20, 15 and 40.
std::shared_ptr<Arena> MakeSurvivalArena(zarvo::IZarvoLog& log, bool withBase) {
    std::vector<std::unique_ptr<SceneAnchor>> anchors;
    if (withBase) {
        auto base = std::make_unique<SceneAnchor>();
        base->Tag = GameModeSurvival::SurvivalBaseName;
        base->Position = {0.0f, 1.75f};
        anchors.push_back(std::move(base));
    }
    for (Vector2D at :
         {Vector2D(10, 1), Vector2D(25, 1), Vector2D(45, 1), Vector2D(-65, 1), Vector2D(-20, 10)}) {
        auto item = std::make_unique<ItemSpawnAnchor>();
        item->Position = at;
        // Equal bounds take chance out of the spawn time, and 1000 s puts it far beyond the time
        // these matches run, so the anchors serve as base points without items getting in the way.
        item->MinInitialSpawnTime = item->MaxInitialSpawnTime = 1000.0f;
        anchors.push_back(std::move(item));
    }
    return test::MakeFloorArena(log, std::move(anchors), {-20.0f, 15.0f, 40.0f});
}

// A survival server match on stage 1 (difficulty 2) with `humans` Team1 humans and the bot-making rules.
struct SurvivalMatch {
    // The order matters: templates, arena and stage data must exist before LoadStage, and the
    // rules and humans are in place before the mode is spawned. The session values are set last,
    // and a test that needs others changes them afterwards.
    explicit SurvivalMatch(int humans = 1, bool withBase = true) {
        world.Core->Engine().NetworkTime = 100.0;
        world.AddTemplate<GameModeSurvival>("Survival");
        world.AddTemplate<SurvivalBaseEntity>(GameModeSurvival::SurvivalBaseName);
        world.AddTemplate<test::ConfigBot>(test::BotRoomRules::BotTemplateName);
        world.AddTemplate<ShieldPickup>("ShieldPickup");
        world.AddTemplate<DoubleDamagePickup>("DoubleDamagePickup");
        world.AddTemplate<HealthPickup>("HealthPickup");
        (*world.Arenas)[1] = MakeSurvivalArena(world.Log, withBase);
        auto stage = std::make_shared<data::Stage>();
        stage->ID = StageID;
        stage->MapID = 1;
        stage->Difficulty = 2;
        world.Data->Add(&data::StaticData::Stages, stage);
        world.Core->LoadStage(StageID);
        // The raw pointer is kept before ownership moves to the core. It stays usable for as long
        // as the core keeps these rules.
        auto owned = std::make_unique<test::BotRoomRules>();
        rules = owned.get();
        world.Core->SetRules(std::move(owned));
        world.Data->AddGameMode(SurvivalModeID, "Survival", "SV", 0);
        for (int i = 0; i < humans; ++i)
            people.push_back(&world.AddHuman("human" + std::to_string(i), GameTeam::Team1, std::size_t(i)));
        world.Core->SpawnGameMode(world.Data->Mode(SurvivalModeID));
        world.Core->Session->XPBase = 100.0f;
        world.Core->Session->TimeLimitSeconds = 0;
        world.Core->Session->MaxRounds = 1;
    }

    // Looked up on every call because a test may replace the mode, which would leave a stored
    // reference pointing at the old one. The reference cast throws if the current mode is of
    // another type.
    GameModeSurvival& mode() const { return dynamic_cast<GameModeSurvival&>(*world.Core->GameMode()); }
    double now() const { return world.Core->NetworkTime(); }
    void Step() { world.Core->Tick(test::PawnWorld::Dt); }
    // Runs `seconds` of network time (the match may be slowed down).
    void Run(double seconds) {
        // Compares against the clock instead of counting ticks, so a run may overshoot by up to
        // one step. A duration of zero or less runs no step at all.
        const double until = now() + seconds;
        while (now() < until) Step();
    }
    // Checks the condition before each step, so one that already holds costs no time. On a timeout
    // the assertion records a failure but returns only from this helper; the calling test goes on.
    void RunUntil(const std::function<bool()>& done, double maxSeconds = 60.0) {
        const double until = now() + maxSeconds;
        while (!done() && now() < until) Step();
        ASSERT_TRUE(done());
    }
    // Goes through the Starting countdown and returns on the first tick in which the state is
    // Progress.
    void StartMatch() {
        mode().BeginStarting();
        RunUntil([&] { return mode().State() == GameState::Progress; });
    }
    // Requires a pawn that is alive as well as the team, because the pool mostly consists of dead
    // bots. The result is a separate list in the order of Core->Bots, so killing its pawns does
    // not disturb a loop over it.
    std::vector<PawnEntity*> LivingEnemies() const {
        std::vector<PawnEntity*> out;
        for (PlayerEntity* bot : world.Core->Bots) {
            auto* pawn = dynamic_cast<PawnEntity*>(bot->ControlledEntity());
            if (bot->Team == GameTeam::Team2 && pawn != nullptr && pawn->IsAlive()) out.push_back(pawn);
        }
        return out;
    }
    static void Kill(PawnEntity& pawn) {
        // The damage lies far above any health the scaling gives in these tests, and there is no
        // instigator, so no player is named as the killer.
        pawn.SendMessage(DamageMessage(100000, 0, false, nullptr, nullptr, nullptr, {}));
    }
    // Kills every enemy as soon as it can be hit until the wave is over.
    void ClearWave() {
        // The condition does the work: it kills whatever is vulnerable and is evaluated again
        // before every step, since enemies are revived one at a time. Ghosted pawns are passed
        // over until a later step. The stopped timer marks the end of the wave.
        RunUntil(
            [&] {
                for (PawnEntity* pawn : LivingEnemies())
                    if (!pawn->IsGhosted) Kill(*pawn);
                return mode().TimerStopped();
            },
            120.0);
    }
    // The target of the last time-scale change sent to the clients; 1 when none was sent.
    float LastTimeScaleTarget() const {
        // Each matching message overwrites the value, so the latest one wins. The target is the
        // first value in the message body.
        float target = 1.0f;
        for (const auto& sent : world.Room.Sent) {
            if (sent.Type != MessageId(SkyrendNetworkMessages::MsgTimeScaleChanged)) continue;
            target =
                vireo::DataReader::Get(sent.Body, static_cast<std::int32_t>(sent.Body.size()))->ReadSingle();
        }
        return target;
    }

    test::PawnWorld world{true};
    test::BotRoomRules* rules = nullptr;
    std::vector<PlayerEntity*> people;
};

TEST(SurvivalTest, EnemyStrengthScalesWithWaveStageAndHumans) {
    SurvivalMatch m(2);
    GameModeSurvival& mode = m.mode();
    EXPECT_EQ(mode.StageDifficulty(), 2);
    // Wave difficulty rises by an eighth for every five full waves, so wave 4 still has factor 1
    // and wave 5 is the first with 1.125. With two humans on a stage of difficulty 2, wave 5 gives
    // (0.6 + 0.8) x 1.125 x 2 = 3.15 for health and (0.1 + 0.8) x 1.125 x 2 = 2.025 for damage.
    const struct {
        std::int32_t Wave;
        float Difficulty;
    } waves[] = {{0, 1.0f}, {4, 1.0f}, {5, 1.125f}, {10, 1.25f}};
    for (const auto& w : waves) {
        mode.Wave = w.Wave;
        EXPECT_FLOAT_EQ(mode.WaveDifficultyMultiplier(), w.Difficulty) << w.Wave;
        EXPECT_FLOAT_EQ(mode.HealthMultiplier(), (0.6f + 0.8f) * w.Difficulty * 2.0f);
        EXPECT_FLOAT_EQ(mode.DamageMultiplier(), (0.1f + 0.8f) * w.Difficulty * 2.0f);
    }
    // More humans bring enemies faster: 1.5 s for two, against the 1.75 s that a single human gets
    // in the wave test below.
    EXPECT_DOUBLE_EQ(mode.EnemySpawnInterval(), 1.5);
    EXPECT_TRUE(mode.IsPvE());
    EXPECT_EQ(mode.PerkChargeTierRequirement(), 6);
    EXPECT_FLOAT_EQ(mode.GetRespawnTime(*m.people[0]), 3.0f);
    EXPECT_EQ(m.world.Core->Session->PerkChargeMultiplier, 2);
}

TEST(SurvivalTest, AStageWithoutDifficultyUsesItsNumber) {
    SurvivalMatch m;
    // Works on a copy so that the stage registered in the static data keeps its values. The copy
    // has to be in place before the mode is spawned again, since the new mode is the one asked for
    // its difficulty. With Difficulty 0 the result is the ID, 3.
    auto stage = std::make_shared<data::Stage>(*m.world.Core->Stage);
    stage->ID = 3;
    stage->Difficulty = 0;
    m.world.Core->Stage = stage;
    m.world.Core->SpawnGameMode(m.world.Data->Mode(SurvivalModeID));
    EXPECT_EQ(m.mode().StageDifficulty(), 3);
}

TEST(SurvivalTest, StartingMakesTheTeam2PoolOfDeadBots) {
    SurvivalMatch m;
    // A bot from before the match. It is added to the core's list by hand so that it counts among
    // the room's bots that starting has to clear out.
    PlayerEntity& leftover = m.world.AddBot("old", GameTeam::Team2);
    m.world.Core->Bots.push_back(&leftover);
    m.rules->Requests.clear();  // a mode replacing another starts at once and made a pool already
    m.mode().BeginStarting();
    EXPECT_EQ(m.world.Core->FindPlayerByID(leftover.PlayerID), nullptr);  // the room's bots make way
    // GetBotPool needs a SurvivalWaves object, which in turn needs a random source. The expected
    // pool must come out the same whatever the mode's own generator has drawn.
    MatchRandom unused(0);
    const std::vector<BotType> pool = SurvivalWaves(unused).GetBotPool(1, StageID);
    ASSERT_EQ(m.rules->Requests.size(), pool.size());
    // Compared index by index, so the order of the requests matters as well as their number.
    for (std::size_t i = 0; i < pool.size(); ++i) {
        const BotConfig& config = m.rules->Requests[i].Config;
        EXPECT_EQ(config.Type, pool[i]);
        EXPECT_EQ(config.Team, GameTeam::Team2);
        EXPECT_TRUE(config.Name.empty());
        // Pool bots start with neutral strength, 100 health and scales of 1. The stage and wave
        // values are applied only when a bot is revived, which the next test checks.
        // SuppressSpawns keeps the bots from coming back on their own.
        EXPECT_EQ(config.MaxHealth, 100);
        EXPECT_FLOAT_EQ(config.WeaponDamageScale, 1.0f);
        EXPECT_FLOAT_EQ(config.WeaponFireRateScale, 1.0f);
        EXPECT_TRUE(config.SuppressSpawns);
        EXPECT_FALSE(config.CanHealthRecharge);
        EXPECT_FALSE(config.CanCollectPickups);
        EXPECT_EQ(m.rules->Requests[i].SpawnPoint, nullptr);
        EXPECT_FALSE(m.rules->Requests[i].Drone);
    }
    // The pool stays dead until revived.
    m.Run(5.0);
    EXPECT_TRUE(m.LivingEnemies().empty());
}

TEST(SurvivalTest, TheWaveRevivesPoolBotsOneByOneWithScaledStrength) {
    SurvivalMatch m;
    m.StartMatch();
    SurvivalBaseEntity* base = m.mode().Base();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->Health, base->MaxHealth);
    EXPECT_EQ(m.mode().Wave, 0);
    const std::size_t waveSize = m.mode().CurrentWave().Bots.size();
    ASSERT_EQ(waveSize, 4u);  // an easy wave for one human
    // The first enemy appears on the first tick of the wave, without waiting for the spawn
    // interval.
    m.Step();
    ASSERT_EQ(m.LivingEnemies().size(), 1u);
    // Still 4 with one enemy on the field: the count covers those alive and those yet to come.
    EXPECT_EQ(m.mode().GetEnemiesLeft(), 4);
    auto& bot = dynamic_cast<test::ConfigBot&>(*m.LivingEnemies()[0]->Owner());
    // The configuration is set exactly once, at the revival, and replaces the neutral one from the
    // pool.
    ASSERT_EQ(bot.ConfigsSet.size(), 1u);
    const BotConfig stageConfig = SurvivalWaves::GetBotConfig(bot.Config.Type, StageID);
    // (0.6 + 0.4) x 2 = 2, so a stage health of 100 becomes 200. The product is truncated to an
    // integer, and the cast below has to match that.
    const float health = (0.6f + 0.4f) * 2.0f;  // one human, stage difficulty 2, wave 0
    EXPECT_EQ(bot.Config.MaxHealth,
              static_cast<std::int32_t>(health * static_cast<float>(stageConfig.MaxHealth)));
    // The damage factor is (0.1 + 0.4) x 2 = 1, so here the stage's own damage scale comes through
    // unchanged.
    EXPECT_FLOAT_EQ(bot.Config.WeaponDamageScale, stageConfig.WeaponDamageScale * (0.1f + 0.4f) * 2.0f);
    EXPECT_EQ(m.LivingEnemies()[0]->MaxHealth, bot.Config.MaxHealth);
    EXPECT_FLOAT_EQ(m.LivingEnemies()[0]->Radius(), stageConfig.Radius);
    // The next one comes 1.75 s later (one human).
    m.Run(1.6);
    EXPECT_EQ(m.LivingEnemies().size(), 1u);
    // 1.6 + 0.3 = 1.9 s in total, past the first interval of 1.75 s but well short of the second
    // at 3.5 s.
    m.Run(0.3);
    EXPECT_EQ(m.LivingEnemies().size(), 2u);
    // A revived bot is taken off the wave's list, which therefore holds only those still to come:
    // 4 - 2 = 2.
    EXPECT_EQ(m.mode().CurrentWave().Bots.size(), waveSize - 2);
}

TEST(SurvivalTest, OnlyBotsDeadForMoreThanThreeSecondsAreRevived) {
    const struct {
        const char* Name;
        double DiedBeforeWave;  // seconds before the wave starts, about
        bool RevivedAtOnce;
    } cases[] = {
        {"died long ago", 10.0, true},
        {"died just now", 0.5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        SurvivalMatch m;
        m.mode().BeginStarting();
        // Stops within the last half second of the countdown, so that the death times set next are
        // roughly relative to the start of the wave.
        m.RunUntil([&] { return m.mode().GameTimer() < 0.5; });
        for (PlayerEntity* bot : m.world.Core->Bots)
            dynamic_cast<PawnEntity&>(*bot->ControlledEntity()).TimeDied = m.now() + 0.5 - c.DiedBeforeWave;
        m.RunUntil([&] { return m.mode().State() == GameState::Progress; });
        m.Step();
        EXPECT_EQ(m.LivingEnemies().size(), c.RevivedAtOnce ? 1u : 0u);
        // The recently dead bots are now about 3.5 s dead, which is past the delay, so an enemy
        // must have appeared in both cases.
        m.Run(3.0);
        EXPECT_FALSE(m.LivingEnemies().empty());
    }
}

// The wave's enemies come from the Team2 pool only: a dead Team1 bot of a wave's type (a stand-in for a
// human) is never revived as one, even while every pool bot still waits out its revive delay.
TEST(SurvivalTest, ADeadDefendingBotIsNeverRevivedAsAnEnemy) {
    SurvivalMatch m;
    m.mode().BeginStarting();
    m.RunUntil([&] { return m.mode().GameTimer() < 0.5; });
    // A copy, since creating the defenders may add to Core->Bots while the loop below runs over
    // the pool.
    const std::vector<PlayerEntity*> pool = m.world.Core->Bots;
    ASSERT_FALSE(pool.empty());
    std::vector<PlayerEntity*> defenders;
    for (PlayerEntity* enemy : pool) {
        // The defenders take over each pool bot's configuration and differ only in team, so every
        // type the wave may ask for also exists on the wrong side.
        BotConfig config = dynamic_cast<test::ConfigBot&>(*enemy).Config;
        config.Team = GameTeam::Team1;
        defenders.push_back(m.rules->CreateBot(*m.world.Core, nullptr, config));
        ASSERT_NE(defenders.back(), nullptr);
    }
    for (PlayerEntity* bot : m.world.Core->Bots) {
        auto* pawn = dynamic_cast<PawnEntity*>(bot->ControlledEntity());
        // Not every bot has to have a pawn yet. Those without one get it here, so that all of them
        // can be killed and given a death time.
        if (pawn == nullptr) pawn = dynamic_cast<PawnEntity*>(&m.world.Core->CreatePawn(*bot, std::nullopt));
        ASSERT_NE(pawn, nullptr);
        if (pawn->IsAlive())
            pawn->ReceiveMessage(DamageMessage(100000, 0, false, pool.front(), nullptr, nullptr, {}));
        ASSERT_FALSE(pawn->IsAlive());
        // Defenders look 10 s dead and would qualify by time, while pool bots have only just died.
        // If the revival ignored the team, it would have to pick a defender on the first tick.
        pawn->TimeDied = bot->Team == GameTeam::Team2 ? m.now() : m.now() - 10.0;
    }
    m.RunUntil([&] { return m.mode().State() == GameState::Progress; });
    m.Step();
    for (PlayerEntity* defender : defenders) {
        EXPECT_FALSE(dynamic_cast<PawnEntity&>(*defender->ControlledEntity()).IsAlive())
            << defender->PlayerName;
    }
    EXPECT_TRUE(m.LivingEnemies().empty());
    // Shows that the wave was merely waiting: once the pool's delay has passed, enemies do appear.
    m.Run(3.0);
    EXPECT_FALSE(m.LivingEnemies().empty());
}

TEST(SurvivalTest, TheClockCountsUpDuringAWaveOnly) {
    SurvivalMatch m;
    m.StartMatch();
    // Read after the start because the timer does not have to begin at zero; only its growth is
    // checked.
    const double timer = m.mode().GameTimer();
    m.Run(3.0);
    EXPECT_NEAR(m.mode().SurvivedTime, 3.0, 0.05);
    EXPECT_NEAR(m.mode().TimeElapsed(), 3.0, 0.05);
    EXPECT_NEAR(m.mode().GameTimer(), timer + 3.0, 0.05);
    m.ClearWave();
    // The clock must stand still from the end of the wave, so after two more seconds the value has
    // to be the same, without any drift.
    const double survived = m.mode().SurvivedTime;
    m.Run(2.0);
    EXPECT_DOUBLE_EQ(m.mode().SurvivedTime, survived);
}

// One way of finishing a wave: when the enemies are killed, counted in seconds from the start of
// the wave, the session's completion factor, whether the base was hit, and the score the human
// should then have.
struct WaveEndCase {
    const char* Name;
    double ClearAfter;
    std::int32_t CompleteBonus;
    bool BaseHit;
    std::int32_t Points;
};

TEST(SurvivalTest, ClearingAWavePaysTheTimeAndCompletionBonuses) {
    // At about 12 s the time bonus is still 180, and by 31 s it is gone, which isolates the
    // completion bonus in the slow cases. That bonus is the wave score times the factor minus one:
    // 40 x (3 - 1) = 80. Factors 0 and 1 pay nothing, and one hit on the base forfeits it.
    const WaveEndCase cases[] = {
        {"fast", 12.05, 0, false, 180},
        {"slow", 31.0, 0, false, 0},
        {"bonus factor 1 pays nothing", 31.0, 1, false, 0},
        {"bonus factor 3", 31.0, 3, false, 80},
        {"base was hit", 31.0, 3, true, 0},
    };
    for (const WaveEndCase& c : cases) {
        SCOPED_TRACE(c.Name);
        SurvivalMatch m;
        m.world.Core->Session->WaveCompleteBonus = c.CompleteBonus;
        m.StartMatch();
        const double started = m.now();
        if (c.BaseHit)
            m.mode().Base()->SendMessage(DamageMessage(1, 0, false, nullptr, nullptr, nullptr, {}));
        m.Run(c.ClearAfter - (m.now() - started));
        PlayerEntity& human = *m.people[0];
        // Both scores are set just before the wave is cleared, so that nothing earned earlier
        // enters the sum.
        human.Score = 0;
        human.WaveScore = 40;
        auto* humanPawn = dynamic_cast<PawnEntity*>(human.ControlledEntity());
        ASSERT_NE(humanPawn, nullptr);
        // Lowered so that the refill at the end of the wave can be seen. The human may have been
        // killed during the long wait, hence the check.
        if (humanPawn->IsAlive()) humanPawn->SetHealth(10.0f);
        // Makes sure that the wave is still running, since otherwise ClearWave would have nothing
        // to finish.
        ASSERT_FALSE(m.mode().TimerStopped());
        m.ClearWave();
        EXPECT_EQ(human.Score, c.Points);
        EXPECT_EQ(human.WaveScore, 0);
        if (humanPawn->IsAlive()) {
            EXPECT_EQ(humanPawn->Health(), humanPawn->MaxHealth);
        }
        EXPECT_NEAR(m.mode().TimeToAdvanceWave() - m.now(), 4.0, 0.05);  // the clock moved on after the check
        EXPECT_EQ(m.LastTimeScaleTarget(), 0.2f);
        // The clients are told the target at once, but the server's own scale changes on a tick.
        // It only has to have dropped below 1 here, not to have reached 0.2.
        m.Step();
        EXPECT_LT(m.world.Core->TimeScale, 1.0f);
        // The next wave starts after the 4 s intermission.
        m.RunUntil([&] { return m.mode().Wave == 1; });
        EXPECT_FALSE(m.mode().TimerStopped());
        EXPECT_EQ(m.mode().State(), GameState::Progress);
    }
}

TEST(SurvivalTest, TheLastWaveOfMaxRoundsEndsTheMatch) {
    SurvivalMatch m;
    m.world.Core->Session->MaxRounds = 10;
    m.StartMatch();
    m.mode().JumpToWave(10);  // waves count from 1 here
    EXPECT_EQ(m.mode().Wave, 9);
    EXPECT_EQ(m.mode().CurrentWaveNumber(), 10);
    m.ClearWave();
    // The index moves on past the last wave even though no further wave starts.
    EXPECT_EQ(m.mode().Wave, 10);
    EXPECT_EQ(m.mode().State(), GameState::GameOver);
}

TEST(SurvivalTest, JumpingToAWaveKillsTheLivingEnemies) {
    SurvivalMatch m;
    m.StartMatch();
    // Two seconds cover the first enemy and the one after 1.75 s, but not the third at 3.5 s.
    m.Run(2.0);
    ASSERT_EQ(m.LivingEnemies().size(), 2u);
    m.mode().JumpToWave(3);
    EXPECT_TRUE(m.LivingEnemies().empty());
    EXPECT_EQ(m.mode().Wave, 2);
    EXPECT_EQ(m.mode().CurrentWave().Type, WaveType::Medium);
}

TEST(SurvivalTest, TheBaseMovesToTheFirstCandidateBetweenWaves) {
    SurvivalMatch m;
    const std::vector<Vector2D> points = m.mode().BaseSpawnPoints();
    ASSERT_EQ(points.size(), 3u);  // not the far anchor nor the one without floor below
    const std::array<float, 3> xs{10.0f, 25.0f, 45.0f};
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_FLOAT_EQ(points[i].X, xs[i]);
        // The height follows from the floor, not from the anchor: the anchors sit at y = 1 but the
        // points come out at 1.75, the height of the base anchor itself.
        EXPECT_NEAR(points[i].Y, 1.75f, 1e-4f);
    }
    m.StartMatch();
    SurvivalBaseEntity& base = *m.mode().Base();
    EXPECT_FLOAT_EQ(base.Position().X, 0.0f);
    // From x 0 the candidates are 25 and 45: the draw never picks the last of several.
    m.mode().JumpToWave(2);
    EXPECT_FLOAT_EQ(base.Position().X, 25.0f);
    // From x 25 nothing lies strictly between 20 and 60 units away: the base stays.
    m.mode().JumpToWave(3);
    // The anchor at 25 is the base's own place, 10 is 15 away and 45 exactly 20 away, and both
    // limits are exclusive. The failure is logged and the jump still goes through.
    EXPECT_FLOAT_EQ(base.Position().X, 25.0f);
    EXPECT_EQ(m.world.Log.Count(zarvo::LogLevel::Error, "No valid spawn anchors to move the base to"), 1);
}

TEST(SurvivalTest, WithOneCandidateTheBaseAlwaysMovesThere) {
    SurvivalMatch m;
    m.StartMatch();
    SurvivalBaseEntity& base = *m.mode().Base();
    // From -40 the points lie 50, 65 and 85 away, which leaves only 10. From 100 they lie 90, 75
    // and 55 away, which leaves only 45. The rule that skips the last of several candidates must
    // not apply when there is just one.
    const struct {
        float From;
        float To;
    } cases[] = {{-40.0f, 10.0f}, {100.0f, 45.0f}};  // the others lie 60 or more units away
    for (std::int32_t i = 0; i < 2; ++i) {
        base.SetPosition({cases[i].From, 1.75f});
        m.mode().JumpToWave(2 + i);
        EXPECT_FLOAT_EQ(base.Position().X, cases[i].To);
    }
}

TEST(SurvivalTest, EveryHumanReadyStartsTheNextWaveInThreeSeconds) {
    SurvivalMatch m(2);
    m.StartMatch();
    m.ClearWave();
    auto* first = m.people[0]->ControlledEntity();
    auto* second = m.people[1]->ControlledEntity();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    m.mode().PlayerIsReady(*first);
    m.mode().PlayerIsReady(*first);  // once per pawn
    // One of two humans is ready, and that one asked twice. If requests were counted instead of
    // pawns, the wait would already have been cut to three seconds.
    EXPECT_NEAR(m.mode().TimeToAdvanceWave() - m.now(), 4.0, 0.1);
    m.mode().PlayerIsReady(*second);
    // No tick lies between the call and this check, so the new time must be exactly now plus 3 s.
    EXPECT_NEAR(m.mode().TimeToAdvanceWave() - m.now(), 3.0, 1e-9);
}

TEST(SurvivalTest, EnemyKillsBuildUpToAShieldDropAndBossesAlsoDropDoubleDamage) {
    SurvivalMatch m;
    m.StartMatch();
    m.Step();
    ASSERT_EQ(m.LivingEnemies().size(), 1u);
    PawnEntity& pawn = *m.LivingEnemies()[0];
    auto& bot = dynamic_cast<test::ConfigBot&>(*pawn.Owner());
    // The pointer argument only selects the type to count and is never dereferenced, so the
    // callers pass a typed null.
    const auto count = [&m]<class T>(T*) {
        std::vector<T*> found;
        m.world.Core->GetEntitiesOfType(found);
        return found.size();
    };
    // XP 100 x 0.25 per light kill stays below the 400 threshold: no drop.
    bot.Config.Type = BotType::Light;
    bot.Config.XPMultiplier = 0.25f;
    // The death is reported to the mode directly while the pawn stays alive, so only the
    // accounting and the drops are tested.
    m.mode().OnPlayerDied(PlayerDeathInfo{&bot, nullptr, nullptr, nullptr});
    EXPECT_EQ(m.mode().XpAccumulation(), 25);
    EXPECT_EQ(count(static_cast<ShieldPickup*>(nullptr)), 0u);
    // 1200 or more always drops (and empties the account); a boss adds double damage.
    bot.Config.Type = BotType::Boss;
    bot.Config.XPMultiplier = 12.0f;
    m.mode().OnPlayerDied(PlayerDeathInfo{&bot, nullptr, nullptr, nullptr});
    // 25 + 100 x 12 = 1225, above the level at which a drop is certain. The account goes back to
    // zero and keeps no remainder.
    EXPECT_EQ(m.mode().XpAccumulation(), 0);
    EXPECT_EQ(count(static_cast<ShieldPickup*>(nullptr)), 1u);
    EXPECT_EQ(count(static_cast<DoubleDamagePickup*>(nullptr)), 1u);
    // Humans pay nothing into the account.
    m.mode().OnPlayerDied(PlayerDeathInfo{m.people[0], nullptr, nullptr, nullptr});
    EXPECT_EQ(m.mode().XpAccumulation(), 0);
}

TEST(SurvivalTest, HumansRespawnNearTheBaseAndEnemiesFarFromIt) {
    SurvivalMatch m;
    m.StartMatch();
    PlayerEntity& human = *m.people[0];
    PlayerEntity& enemy = *m.world.Core->Bots.front();
    PlayerSpawnAnchor anchor;
    // The base is at x = 0 and at the same height, so X is the distance. Humans are accepted
    // strictly between 10 and 30; both limits are refused.
    const struct {
        float X;
        bool Accepted;
    } filter[] = {{5.0f, false}, {10.0f, false}, {12.0f, true}, {29.0f, true}, {30.0f, false}};
    for (const auto& c : filter) {
        anchor.Position = {c.X, 1.75f};
        EXPECT_EQ(m.mode().FilterSpawnPoint(*m.world.Core, human, anchor, 100.0), c.Accepted) << c.X;
    }
    PlayerSpawnAnchor near, far;
    near.Position = {12.0f, 1.75f};
    far.Position = {28.0f, 1.75f};
    // Weights: lower is better; the random part stays below 1.
    const float humanNear = m.mode().GetSpawnWeight(*m.world.Core, human, near);
    const float humanFar = m.mode().GetSpawnWeight(*m.world.Core, human, far);
    // For humans the weight is the squared distance over 10: 12 x 12 / 10 = 14.4, and 78.4 at 28.
    // That gap is much larger than the random part, so the comparison below holds for every draw.
    EXPECT_GE(humanNear, 144.0f / 10.0f);
    EXPECT_LT(humanNear, 144.0f / 10.0f + 1.0f);
    EXPECT_LT(humanNear, humanFar);
    const float enemyNear = m.mode().GetSpawnWeight(*m.world.Core, enemy, near);
    // For enemies the fraction is turned over: 10 / 144 is about 0.07 and shrinks with distance,
    // which favours far anchors. The random part can outweigh it, so this is a tendency and not a
    // strict order.
    EXPECT_GE(enemyNear, 10.0f / 144.0f);
    EXPECT_LT(enemyNear, 10.0f / 144.0f + 1.0f);
}

TEST(SurvivalTest, ClientsMirrorTheWaveState) {
    SurvivalMatch m;
    m.StartMatch();
    m.Run(2.0);
    const auto state = m.mode().BuildEntityState(nullptr);
    // Two enemies are already on the field after 2 s, and the state still reports all 4 as left.
    EXPECT_EQ(state->EnemiesLeft, 4);
    EXPECT_EQ(state->Wave, 0);
    // A world that is not the server. The mode is created there and filled from the state alone,
    // so whatever the mirror shows has come through the state.
    test::PawnWorld client(false);
    client.AddTemplate<GameModeSurvival>("Survival");
    auto& mirror = client.Core->Instantiate<GameModeSurvival>("Survival");
    mirror.ApplyEntityState(*state, 0.0);
    EXPECT_EQ(mirror.EnemiesLeft, 4);
    EXPECT_EQ(mirror.Variants, m.mode().Variants);
    EXPECT_DOUBLE_EQ(mirror.SurvivedTime, m.mode().SurvivedTime);
}

TEST(SurvivalTest, WithoutABaseAnchorTheMatchEndsAtOnce) {
    SurvivalMatch m(1, false);
    EXPECT_EQ(m.world.Log.Count(zarvo::LogLevel::Error, "No Survival Base anchor found on map!"), 1);
    EXPECT_TRUE(m.mode().BaseSpawnPoints().empty());
    m.mode().BeginStarting();
    // Waits for Starting to end instead of for Progress, which lasts only one tick here and could
    // be over before the condition is checked.
    m.RunUntil([&] { return m.mode().State() != GameState::Starting; });
    EXPECT_EQ(m.mode().State(), GameState::GameOver);
    EXPECT_NEAR(m.mode().SurvivedTime, 1.0 / 30.0, 1e-6);  // the first Progress tick only
}

// Base entry: an attacking bot's pawn that stays inside the base for 3 s takes one health off it and dies
// there (without a kill); the base's own side and humans never enter it.
TEST(SurvivalTest, AnAttackingBotInsideTheBaseForThreeSecondsTakesOneHealthAndDies) {
    const struct {
        const char* Name;
        GameTeam Team;
        bool Human;
        bool Enters;
    } cases[] = {
        {"attacking bot", GameTeam::Team2, false, true},
        {"defending bot", GameTeam::Team1, false, false},
        {"attacking human", GameTeam::Team2, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        SurvivalMatch m;
        // Enters Progress without the Starting phase, so no pool bots take part and the base's
        // health depends on this pawn alone.
        m.mode().BeginProgress();  // no wave: only this pawn is about
        SurvivalBaseEntity& base = *m.mode().Base();
        PlayerEntity& owner =
            c.Human ? m.world.AddHuman("raider", c.Team, 5) : m.world.AddBot("raider", c.Team);
        PawnEntity& pawn = m.world.MakePawn(owner, {0.0f, 1.0f});
        pawn.SetDisableSelfDamage(true);  // as for every wave bot
        m.Step();
        EXPECT_EQ(pawn.IsEnteringSurvivalBase(), c.Enters);
        // Comparing with this pawn covers both outcomes: in the cases where it may not enter, the
        // reference must not point to it.
        EXPECT_EQ(base.EnteringPawn.Get() == &pawn, c.Enters);
        // Together with the step above this is just under 3 s, so nothing may have happened yet.
        // The next 0.2 s crosses the limit.
        m.Run(2.9);
        EXPECT_EQ(base.Health, 10);
        EXPECT_TRUE(pawn.IsAlive());
        m.Run(0.2);
        EXPECT_EQ(base.Health, c.Enters ? 9 : 10);
        EXPECT_EQ(pawn.IsAlive(), !c.Enters);
        // The entry counts as a death for the bot's owner, although no player gets a kill.
        EXPECT_EQ(owner.Deaths, c.Enters ? 1 : 0);
        EXPECT_EQ(base.EnteringPawn.Get(), nullptr);
    }
}

TEST(SurvivalTest, TheBaseTakesOneEnemyAtATimeAndLeavingRestartsTheWait) {
    SurvivalMatch m;
    m.mode().BeginProgress();
    SurvivalBaseEntity& base = *m.mode().Base();
    PawnEntity& first = m.world.MakePawn(m.world.AddBot("first", GameTeam::Team2), {0.0f, 1.0f});
    // The step lets the first pawn take the base before the second one exists, so who enters first
    // does not depend on update order.
    m.Step();
    PawnEntity& second = m.world.MakePawn(m.world.AddBot("second", GameTeam::Team2), {0.5f, 1.0f});
    m.Run(2.0);
    EXPECT_TRUE(first.IsEnteringSurvivalBase());
    EXPECT_FALSE(second.IsEnteringSurvivalBase()) << "another pawn is inside";
    // The first steps out: the second takes its place and waits its own 3 s; the first, back at once, waits.
    first.PlaceAt({-20.0f, 1.0f}, 0.0f);
    m.Step();
    EXPECT_FALSE(first.IsEnteringSurvivalBase());
    first.PlaceAt({0.0f, 1.0f}, 0.0f);
    // The second pawn has been entering for about 2.8 s. The first is back inside the circle as
    // well, but its wait cannot begin while the base is taken.
    m.Run(2.8);
    EXPECT_EQ(base.Health, 10);
    m.Run(0.3);
    EXPECT_EQ(base.Health, 9);
    EXPECT_FALSE(second.IsAlive());
    EXPECT_TRUE(first.IsAlive());
    EXPECT_TRUE(first.IsEnteringSurvivalBase()) << "the base is free again";
    // The first pawn's wait began only when the second died, shortly before the previous checks.
    // It is still under 3 s now and runs out during the last 0.3 s.
    m.Run(2.8);
    EXPECT_TRUE(first.IsAlive()) << "its earlier time inside does not count";
    m.Run(0.3);
    EXPECT_EQ(base.Health, 8);
    EXPECT_FALSE(first.IsAlive());
}

// A human who takes the wave-continue marker (the down input over it) asks for the next wave.
TEST(SurvivalTest, TakingTheWaveContinueMarkerMarksTheHumanReady) {
    SurvivalMatch m;
    m.world.AddTemplate<WaveContinuePickup>("WaveContinuePickup");
    m.world.Core->Session->PickUpSize = 0.5f;
    m.StartMatch();
    m.ClearWave();
    auto& pawn = dynamic_cast<PawnEntity&>(*m.people[0]->ControlledEntity());
    auto& marker = m.world.Core->Instantiate<WaveContinuePickup>("WaveContinuePickup");
    // Placed on the human before it is spawned, so that the next tick already finds the pawn over
    // it.
    marker.PlaceAt(pawn.Position());
    m.world.Core->Spawn(marker);
    // Hovering is worked out during a tick. Without this step the down input would find no marker
    // to take.
    m.Step();
    ASSERT_EQ(marker.HoveringEntities(), std::vector<IPlayableEntity*>{&pawn});
    EXPECT_NEAR(m.mode().TimeToAdvanceWave() - m.now(), 4.0, 0.1) << "the intermission";
    PlayerInputState down;
    down.MoveDown = true;
    // The input frame is fed straight to the pawn with no tick in between, which allows the exact
    // 3 s check below. With a single human in the match, this one request makes everybody ready.
    pawn.ProcessInputFrame(down, InputFrameMeta{}, test::PawnWorld::Dt, false);
    EXPECT_NEAR(m.mode().TimeToAdvanceWave() - m.now(), 3.0, 1e-9);
    EXPECT_TRUE(marker.IsDestroyed()) << "every pickup goes once all humans are ready";
}

}  // namespace
}  // namespace skyrend::game
