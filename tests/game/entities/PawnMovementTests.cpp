/*
 * Plays input frames on pawns and checks the motion that follows, from jetpack, fuel and slopes to
 * jump pads, portals and outside forces. The first test runs a server and a client world side by
 * side, passes each input through the network encoding and demands identical bits after each
 * frame. The remaining tests use one server world and step a pawn directly with ProcessInputFrame,
 * so simulation time for the pawn advances only by the frames they play. Contact, cooldown and
 * fuel timers live in the pawn, which is why several tests put it back in place or despawn it
 * between steps.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/entities/PawnTestSupport.h"

namespace skyrend::game::test {
namespace {

constexpr float Dt = PawnWorld::Dt;

PlayerInputState Input(bool up, bool left, bool right, bool dodge = false, float angle = 0.0f) {
    PlayerInputState input;
    input.MoveUp = up;
    input.MoveLeft = left;
    input.MoveRight = right;
    input.Dodge = dodge;
    input.Angle = angle;
    return input;
}

// Ten seconds from x 50: run onto the ramp and slide, jump and fly, run back left through the portal onto
// the jump pad, fly high, then run right again; a dodge every 47 frames.
std::vector<PlayerInputState> Script() {
    std::vector<PlayerInputState> script;
    for (int i = 0; i < 300; ++i) {
        // Each phase lasts 30 frames, which is one second.
        const int phase = i / 30;
        // Phase 2 holds the jump for 12 frames; phase 7 thrusts on three frames out of four. No
        // direction is held in phase 7, so the pawn flies on what speed it has.
        const bool up = (phase == 2 && i % 30 < 12) || (phase == 7 && i % 4 != 0);
        const bool left = phase >= 3 && phase <= 6;
        const bool right = !left && phase != 7;
        script.push_back(Input(up, left, right, i % 47 == 0, static_cast<float>((i * 7) % 360)));
    }
    return script;
}

TEST(PawnDeterminism, ServerAndClientReachBitIdenticalPositions) {
    ArenaLayout layout;  // on the road: the portal at x 48 leads to x -20, the jump pad waits at x -30
    layout.PortalA = {48.0f, 1.5f};
    layout.Jumper = {-30.0f, 0.6f};
    PawnWorld server(true, layout);
    PawnWorld client(false, layout);
    // Both worlds need the same threshold, set on the template before the pawns are made from it;
    // a difference here would split the two simulations on the ramp.
    for (PawnWorld* world : {&server, &client})
        world->PawnTemplate->SlopeSlideThreshold = 30.0f;  // the 40 degree ramp slides
    PlayerEntity& serverPlayer = server.AddHuman("p", GameTeam::None, 0);
    PlayerEntity& clientPlayer = client.AddHuman("p", GameTeam::None, 0);
    client.Core->SetLocalPlayer(clientPlayer.PlayerID);
    PawnEntity& authority = server.MakePawn(serverPlayer, {50.0f, 2.0f});
    PawnEntity& predicted = client.MakePawn(clientPlayer, {50.0f, 2.0f});
    authority.SetScheduledRespawnTime(-10.0);  // past the spawn ghosting, which the client learns from states
    server.Core->GameMode()->AddGameTime(600.0);  // no round end (and no slow motion) within the script

    bool jumped = false;
    bool teleported = false;
    bool slid = false;
    float highest = 0.0f;
    int frame = 0;
    std::string trace;
    for (const PlayerInputState& input : Script()) {
        ++frame;
        // The client's real road: predict, buffer and encode; the server plays what the message carries.
        predicted.ProcessInput(input, Dt);
        // The counter has already moved on to the next frame after ProcessInput, so the frame just
        // predicted is one less. The cast keeps the number in 16 bits when it wraps.
        const auto number = static_cast<std::uint16_t>(predicted.SentInputSequence() - 1);
        const auto body = WrittenBytes([&](vireo::IDataWriter& writer) {
            PlayerInputMessage::WriteBody(writer, number, std::span<const PlayerInputState>(&input, 1));
        });
        vireo::Pooled<vireo::DataReader> reader =
            vireo::DataReader::Get(body, static_cast<std::int32_t>(body.size()));
        // The input goes straight to the pawn, so this body has no leading player ID. It has to be
        // queued before the tick, since the tick plays it.
        authority.ServerHandleInput(*reader);
        server.Core->Tick(Dt);

        const Vector2D a = authority.MainContext().Character->Position();
        const Vector2D b = predicted.MainContext().Character->Position();
        // Slow motion would scale the server's step but not the client's, and the positions would
        // part for a reason unrelated to prediction.
        ASSERT_EQ(server.Core->TimeScale, 1.0f) << "frame " << frame;
        // Comparing bytes leaves no tolerance: a difference in the last bit fails at the frame
        // where it arises, before it can grow.
        ASSERT_EQ(std::memcmp(&a, &b, sizeof(Vector2D)), 0)
            << "frame " << frame << ": (" << a.X << ", " << a.Y << ") vs (" << b.X << ", " << b.Y << ")";
        ASSERT_EQ(authority.MainContext().Fuel, predicted.MainContext().Fuel);
        jumped |= !authority.IsGrounded();
        teleported |= authority.MainContext().TimeSinceLastPortal < 0.5;
        slid |= authority.MainContext().WasSliding;
        highest = std::max(highest, a.Y);
        // Two samples per second are collected, to show the path if the portal was missed.
        if (frame % 15 == 0) {
            trace +=
                " " + std::to_string(frame) + ":" + std::to_string(int(a.X)) + "," + std::to_string(int(a.Y));
        }
    }
    // Equal positions prove little if the script misses the hard parts, so these checks confirm
    // that the run really included flight, a slide, a portal and a jump pad.
    EXPECT_TRUE(jumped);
    EXPECT_TRUE(teleported) << trace;
    EXPECT_TRUE(slid);
    EXPECT_GT(highest, 5.0f);
    EXPECT_FALSE(server.Room.SentOfType(24).empty());
    EXPECT_FALSE(server.Room.SentOfType(53).empty());
}

class PawnMovement : public ::testing::Test {
protected:
    PawnWorld world{true};
    PlayerEntity& player = world.AddHuman("p", GameTeam::None, 0);

    // Steps only the given pawn, without a tick of the core.
    void Play(PawnEntity& pawn, const PlayerInputState& input, int frames = 1) {
        for (int i = 0; i < frames; ++i) pawn.ProcessInputFrame(input, {}, Dt, false);
    }
};

TEST_F(PawnMovement, JetpackStartBoostDependsOnTheGroundBelow) {
    // thrust per frame = (G + T) x dt, x 5 high in the air, x 1 within two radii of the ground.
    struct Case {
        float Height;
        float Boost;
    };
    // At height 20 one frame burns 40 / 30 x 5 = 6.67 fuel; at 0.6 the ground is within two radii,
    // 1.0, and the burn is 1.33.
    for (const Case c : {Case{20.0f, 5.0f}, Case{0.6f, 1.0f}}) {
        PawnEntity& pawn = world.MakePawn(player, {0.0f, c.Height});
        pawn.SetVelocity(Vector2D::Zero);
        const float fuelBefore = pawn.MainContext().Fuel;
        Play(pawn, Input(true, false, false));
        const float burn = fuelBefore - pawn.MainContext().Fuel;
        EXPECT_NEAR(burn, 40.0f * Dt * c.Boost, 1e-3f) << c.Height;
        // The player gets a new pawn in the next pass, so the old one has to leave the world
        // first.
        world.Core->Despawn(pawn);
    }
}

TEST_F(PawnMovement, RegenerationStartsFromAQuarterTankAndBotsBurnHalf) {
    PawnEntity& pawn = world.MakePawn(player, {0.0f, 0.6f});
    pawn.SetFuel(0.0f);
    Play(pawn, Input(false, false, false));  // the regeneration delay has long passed (timers start at 10)
    // One frame lifts an empty tank straight to 25 of 100 instead of adding a small step to 0.
    EXPECT_FLOAT_EQ(pawn.MainContext().Fuel, 25.0f);

    TestBot& bot = world.AddBot("b", GameTeam::None);
    PawnEntity& botPawn = world.MakePawn(bot, {5.0f, 20.0f});
    auto context = botPawn.MainContext();
    // ConsumeFuel works on the context passed in, here a local copy. The bot pays half, 100 - 20 =
    // 80, and its timer starts at 0.5 instead of 0, so part of its regeneration delay has already
    // run.
    botPawn.ConsumeFuel(context, 40.0f);
    EXPECT_FLOAT_EQ(context.Fuel, 80.0f);
    EXPECT_DOUBLE_EQ(context.TimeSinceLastFuelConsume, 0.5);
    auto human = pawn.MainContext();
    human.Fuel = 100.0f;
    pawn.ConsumeFuel(human, 40.0f);
    EXPECT_FLOAT_EQ(human.Fuel, 60.0f);
    EXPECT_DOUBLE_EQ(human.TimeSinceLastFuelConsume, 0.0);
}

TEST_F(PawnMovement, AJumpPadPushesOncePerContact) {
    PawnEntity& pawn = world.MakePawn(player, {40.0f, 0.6f});
    Play(pawn, Input(false, false, false));
    EXPECT_GE(pawn.Velocity().Y, 20.0f);
    EXPECT_EQ(world.Room.SentOfType(24).size(), 1u);
    // Putting the pawn back on the pad between two frames does not end the contact, because no
    // frame was played away from it.
    pawn.PlaceAt({40.0f, 0.6f}, 0.0f);
    pawn.SetVelocity(Vector2D::Zero);
    Play(pawn, Input(false, false, false));
    EXPECT_EQ(world.Room.SentOfType(24).size(), 1u) << "still touching: no second push";
    EXPECT_LT(pawn.Velocity().Y, 1.0f);
}

TEST_F(PawnMovement, PortalsHaveAOneSecondCooldown) {
    PawnEntity& pawn = world.MakePawn(player, {20.0f, 1.5f});
    Play(pawn, Input(false, false, false));
    ASSERT_EQ(world.Room.SentOfType(53).size(), 1u);
    // The pawn leaves the portal at x -19.25 with speed 12 and still moves 12 / 30 = 0.4 in the
    // same frame.
    EXPECT_NEAR(pawn.MainContext().Character->Position().X, -19.25f + 12.0f * Dt,
                1e-3f);  // moved on in the same step
    // Back into a portal 0.9 s later: nothing; after more than 1 s: teleported again.
    for (const auto& [frames, expected] : {std::pair{27, 1u}, std::pair{4, 2u}}) {
        // The first try comes after 27 frames, 0.9 s. With that frame and 4 more, 32 frames or
        // 1.07 s have passed at the second. The blocked try does not restart the cooldown, or the
        // second would fail too.
        Play(pawn, Input(false, false, false), frames);
        pawn.PlaceAt({20.0f, 1.5f}, 0.0f);
        pawn.SetVelocity(Vector2D::Zero);
        Play(pawn, Input(false, false, false));
        EXPECT_EQ(world.Room.SentOfType(53).size(), expected);
    }
}

TEST_F(PawnMovement, AForceOfSquaredLength100KeepsThePawnGrounded) {
    // The limit itself still holds the pawn: 10 squared is 100, while 10.0005 squared is about
    // 100.01 and lifts it.
    for (const auto& [force, grounded] : {std::pair{10.0f, true}, std::pair{10.0005f, false}}) {
        PawnEntity& pawn = world.MakePawn(player, {0.0f, 0.6f});
        // One frame has to run first, because the pawn learns from it that it stands on the
        // ground.
        Play(pawn, Input(false, false, false));
        ASSERT_TRUE(pawn.IsGrounded());
        pawn.AddForce({force, 0.0f});
        EXPECT_EQ(pawn.IsGrounded(), grounded) << force;
        world.Core->Despawn(pawn);
    }
}

TEST_F(PawnMovement, AForceBeforeTheFrameIsQueuedUntilItIsPlayed) {
    PawnEntity& pawn = world.MakePawn(player, {0.0f, 20.0f});
    pawn.PreUpdate(Dt);  // a new tick: forces queue until the frame is played
    pawn.SetVelocity(Vector2D::Zero);
    pawn.AddForce({0.0f, 30.0f});
    EXPECT_EQ(pawn.Velocity(), Vector2D::Zero);
    Play(pawn, Input(false, false, false));
    // The frame applies the queued 30; the margin down to 25 leaves room for what gravity and
    // friction take in one step. The secondary context has to receive the force as well.
    EXPECT_GT(pawn.Velocity().Y, 25.0f);
    EXPECT_GT(pawn.SecondaryContext().Velocity.Y, 25.0f);
}

TEST_F(PawnMovement, ZeroFrictionOrFuelUseDoesNotHangThePlanningEstimates) {
    PawnEntity& pawn = world.MakePawn(player, {0.0f, 20.0f});
    pawn.GroundFriction = pawn.AirFriction = 0.0f;
    pawn.SetVelocity({5.0f, 3.0f});
    // Without friction the speed never decays, so an estimate that runs until the pawn stops would
    // not end. For a speed of 5 the bounded result is 5.
    EXPECT_FLOAT_EQ(pawn.GetDecelerationDistance().X, 5.0f);
    world.Core->Session->FuelUseAmount = 0.0f;
    world.Core->Session->JetForce = 0.0f;
    world.Core->Session->Gravity = 0.0f;
    pawn.SetVelocity(Vector2D::Zero);
    // With no fuel use, thrust or gravity nothing ends the flight; the main point is that the call
    // returns.
    EXPECT_GE(pawn.GetFlyingRange(), 0.0f);
}

}  // namespace
}  // namespace skyrend::game::test
