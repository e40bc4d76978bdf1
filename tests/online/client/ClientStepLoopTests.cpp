// The client's step loop: fixed steps from the unscaled frame time, none while not connected, at most eight
// per frame, and the game-over disconnect.

#include <gtest/gtest.h>

#include "game/modes/GameModeFFA.h"
#include "game/netstate/GameModeNetState.h"
#include "online/client/ClientServiceTestSupport.h"

namespace skyrend::online::test {
namespace {

// About 0.0333 seconds. The expected counts are written in this unit, and the test first asserts
// that the service uses the same step.
constexpr float Step = 1.0f / 30.0f;

struct StepCase {
    const char* name;
    vireo::ConnectionStatus status;
    // Needs one entry in ticks for every frame, as the loop indexes both lists together.
    std::vector<float> frames;
    std::vector<int> ticks;  // per frame
    // Time left over after the last frame, not yet turned into steps.
    float accumulatorAfter;
};

class StepLoopTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepLoopTest, RunsFixedStepsOnlyWhileConnected) {
    const StepCase& c = GetParam();
    ClientServiceFixture f;
    f.link->CurrentStatus = c.status;
    f.JoinRoom();
    ASSERT_NE(f.service->GameInstance(), nullptr);
    ASSERT_FLOAT_EQ(f.service->Timestep(), Step);
    for (std::size_t i = 0; i < c.frames.size(); ++i)
        EXPECT_EQ(f.Frame(c.frames[i]), c.ticks[i]) << "frame " << i;
    // The remainder comes from repeated float additions and subtractions, hence the tolerance.
    EXPECT_NEAR(f.service->FixedTickAccumulator(), c.accumulatorAfter, 1e-4f);
}

// One second holds 30 steps; the cap cuts it to 8, about 0.267 seconds, and nothing carries over,
// so 0.01 is all that remains after the short frame. In the half-step case the second frame
// completes a step and the third leaves a half. While disconnected, 0.1 seconds is enough for
// steps but simply stays in the accumulator.
INSTANTIATE_TEST_SUITE_P(
    Frames, StepLoopTest,
    ::testing::Values(
        // The catch-up cap: the rest of a long frame is dropped, so a short frame after it runs nothing.
        StepCase{"LongFrameCapped", vireo::ConnectionStatus::Connected, {1.0f, 0.01f}, {8, 0}, 0.01f},
        StepCase{"TwoHalfSteps",
                 vireo::ConnectionStatus::Connected,
                 {Step / 2, Step / 2, Step / 2},
                 {0, 1, 0},
                 Step / 2},
        StepCase{"ExactSteps", vireo::ConnectionStatus::Connected, {Step * 3}, {3}, 0.0f},
        // Connecting: no step, but the accumulator fills and stays clamped.
        StepCase{"Connecting", vireo::ConnectionStatus::Connecting, {1.0f, 1.0f}, {0, 0}, 8 * Step},
        StepCase{"Disconnected", vireo::ConnectionStatus::Disconnected, {0.1f}, {0}, 0.1f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StepLoopReplayTest, ReplayStepsOnScaledTime) {
    ClientServiceFixture f;
    f.JoinRoom();
    f.service->SetReplayMode(true);
    // Unscaled time would run into the cap and give 8 steps, scaled time gives 2, so the count
    // tells which one was used. Frame() cannot serve here, as it sets both alike.
    f.frame->Unscaled = 1.0f;
    f.frame->Delta = Step * 2;
    const int before = f.ticks;
    f.service->Tick();
    EXPECT_EQ(f.ticks - before, 2);
}

TEST(StepLoopTest, NothingRunsOutsideARoom) {
    ClientServiceFixture f;
    EXPECT_EQ(f.Frame(1.0f), 0);
    // Without a room the frame time is not even collected, unlike in a room that is still
    // connecting.
    EXPECT_EQ(f.service->FixedTickAccumulator(), 0.0f);
    EXPECT_EQ(f.service->GetPlayer(1), nullptr);
    EXPECT_EQ(f.service->CameraSpawnPosition(), std::nullopt);
    // Checked last, because it covers all the calls above: together they log this error once.
    EXPECT_EQ(f.log->Count(zarvo::LogLevel::Error, "GameInstance is null!"), 1);
}

class GameOverTest : public ::testing::TestWithParam<std::tuple<int, double, int>> {};

// (game state, game timer, disconnects asked)
TEST_P(GameOverTest, DisconnectsOnlyInGameOverAtHalfASecondLeft) {
    const auto [state, timer, disconnects] = GetParam();
    ClientServiceFixture f;
    f.JoinRoom();
    auto mode = vireo::ObjectPool<game::GameModeFFA>::Get();
    game::GameModeFFA* raw = mode.get();
    // The game takes ownership here, and raw stays usable for the check and for setting the state.
    f.service->GameInstance()->Register(vireo::PooledCast<vireo::INetworkedEntity>(std::move(mode)));
    ASSERT_EQ(f.service->GameInstance()->GameMode(), raw);
    auto netState = vireo::ObjectPool<game::GameModeNetState>::Get();
    netState->GamePhase = std::uint32_t(state);
    netState->GameTime = timer;
    static_cast<vireo::INetworkedEntity*>(raw)->SetState(*netState, 0.0);

    // With no time passing no fixed step runs, so the disconnect has to come from Tick itself and
    // the timer keeps the value given.
    f.frame->Unscaled = 0.0f;
    f.frame->Delta = 0.0f;
    f.service->Tick();
    EXPECT_EQ(f.vireo->Disconnects, disconnects);
}

// The limit is inclusive: 0.5 disconnects and 0.6 does not. State 4 with the timer at 0 shows that
// the timer alone is not enough.
INSTANTIATE_TEST_SUITE_P(Timers, GameOverTest,
                         ::testing::Values(std::tuple{7, 0.6, 0}, std::tuple{7, 0.5, 1},
                                           std::tuple{7, 0.0, 1}, std::tuple{4, 0.0, 0}));

}  // namespace
}  // namespace skyrend::online::test
