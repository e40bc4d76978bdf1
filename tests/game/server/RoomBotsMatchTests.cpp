/*
 * Plays a seeded soak match of two teams of four until gameplay begins, then adds three more bots
 * on the room's thread: by the console form, through the rules with a config, and as a drone. The
 * match runs on for five seconds, and the soak's result shows whether the larger room raised
 * exceptions or ended early.
 */
#include <gtest/gtest.h>

#include "game/ai/BotPlayerEntity.h"
#include "game/entities/PawnEntity.h"
#include "game/server/RoomBots.h"
#include "game/soak/MatchSoak.h"

namespace skyrend::game::server_test {
namespace {

using soak::MatchSoak;
using soak::SoakSettings;

// A team-deathmatch room on the shipped Skyline arena, with the real bot player, pawn and services.
class RoomBotsMatchTest : public ::testing::Test {
protected:
    // Advances in steps of one second, at most 60, and stops at the first gameplay state, because
    // bots created before then would get no pawn. A failed assertion here keeps the test body from
    // running.
    void SetUp() override {
        ASSERT_TRUE(soak.Start());
        bool gameplay = false;
        for (int second = 0; second < 60 && !gameplay; ++second) {
            soak.Advance(
                1.0, [&](SkyrendGameCore& core) { gameplay = GameStateExtensions::IsGameplay(State(core)); });
        }
        ASSERT_TRUE(gameplay);
    }
    // A core that has no mode yet reads as Idle, so the wait goes on.
    static GameState State(SkyrendGameCore& core) {
        return core.GameMode() != nullptr ? core.GameMode()->State() : GameState::Idle;
    }
    void OnRoom(const std::function<void(SkyrendGameCore&, RoomBots&)>& work) {
        ASSERT_TRUE(soak.OnRoomThread(work));
    }

    MatchSoak soak{SoakSettings{.MapID = 3, .ModeID = 2, .TeamSize = 4, .Seed = 5}};
};

TEST_F(RoomBotsMatchTest, TheRoomFillsWithRealBotsAndTheConsoleBotFacesTheWayItWasAsked) {
    OnRoom([](SkyrendGameCore& core, RoomBots& bots) {
        EXPECT_EQ(core.Players().size(), 8u);
        EXPECT_EQ(core.Bots.size(), 8u);
        for (const PlayerEntity* bot : core.Bots)
            EXPECT_NE(dynamic_cast<const BotPlayerEntity*>(bot), nullptr);

        // The second argument is the facing, and false means left. The named anchor exists in this
        // arena and places the pawn near X -43.
        BotPlayerEntity* left =
            bots.CreateBot("Spawn_Team1_Floor", false, 250, true, false, true, std::nullopt);
        ASSERT_NE(left, nullptr);
        auto* pawn = dynamic_cast<PawnEntity*>(left->ControlledEntity());
        ASSERT_NE(pawn, nullptr);
        EXPECT_EQ(pawn->Angle(), PawnEntity::FacingLeftAngle);
        EXPECT_NEAR(pawn->Position().X, -43.0f, 1.0f);
        EXPECT_EQ(left->PawnSettings().MaxHealth, 250);

        BotConfig config = BotConfig::FromDifficulty(BotDifficulty::Easy);
        // An angle other than left or right shows that the config's value reaches the pawn.
        config.SpawnAngle = PawnEntity::FacingUpAngle;
        PlayerEntity* forMode = core.Rules().CreateBot(core, nullptr, config);
        ASSERT_NE(forMode, nullptr);
        EXPECT_EQ(core.Bots.back(), forMode);
        auto* modePawn = dynamic_cast<PawnEntity*>(forMode->ControlledEntity());
        ASSERT_NE(modePawn, nullptr);
        EXPECT_EQ(modePawn->Angle(), PawnEntity::FacingUpAngle);

        PlayerEntity* drone =
            core.Rules().CreateSuicideRobotPlayer(core, BotConfig::FromDifficulty(BotDifficulty::Easy));
        ASSERT_NE(drone, nullptr);
        EXPECT_EQ(drone->PlayerName, RoomBots::DroneName);
        EXPECT_EQ(drone->ControlledEntity(), nullptr);
    });
    // The extra bots play on with the others.
    soak.Advance(5.0);
    const soak::SoakResult result = soak.Result();
    EXPECT_FALSE(result.RoomEndedEarly);
    EXPECT_EQ(result.Exceptions, 0) << (result.LogLines.empty() ? "" : result.LogLines.front());
    // The 8 bots that filled the room plus the 3 added above, the drone included although it has
    // no pawn.
    EXPECT_EQ(result.BotCount, 11);
}

}  // namespace
}  // namespace skyrend::game::server_test
