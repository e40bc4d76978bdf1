/*
 * Runs the small game modes inside a test server match and checks how they pick teams, score
 * deaths, decide goals and ties, filter spawn anchors and count rounds. ModeMatch sets up the
 * match and spawns the mode under test; ScoringFixture adds three players and a listener for
 * advantage changes. Tests then write player or session fields directly, call the mode and read
 * its answer. Scores, round count and the match's random generator carry over between calls, so
 * the steps within a test depend on their order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/arena/PlayerSpawnAnchor.h"
#include "game/core/CoreTestSupport.h"
#include "game/core/PlayerDeathInfo.h"
#include "game/entities/PawnTestSupport.h"
#include "game/modes/GameModeDuel.h"
#include "game/modes/GameModeFFA.h"
#include "game/modes/GameModeInfected.h"
#include "game/modes/GameModePractice.h"
#include "game/modes/GameModeTDM.h"

namespace skyrend::game {
namespace {

using test::ServerMatch;

// A public server match running one of the small modes (mode ids 11..14).
template <class Mode>
struct ModeMatch {
    // The order matters: templates are registered under the names that the game mode records refer
    // to, and the match is initialised and has a map before the mode is spawned. IsCustom is set
    // first, so it already holds when players join and their team is settled.
    explicit ModeMatch(bool custom = false) {
        match.Parameters.IsCustom = custom;
        match.AddTemplate<GameModeFFA>("FFAMode");
        match.AddTemplate<GameModeTDM>("TDMMode");
        match.AddTemplate<GameModeDuel>("DuelMode");
        match.AddTemplate<GameModeInfected>("InfectedMode");
        match.Data->AddGameMode(11, "FFAMode", "FFA", 5);
        match.Data->AddGameMode(12, "TDMMode", "TDM", 5);
        match.Data->AddGameMode(13, "DuelMode", "DUEL", 5);
        match.Data->AddGameMode(14, "InfectedMode", "INF", 5);
        match.Init();
        match.Core->LoadMap(1);
        match.Core->SpawnGameMode(match.Data->Mode(ModeID()));
    }
    // Must agree with the ids registered in the constructor. A Mode type without a branch of its
    // own falls through to 14, the infected mode.
    static int ModeID() {
        if constexpr (std::is_same_v<Mode, GameModeFFA>) return 11;
        if constexpr (std::is_same_v<Mode, GameModeTDM>) return 12;
        if constexpr (std::is_same_v<Mode, GameModeDuel>) return 13;
        return 14;
    }
    // Casting to a reference makes a wrong mode id fail at once with std::bad_cast instead of
    // handing back a null pointer.
    Mode& mode() const { return dynamic_cast<Mode&>(*match.Core->GameMode()); }
    SessionEntity& session() const { return *match.Core->Session; }
    // Valor and clan are written only after AddHuman returns, so whatever the mode does while the
    // player joins cannot see them. Tests that need them call GetTeamForPlayer afterwards.
    PlayerEntity& Human(const std::string& name, GameTeam team, int valor = 0, int clan = 0) {
        PlayerEntity& player = match.AddHuman(name, team);
        player.Valor = valor;
        player.ClanID = clan;
        return player;
    }

    ServerMatch match;
};

// ---- team choice ----

struct TeamChoiceCase {
    const char* Name;
    int Team1Humans, Team2Humans, Team1Bots, Team2Bots;
    int ClanMateTeam;  // 0: none, else the team of a player sharing the newcomer's clan
    int Team1Valor, Team2Valor;
    GameTeam Expected;
};

TEST(TeamChoiceTest, FirstDecidingRuleChoosesTheTeam) {
    // The cases follow the order of the rules. In "more bots", one human and one bot face two
    // humans, so the totals are level at two and the bot count decides. In "clan mate", the mate
    // makes team 2 level at 2 - 2, and the shared clan decides; in the case before it the mate
    // makes it 1 - 3, and the smaller team wins despite the clan.
    const TeamChoiceCase cases[] = {
        {"fewer players", 1, 2, 0, 0, 0, 0, 0, GameTeam::Team1},
        {"fewer players on team 2", 2, 0, 0, 1, 0, 0, 0, GameTeam::Team2},
        {"more bots", 1, 2, 1, 0, 0, 0, 0, GameTeam::Team1},
        {"clan mate loses to uneven teams", 1, 2, 0, 0, 2, 0, 0, GameTeam::Team1},
        {"clan mate", 2, 1, 0, 0, 2, 0, 0, GameTeam::Team2},
        {"lower valor team 1", 1, 1, 0, 0, 0, 10, 50, GameTeam::Team1},
        {"lower valor team 2", 1, 1, 0, 0, 0, 50, 10, GameTeam::Team2},
    };
    for (const TeamChoiceCase& c : cases) {
        ModeMatch<GameModeTDM> m;
        // One counter runs through all four loops, so no two players of a case share a name.
        int n = 0;
        for (int i = 0; i < c.Team1Humans; ++i)
            m.Human("a" + std::to_string(n++), GameTeam::Team1, i == 0 ? c.Team1Valor : 0);
        for (int i = 0; i < c.Team2Humans; ++i)
            m.Human("b" + std::to_string(n++), GameTeam::Team2, i == 0 ? c.Team2Valor : 0);
        for (int i = 0; i < c.Team1Bots; ++i) m.match.AddBot("c" + std::to_string(n++), GameTeam::Team1);
        for (int i = 0; i < c.Team2Bots; ++i) m.match.AddBot("d" + std::to_string(n++), GameTeam::Team2);
        // The mate comes on top of the listed humans and raises his team's count by one. Clan 9 is
        // otherwise held only by the newcomer, so without a mate the clan rule finds no match.
        if (c.ClanMateTeam != 0) m.Human("mate", static_cast<GameTeam>(c.ClanMateTeam)).ClanID = 9;
        PlayerEntity& newcomer = m.Human("new", GameTeam::None, 0, 9);
        EXPECT_EQ(m.mode().GetTeamForPlayer(newcomer), c.Expected) << c.Name;
    }
}

TEST(TeamChoiceTest, EqualValorFollowsTheSharedGenerator) {
    for (int round = 0; round < 8; ++round) {
        ModeMatch<GameModeTDM> m;
        m.Human("a", GameTeam::Team1, 30);
        m.Human("b", GameTeam::Team2, 30);
        PlayerEntity& newcomer = m.Human("new", GameTeam::None);
        // Skipping a different number of draws puts the generator at another point in each round,
        // so the choice is tested against more than one random value.
        for (int skip = 0; skip < round; ++skip) m.match.Core->RNG().NextDouble();
        // This is a copy, so predicting the draw does not advance the match's own generator. It
        // has to be taken after the players have joined and right before the call, or a draw in
        // between would spoil the prediction.
        MatchRandom predicted = m.match.Core->RNG();
        const GameTeam expected = predicted.Next(2) != 0 ? GameTeam::Team2 : GameTeam::Team1;
        EXPECT_EQ(m.mode().GetTeamForPlayer(newcomer), expected);
    }
}

TEST(TeamChoiceTest, CustomMatchKeepsAChosenTeamWhileItHasRoom) {
    struct Case {
        GameTeam Chosen;
        GameTeam Expected;
    };
    // Team 1 already holds half of the four-player limit.
    for (const Case c : {Case{GameTeam::Team1, GameTeam::Team2}, Case{GameTeam::Team2, GameTeam::Team2},
                         Case{GameTeam::None, GameTeam::Team2}, Case{GameTeam::Team3, GameTeam::Team3}}) {
        ModeMatch<GameModeTDM> m(true);
        m.session().MaxPlayers = 4;
        m.Human("a", GameTeam::Team1);
        m.Human("b", GameTeam::Team1);
        PlayerEntity& chooser = m.Human("new", c.Chosen);
        // Joining has already settled the team, so the field is read without a call to
        // GetTeamForPlayer. With a limit of 4 each side has room for 4 / 2 = 2: team 1 is full and
        // its chooser is moved, while Team3 is kept as chosen.
        EXPECT_EQ(chooser.Team, c.Expected) << int(c.Chosen);
    }
}

TEST(TeamChoiceTest, PublicMatchLeavesTheGivenTeam) {
    ModeMatch<GameModeTDM> m;
    m.Human("a", GameTeam::Team1);
    EXPECT_EQ(m.Human("b", GameTeam::Team1).Team, GameTeam::Team1);
}

// ---- goals and ties ----

TEST(TeamGoalTest, EitherScoreReachingANonZeroLimitIsTheGoalAndEqualScoresTie) {
    ModeMatch<GameModeTDM> m;
    GameModeTDM& mode = m.mode();
    // A limit of zero means no goal for the team modes, so even 100 points do not end the match.
    m.session().GoalLimit = 0;
    mode.SetTeam1Score(100);
    EXPECT_FALSE(mode.IsGoalReached());
    m.session().GoalLimit = 10;
    mode.SetTeam1Score(9);
    mode.SetTeam2Score(9);
    EXPECT_FALSE(mode.IsGoalReached());
    EXPECT_TRUE(mode.IsTied());
    mode.SetTeam2Score(10);
    EXPECT_TRUE(mode.IsGoalReached());
    EXPECT_FALSE(mode.IsTied());
}

TEST(FreeForAllTest, EveryoneLosesHisTeam) {
    ModeMatch<GameModeFFA> m;
    EXPECT_EQ(m.Human("a", GameTeam::Team1).Team, GameTeam::None);
    EXPECT_FALSE(m.mode().IsTeamBased());
}

TEST(FreeForAllTest, TiedWhileTheBestKillScoreIsShared) {
    struct Case {
        std::vector<int> KillScores;
        bool Tied;
    };
    for (const Case& c : {Case{{5, 5, 3}, true}, Case{{5, 3, 3}, false}, Case{{3, 5, 5}, true},
                          Case{{3, 5}, false}, Case{{2, 2}, true}}) {
        ModeMatch<GameModeFFA> m;
        for (std::size_t i = 0; i < c.KillScores.size(); ++i) {
            PlayerEntity& p = m.Human("p" + std::to_string(i), GameTeam::None);
            // Kill score is kills minus suicides, so a wanted score of 5 is stored as 6 kills and
            // 1 suicide. Ranking by raw kills would give the same order here, but the goal test
            // below tells the two apart.
            p.Kills = c.KillScores[i] + 1;
            p.Suicides = 1;
        }
        EXPECT_EQ(m.mode().IsTied(), c.Tied) << testing::PrintToString(c.KillScores);
    }
}

TEST(FreeForAllTest, GoalIsAKillScoreReachingTheLimitEvenAtZero) {
    ModeMatch<GameModeFFA> m;
    PlayerEntity& a = m.Human("a", GameTeam::None);
    m.Human("b", GameTeam::None);
    // Unlike the team modes, free for all does not treat zero as "no limit": a kill score of 0
    // already reaches it.
    m.session().GoalLimit = 0;
    EXPECT_TRUE(m.mode().IsGoalReached());
    m.session().GoalLimit = 3;
    // Three kills less one suicide make 2, short of the limit of 3; the fourth kill brings the
    // score to 3.
    a.Kills = 3;
    a.Suicides = 1;
    EXPECT_FALSE(m.mode().IsGoalReached());
    a.Kills = 4;
    EXPECT_TRUE(m.mode().IsGoalReached());
}

TEST(FreeForAllTest, WinningMeansTheBetterHalfByKillScore) {
    ModeMatch<GameModeFFA> m;
    PlayerEntity& low = m.Human("low", GameTeam::None);
    PlayerEntity& high = m.Human("high", GameTeam::None);
    high.Kills = 4;
    low.Score = 1000;  // score does not decide
    EXPECT_TRUE(m.mode().IsPlayerWinning(high));
    EXPECT_FALSE(m.mode().IsPlayerWinning(low));
}

// ---- team deathmatch and duel scoring ----

struct AdvantageRecorder {
    void OnChanged(const GameTeam& advantaged, const GameTeam& disadvantaged) {
        Events.emplace_back(advantaged, disadvantaged);
    }
    std::vector<std::pair<GameTeam, GameTeam>> Events;
};

template <class Mode>
struct ScoringFixture : ModeMatch<Mode> {
    // Progress has to be set before a test reports deaths, because a kill during Skirmish scores
    // nothing. The listener is registered by address and the players are kept as pointers, so a
    // fixture must stay in place and not be copied. Members of the base need this-> because the
    // base depends on the template parameter.
    ScoringFixture() {
        static_cast<IGameMode&>(this->mode()).SetState(GameState::Progress);
        red = &this->Human("red", GameTeam::Team1);
        red2 = &this->Human("red2", GameTeam::Team1);
        blue = &this->Human("blue", GameTeam::Team2);
        this->mode().TeamAdvantageChanged().Register(&recorder, &AdvantageRecorder::OnChanged);
    }
    // Reports the death straight to the mode without touching a pawn. A null killer stands for a
    // death by the environment, and passing the victim as killer makes it a suicide.
    void Die(PlayerEntity& victim, PlayerEntity* killer) {
        PlayerDeathInfo death;
        death.Victim = &victim;
        death.Instigator = killer;
        this->mode().OnPlayerDied(death);
    }
    std::pair<int, int> Scores() const { return {this->mode().Team1Score(), this->mode().Team2Score()}; }
    PlayerEntity* red = nullptr;
    PlayerEntity* red2 = nullptr;
    PlayerEntity* blue = nullptr;
    AdvantageRecorder recorder;
};

TEST(TeamDeathmatchTest, EnemyKillsScoreAndEnvironmentDeathsCost) {
    ScoringFixture<GameModeTDM> f;
    f.Die(*f.blue, f.red);
    EXPECT_EQ(f.Scores(), std::make_pair(1, 0));
    f.Die(*f.red, f.red);   // suicide
    f.Die(*f.red2, f.red);  // teamkill
    EXPECT_EQ(f.Scores(), std::make_pair(1, 0));
    // An environment death takes a point from the victim's own team and may push it below zero,
    // here from 0 to -1.
    f.Die(*f.blue, nullptr);
    EXPECT_EQ(f.Scores(), std::make_pair(1, -1));
    static_cast<IGameMode&>(f.mode()).SetState(GameState::Skirmish);
    f.Die(*f.blue, f.red);
    EXPECT_EQ(f.Scores(), std::make_pair(1, -1));
}

TEST(TeamDeathmatchTest, LeadOfFiveGivesTheAdvantageAndFourClearsIt) {
    ScoringFixture<GameModeTDM> f;
    f.mode().SetTeam1Score(3);
    f.Die(*f.blue, f.red);  // 4 - 0
    EXPECT_TRUE(f.recorder.Events.empty());
    f.Die(*f.blue, f.red);  // 5 - 0
    ASSERT_EQ(f.recorder.Events.size(), 1u);
    EXPECT_EQ(f.recorder.Events[0], std::make_pair(GameTeam::Team1, GameTeam::Team2));
    EXPECT_EQ(f.mode().GetTeamAdvantage(GameTeam::Team1), BotAdvantage::Winning);
    f.Die(*f.blue, f.red);  // 6 - 0: no second event
    EXPECT_EQ(f.recorder.Events.size(), 1u);
    // At 6 - 1 the lead is still five; the next death makes it 6 - 2, and a lead of four clears
    // the advantage, reported as None for both sides.
    f.mode().SetTeam2Score(1);
    f.Die(*f.red, f.blue);  // 6 - 2
    ASSERT_EQ(f.recorder.Events.size(), 2u);
    EXPECT_EQ(f.recorder.Events[1], std::make_pair(GameTeam::None, GameTeam::None));
    f.mode().SetTeam1Score(0);
    // The lead of four is below the threshold, so it takes the following death, making it 0 - 5,
    // to hand the advantage to team 2.
    f.mode().SetTeam2Score(4);
    f.Die(*f.red, f.blue);  // 0 - 5
    ASSERT_EQ(f.recorder.Events.size(), 3u);
    EXPECT_EQ(f.recorder.Events[2], std::make_pair(GameTeam::Team2, GameTeam::Team1));
}

TEST(DuelTest, ScoresLikeTeamDeathmatchWithoutAdvantage) {
    ScoringFixture<GameModeDuel> f;
    f.mode().SetTeam1Score(4);
    f.Die(*f.blue, f.red);
    // From 5 - 0 the environment death costs team 1 a point and the suicide after it changes
    // nothing, which leaves 4 - 0.
    f.Die(*f.red, nullptr);
    f.Die(*f.red, f.red);
    EXPECT_EQ(f.Scores(), std::make_pair(4, 0));
    f.Die(*f.blue, f.red);
    f.Die(*f.blue, f.red);
    EXPECT_EQ(f.Scores(), std::make_pair(6, 0));
    // The lead reached six, past the five that raises an event in team deathmatch, so an empty
    // list shows that duel has no advantage tracking.
    EXPECT_TRUE(f.recorder.Events.empty());
}

TEST(DuelTest, HasNoRechargeNoPerksAndSmallPickups) {
    ModeMatch<GameModeDuel> m;
    GameModeDuel& mode = m.mode();
    EXPECT_FALSE(mode.CanHealthRecharge());
    EXPECT_FALSE(mode.SupportsPerks());
    EXPECT_TRUE(mode.DropHealthPickupOnDeath());
    EXPECT_TRUE(mode.OvertimeIsSuddenDeath());
    EXPECT_EQ(mode.HealthPickupAmount(), 25);
    EXPECT_EQ(mode.ShieldPickupAmount(), 25);
}

TEST(PracticeTest, NeverStartsByItselfAndChargesSlowly) {
    GameModePractice practice;
    EXPECT_FALSE(practice.AutoStartFromSkirmish());
    EXPECT_FLOAT_EQ(practice.SecondaryRechargeMultiplier(), 0.2f);
    EXPECT_EQ(practice.PerkChargeTierRequirement(), 1);
    EXPECT_FALSE(practice.IsTeamBased());
}

// ---- spawn anchors ----

PlayerSpawnAnchor AnchorOf(GameTeam team) {
    PlayerSpawnAnchor anchor;
    anchor.Team = team;
    anchor.Position = {100.0f, 100.0f};
    return anchor;
}

TEST(TeamSpawnTest, TeamDeathmatchUsesOwnAnchorsForFiveSeconds) {
    ModeMatch<GameModeTDM> m;
    PlayerEntity& red = m.Human("red", GameTeam::Team1);
    const PlayerSpawnAnchor own = AnchorOf(GameTeam::Team1), other = AnchorOf(GameTeam::Team2),
                            all = AnchorOf(GameTeam::All);
    EXPECT_TRUE(m.mode().FilterSpawnPoint(*m.match.Core, red, own, 4.9));
    EXPECT_FALSE(m.mode().FilterSpawnPoint(*m.match.Core, red, other, 4.9));
    EXPECT_FALSE(m.mode().FilterSpawnPoint(*m.match.Core, red, all, 0.0));
    // From five seconds on the team restriction is lifted. Before that even an anchor marked All
    // is refused, since it is not the player's own.
    EXPECT_TRUE(m.mode().FilterSpawnPoint(*m.match.Core, red, other, 5.0));
}

TEST(TeamSpawnTest, TeammateTermPrefersAnchorsAFewUnitsAway) {
    test::PawnWorld world(true);
    PlayerEntity& red = world.AddHuman("red", GameTeam::Team1, 0);
    PlayerEntity& mate = world.AddHuman("mate", GameTeam::Team1, 1);
    PlayerEntity& enemy = world.AddHuman("enemy", GameTeam::Team2, 2);
    // The position is read back from the pawn, so the anchor distances below hold wherever the
    // pawn ends up. The player being spawned has no pawn; only the anchor's place counts for him.
    const Vector2D matePosition = world.MakePawn(mate, {0.0f, 0.0f}).Position();
    world.MakePawn(enemy, {0.0f, 0.0f});
    struct Case {
        float Distance;
        float Term;
    };
    // The term is not monotonic: it falls from 10 at the mate's spot to 0 at a squared distance of
    // 5, then the samples fit squared distance / 100 (25 / 100 = 0.25, about 2499 / 100 = 24.99),
    // and at 60 it drops to 0.5.
    for (const Case c : {Case{0.0f, 10.0f}, Case{std::sqrt(5.0f), 0.0f}, Case{5.0f, 0.25f},
                         Case{49.99f, 24.99f}, Case{60.0f, 0.5f}}) {
        PlayerSpawnAnchor anchor = AnchorOf(GameTeam::All);
        anchor.Position = matePosition + Vector2D{c.Distance, 0.0f};
        EXPECT_NEAR(TeamModeRules::TeammateSpawnTerm(*world.Core, red, anchor), c.Term, 1e-2f) << c.Distance;
    }
}

// ---- infected ----

TEST(InfectedTest, RemainingPlayersDecideGoalAndWinner) {
    ModeMatch<GameModeInfected> m;
    PlayerEntity& human = m.Human("human", GameTeam::Team1);
    PlayerEntity& zombie = m.Human("zombie", GameTeam::Team2);
    m.Human("zombie2", GameTeam::Team2);
    EXPECT_FALSE(m.mode().IsGoalReached());
    EXPECT_EQ(m.mode().GetWinningTeam(), GameTeam::Team2);
    zombie.HasDiedThisRound = true;  // and has no pawn: out
    EXPECT_EQ(m.mode().RemainingCount(GameTeam::Team2), 1);
    // One player remains on each side, and equal counts give no winner. Before this it was 1
    // against 2, so the larger side was ahead although the goal was not reached.
    EXPECT_EQ(m.mode().GetWinningTeam(), GameTeam::None);
    human.HasDiedThisRound = true;
    EXPECT_TRUE(m.mode().IsGoalReached());
    EXPECT_EQ(m.mode().GetWinningTeam(), GameTeam::Team2);
}

TEST(InfectedTest, PlaysMoreThanHalfOfTheRoundsAndASingleRoundSession) {
    struct Case {
        int MaxRounds;
        int Rounds;
    };
    // From two rounds up the count is half the maximum, rounded up, plus one: 5 gives 3 + 1 = 4
    // and 4 gives 2 + 1 = 3. Maxima of 0 and 1 both play a single round.
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{4, 3}, Case{5, 4}}) {
        ModeMatch<GameModeInfected> m;
        m.session().MaxRounds = c.MaxRounds;
        int played = 0;
        // A round is played before the first check, and the cap of 20 turns a mode that never
        // reports its final round into a failed comparison instead of an endless loop.
        do {
            ++played;
            m.mode().EndRound();
        } while (!m.mode().IsFinalRound() && played < 20);
        EXPECT_EQ(played, c.Rounds) << "max rounds " << c.MaxRounds;
    }
}

TEST(InfectedTest, SingleRoundSessionEndsTheMatchWhenTheRoundIsDecided) {
    ModeMatch<GameModeInfected> m;
    m.session().MaxRounds = 1;
    m.match.Room.Clients = 1;
    m.Human("zombie", GameTeam::Team2);  // team 1 has no one left
    m.mode().BeginProgress();
    m.match.RunUntil([&] { return m.mode().State() == GameState::GameOver; }, 10);
    // RunUntil may also stop at its limit, so the state is checked again to tell a finished match
    // from one that ran out of time.
    EXPECT_EQ(m.mode().State(), GameState::GameOver);
}

TEST(InfectedTest, StartingIsShorterAfterTheFirstRound) {
    ModeMatch<GameModeInfected> m;
    m.session().MaxRounds = 3;
    EXPECT_DOUBLE_EQ(m.mode().StartingDuration(), 10.0);
    m.mode().EndRound();
    EXPECT_DOUBLE_EQ(m.mode().StartingDuration(), 5.0);
}

TEST(InfectedTest, SidesSwapAnchorsInOddRounds) {
    ModeMatch<GameModeInfected> m;
    m.session().MaxRounds = 5;
    PlayerEntity& red = m.Human("red", GameTeam::Team1);
    PlayerEntity& blue = m.Human("blue", GameTeam::Team2);
    const PlayerSpawnAnchor one = AnchorOf(GameTeam::Team1), two = AnchorOf(GameTeam::Team2);
    SkyrendGameCore& core = *m.match.Core;
    EXPECT_TRUE(m.mode().FilterSpawnPoint(core, red, one, 0.0));
    EXPECT_TRUE(m.mode().FilterSpawnPoint(core, blue, two, 0.0));
    // Ending the first round makes the round index odd, which swaps the sides: red now spawns at
    // team 2's anchors and blue at team 1's.
    m.mode().EndRound();
    EXPECT_TRUE(m.mode().FilterSpawnPoint(core, red, two, 0.0));
    EXPECT_FALSE(m.mode().FilterSpawnPoint(core, red, one, 0.0));
    EXPECT_TRUE(m.mode().FilterSpawnPoint(core, blue, one, 0.0));
    // Blue's former anchor is accepted again only because five seconds have passed; at 0.0 the
    // matching check for red above is refused.
    EXPECT_TRUE(m.mode().FilterSpawnPoint(core, blue, two, 5.0));
}

}  // namespace
}  // namespace skyrend::game
