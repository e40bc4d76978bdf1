/*
 * Runs battle-ball matches on a server core and checks the bomb's life cycle, the goals, the
 * points paid for play with the bomb, spawn filtering and what clients mirror. Most steps reach
 * the mode as messages (grab, throw, drop, capture) rather than through moving pawns, so each case
 * fixes its own time and place. Ticking the core lets the timers run and lets goals notice bombs.
 * Results are read from the mode, the players' scores, the messages recorded by the room and the
 * calls recorded by the rules.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/arena/BombCaptureAnchor.h"
#include "game/arena/PlayerSpawnAnchor.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/entities/BombEntity.h"
#include "game/entities/PawnTestSupport.h"
#include "game/modes/BombCapturePointEntity.h"
#include "game/modes/BombSpawnerEntity.h"
#include "game/modes/GameModeBattleBall.h"
#include "game/modes/ModeTestSupport.h"

namespace skyrend::game {
namespace {

constexpr std::int32_t BallModeID = 3;

// A floor (top y = 0) with the two goals at x = +30 (authored first) and x = -30, bomb anchors at x = 0 and
// x = 5 (unless `withBombSpawns` is off) and spawn anchors near either goal and in the middle.
std::shared_ptr<Arena> MakeBallArena(zarvo::IZarvoLog& log, bool withBombSpawns) {
    std::vector<std::unique_ptr<SceneAnchor>> anchors;
    // The right-hand goal comes first on purpose: the mode has to sort the goals by position, and
    // a match relying on anchor order would swap the teams.
    for (float x : {30.0f, -30.0f}) {
        auto goal = std::make_unique<BombCaptureAnchor>();
        goal->Position = {x, 0.5f};
        anchors.push_back(std::move(goal));
    }
    for (float x : {0.0f, 5.0f}) {
        if (!withBombSpawns) break;
        auto spawn = std::make_unique<SceneAnchor>();
        spawn->Tag = GameModeBattleBall::BombSpawnName;
        spawn->Position = {x, 3.0f};
        anchors.push_back(std::move(spawn));
    }
    // Ownership of the anchors passes to the arena; the last list holds the x positions of the
    // player spawns.
    return test::MakeFloorArena(log, std::move(anchors), {-25.0f, 0.0f, 25.0f});
}

// A battle-ball server match (XP base 100, 300 s) with two Team1 humans (red, pink) and one Team2 human
// (blue).
struct BallMatch {
    // The order matters. The templates are registered and the arena loaded before the game mode is
    // spawned, because the mode builds its goals and bomb spawners from them. The players join
    // last, when mode and session are set up.
    explicit BallMatch(bool withBombSpawns = true) {
        // Award cooldowns count from time 0, so the match starts well after it.
        world.Core->Engine().NetworkTime = 100.0;
        world.AddTemplate<GameModeBattleBall>("BattleBall");
        world.AddTemplate<BombCapturePointEntity>(GameModeBattleBall::BombCapturePointName);
        world.AddTemplate<BombSpawnerEntity>(GameModeBattleBall::BombSpawnerName);
        world.AddTemplate<BombEntity>(GameModeBattleBall::BombName);
        (*world.Arenas)[1] = MakeBallArena(world.Log, withBombSpawns);
        world.Core->LoadMap(1);
        auto owned = std::make_unique<test::BotRoomRules>();
        // Keeps a plain pointer for the tests before ownership moves to the core, which has to
        // outlive its use.
        rules = owned.get();
        world.Core->SetRules(std::move(owned));
        world.Data->AddGameMode(BallModeID, "BattleBall", "BB", 5);
        world.Core->SpawnGameMode(world.Data->Mode(BallModeID));
        world.Core->Session->XPBase = 100.0f;
        world.Core->Session->TimeLimitSeconds = 300;
        red = &world.AddHuman("red", GameTeam::Team1, 0);
        pink = &world.AddHuman("pink", GameTeam::Team1, 1);
        blue = &world.AddHuman("blue", GameTeam::Team2, 2);
    }

    GameModeBattleBall& mode() const { return dynamic_cast<GameModeBattleBall&>(*world.Core->GameMode()); }
    BombCapturePointEntity& goalOf(GameTeam team) const { return *mode().CapturePointOf(team); }
    double now() const { return world.Core->NetworkTime(); }
    void Step() { world.Core->Tick(test::PawnWorld::Dt); }
    void Run(double seconds) {
        // Rounds to the nearest whole number of ticks; plain truncation could lose one to
        // floating-point error, for example when the quotient lands just under a whole number.
        for (int i = 0, steps = static_cast<int>(seconds / test::PawnWorld::Dt + 0.5); i < steps; ++i) Step();
    }
    // Tells the mode about a pick-up without touching any bomb in the world, so a test that
    // already has one there must remove it itself.
    void Grab(PlayerEntity& player, Vector2D at) {
        mode().ReceiveMessage(PlayerGrabbedBombMessage{&player, at});
    }
    // Differs from Drop only in the final flag, which marks a deliberate throw; passes are paid
    // for throws only.
    void Throw(PlayerEntity& player, Vector2D at) {
        mode().ReceiveMessage(DropBombMessage{&player, at, {}, true});
    }
    void Drop(PlayerEntity& player, Vector2D at) {
        mode().ReceiveMessage(DropBombMessage{&player, at, {}, false});
    }
    std::vector<test::SentMessage> Sent(SkyrendNetworkMessages type) const {
        std::vector<test::SentMessage> out;
        for (const auto& sent : world.Room.Sent)
            if (sent.Type == MessageId(type)) out.push_back(sent);
        return out;
    }
    std::vector<BombEntity*> Bombs() const {
        std::vector<BombEntity*> bombs;
        world.Core->GetEntitiesOfType(bombs);
        // Leaves out destroyed entities and those without a network ID, so that only bombs taking
        // part in the match are counted.
        std::erase_if(
            bombs, [](BombEntity* b) { return !vireo::GameEntity::IsValid(b) || b->NetworkID().IsEmpty(); });
        return bombs;
    }

    test::PawnWorld world{true};
    test::BotRoomRules* rules = nullptr;
    PlayerEntity* red = nullptr;
    PlayerEntity* pink = nullptr;
    PlayerEntity* blue = nullptr;
};

// Reading moves the reader forward, so callers must read the fields in the order in which they
// were written.
vireo::Pooled<vireo::DataReader> Body(const test::SentMessage& sent) {
    return vireo::DataReader::Get(sent.Body, static_cast<std::int32_t>(sent.Body.size()));
}

TEST(BattleBallTest, GoalsAreSortedLeftToRightAndBombAnchorsGetSpawnerProps) {
    BallMatch m;
    ASSERT_EQ(m.mode().CapturePoints().size(), 2u);
    // Team1 gets the left goal at -30 although the arena lists the one at +30 first.
    EXPECT_FLOAT_EQ(m.goalOf(GameTeam::Team1).Position().X, -30.0f);
    EXPECT_FLOAT_EQ(m.goalOf(GameTeam::Team2).Position().X, 30.0f);
    EXPECT_EQ(m.goalOf(GameTeam::Team2).Team(), GameTeam::Team2);
    EXPECT_FALSE(m.goalOf(GameTeam::Team1).NetworkID().IsEmpty());
    std::vector<BombSpawnerEntity*> spawners;
    m.world.Core->GetEntitiesOfType(spawners);
    ASSERT_EQ(spawners.size(), 2u);
    EXPECT_EQ(m.mode().BombSpawners().size(), 2u);
    // Destroying the mode takes its goals with it.
    const vireo::GameEntityReference<BombCapturePointEntity> goal(&m.goalOf(GameTeam::Team1));
    // Spawning another mode replaces the running one. The goal is watched through an entity
    // reference, which reads null once the goal is gone, where a plain pointer would dangle.
    m.world.Core->SpawnGameMode(m.world.Data->Mode(1));
    EXPECT_EQ(goal.Get(), nullptr);
}

// After the drop, 5.2 s cover the 5 s until the bomb resets and the first 0.2 s of the 10 s wait,
// leaving about 9.8 s. Another 9.5 s end shortly before the new bomb and 0.7 s more carry the
// match past it. The clock has to stand still for the whole wait and run again once the bomb is
// there.
TEST(BattleBallTest, TheTimerStandsStillForTenSecondsUntilTheNextBomb) {
    BallMatch m;
    m.mode().BeginProgress();
    m.Step();
    ASSERT_EQ(m.Bombs().size(), 1u);  // the first bomb comes at once
    BombEntity* first = m.mode().Bomb();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(m.mode().TimerStopped());
    // Red picks it up (the bomb leaves the world) and drops it; a dropped bomb resets itself after 5 s, and
    // then the next one is 10 s away with the clock stopped.
    m.world.Core->Despawn(*first);
    first->Destroy();
    m.Grab(*m.red, {-10.0f, 0.5f});
    m.Step();
    EXPECT_FALSE(m.mode().TimerStopped());
    m.Drop(*m.red, {-10.0f, 0.5f});
    m.Run(5.2);
    EXPECT_EQ(m.mode().Bomb(), nullptr);
    ASSERT_TRUE(m.mode().TimerStopped());
    EXPECT_NEAR(m.mode().BombRespawnTimeLeft(), 9.9, 0.2);
    const double frozen = m.mode().GameTimer();
    m.Run(9.5);
    EXPECT_DOUBLE_EQ(m.mode().GameTimer(), frozen);
    EXPECT_EQ(m.mode().Bomb(), nullptr);
    m.Run(0.7);
    ASSERT_NE(m.mode().Bomb(), nullptr);
    EXPECT_FALSE(m.mode().TimerStopped());
    EXPECT_DOUBLE_EQ(m.mode().BombRespawnTime, 0.0);
    const float x = m.mode().Bomb()->Position().X;
    // Either of the two bomb anchors may be chosen, so both positions are accepted.
    EXPECT_TRUE(x == 0.0f || x == 5.0f);
    // Leaving the in-progress states removes the bomb.
    m.mode().EndGame();
    EXPECT_EQ(m.mode().Bomb(), nullptr);
    EXPECT_TRUE(m.Bombs().empty());
}

// With no place for a bomb to appear there is nothing to wait for, and stopping the clock would
// freeze the match for good. After 3 s, 300 - 3 = 297 s remain.
TEST(BattleBallTest, WithoutBombAnchorsTheClockKeepsRunning) {
    BallMatch m(false);
    m.mode().BeginProgress();
    m.Run(3.0);
    EXPECT_TRUE(m.Bombs().empty());
    EXPECT_FALSE(m.mode().TimerStopped());
    EXPECT_NEAR(m.mode().GameTimer(), 297.0, 0.1);
}

// DistanceSqr is a squared distance. The cases lie 0.1 to either side of the limits, which are 4
// for a carried bomb (2 units) and 2 for a thrown one (about 1.41 units).
struct CaptureCase {
    const char* Name;
    bool Carried;
    float DistanceSqr;
    bool Scores;
};

TEST(BattleBallTest, ABombScoresOnlyInsideTheCaptureRadius) {
    const CaptureCase cases[] = {
        {"carried inside", true, 3.9f, true},
        {"carried outside", true, 4.1f, false},
        {"thrown inside", false, 1.9f, true},
        {"thrown outside", false, 2.1f, false},
    };
    for (const CaptureCase& c : cases) {
        SCOPED_TRACE(c.Name);
        BallMatch m;
        BombCapturePointEntity& goal = m.goalOf(GameTeam::Team2);
        const float offset = std::sqrt(c.DistanceSqr);
        PawnEntity* pawn = nullptr;
        if (c.Carried) {
            pawn = &m.world.MakePawn(*m.red, {20.0f, 0.5f});
            pawn->SetIsCarryingBomb(true);
            // The goal is moved to the pawn rather than the pawn to the goal, so the distance is
            // exact wherever the pawn was actually placed.
            goal.SetPosition(pawn->Position() - Vector2D(offset, 0.0f));
        } else {
            m.Throw(*m.red, goal.Position() + Vector2D(offset, -0.5f));  // the bomb appears 0.5 higher
        }
        m.Step();
        EXPECT_EQ(goal.HasBomb(), c.Scores);
        if (pawn != nullptr) {
            // Scoring takes the bomb away from its carrier; outside the radius he keeps it.
            EXPECT_EQ(pawn->IsCarryingBomb(), !c.Scores);
        } else {
            EXPECT_EQ(m.mode().Bomb() == nullptr, c.Scores);  // a thrown-in bomb is used up
        }
        // Long enough for the one second that a goal holds the bomb before it explodes. The score
        // and both messages come at the end of that hold, not on entry.
        m.Run(1.2);
        EXPECT_FALSE(goal.HasBomb());
        EXPECT_EQ(m.mode().Team1Score(), c.Scores ? 1 : 0);
        EXPECT_EQ(m.Sent(SkyrendNetworkMessages::MsgBombScored).size(), c.Scores ? 1u : 0u);
        EXPECT_EQ(m.Sent(SkyrendNetworkMessages::MsgBombReset).size(), c.Scores ? 1u : 0u);
    }
}

// Tries both ways of scoring at once: red stands exactly on his own goal with a bomb, and a
// teammate's throw lands 0.5 away, well inside the radius. Neither bomb may be taken or used up.
TEST(BattleBallTest, NobodyScoresOnTheGoalOfHisOwnTeam) {
    BallMatch m;
    PawnEntity& pawn = m.world.MakePawn(*m.red, {-20.0f, 0.5f});
    pawn.SetIsCarryingBomb(true);
    BombCapturePointEntity& own = m.goalOf(GameTeam::Team1);
    own.SetPosition(pawn.Position());
    m.Throw(*m.pink, own.Position() + Vector2D(0.5f, -0.5f));
    m.Step();
    EXPECT_FALSE(own.HasBomb());
    EXPECT_TRUE(pawn.IsCarryingBomb());
    EXPECT_NE(m.mode().Bomb(), nullptr);
}

TEST(BattleBallTest, AHeldBombExplodesAfterOneSecondAndAnnouncesTheGoal) {
    BallMatch m;
    BombCapturePointEntity& goal = m.goalOf(GameTeam::Team2);
    m.Throw(*m.red, goal.Position() + Vector2D(0.5f, -0.5f));
    m.Step();
    ASSERT_TRUE(goal.HasBomb());
    // Checks from both sides of the one-second hold: the bomb is still there after 0.9 s and gone
    // after 1.1 s.
    m.Run(0.9);
    EXPECT_TRUE(goal.HasBomb());
    m.Run(0.2);
    EXPECT_FALSE(goal.HasBomb());
    const auto exploded = m.Sent(SkyrendNetworkMessages::MsgBombExploded);
    ASSERT_EQ(exploded.size(), 1u);
    auto reader = Body(exploded[0]);
    // The explosion message starts with the goal's x and y. They are read at a precision of 0.01,
    // so the comparison allows the same error.
    EXPECT_NEAR(reader->ReadSingle(0.01f), 30.0f, 0.01f);
    EXPECT_NEAR(reader->ReadSingle(0.01f), 0.5f, 0.01f);
    const auto scored = m.Sent(SkyrendNetworkMessages::MsgBombScored);
    ASSERT_EQ(scored.size(), 1u);
    reader = Body(scored[0]);
    // The scorer's 16-bit ID comes first, then the 32-bit network ID of the goal.
    EXPECT_EQ(reader->ReadUInt16(), m.red->PlayerID);
    EXPECT_EQ(reader->ReadUInt32(), goal.NetworkID().Value);
    EXPECT_EQ(m.red->Captures, 1);
    EXPECT_EQ(m.red->Score, 300);  // Goal: 3 x XP base
    // Scoring an empty point is refused with a log line.
    goal.Score();
    EXPECT_EQ(
        m.world.Log.Count(zarvo::LogLevel::Error, "The bomb must be inside the capture point to score!"), 1);
    EXPECT_EQ(m.mode().Team1Score(), 1);
}

TEST(BattleBallTest, PickUpAndDropAreAnnouncedWithThePlayer) {
    BallMatch m;
    m.Grab(*m.blue, {0.0f, 0.5f});
    m.Drop(*m.blue, {1.0f, 0.5f});
    // The dropped bomb is loose, awake, 0.5 above the drop and remembers its holder.
    BombEntity* bomb = m.mode().Bomb();
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->LastHolder(), m.blue);
    EXPECT_EQ(bomb->Team, GameTeam::Team2);
    EXPECT_EQ(m.mode().BombCarrier(), nullptr);
    EXPECT_FALSE(bomb->Sleeping());
    EXPECT_FLOAT_EQ(bomb->Position().Y, 1.0f);
    EXPECT_NEAR(bomb->SelfDestructTimeLeft(), 5.0, 1e-6);
    m.mode().ReceiveMessage(DropBombMessage{nullptr, {2.0f, 0.5f}, {}, false});
    const auto picked = m.Sent(SkyrendNetworkMessages::MsgBombPickedUp);
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(Body(picked[0])->ReadUInt16(), m.blue->PlayerID);
    const auto dropped = m.Sent(SkyrendNetworkMessages::MsgBombDropped);
    ASSERT_EQ(dropped.size(), 1u);  // the drop without a player is not announced
    auto reader = Body(dropped[0]);
    EXPECT_EQ(reader->ReadUInt16(), m.blue->PlayerID);
    // The team follows the player in the drop message, as a 16-bit value.
    EXPECT_EQ(reader->ReadUInt16(), static_cast<std::uint16_t>(GameTeam::Team2));
}

// Delay is the time between throw and catch, Distance the gap between the two places. With an XP
// base of 100 a short pass pays a quarter of it and a long one half.
struct PassCase {
    const char* Name;
    bool Thrown;
    double Delay;
    float Distance;
    std::int32_t PasserPoints;
};

// The delays of 2 s and 11 s lie on either side of the ten-second window. The catch is sent as a
// message, so it comes at the chosen time and place wherever the loose bomb may have gone.
TEST(BattleBallTest, ATeammatesThrowPaysAPassWithinTenSeconds) {
    const PassCase cases[] = {
        {"short pass", true, 2.0, 10.0f, 25},
        {"long pass", true, 2.0, 20.0f, 50},
        {"caught too late", true, 11.0, 10.0f, 0},
        {"dropped, not thrown", false, 2.0, 10.0f, 0},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.Name);
        BallMatch m;
        m.Grab(*m.red, {0.0f, 0.5f});
        const Vector2D from{-5.0f, 0.5f};
        if (c.Thrown)
            m.Throw(*m.red, from);
        else
            m.Drop(*m.red, from);
        m.Run(c.Delay);
        m.Grab(*m.pink, from + Vector2D(c.Distance, 0.0f));
        EXPECT_EQ(m.red->Score, c.PasserPoints);
        EXPECT_EQ(m.pink->Score, 0);  // a teammate's catch is no interception
    }
}

// Red's first pass is caught after 1 s and pays 25. Pink's throw back is caught at 2 s and pays
// pink. Red's second pass is caught at 3 s, only 2 s after his first award, and pays nothing. The
// awards are limited per player, or pink would get nothing for a pass so soon after red's.
TEST(BattleBallTest, APasserEarnsAtMostOnePassAwardInTenSeconds) {
    BallMatch m;
    for (int pass = 0; pass < 2; ++pass) {
        m.Grab(*m.red, {0.0f, 0.5f});
        m.Throw(*m.red, {0.0f, 0.5f});
        m.Run(1.0);
        m.Grab(*m.pink, {3.0f, 0.5f});
        m.Throw(*m.pink, {3.0f, 0.5f});
        m.Run(1.0);
    }
    EXPECT_EQ(m.red->Score, 25);
    EXPECT_EQ(m.pink->Score, 25);
}

TEST(BattleBallTest, AnInterceptionNearTheOtherGoalIsASaveAndHasACooldown) {
    BallMatch m;
    // Blue (Team2) intercepts next to Team1's goal: a save.
    m.Grab(*m.red, {0.0f, 0.5f});
    m.Throw(*m.red, {0.0f, 0.5f});
    // Four units from the goal counts as a save and pays the full XP base of 100; an ordinary
    // interception pays half of that. The six units used further down are already too far.
    m.Grab(*m.blue, m.goalOf(GameTeam::Team1).Position() + Vector2D(4.0f, 0.0f));
    EXPECT_EQ(m.blue->Score, 100);
    // Red takes it back in the middle: a plain pick-up award. Blue's next interception within 10 s of his
    // award pays nothing.
    m.Run(2.0);
    // Blue has neither thrown nor dropped the bomb, yet the pick-up pays, because the previous
    // holder belongs to the other team.
    m.Grab(*m.red, {0.0f, 0.5f});
    EXPECT_EQ(m.red->Score, 50);
    m.Grab(*m.blue, {0.0f, 0.5f});
    EXPECT_EQ(m.blue->Score, 100);
    // 11 s after his save, blue's interception pays again: 6 units from the goal it is no save.
    m.Run(9.0);
    m.Grab(*m.red, {0.0f, 0.5f});  // 9 s after red's award: nothing
    m.Grab(*m.blue, m.goalOf(GameTeam::Team1).Position() + Vector2D(6.0f, 0.0f));
    EXPECT_EQ(m.blue->Score, 150);
    EXPECT_EQ(m.red->Score, 50);
}

// WaitAfterPass runs from red's catch. A thrown-in goal comes one second later still, after red's
// own throw.
struct AssistCase {
    const char* Name;
    bool Dunked;
    double WaitAfterPass;
    bool Assists;
};

TEST(BattleBallTest, TheLastPasserAssistsAGoalWithinTenSeconds) {
    const AssistCase cases[] = {
        {"dunked soon after the pass", true, 5.0, true},
        {"dunked 11 s after the pass", true, 11.0, false},
        {"thrown in soon after the pass", false, 5.0, true},
        {"thrown in 11 s after the pass", false, 11.0, false},
    };
    for (const AssistCase& c : cases) {
        SCOPED_TRACE(c.Name);
        BallMatch m;
        BombCapturePointEntity& goal = m.goalOf(GameTeam::Team2);
        m.Grab(*m.pink, {0.0f, 0.5f});
        m.Throw(*m.pink, {0.0f, 0.5f});
        m.Run(1.0);
        m.Grab(*m.red, {5.0f, 0.5f});  // a short pass for pink (25)
        m.Run(c.WaitAfterPass);
        // Red's throw comes between the pass and the goal. It must not cost pink the assist,
        // although red is now the last to have thrown the bomb.
        if (!c.Dunked) {
            m.Throw(*m.red, {20.0f, 0.5f});
            m.Run(1.0);
        }
        // Reports the goal directly, so no bomb has to reach the capture point and the flag alone
        // decides between a dunk and a throw.
        m.mode().ReceiveMessage(PlayerCapturedBombMessage{m.red->PlayerID, GameTeam::Team1, &goal, c.Dunked});
        // The 25 for the pass is paid either way; the assist adds the XP base of 100.
        EXPECT_EQ(m.pink->Score, c.Assists ? 125 : 25);
        // The rules are told of the goal first and of the assist after it, and an expired pass
        // causes no assist call at all.
        const std::vector<std::string> expected =
            c.Assists
                ? std::vector<std::string>{"goal red " + std::string(c.Dunked ? "900" : "100"), "assist pink"}
                : std::vector<std::string>{"goal red " + std::string(c.Dunked ? "900" : "100")};
        EXPECT_EQ(m.rules->Calls, expected);
    }
}

TEST(BattleBallTest, AGoalByAPlayerWhoLeftStillCountsForTheTeam) {
    BallMatch m;
    BombCapturePointEntity& goal = m.goalOf(GameTeam::Team2);
    // Copied before the player is removed, since the player object must not be read afterwards.
    // The capture message carries ID and team instead of a pointer, so the mode can still credit
    // the team.
    const std::uint16_t id = m.red->PlayerID;
    m.Grab(*m.red, {20.0f, 0.5f});
    m.world.Core->RemovePlayer(*m.red);
    m.mode().ReceiveMessage(PlayerCapturedBombMessage{id, GameTeam::Team1, &goal, true});
    EXPECT_EQ(m.mode().Team1Score(), 1);
    EXPECT_EQ(m.Sent(SkyrendNetworkMessages::MsgBombScored).size(), 1u);
    // The rules hear about goals of present players only; here there is nobody to name.
    EXPECT_TRUE(m.rules->Calls.empty());
    EXPECT_EQ(m.mode().BombCarrier(), nullptr);
}

// Team1's goal is at -30, so -12.5 is 17.5 units away and accepted, while -11.5 is 18.5 units away
// and refused. The anchor at 25 suits blue but not red, so it is the distance to the player's own
// goal that counts.
TEST(BattleBallTest, PlayersSpawnWithinEighteenUnitsOfTheirOwnGoal) {
    BallMatch m;
    PlayerSpawnAnchor anchor;
    const struct {
        float X;
        PlayerEntity* Player;
        bool Accepted;
    } cases[] = {{-25.0f, m.red, true},
                 {-12.5f, m.red, true},
                 {-11.5f, m.red, false},
                 {25.0f, m.red, false},
                 {25.0f, m.blue, true}};
    for (const auto& c : cases) {
        anchor.Position = {c.X, 0.5f};
        EXPECT_EQ(m.mode().FilterSpawnPoint(*m.world.Core, *c.Player, anchor, 100.0), c.Accepted) << c.X;
    }
    // A team without a goal has nothing to measure from, so even an anchor that suits red is
    // refused.
    PlayerEntity& loner = m.world.AddHuman("grey", GameTeam::Team3, 3);
    anchor.Position = {-25.0f, 0.5f};
    EXPECT_FALSE(m.mode().FilterSpawnPoint(*m.world.Core, loner, anchor, 100.0));
}

TEST(BattleBallTest, ClientsMirrorTheRespawnTimeAndTheGoals) {
    BallMatch m;
    // A value no fresh mode would hold, so finding it on the client proves that it came with the
    // state.
    m.mode().BombRespawnTime = 42.5;
    BombCapturePointEntity& goal = m.goalOf(GameTeam::Team2);
    m.Throw(*m.red, goal.Position() + Vector2D(0.5f, -0.5f));
    m.Step();
    ASSERT_TRUE(goal.HasBomb());
    // Built while the goal still holds the bomb, because the client has to learn of that from the
    // state alone.
    const auto goalState = goal.BuildEntityState(nullptr);

    test::PawnWorld client(false);
    client.AddTemplate<GameModeBattleBall>("BattleBall");
    client.AddTemplate<BombCapturePointEntity>(GameModeBattleBall::BombCapturePointName);
    auto& mirror = client.Core->Instantiate<BombCapturePointEntity>(GameModeBattleBall::BombCapturePointName);
    mirror.ApplyEntityState(*goalState, 0.0);
    EXPECT_EQ(mirror.Team(), GameTeam::Team2);
    EXPECT_TRUE(mirror.HasBomb());
    EXPECT_FLOAT_EQ(mirror.Position().X, 30.0f);

    // Instantiated from its template instead of being spawned as the running mode, so it has only
    // what the state brings and no table of goals.
    auto& clientMode = client.Core->Instantiate<GameModeBattleBall>("BattleBall");
    clientMode.ApplyEntityState(*m.mode().BuildEntityState(nullptr), 0.0);
    EXPECT_DOUBLE_EQ(clientMode.BombRespawnTime, 42.5);
    // Without the server's goal lookup the spawn filter refuses and says why.
    PlayerSpawnAnchor anchor;
    EXPECT_FALSE(
        clientMode.FilterSpawnPoint(*client.Core, client.AddHuman("x", GameTeam::Team1, 0), anchor, 0.0));
    EXPECT_EQ(client.Log.Count(zarvo::LogLevel::Error, "Capture point lookup table not set up."), 1);
}

}  // namespace
}  // namespace skyrend::game
