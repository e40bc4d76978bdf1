/*
 * Checks that the practice mode asks the room for two dummy bots once a human is there, and does
 * so once per mode instance. The fixture installs match rules that record each request and then
 * make a bot or return null, so the tests can tell what was asked from what was made. Humans join
 * after the mode is running, which lets a test watch the empty match first.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/core/CoreTestSupport.h"
#include "game/modes/GameModePractice.h"
#include "game/modes/ModeTestSupport.h"

namespace skyrend::game {
namespace {

constexpr std::int32_t PracticeModeID = 9;

// A practice match without players yet, whose rules make bots as a room would.
struct PracticeMatch {
    explicit PracticeMatch(bool roomMakesBots = true) {
        match.AddTemplate<GameModePractice>("Practice");
        match.AddTemplate<test::ConfigBot>(test::BotRoomRules::BotTemplateName);
        match.Data->AddGameMode(PracticeModeID, "Practice", "PR", 0);
        match.Init();
        match.Core->LoadMap(1);
        auto owned = std::make_unique<test::BotRoomRules>();
        owned->MakeBots = roomMakesBots;
        // Taken before the move below hands the rules to the core; the pointer is good for as long
        // as the core keeps these rules.
        rules = owned.get();
        match.Core->SetRules(std::move(owned));
        match.Core->SpawnGameMode(match.Data->Mode(PracticeModeID));
    }
    GameModePractice& mode() const { return dynamic_cast<GameModePractice&>(*match.Core->GameMode()); }

    test::ServerMatch match;
    test::BotRoomRules* rules = nullptr;
};

TEST(PracticeModeTest, TheFirstHumanGetsTwoEasyDummiesOnce) {
    PracticeMatch m;
    m.match.Run(1.0);
    EXPECT_TRUE(m.rules->Requests.empty());
    m.match.AddHuman("solo");
    m.match.Run(0.1);
    ASSERT_EQ(m.rules->Requests.size(), 2u);
    BotConfig expected = BotConfig::FromDifficulty(BotDifficulty::Easy);
    expected.Type = BotType::Dummy;
    expected.Team = GameTeam::None;
    expected.Name = "BOT";
    expected.MaxHealth = 100;
    for (const auto& request : m.rules->Requests) {
        EXPECT_EQ(request.Config, expected);
        EXPECT_EQ(request.SpawnPoint, nullptr);
        EXPECT_FALSE(request.Drone);
    }
    EXPECT_EQ(m.match.Core->Bots.size(), 2u);
    // Neither more humans nor more time bring more dummies.
    m.match.AddHuman("second");
    m.match.Run(1.0);
    EXPECT_EQ(m.rules->Requests.size(), 2u);
    EXPECT_TRUE(m.mode().DummiesCreated());
}

TEST(PracticeModeTest, ARoomWithoutBotsIsAskedOnlyOnce) {
    PracticeMatch m(false);
    m.match.AddHuman("solo");
    m.match.Run(1.0);
    // The null results are not retried: about 30 steps later there are still the two requests.
    EXPECT_EQ(m.rules->Requests.size(), 2u);
    EXPECT_TRUE(m.match.Core->Bots.empty());
}

TEST(PracticeModeTest, ANewPracticeModeMakesItsOwnDummies) {
    PracticeMatch m;
    m.match.AddHuman("solo");
    m.match.Run(0.1);
    m.match.Core->SpawnGameMode(m.match.Data->Mode(PracticeModeID));
    // The flag belongs to the mode instance, so the new one starts unset and, with the human still
    // present, asks again: 2 + 2 = 4.
    EXPECT_FALSE(m.mode().DummiesCreated());
    m.match.Run(0.1);
    EXPECT_EQ(m.rules->Requests.size(), 4u);
}

}  // namespace
}  // namespace skyrend::game
