/*
 * Checks how round challenges move forward, both through match events and through direct calls to
 * ChallengeManager. A test puts challenges into a player's RoundChallengeProgresses, causes a
 * kill, pick-up, airstrike end or round end, and reads DeltaProgress back. The condition tests
 * leave the event path out: they fill a ChallengeEvent by hand and pass it to CheckConditions.
 * Progress adds up over the events of a test, so a loop that needs a fresh count assigns the list
 * anew.
 */
#include <gtest/gtest.h>

#include "game/core/IAirstrike.h"
#include "game/core/KillScoring.h"
#include "game/entities/EntityMessages.h"
#include "game/server/ChallengeManager.h"
#include "game/server/MatchRulesTestSupport.h"

namespace skyrend::game::test {
namespace {

using data::ChallengeConditionType;
using data::ChallengeType;
using C = ChallengeConditionType;

// The ID is 1 for all challenges made here, so a test that gives a player two of them tells them
// apart by their place in the list.
RoundChallengeProgress Challenge(ChallengeType type, std::vector<data::ChallengeCondition> conditions = {}) {
    return RoundChallengeProgress{1, type, std::move(conditions), 0};
}

// GoogleTest builds a new fixture for each TEST_F, so kills, log lines and session settings of one
// test do not reach the next.
class ChallengeManagerTest : public ::testing::Test {
protected:
    // Fills in only the match, the player and the pawn; the other fields keep their defaults until
    // a table row sets them. The event holds plain pointers, so it must not outlive the fixture.
    ChallengeManager::ChallengeEvent EventFor(PlayerEntity& subject, PawnEntity& pawn) {
        ChallengeManager::ChallengeEvent event;
        event.GameInstance = match.World.Core.get();
        event.Subject = &subject;
        event.SubjectChar = &pawn;
        return event;
    }
    // The challenge type is Kill for all conditions, so two results can differ only through the
    // condition, the event and the match state.
    bool Passes(const data::ChallengeCondition& condition, const ChallengeManager::ChallengeEvent& event) {
        return ChallengeManager::CheckConditions(Challenge(ChallengeType::Kill, {condition}), event);
    }
    // Reads the first challenge alone and gives 0 for an empty list, so a 0 proves something only
    // after the test has assigned a challenge.
    std::int32_t Progress(const PlayerEntity& player) const {
        return player.RoundChallengeProgresses.empty()
                   ? 0
                   : player.RoundChallengeProgresses.front().DeltaProgress;
    }
    // Reports a death straight to the scoring code and deals no damage itself, so a test can kill
    // the same victim again with no respawn in between.
    void Kill(PlayerEntity& victim, PlayerEntity* instigator, IProjectile* projectile = nullptr,
              WeaponRef weapon = {}) {
        KillScoring::NotifyPlayerDeath(*match.World.Core,
                                       PlayerDeathInfo{&victim, instigator, projectile, weapon});
    }

