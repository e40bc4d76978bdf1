/*
 * Checks what the kill scoring functions add to a player's score, raise as score events and send
 * to clients when an award or medal is given or a player dies. The fixture subscribes to the
 * core's score event and collects the awards, while the world's room keeps the sent messages.
 * Tests clear what they are about to read before an action, so that index 0 is the first result of
 * that action. The airstrike test puts strikes of its own into the core's running list to see
 * which of them a kill is credited to.
 */
#include <gtest/gtest.h>

#include "game/core/CoreMessages.h"
#include "game/core/IAirstrike.h"
#include "game/core/KillScoring.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/entities/PawnTestSupport.h"

namespace skyrend::game::test {
namespace {

using M = SkyrendNetworkMessages;

// Stands in for a running airstrike and records its kills. Repeated victims are kept, not merged,
// so the number of entries is the number of credited kills.
class KillingStrike final : public IAirstrike {
public:
    explicit KillingStrike(PlayerEntity* instigator) : _instigator(instigator) {}
    bool Tick() override { return true; }
    PlayerEntity* Instigator() const override { return _instigator; }
    void AddKilledPlayer(PlayerEntity& player) override { KilledPlayers.push_back(&player); }
    std::vector<PlayerEntity*> KilledPlayers;

private:
    PlayerEntity* _instigator;
};

class KillScoringTest : public ::testing::Test {
protected:
    KillScoringTest() { world.Core->OnScoreAwarded.Register(this, &KillScoringTest::Record); }
    // Runs before the members are destroyed, so world is still there to unregister from and cannot
    // call Record on a fixture that is gone.
    ~KillScoringTest() override { world.Core->OnScoreAwarded.UnRegister(this, &KillScoringTest::Record); }

    void Record(const ScoreAward& award) { awards.push_back(award); }
    std::size_t SentCount(M type) const { return world.Room.SentOfType(MessageId(type)).size(); }

