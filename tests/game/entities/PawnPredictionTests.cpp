/*
 * Checks how a client predicts its own pawn, corrects it from server states and shows other
 * players' pawns, and what the server puts into those states. The prediction fixture plays inputs
 * on the local pawn, then feeds it damage messages and states that make it replay frames. The
 * interpolation fixture gives a remote pawn timestamped states and reads where it appears at a
 * chosen network time. The remaining tests build, apply or serialise states directly. In both
 * fixtures the local player has to be set before the pawn is made, because the two kinds of pawn
 * are driven differently.
 */
#include <gtest/gtest.h>

#include "game/core/HitQueries.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/entities/PawnTestSupport.h"

namespace skyrend::game::test {
namespace {

constexpr float Dt = PawnWorld::Dt;

// Message 21 for a player's pawn, without instigator, weapon or projectile.
std::vector<std::uint8_t> PlayerDamageBody(std::uint16_t playerID, Vector2D push, std::uint16_t sequence) {
    return WrittenBytes([&](vireo::IDataWriter& w) {
        w.WriteVarUInt16(10);
        w.WriteBool(true);
        w.WriteUInt16(playerID);
        // The three flags stand for the absent instigator, weapon and projectile, so no IDs follow
        // them.
        w.WriteBool(false);
        w.WriteBool(false);
        w.WriteBool(false);
        w.WriteSingle(push.X, 0.01f);
        w.WriteSingle(push.Y, 0.01f);
        // The sequence names the input frame the push belongs to. The client files the push under
        // that frame, so a replay applies it at the right moment.
        w.WriteUInt16(sequence);
    });
}

class PawnPrediction : public ::testing::Test {
protected:
    PawnWorld world{false};
    PlayerEntity& player = world.AddHuman("p", GameTeam::None, 0);
    // The initialiser runs a lambda so that the local player is set before the pawn exists. It
    // uses world and player, which therefore have to be declared above it.
    PawnEntity& pawn = [this]() -> PawnEntity& {
        world.Core->SetLocalPlayer(player.PlayerID);
        return world.MakePawn(player, {0.0f, 10.0f});
    }();
};

TEST_F(PawnPrediction, DesyncNeedsASquaredDifferenceOf1e4OrAFlag) {
    PawnEntityFrame predicted;
    struct Case {
        const char* Name;
        PawnEntityFrame Server;
        bool Desync;
    };
    // The limit applies to the squared distance: 0.009 squared is 0.000081 and passes, 0.011
    // squared is 0.000121 and is a desync. Velocity follows the same limit.
    PawnEntityFrame near = predicted;
    near.Position.X += 0.009f;
    PawnEntityFrame far = predicted;
    far.Position.X += 0.011f;
    PawnEntityFrame fast = predicted;
    fast.Velocity.Y += 0.011f;
    // Fuel alone does not cause a correction, however far apart the values are, while a single
    // differing ground flag does.
    PawnEntityFrame fuel = predicted;
    fuel.Fuel = 40.0f;
    PawnEntityFrame grounded = predicted;
    grounded.WasGrounded = true;
    for (const Case& c : {Case{"0.009", near, false}, Case{"0.011", far, true}, Case{"velocity", fast, true},
                          Case{"fuel only", fuel, false}, Case{"grounded flag", grounded, true}}) {
        EXPECT_EQ(pawn.CompareDesync(predicted, c.Server), c.Desync) << c.Name;
    }
    pawn.SetHealth(0.0f);
    EXPECT_FALSE(pawn.CompareDesync(predicted, far)) << "a dead pawn never desyncs";
}

TEST_F(PawnPrediction, ADesyncReplaysLaterFramesWithTheirPushesAndBlends) {
    PlayerInputState right;
    right.MoveRight = true;
    for (int i = 0; i < 5; ++i) pawn.ProcessInput(right, Dt);
    // The server reports a knock-back applied at frame 3; the client stores it for replays.
    const auto body = PlayerDamageBody(player.PlayerID, {0.0f, 6.0f}, 3);
    // The message names a player, not a pawn; the handler finds the local pawn by that ID and
    // stores the push with frame 3.
    HitQueries queries(*world.Core);
    vireo::Pooled<vireo::DataReader> reader =
        vireo::DataReader::Get(body, static_cast<std::int32_t>(body.size()));
    queries.HandleMsgPlayerDamage(*reader);
    InputFrameMeta meta;
    ASSERT_TRUE(pawn.GetMeta(3, meta));
    EXPECT_NEAR(meta.AddForce.Y, 6.0f, 0.01f);  // packed at 0.01

    // The server says frame 2 ended 1 unit further right: the pawn resets there and replays 3..5.
    const Vector2D shown = pawn.MainContext().Character->Position();
    // A pooled state may still hold values from an earlier use, so it is overwritten with a
    // default one before it is filled.
    vireo::Pooled<PawnEntityNetState> state = vireo::ObjectPool<PawnEntityNetState>::Get();
    *state = PawnEntityNetState{};
    state->IsOwner = true;
    state->OwnerID = player.PlayerID;
    state->Health = 100;
    state->MaxHealth = 100;
    state->Radius = 0.5f;
    // Frames up to 2 are settled by the server's position; the client replays only the later ones
    // on top of it.
    state->LastProcessedInputSequence = 2;
    state->SetCorrectionPosition(Vector2D(1.0f, 10.0f));
    state->SetFuel(100.0f);
    // Timers at 10 mean that the last dodge, portal and stun are long over. Left near 0, they
    // would replay the frames with a stunned or dodging pawn.
    state->TimeSinceLastDodge = state->TimeSinceLastPortal = state->TimeSinceLastStun = 10.0;
    pawn.ApplyEntityState(*state, 0.0);
    EXPECT_TRUE(pawn.IsCorrecting());
    EXPECT_GT(pawn.MainContext().Velocity.Y, 0.0f) << "the replayed push of frame 3";
    // The secondary context keeps the position that was on screen, as the start of the blend,
    // while the main context jumps to the replayed result at once.
    EXPECT_EQ(pawn.SecondaryContext().Character->Position(), shown);
    EXPECT_NE(pawn.MainContext().Character->Position(), shown);
    // The blend ends after CorrectionTime.
    for (int i = 0; i < 10; ++i) pawn.ProcessInput(right, Dt);
    EXPECT_FALSE(pawn.IsCorrecting());
}

TEST_F(PawnPrediction, TheClientCoreHandsMessage21PushesToTheLocalPawnUntilItIsGone) {
    const auto type = MessageId(SkyrendNetworkMessages::MsgPlayerDamage);
    // The client core registers one listener for this message; the fake client hands the bytes to
    // it in Deliver.
    ASSERT_EQ(world.Client.Listeners[type].size(), 1u);
    for (int i = 0; i < 3; ++i) pawn.ProcessInput(PlayerInputState{}, Dt);
    const auto body = PlayerDamageBody(player.PlayerID, {-4.0f, 0.0f}, 2);
    world.Client.Deliver(type, body);
    InputFrameMeta meta;
    ASSERT_TRUE(pawn.GetMeta(2, meta));
    EXPECT_NEAR(meta.AddForce.X, -4.0f, 0.01f);
    // The ID has to be read before the core is destroyed, since its teardown removes the listener.
    const auto listener = world.Client.Listeners[type].begin()->first;
    // Destroying the core has to unregister the listener, or the client would keep a callback into
    // an object that no longer exists.
    world.Core.reset();
    EXPECT_EQ(world.Client.Removed,
              (std::vector<std::pair<std::uint16_t, IMatchClient::ListenerID>>{{type, listener}}));
}

TEST_F(PawnPrediction, AimChangeWrapsAndGhostsSendNoMovement) {
    PlayerInputState aim;
    aim.Angle = 350.0f;
    pawn.ProcessInput(aim, Dt);
    aim.Angle = 10.0f;
    pawn.ProcessInput(aim, Dt);
    // The change takes the short way round: from 350 to 10 is +20, not -340. The extrapolation
    // adds it once more, 10 + 20 = 30.
    EXPECT_FLOAT_EQ(pawn.LastAngleChange(), 20.0f);
    EXPECT_FLOAT_EQ(pawn.ExtrapolateNextInput(aim).Angle, 30.0f);

    // A ghosted pawn's frame is stripped of movement, dodge and fire before it is sent; cancelling
    // fire and using a perk stay possible.
    pawn.IsGhosted = true;
    const PlayerInputState all{true, true, true, true, true, true, true, true, true, 5.0f};
    const PlayerInputState sent = pawn.ClientModifyInputFrame(all);
    EXPECT_FALSE(sent.MoveUp || sent.MoveDown || sent.MoveLeft || sent.MoveRight || sent.Fire ||
                 sent.IsSecondary || sent.Dodge);
    EXPECT_TRUE(sent.FireCancel && sent.UsePerk);
}

// Another player's pawn on a client, fed received states at chosen times and shown
// ClientInterpolationBackTime (0.1 s) behind network time.
class PawnInterpolation : public ::testing::Test {
protected:
    PawnWorld world{false};
    PlayerEntity& me = world.AddHuman("me", GameTeam::None, 0);
    PlayerEntity& them = world.AddHuman("them", GameTeam::None, 1);
    // The local player is the other one, so this pawn follows received states instead of predicted
    // input.
    PawnEntity& pawn = [this]() -> PawnEntity& {
        world.Core->SetLocalPlayer(me.PlayerID);
        return world.MakePawn(them, {0.0f, 10.0f});
    }();