    // Declared first because the references below are initialized from it, in order of
    // declaration.
    RulesMatch match;
    // Hunter and bot share Team1 while prey stands alone on Team2; the team ranking and airstrike
    // tests depend on this split.
    PlayerEntity& hunter = match.World.AddHuman("hunter", GameTeam::Team1, 0);
    PlayerEntity& prey = match.World.AddHuman("prey", GameTeam::Team2, 1);
    TestBot& bot = match.World.AddBot("bot", GameTeam::Team1);
    PawnEntity& hunterPawn = match.Pawn(hunter, {-10.0f, 0.6f});
    PawnEntity& preyPawn = match.Pawn(prey, {10.0f, 0.6f});
    PawnEntity& botPawn = match.Pawn(bot, {0.0f, 0.6f});
};

TEST_F(ChallengeManagerTest, OnlyHumansOutsideCustomGamesAdvance) {
    hunter.RoundChallengeProgresses = {Challenge(ChallengeType::Kill)};
    bot.RoundChallengeProgresses = {Challenge(ChallengeType::Kill)};
    Kill(prey, &hunter);
    EXPECT_EQ(Progress(hunter), 1) << "a challenge without conditions advances on every event of its type";
    // The bot holds the same challenge and kills the same victim, so only the instigator differs
    // from the kill above.
    Kill(prey, &bot);
    EXPECT_EQ(Progress(bot), 0) << "bots never advance";
    // The flag goes up after the hunter's first kill, so the 1 expected below is the count from
    // before, not a new step.
    match.World.Core->Session->IsCustom = true;
    Kill(prey, &hunter);
    EXPECT_EQ(Progress(hunter), 1) << "nothing counts in a custom game";
}

TEST_F(ChallengeManagerTest, AKillFeedsKillThenTheVictimsFuelCells) {
    hunter.RoundChallengeProgresses = {Challenge(ChallengeType::FuelCellCarrierKill),
                                       Challenge(ChallengeType::Kill)};
    Kill(prey, &hunter);
    EXPECT_EQ(hunter.RoundChallengeProgresses[0].DeltaProgress, 0) << "a victim carrying no cell adds 0";
    // Each message puts one cell on the victim. The next kill then brings the carrier challenge to
    // 0 + 2 = 2, while the plain kill challenge reaches its 2 as 1 + 1.
    preyPawn.ReceiveMessage(GrabFuelCellMessage{});
    preyPawn.ReceiveMessage(GrabFuelCellMessage{});
    Kill(prey, &hunter);
    EXPECT_EQ(hunter.RoundChallengeProgresses[0].DeltaProgress, 2);
    EXPECT_EQ(hunter.RoundChallengeProgresses[1].DeltaProgress, 2);
}

TEST_F(ChallengeManagerTest, KillDistanceComesFromAProjectileOfARealWeapon) {
    struct Case {
        const char* Name;
        bool WithProjectile;
        std::int32_t WeaponTypeID;
        bool Advances;
    };
    // Only the first case has both a projectile and a nonzero weapon type; the other two each take
    // one of them away.
    for (const Case& c : {Case{"projectile of a weapon type", true, 3, true},
                          Case{"special weapon", true, 0, false}, Case{"no projectile", false, 3, false}}) {
        // A new list for each case brings the count back to 0, so a result cannot come from the
        // case before.
        hunter.RoundChallengeProgresses = {Challenge(ChallengeType::Kill, {{C::DistanceMin, {10}}})};
        FakeProjectile shot;
        shot.Weapon = MakeWeapon({.WeaponTypeID = c.WeaponTypeID});
        shot.Start = {0.0f, 0.0f};
        shot.Now = {6.0f, 8.0f};  // 10 units: 100 squared, the bound itself
        // The weapon goes along even without the projectile, so the last case fails for the
        // missing projectile and not for a missing weapon.
        Kill(prey, &hunter, c.WithProjectile ? &shot : nullptr, shot.Weapon);
        EXPECT_EQ(Progress(hunter), c.Advances ? 1 : 0) << c.Name;
    }
}

TEST_F(ChallengeManagerTest, ConditionTable) {
    // The map and mode rows compare against these two values: {3, 4} passes because one matching
    // ID in the list is enough, {3} alone fails.
    match.World.Core->Session->MapID = 4;
    match.World.Core->Session->ModeID = 9;
    struct Case {
        const char* Name;
        data::ChallengeCondition Condition;
        // Runs after the event is built and may change the event or, through a captured this, the
        // hunter's pawn.
        std::function<void(ChallengeManager::ChallengeEvent&)> Setup;
        bool Passes;
    };
    const auto none = [](ChallengeManager::ChallengeEvent&) {};
    // Bounds differ by condition. DistanceMin includes its bound and works on squares: 10 becomes
    // 100, so 100.0 passes and 99.9 fails. JetFuelMax excludes its bound: 49.9 passes and 50.0
    // fails. The last three rows cover conditions that cannot be judged, with no value or two
    // where one is needed, or of a type without a handler; these pass, so they do not block the
    // challenge.
    const Case cases[] = {
        {"map held", {C::Map, {3, 4}}, none, true},
        {"map not held", {C::Map, {3}}, none, false},
        {"mode", {C::GameMode, {9}}, none, true},
        {"state", {C::GameState, {static_cast<std::int32_t>(GameState::Progress)}}, none, true},
        {"medal", {C::Medal, {26}}, [](auto& e) { e.Medal = 26; }, true},
        {"weapon without a weapon", {C::Weapon, {500}}, none, false},
        {"weapon", {C::Weapon, {500}}, [](auto& e) { e.Weapon = MakeWeapon({}, 500); }, true},
        {"fuel 49.9 % under 50", {C::JetFuelMax, {50}}, [this](auto&) { hunterPawn.SetFuel(49.9f); }, true},
        {"fuel 50 % not under 50",
         {C::JetFuelMax, {50}},
         [this](auto&) { hunterPawn.SetFuel(50.0f); },
         false},
        {"distance exactly 10", {C::DistanceMin, {10}}, [](auto& e) { e.DistSqr = 100.0f; }, true},
        {"distance short of 10", {C::DistanceMin, {10}}, [](auto& e) { e.DistSqr = 99.9f; }, false},
        {"team fuel cells outside fuel frenzy", {C::TeamFuelCellsMin, {0}}, none, false},
        {"sentry type for a player kill", {C::VictimSentryType, {0}}, none, false},
        {"drone destroyed", {C::VictimSentryType, {1}}, [](auto& e) { e.VictimSentryIsDrone = true; }, true},
        {"sentry is not a drone",
         {C::VictimSentryType, {1}},
         [](auto& e) { e.VictimSentryIsDrone = false; },
         false},
        {"pickup double damage", {C::PickUpType, {0}}, [](auto& e) { e.PickupType = 2; }, true},
        {"pickup invisibility wanted, perk charge got",
         {C::PickUpType, {1}},
         [](auto& e) { e.PickupType = 4; },
         false},
        {"power up invisible",
         {C::IsPowerUpActive, {1}},
         [this](auto&) { hunterPawn.IsInvisible = true; },
         true},
        {"power up double damage missing", {C::IsPowerUpActive, {0, 7}}, none, false},
        {"grounded", {C::IsGrounded, {1}}, none, true},
        {"alive wanted dead", {C::IsAlive, {0}}, none, false},
        {"party of one", {C::PartySizeMin, {1}}, none, true},
        {"avatar type", {C::AvatarType, {1}}, none, true},
        {"game winning needs a goal",
         {C::IsGameWinning, {}},
         [](auto& e) { e.CouldBeGameWinning = true; },
         false},
        {"bomb bounced", {C::BombBounced, {}}, [](auto& e) { e.IsBombBounced = true; }, true},
        {"time elapsed", {C::TimeElapsedMax, {1000}}, none, true},
        {"single value missing passes", {C::IsGrounded, {}}, none, true},
        {"single value twice passes", {C::JetFuelMax, {1, 2}}, none, true},
        {"not handled passes", {C::Squad, {1}}, none, true},
    };
    for (const Case& c : cases) {
        // The pawn is shared by all rows, so its fuel and visibility are put back before Setup;
        // otherwise a change made by one row would stay for the later ones.
        hunterPawn.SetFuel(100.0f);
        hunterPawn.IsInvisible = false;
        // A new event for each row keeps fields such as Medal or DistSqr from carrying over.
        auto event = EventFor(hunter, hunterPawn);
        c.Setup(event);
        EXPECT_EQ(Passes(c.Condition, event), c.Passes) << c.Name;
    }
    // Just one row gives IsGrounded an empty list. The count of 1 shows that the lenient pass
    // leaves an error behind and that the well-formed grounded row does not.
    EXPECT_EQ(
        match.World.Log.Count(zarvo::LogLevel::Error,
                              "IsGrounded requires a single value; 1 for grounded, 0 for flying. Received 0 "
                              "values, ignoring condition!"),
        1);
    EXPECT_EQ(
        match.World.Log.Count(zarvo::LogLevel::Error, "Condition: Squad is not handled! Ignoring condition."),
        1);
}

TEST_F(ChallengeManagerTest, TheFirstFailingConditionDecides) {
    auto event = EventFor(hunter, hunterPawn);
    EXPECT_TRUE(ChallengeManager::CheckConditions(Challenge(ChallengeType::Kill), event));
    // Conditions are joined by "and": being grounded holds, the map does not, and the passing
    // condition after it cannot turn the result back. An empty list, as above, passes.
    EXPECT_FALSE(ChallengeManager::CheckConditions(
        Challenge(ChallengeType::Kill, {{C::IsGrounded, {1}}, {C::Map, {12345}}, {C::IsAlive, {1}}}), event));
}

TEST_F(ChallengeManagerTest, RankTestsCountTiesAsWithinAndWarnForLargeRanks) {
    hunter.Kills = 5;
    prey.Kills = 3;
    bot.Kills = 3;
    // With kills of 5, 3 and 3, prey has one player ahead of it and shares its place with the bot,
    // so it is outside the top 1 but inside the top 2.
    EXPECT_TRUE(ChallengeManager::IsInMatchTopKills(*match.World.Core, hunter, 1));
    EXPECT_FALSE(ChallengeManager::IsInMatchTopKills(*match.World.Core, prey, 1));
    EXPECT_TRUE(ChallengeManager::IsInMatchTopKills(*match.World.Core, prey, 2)) << "level with the second";
    EXPECT_TRUE(ChallengeManager::IsInMatchTopKills(*match.World.Core, prey, 3))
        << "rank at the player count";
    // The one warning comes from the call with rank 3 among three players; the calls with ranks 1
    // and 2 must log none.
    EXPECT_EQ(match.World.Log.Count(
                  zarvo::LogLevel::Warning,
                  "ChallengeManager.IsInMatchTopKills called with minTopKillRank greater than total "
                  "player count. This will always return true."),
              1);
    // Bottom ranks count from the fewest deaths: hunter 0, bot 2, prey 4. Two players have fewer
    // than prey, so it is not in the bottom 2, yet it leads the top.
    hunter.Deaths = 0;
    prey.Deaths = 4;
    bot.Deaths = 2;
    EXPECT_TRUE(ChallengeManager::IsInMatchBottomDeaths(*match.World.Core, hunter, 1));
    EXPECT_FALSE(ChallengeManager::IsInMatchBottomDeaths(*match.World.Core, prey, 2));
    EXPECT_TRUE(ChallengeManager::IsInMatchTopDeaths(*match.World.Core, prey, 1));
    // Prey has the highest score of all but is on the other team. If it were ranked too, the bot's
    // 20 would not be first.
    hunter.Score = 10;
    bot.Score = 20;  // the hunter's team mate
    prey.Score = 50;
    EXPECT_FALSE(ChallengeManager::IsInTeamTopScore(*match.World.Core, hunter, 1));
    EXPECT_TRUE(ChallengeManager::IsInTeamTopScore(*match.World.Core, bot, 1)) << "only the team is ranked";
}

// An airstrike that answers from its two public fields, so a test can decide who sent it and whom
// it killed without running one.
class SurvivedStrike final : public IAirstrike {
public:
    PlayerEntity* From = nullptr;
    // Points to players owned by the match; HasKilled compares addresses, so two players with
    // equal data are still told apart.
    std::vector<const PlayerEntity*> Killed;
    bool Tick() override { return false; }
    PlayerEntity* Instigator() const override { return From; }
    bool HasKilled(const PlayerEntity& player) const override {
        return std::find(Killed.begin(), Killed.end(), &player) != Killed.end();
    }
};

TEST_F(ChallengeManagerTest, AirstrikeSurvivorsAreTheHumansOutsideTheInstigatorsTeamItDidNotKill) {
    PlayerEntity& loner = match.World.AddHuman("loner", GameTeam::None, 5);
    match.Pawn(loner, {20.0f, 0.6f});
    for (PlayerEntity* player : {&hunter, &prey, &loner}) {
        player->RoundChallengeProgresses = {Challenge(ChallengeType::SurviveAirstrike)};
    }
    SurvivedStrike strike;
    strike.From = &hunter;
    // Leaves each human a different reason: the hunter is on the instigator's team, the loner was
    // killed, and only prey is a survivor.
    strike.Killed = {&loner};
    ChallengeManager::ProcessAirstrikeEnd(*match.World.Core, strike);
    EXPECT_EQ(Progress(hunter), 0) << "the instigator's team";
    EXPECT_EQ(Progress(prey), 1);
    EXPECT_EQ(Progress(loner), 0) << "killed by it";

    strike.From = &loner;  // no team: nobody shares a team bit, the instigator included
    // Without the clear the loner would still count as killed, and its result would say nothing
    // about having no team.
    strike.Killed.clear();
    ChallengeManager::ProcessAirstrikeEnd(*match.World.Core, strike);
    EXPECT_EQ(Progress(loner), 1);
}

TEST_F(ChallengeManagerTest, RoundEndSkipsAPlayerWithoutAPawnWithAnError) {
    hunter.RoundChallengeProgresses = {Challenge(ChallengeType::RoundEnd)};
    prey.RoundChallengeProgresses = {Challenge(ChallengeType::RoundEnd)};
    // Takes prey off its pawn before the round ends. The error stops the work for that player
    // only, since the hunter's challenge still reaches 1.
    prey.EndControl();
    ChallengeManager::ProcessRoundEnd(*match.World.Core);
    EXPECT_EQ(Progress(hunter), 1);
    EXPECT_EQ(Progress(prey), 0);
    EXPECT_EQ(
        match.World.Log.Count(zarvo::LogLevel::Error,
                              "prey (101) got to end of round while not controlling an entity! Aborting "
                              "ProcessRoundEnd"),
        1);
}

TEST_F(ChallengeManagerTest, PickUpsCountPowerUpsAndFuelCellsOnly) {
    struct Case {
        SpawnItemType Kind;
        std::int32_t PowerUps, FuelCells;
    };
    for (const Case& c : {Case{SpawnItemType::DoubleDamage, 1, 0}, Case{SpawnItemType::PerkCharge, 1, 0},
                          Case{SpawnItemType::FuelCell, 0, 1}, Case{SpawnItemType::Health, 0, 0},
                          Case{SpawnItemType::Shields, 0, 0}}) {
        // Index 0 counts power-ups and index 1 fuel cells. Both are present in each pass, so a
        // pick-up that fed the wrong challenge, or both, would show.
        hunter.RoundChallengeProgresses = {Challenge(ChallengeType::PowerUpPickedUp),
                                           Challenge(ChallengeType::FuelCellPickedUp)};
        ChallengeManager::ProcessPickUp(*match.World.Core, hunter, static_cast<std::int32_t>(c.Kind));
        EXPECT_EQ(hunter.RoundChallengeProgresses[0].DeltaProgress, c.PowerUps) << static_cast<int>(c.Kind);
        EXPECT_EQ(hunter.RoundChallengeProgresses[1].DeltaProgress, c.FuelCells) << static_cast<int>(c.Kind);
    }
}

TEST_F(ChallengeManagerTest, MedalsAndAssistsReachTheChallengesThroughTheCore) {
    match.World.Core->GameMode()->SetState(GameState::Progress);
    // The type is MedalEarned, so the kill itself cannot advance it; the step has to come from a
    // medal given for the kill, with a value that meets the condition.
    hunter.RoundChallengeProgresses = {Challenge(ChallengeType::MedalEarned, {{C::Medal, {26}}})};
    Kill(prey, &hunter);  // first blood
    EXPECT_EQ(Progress(hunter), 1);
}

TEST(RoundChallengeProgressTest, InitChallengesCopiesEachChallengeAndLogsAMissingList) {
    PawnWorld world{true};
    PlayerEntity& player = world.AddHuman("p", GameTeam::None, 0);
    auto challenge = std::make_shared<data::Challenge>();
    challenge->ID = 42;
    challenge->Type = ChallengeType::Assist;
    challenge->Conditions = {{C::Map, {1}}};
    // Set to a value other than 0 to show that it is not taken over: DeltaProgress still starts at
    // 0 below.
    challenge->Progress = 7;
    player.InitChallenges(std::vector<std::shared_ptr<data::Challenge>>{challenge});
    ASSERT_EQ(player.RoundChallengeProgresses.size(), 1u);
    EXPECT_EQ(player.RoundChallengeProgresses[0].ID, 42);
    EXPECT_EQ(player.RoundChallengeProgresses[0].Type, ChallengeType::Assist);
    EXPECT_EQ(player.RoundChallengeProgresses[0].Conditions.size(), 1u);
    EXPECT_EQ(player.RoundChallengeProgresses[0].DeltaProgress, 0);
    EXPECT_EQ(player.RoundChallengeProgresses[0].ToString(), "(42: +0)");
    // A missing list is logged and leaves the earlier challenges in place, so the size is still 1
    // and not 0.
    player.InitChallenges(std::nullopt);
    EXPECT_EQ(world.Log.Count(zarvo::LogLevel::Error, "User challenges is null!"), 1);
    EXPECT_EQ(player.RoundChallengeProgresses.size(), 1u);
}

}  // namespace
}  // namespace skyrend::game::test