    PawnWorld world{true};
    PlayerEntity& killer = world.AddHuman("killer", GameTeam::None, 0);
    PlayerEntity& victim = world.AddHuman("victim", GameTeam::None, 1);
    TestBot& bot = world.AddBot("bot", GameTeam::None);
    PawnEntity& killerPawn = world.MakePawn(killer, {-10.0f, 0.6f});
    PawnEntity& victimPawn = world.MakePawn(victim, {10.0f, 0.6f});
    std::vector<ScoreAward> awards;
};

TEST_F(KillScoringTest, TheScoreEventFollowsTheMessageForAwardsAndAlwaysForMedals) {
    struct Case {
        const char* Name;
        GameState State;
        PlayerEntity* Player;
        bool Announced;
    };
    for (const Case& c : {Case{"human in progress", GameState::Progress, &killer, true},
                          Case{"human at game over", GameState::GameOver, &killer, false},
                          Case{"bot in progress", GameState::Progress, &bot, false}}) {
        awards.clear();
        world.Room.Sent.clear();
        world.Core->GameMode()->SetState(c.State);
        // The killer's score carries over from row to row, so the gain is measured from here. It
        // is 100 in each row, also where nothing is announced.
        const std::int32_t before = c.Player->Score;
        KillScoring::GiveAward(*world.Core, *c.Player, &victim, AwardActionType::Kill, 100, 77);
        EXPECT_EQ(c.Player->Score, before + 100) << c.Name;
        EXPECT_EQ(SentCount(M::MsgGetAward), c.Announced ? 1u : 0u) << c.Name;
        ASSERT_EQ(awards.size(), c.Announced ? 1u : 0u) << c.Name;
        if (!c.Announced) continue;
        EXPECT_EQ(awards[0].Player, c.Player) << c.Name;
        EXPECT_EQ(awards[0].Affected, &victim) << c.Name;
        EXPECT_EQ(awards[0].Type, ScoreType::Action) << c.Name;
        EXPECT_EQ(awards[0].Action, ScoreActionType::Kill) << c.Name;
        EXPECT_EQ(awards[0].ID, 77) << c.Name;
        EXPECT_EQ(awards[0].Points, 100) << c.Name;
    }

    // The medal goes to a bot at game over, two conditions that each silenced the award above, and
    // its event is still raised. The message is what a bot goes without.
    awards.clear();
    world.Room.Sent.clear();
    world.Core->GameMode()->SetState(GameState::GameOver);
    auto medal = std::make_shared<data::Medal>();
    medal->ID = 3;
    medal->XPMultiplier = 0.5f;
    world.Data->Add(&data::StaticData::Medals, medal);
    KillScoring::GiveMedal(*world.Core, bot, 3);
    ASSERT_EQ(awards.size(), 1u);
    EXPECT_EQ(awards[0].Type, ScoreType::Medal);
    EXPECT_EQ(awards[0].Action, ScoreActionType::None);
    EXPECT_EQ(awards[0].ID, 3);
    EXPECT_EQ(awards[0].Points, 50);
    EXPECT_EQ(SentCount(M::MsgGetAward), 0u) << "a bot has no client";
}

TEST_F(KillScoringTest, KillPointsFollowTheKillMultiplierAndABotVictimsXPMultiplier) {
    // XPBase 100 x KillScoreMultiplier 1.25 = 125; a bot's multiplier scales that, halves rounding to even.
    struct Case {
        const char* Name;
        PlayerEntity* Victim;
        float BotMultiplier;
        std::int32_t Points;
    };
    world.Core->Session->XPBase = 100.0f;
    world.Core->Session->KillScoreMultiplier = 1.25f;
    world.Core->GameMode()->SetState(GameState::Progress);
    // A multiplier of 0 counts as none and leaves the full 125; it does not wipe out the points.
    // 0.5 gives 62.5, rounded to 62, and 2 gives 250. The human row sets a config on the bot too,
    // which must not matter for a human victim.
    for (const Case& c :
         {Case{"human", &victim, 0.0f, 125}, Case{"bot without a multiplier", &bot, 0.0f, 125},
          Case{"bot worth half: 62.5 rounds to even", &bot, 0.5f, 62},
          Case{"bot worth double", &bot, 2.0f, 250}}) {
        BotConfig config;
        config.XPMultiplier = c.BotMultiplier;
        bot.SetBotConfig(config);
        awards.clear();
        KillScoring::NotifyPlayerDeath(*world.Core, PlayerDeathInfo{c.Victim, &killer, nullptr, nullptr});
        ASSERT_FALSE(awards.empty()) << c.Name;
        // The test relies on the kill award being raised first and does not fix how many awards
        // follow.
        EXPECT_EQ(awards[0].Action, ScoreActionType::Kill) << c.Name;
        EXPECT_EQ(awards[0].Points, c.Points) << c.Name;
    }
}

TEST_F(KillScoringTest, TheVictimGetsItsRoundChallengeProgressBeforeTheKillBroadcast) {
    // Of each entry the first and last numbers are sent: 11 with 2 and 12 with 5.
    victim.RoundChallengeProgresses = {{11, data::ChallengeType::Kill, {}, 2},
                                       {12, data::ChallengeType::Assist, {}, 5}};
    struct Case {
        const char* Name;
        bool Custom;
        PlayerEntity* Victim;
        bool Sent;
    };
    for (const Case& c : {Case{"human", false, &victim, true}, Case{"custom game", true, &victim, false},
                          Case{"bot", false, &bot, false}}) {
        world.Room.Sent.clear();
        // Set in every row, so that the bot row is silent because of its victim and not because
        // the custom flag was left on.
        world.Core->Session->IsCustom = c.Custom;
        KillScoring::NotifyPlayerDeath(*world.Core, PlayerDeathInfo{c.Victim, &killer, nullptr, nullptr});
        const auto progress = world.Room.SentOfType(MessageId(M::MsgChallengeProgress));
        ASSERT_EQ(progress.size(), c.Sent ? 1u : 0u) << c.Name;
        if (!c.Sent) continue;
        EXPECT_EQ(progress[0].Target, victim.OwnerClient) << c.Name;
        EXPECT_EQ(progress[0].Channel, vireo::QoSChannel::Reliable) << c.Name;
        const auto expected = WrittenBytes([&](vireo::IDataWriter& w) {
            const std::vector<CoreMessages::ChallengeProgressEntry> entries{{11, 2}, {12, 5}};
            CoreMessages::WriteChallengeProgress(w, entries);
        });
        EXPECT_EQ(progress[0].Body, expected) << c.Name;
        std::vector<std::uint16_t> order;
        // Just these two types are kept, so other messages in the room do not affect the order
        // check.
        for (const SentMessage& m : world.Room.Sent) {
            if (m.Type == MessageId(M::MsgChallengeProgress) || m.Type == MessageId(M::MsgPlayerKill))
                order.push_back(m.Type);
        }
        EXPECT_EQ(order, (std::vector<std::uint16_t>{MessageId(M::MsgChallengeProgress),
                                                     MessageId(M::MsgPlayerKill)}))
            << c.Name;
    }
}

TEST_F(KillScoringTest, AnAirstrikeKillJoinsTheInstigatorsStrikeOnly) {
    auto mine = std::make_unique<KillingStrike>(&killer);
    auto theirs = std::make_unique<KillingStrike>(&victim);
    // Taken before the moves: the unique_ptrs are empty afterwards, but the strikes stay at the
    // same address under their new owner.
    KillingStrike& own = *mine;
    KillingStrike& other = *theirs;
    world.Core->RunningAirstrikes().push_back(std::move(mine));
    world.Core->RunningAirstrikes().push_back(std::move(theirs));
    const WeaponRef rocket = world.Data->AddWeapon(KillScoring::RocketAirstrikeWeaponID, 40);
    const WeaponRef napalm = world.Data->AddWeapon(KillScoring::NapalmAirstrikeWeaponID, 40);
    const WeaponRef rifle = world.Data->AddWeapon(5, 40);
    // Three kills by the same killer, two of them with airstrike weapons: the rifle kill adds
    // nothing and the victim's own strike stays empty, so two entries are expected.
    for (const WeaponRef& weapon : {rocket, rifle, napalm}) {
        KillScoring::NotifyPlayerDeath(*world.Core, PlayerDeathInfo{&victim, &killer, nullptr, weapon});
    }
    EXPECT_EQ(own.KilledPlayers, (std::vector<PlayerEntity*>{&victim, &victim}));
    EXPECT_TRUE(other.KilledPlayers.empty());
    // Destroys both strikes, so own and other must not be used after this.
    world.Core->RunningAirstrikes().clear();
}

}  // namespace
}  // namespace skyrend::game::test