    // Delivers one state with the given server time. Height and health stay the same, so x alone
    // tells the states apart.
    void Receive(double timestamp, float x) {
        vireo::Pooled<PawnEntityNetState> state = vireo::ObjectPool<PawnEntityNetState>::Get();
        *state = PawnEntityNetState{};
        state->OwnerID = them.PlayerID;
        state->Health = 100;
        state->MaxHealth = 100;
        state->Radius = 0.5f;
        state->SetPosX(x);
        state->SetPosY(10.0f);
        pawn.ApplyEntityState(*state, timestamp);
    }
    // The x the pawn shows with network time `now`.
    float ShownAt(double now) {
        // Network time has to be set before the tick, because the tick places the pawn from it.
        world.Core->Engine().NetworkTime = now;
        world.Core->Tick(Dt);
        return pawn.MainContext().Character->Position().X;
    }
};

TEST_F(PawnInterpolation, ARemotePawnShowsTheTwoStatesAroundItsRenderTime) {
    // 70 states 0.1 s apart (more than the history holds, so its ring has wrapped), x = 10 * time.
    for (int i = 0; i < 70; ++i) Receive(0.1 * i, float(i));
    struct Case {
        double RenderTime;
        float X;
    };
    // Render time 6.85 lies halfway between the states at 6.8 and 6.9, so x is 68.5. The history
    // keeps the last 64 of the 70 states, those with x 6 to 69: a render time of 0.3 is before all
    // of them and shows 6, while 6.9 meets the newest exactly.
    for (const Case& c : {Case{6.85, 68.5f}, Case{6.88, 68.8f}, Case{5.02, 50.2f}, Case{0.75, 7.5f},
                          Case{3.333, 33.33f}, Case{0.3, 6.0f}, Case{6.9, 69.0f}}) {
        EXPECT_NEAR(ShownAt(c.RenderTime + 0.1), c.X, 1e-3f)
            << "render time " << c.RenderTime << " (before the oldest state kept: the oldest shown)";
    }
}

TEST_F(PawnInterpolation, StatesOutOfTimeOrderAreSearchedFromTheOldest) {
    Receive(1.0, 0.0f);
    Receive(2.0, 10.0f);
    Receive(1.5, 20.0f);
    Receive(3.0, 30.0f);
    // The first state not older than 1.8 s is the one of 2.0 s, though a later one is older.
    EXPECT_NEAR(ShownAt(1.9), 8.0f, 1e-3f);
    // Render time is 2.25. The first state not older than that is the one of 3.0 s, and the one
    // received just before it is that of 1.5 s, so the pawn is halfway between x 20 and 30. The
    // state of 2.0 s plays no part.
    EXPECT_NEAR(ShownAt(2.35), 25.0f, 1e-3f);
}

TEST(PawnStateTest, TheBuilderRoundsHealthUpAndSendsVelocityOfALivingPawnOnlyToItsOwner) {
    PawnWorld world(true);
    PlayerEntity& player = world.AddHuman("p", GameTeam::None, 0);
    PawnEntity& pawn = world.MakePawn(player, {0.0f, 10.0f});
    const vireo::IServerClient* owner = world.Clients.Handle(0);
    const vireo::IServerClient* other = world.Clients.Handle(1);
    struct Case {
        float Health;
        std::uint16_t Sent;
        bool OthersSeeVelocity;
    };
    // Rounding up keeps a living pawn from being sent with health 0: 0.3 becomes 1. Zero and
    // negative health are both sent as 0, and from then on the other clients receive the velocity
    // too.
    for (const Case c :
         {Case{99.2f, 100, false}, Case{0.3f, 1, false}, Case{0.0f, 0, true}, Case{-20.0f, 0, true}}) {
        pawn.SetHealth(c.Health);
        pawn.SetVelocity({3.0f, -2.0f});
        const auto mine = pawn.BuildEntityState(owner);
        const auto theirs = pawn.BuildEntityState(other);
        EXPECT_EQ(mine->Health, c.Sent) << c.Health;
        EXPECT_EQ(theirs->Health, c.Sent) << c.Health;
        EXPECT_EQ(mine->Velocity(), Vector2D(3.0f, -2.0f)) << c.Health;
        EXPECT_EQ(mine->CorrectionVelocity(), Vector2D(3.0f, -2.0f)) << c.Health;
        // For a living pawn the record for another client holds a zero velocity; the owner needs
        // the real one to check its prediction.
        EXPECT_EQ(theirs->Velocity(), c.OthersSeeVelocity ? Vector2D(3.0f, -2.0f) : Vector2D::Zero)
            << c.Health;
    }
}

TEST(PawnStateTest, TheBuilderSendsTheStunDodgeAndDownedStates) {
    PawnWorld world(true);
    PlayerEntity& player = world.AddHuman("p", GameTeam::None, 0);
    PawnEntity& pawn = world.MakePawn(player, {0.0f, 10.0f});
    struct Case {
        const char* Name;
        double SinceStun;
        double SinceDodge;
        bool Downed;
    };
    // A stun counts for 2 s and a dodge for 0.2 s, so 0.5 and 0.1 lie inside their windows and 10
    // lies outside both.
    for (const Case& c : {Case{"none", 10.0, 10.0, false}, Case{"stunned", 0.5, 10.0, false},
                          Case{"dodging", 10.0, 0.1, false}, Case{"downed", 10.0, 10.0, true}}) {
        PawnEntityFrame frame = pawn.GetFrame();
        frame.TimeSinceLastStun = c.SinceStun;
        frame.TimeSinceLastDodge = c.SinceDodge;
        pawn.SetFrame(frame);
        pawn.IsDowned = c.Downed;
        // The state is built for a client that does not own the pawn, so these flags have to reach
        // everyone else as well.
        const auto state = pawn.BuildEntityState(world.Clients.Handle(1));
        EXPECT_EQ(state->IsStunned, c.SinceStun < 2.0) << c.Name;
        EXPECT_EQ(state->IsDodging, c.SinceDodge < 0.2) << c.Name;
        EXPECT_EQ(state->IsDowned, c.Downed) << c.Name;
    }
}

TEST(PawnStateTest, OnlyTheOwnersRecordSetsTheFuelOfTheReceivingPawn) {
    // A record for another client carries no fuel: whatever its pool left in the field is not read.
    PawnWorld world(false);
    PlayerEntity& local = world.AddHuman("p", GameTeam::None, 0);
    PlayerEntity& other = world.AddHuman("o", GameTeam::None, 1);
    world.Core->SetLocalPlayer(local.PlayerID);
    // The same record with fuel 3 is applied in both passes. Marked as the owner's it replaces the
    // 80 already in the tank; for another player's pawn the 80 stays.
    for (const auto& [own, fuel] : {std::pair{true, 3.0f}, std::pair{false, 80.0f}}) {
        PawnEntity& pawn = world.MakePawn(own ? local : other, {0.0f, 10.0f});
        pawn.SetFuel(80.0f);
        vireo::Pooled<PawnEntityNetState> state = vireo::ObjectPool<PawnEntityNetState>::Get();
        *state = PawnEntityNetState{};
        state->IsOwner = own;
        state->OwnerID = (own ? local : other).PlayerID;
        state->Health = 100;
        state->Radius = 0.5f;
        state->SetFuel(3.0f);
        pawn.ApplyEntityState(*state, 0.0);
        EXPECT_NEAR(pawn.MainContext().Fuel, fuel, 1e-3f) << own;
    }
}

TEST(PawnStateTest, APawnFromThePoolKeepsNothingOfItsLastMatch) {
    // The first round dirties its pawn just before the world goes away. The second round can draw
    // that pawn from the pool, and its checks then show whether old values survive.
    for (int round = 0; round < 2; ++round) {
        PawnWorld world(true);
        PlayerEntity& player = world.AddHuman("p", GameTeam::None, 0);
        PawnEntity& pawn = world.MakePawn(player, {0.0f, 10.0f});
        EXPECT_EQ(pawn.MaxHealth, 100) << round;
        EXPECT_EQ(pawn.Health(), 100) << round;
        EXPECT_EQ(pawn.TimeDied, 0.0) << round;
        // The world's teardown returns the pawn to its pool like this.
        pawn.MaxHealth = 0;
        pawn.TimeDied = 1e6;
    }
}

TEST(PawnStateTest, TheNetworkStateRoundTrips) {
    PawnEntityNetState state;
    state.IsOwner = true;
    state.Health = 73;
    state.Shield = 12;
    state.Radius = 0.8f;
    state.PrimaryWeaponID = 1005;
    state.SetVelocity({3.25f, -7.5f});
    state.SetFuel(42.5f);
    state.WasSliding = true;
    state.TimeSinceLastPortal = 0.25;
    state.SetCorrectionPosition({1.2345678f, -9.87654f});
    state.KillerID = 9;
    const auto bytes = WrittenBytes([&](vireo::IDataWriter& w) { state.Serialize(w); });
    PawnEntityNetState read;
    vireo::Pooled<vireo::DataReader> reader =
        vireo::DataReader::Get(bytes, static_cast<std::int32_t>(bytes.size()));
    read.Deserialize(*reader);
    EXPECT_EQ(read.Health, 73);
    EXPECT_EQ(read.Shield, 12);
    EXPECT_NEAR(read.Radius, 0.8f, 1e-3f);
    EXPECT_EQ(read.PrimaryWeaponID, 1005);
    EXPECT_NEAR(read.Velocity().X, 3.25f, 0.01f);
    EXPECT_NEAR(read.Fuel(), 42.5f, 0.01f);
    EXPECT_TRUE(read.WasSliding);
    EXPECT_NEAR(read.TimeSinceLastPortal, 0.25, 1e-3);
    // The correction position has to come back bit for bit, because the client compares and
    // replays from it. The velocity, fuel and radius are packed with limited precision and get a
    // tolerance.
    EXPECT_EQ(read.CorrectionPosition(), state.CorrectionPosition());
    EXPECT_EQ(read.KillerID, 9);
}

}  // namespace
}  // namespace skyrend::game::test
