/*
 * Drives pawns in a client-side world and checks what the client sends, predicts and shows. Input
 * enters through ProcessInput, directly or by way of a core tick, and the messages it causes are
 * read back from the list of sent messages. Server states enter through ApplyEntityState. The
 * local pawn runs ahead of the server and is corrected by those states, while another player's
 * pawn, or the local one in a replay, is interpolated between them. What is shown then depends on
 * the network clock, so those tests set it by hand before each tick.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "game/core/HitQueries.h"
#include "game/core/IInputController.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/entities/PawnTestSupport.h"

namespace skyrend::game::test {
namespace {

constexpr float Dt = PawnWorld::Dt;
const std::uint16_t InputType = MessageId(SkyrendNetworkMessages::MsgPlayerInput);

PlayerInputState Input(bool right, bool up = false) {
    PlayerInputState input;
    input.MoveRight = right;
    input.MoveUp = up;
    return input;
}

struct DecodedInputMessage {
    std::uint16_t PlayerID = 0;
    std::vector<InputFrame> Frames;
};

// Reads the fields in wire order: the player's ID comes first and the frames follow. ReadBody
// fills the front of a fixed buffer and returns how many frames it read, so only that part is kept
// and the unused default frames can't be mistaken for sent ones.
DecodedInputMessage Decode(const SentMessage& message) {
    vireo::Pooled<vireo::DataReader> reader =
        vireo::DataReader::Get(message.Body, static_cast<std::int32_t>(message.Body.size()));
    DecodedInputMessage decoded;
    decoded.PlayerID = reader->ReadUInt16();
    std::array<InputFrame, 32> frames;
    const std::size_t count = PlayerInputMessage::ReadBody(*reader, frames);
    decoded.Frames.assign(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(count));
    return decoded;
}

// A client match whose local player's pawn stands on the floor.
struct ClientPawn {
    // Members are initialised in the order they are declared, and each one below uses those above
    // it. World must therefore stay first and Pawn last. Player and Pawn are references to objects
    // made by World.
    std::unique_ptr<PawnWorld> World = std::make_unique<PawnWorld>(false);
    PlayerEntity& Player = World->AddHuman("p", GameTeam::None, 0);
    PawnEntity& Pawn = [this]() -> PawnEntity& {
        // The player is made local before the pawn exists, so the pawn is created for a player
        // already known to be the local one.
        World->Core->SetLocalPlayer(Player.PlayerID);
        return World->MakePawn(Player, {0.0f, 0.6f});
    }();

    // Keeps the order of sending, so back() is the newest input message and the index counts
    // messages from the first one.
    std::vector<SentMessage> InputMessages() const {
        std::vector<SentMessage> found;
        for (const SentMessage& m : World->Client.Sent) {
            if (m.Type == InputType) found.push_back(m);
        }
        return found;
    }
};

// A state for `pawn`'s owner that reports `played` as the server's last played frame.
vireo::Pooled<PawnEntityNetState> OwnerState(const PlayerEntity& player, std::uint16_t played,
                                             bool extrapolated) {
    // The object comes from a pool, so it is reset to defaults before the fields are filled in. A
    // field not set here then has its default value whatever the object was used for before.
    vireo::Pooled<PawnEntityNetState> state = vireo::ObjectPool<PawnEntityNetState>::Get();
    *state = PawnEntityNetState{};
    state->IsOwner = true;
    state->OwnerID = player.PlayerID;
    state->Health = 100;
    state->MaxHealth = 100;
    state->Radius = 0.5f;
    state->LastProcessedInputSequence = played;
    state->LastInputIsExtrapolated = extrapolated;
    // The same spot where ClientPawn places its pawn.
    state->SetCorrectionPosition({0.0f, 0.6f});
    state->SetFuel(100.0f);
    state->TimeSinceLastDodge = state->TimeSinceLastPortal = state->TimeSinceLastStun = 10.0;
    return state;
}

// Twelve frames are predicted at each rate. At 30 every frame causes a message, at 15 every second
// one does. Messages go over an unreliable channel and repeat recent frames, so a frame lost with
// one message can still arrive with a later one.
TEST(PlayableEntityClient, InputIsSentAtTheSendRateWithUpToTheEightNewestFrames) {
    struct Case {
        std::int32_t Rate;
        std::size_t Messages;
    };
    for (const Case c : {Case{30, 12}, Case{15, 6}}) {
        ClientPawn client;
        client.Pawn.ClientInputSendRate = c.Rate;
        // Right is held on frames 0, 3, 6 and 9 only. The pattern lets the decoding below notice a
        // frame that travels with another frame's input.
        for (int i = 0; i < 12; ++i) client.Pawn.ProcessInput(Input(i % 3 == 0), Dt);
        // Numbers start at 0, so after frames 0 to 11 the sequence stands at 12, the number the
        // next frame will take.
        EXPECT_EQ(client.Pawn.SentInputSequence(), 12) << c.Rate;
        const std::vector<SentMessage> sent = client.InputMessages();
        ASSERT_EQ(sent.size(), c.Messages) << c.Rate;
        for (std::size_t m = 0; m < sent.size(); ++m) {
            EXPECT_EQ(sent[m].Channel, vireo::QoSChannel::Unreliable);
            const DecodedInputMessage decoded = Decode(sent[m]);
            EXPECT_EQ(decoded.PlayerID, client.Player.PlayerID);
            // At rate 15 a message covers 12 / 6 = 2 new frames: message 0 ends at frame 1 and
            // carries 2 frames, message 3 ends at frame 7 and carries 8, and message 4 ends at
            // frame 9 and still carries 8, namely 2 to 9.
            const std::size_t newest = (m + 1) * (12 / c.Messages) - 1;  // the frame just predicted
            ASSERT_EQ(decoded.Frames.size(), std::min<std::size_t>(newest + 1, 8))
                << c.Rate << " message " << m;
            for (const InputFrame& frame : decoded.Frames) {
                EXPECT_LE(frame.FrameNumber, newest);
                EXPECT_EQ(frame.Input.MoveRight, frame.FrameNumber % 3 == 0) << "frame " << frame.FrameNumber;
            }
            EXPECT_EQ(decoded.Frames.back().FrameNumber, newest);
        }
    }
}

// The input device the local player steers with.
class HeldInput final : public IInputController {
public:
    // Returned unchanged until the test assigns another value, so one assignment acts as a key
    // held over several ticks. Inside the class this name hides the free function Input.
    PlayerInputState Input;
    PlayerInputState CurrentInput() const override { return Input; }
};

TEST(PlayableEntityClient, EachCoreTickPredictsOneFrameOfTheLocalPawn) {
    ClientPawn client;
    HeldInput device;
    device.Input = Input(true);
    client.World->Core->SetInputDevice(&device);
    // The server marks the record as this client's own and names the pawn it controls.
    PlayerEntityNetState record;
    record.PlayerID = client.Player.PlayerID;
    record.Name = "p";
    record.AvatarID = 5;
    record.IsOwner = true;
    // The record refers to the pawn by its network ID, and the player has to resolve that to the
    // entity. The two assertions below make sure the link holds before the ticks rely on it.
    record.ControlledEntity = client.Pawn.NetworkID().Value;
    client.Player.ApplyEntityState(record, 0.0);
    ASSERT_TRUE(client.Player.IsOwner());
    ASSERT_EQ(client.Player.ControlledEntity(), &client.Pawn);

    for (std::uint16_t tick = 1; tick <= 3; ++tick) {
        client.World->Core->Tick(Dt);
        EXPECT_EQ(client.Pawn.SentInputSequence(), tick) << "one frame per tick";
        // No state acknowledges a frame in this test, so every predicted frame stays buffered and
        // the count grows with the ticks.
        EXPECT_EQ(client.Pawn.BufferedInputCount(), tick);
    }
    EXPECT_EQ(client.InputMessages().size(), 3u);
    // The device is declared after the client and so is destroyed before it. The core must let go
    // of the pointer while the device still exists.
    client.World->Core->SetInputDevice(nullptr);
}

// Frames 0 to 4 were predicted when the server reports 20 as its last played number. The client's
// sequence jumps to 20, and the next two frames become 20 and 21. The older frames must not be
// repeated in later messages, because their numbers no longer fit the sequence.
TEST(PlayableEntityClient, AfterTheServerPlayedPastItsNumbersTheClientSendsOnlyTheNewNumbers) {
    ClientPawn client;
    for (int i = 0; i < 5; ++i) client.Pawn.ProcessInput(Input(true), Dt);
    client.Pawn.ApplyEntityState(*OwnerState(client.Player, 20, true), 0.0);
    EXPECT_EQ(client.Pawn.SentInputSequence(), 20);
    client.Pawn.ProcessInput(Input(true), Dt);
    client.Pawn.ProcessInput(Input(false), Dt);
    const std::vector<SentMessage> sent = client.InputMessages();
    // Two frames were predicted after the state arrived and each sent a message, so the second to
    // last message belongs to the first of them.
    const DecodedInputMessage first = Decode(sent[sent.size() - 2]);
    ASSERT_EQ(first.Frames.size(), 1u) << "frames 0 to 4 would travel under wrong numbers";
    EXPECT_EQ(first.Frames[0].FrameNumber, 20);
    const DecodedInputMessage second = Decode(sent.back());
    ASSERT_EQ(second.Frames.size(), 2u);
    EXPECT_EQ(second.Frames[0].FrameNumber, 20);
    EXPECT_FALSE(second.Frames[1].Input.MoveRight);
}

TEST(PlayableEntityClient, NoInputIsTakenWhileDisabledInReplaysOrWithoutAnOwner) {
    struct Case {
        const char* Name;
        bool Disabled;
        bool Replay;
        bool Owned;
    };
    // Each case has just one reason to refuse input, so a check that stops working can't be hidden
    // by another one.
    for (const Case& c : {Case{"inputs disabled", true, false, true}, Case{"replay", false, true, true},
                          Case{"no owner", false, false, false}}) {
        ClientPawn client;
        client.Pawn.SetDisableInputs(c.Disabled);
        client.World->Core->IsReplayMode = c.Replay;
        if (!c.Owned) client.Pawn.SetOwner(nullptr);
        // Taken after the setup, so only ProcessInput could account for a difference.
        const Vector2D before = client.Pawn.MainContext().Character->Position();
        client.Pawn.ProcessInput(Input(true), Dt);
        EXPECT_EQ(client.Pawn.BufferedInputCount(), 0u) << c.Name;
        EXPECT_TRUE(client.InputMessages().empty()) << c.Name;
        EXPECT_EQ(client.Pawn.MainContext().Character->Position(), before) << c.Name;
    }
    bool logged = false;
    ClientPawn client;
    client.Pawn.SetOwner(nullptr);
    client.Pawn.ProcessInput(Input(true), Dt);
    for (const auto& entry : client.World->Log.Entries()) logged |= entry.Text == "Character has no owner";
    EXPECT_TRUE(logged);
}

// The real road of a match: the client predicts, its messages reach the server's message handler, the server
// ticks. `nudge` moves the client's pawn after frame 2 (a desync); the state the server built after frame 4
// arrives when the client has predicted frame 9.
TEST(PlayableEntityClient, AnAcknowledgedMismatchReplaysTheLaterFramesToTheServersResult) {
    for (const float nudge : {0.0f, 0.5f}) {
        // Server and client are separate worlds whose pawns start at the same place. Given the
        // same inputs they reach the same positions, which is why the run without a nudge can
        // expect exact equality.
        PawnWorld server(true);
        PlayerEntity& serverPlayer = server.AddHuman("p", GameTeam::None, 0);
        PawnEntity& authority = server.MakePawn(serverPlayer, {0.0f, 0.6f});
        authority.SetScheduledRespawnTime(-10.0);
        server.Core->GameMode()->AddGameTime(600.0);
        ClientPawn client;
        PawnEntity& predicted = client.Pawn;
        HitQueries queries(*server.Core);

        vireo::Pooled<PawnEntityNetState> acknowledged;
        for (int frame = 0; frame < 10; ++frame) {
            // Right is held in frames 0 to 6 and up in frames 3 to 5. Of the frames replayed
            // later, 5 has both, 6 has right only and 7 to 9 have none, so the replay succeeds
            // only if it uses each frame's own stored input.
            predicted.ProcessInput(Input(frame < 7, frame >= 3 && frame < 6), Dt);
            if (frame == 2)
                predicted.PlaceAt(predicted.MainContext().Character->Position() + Vector2D(nudge, 0.0f),
                                  0.0f);
            // The message ProcessInput has just sent. It is handed over before the server ticks,
            // so the server plays frame n in its tick n and both sides stay in step.
            const SentMessage& message = client.World->Client.Sent.back();
            vireo::Pooled<vireo::DataReader> reader =
                vireo::DataReader::Get(message.Body, static_cast<std::int32_t>(message.Body.size()));
            queries.HandleMsgPlayerInput(*server.Clients.Handle(0), *reader);
            server.Core->Tick(Dt);
            // Built for the player's own connection, which makes it an owner state. It is held
            // back while the client predicts frames 5 to 9.
            if (frame == 4) acknowledged = authority.BuildEntityState(server.Clients.Handle(0));
        }
        ASSERT_EQ(acknowledged->LastProcessedInputSequence, 4);
        ASSERT_TRUE(acknowledged->IsOwner);
        // The server has played frame 9 by now. A client that starts from the server's frame 4 and
        // replays 5 to 9 must end here.
        const Vector2D target = authority.MainContext().Character->Position();
        const Vector2D before = predicted.MainContext().Character->Position();

        predicted.ApplyEntityState(*acknowledged, client.World->Core->NetworkTime());
        const Vector2D after = predicted.MainContext().Character->Position();
        if (nudge == 0.0f) {
            EXPECT_FALSE(predicted.IsCorrecting());
            EXPECT_EQ(after, before) << "an agreeing state changes nothing";
            continue;
        }
        // The nudge of 0.5 is still there before the correction, so the closeness checked next
        // comes from the replay.
        EXPECT_GT((before - target).Magnitude(), 0.4f);
        EXPECT_NEAR(after.X, target.X, 1e-3f) << "the server's frame 4 advanced by frames 5 to 9";
        EXPECT_NEAR(after.Y, target.Y, 1e-3f);
        EXPECT_TRUE(predicted.IsCorrecting()) << "the shown position blends from the old prediction";
        // The main context jumps to the corrected position at once, while the secondary one keeps
        // the old prediction as the start of the blend.
        EXPECT_EQ(predicted.SecondaryContext().Character->Position(), before);
    }
}

TEST(PlayableEntityClient, TheUploadDelayFlagClearsMovesAndFireUntilTheServerPlaysRealFrames) {
    ClientPawn client;
    SkyrendGameCore& core = *client.World->Core;
    client.Pawn.ProcessInput(Input(true), Dt);
    core.Engine().NetworkTime = 2.0;
    client.Pawn.ApplyEntityState(*OwnerState(client.Player, 3, true), 2.0);
    EXPECT_TRUE(core.ClientUploadDelayed) << "nothing real played for more than a second";

    // All nine flags are set, so a flag that comes back false was cleared by the call.
    PlayerInputState all{true, true, true, true, true, true, true, true, true, 45.0f};
    const PlayerInputState sent = client.Pawn.ClientModifyInputFrame(all);
    EXPECT_FALSE(sent.MoveUp || sent.MoveDown || sent.MoveLeft || sent.MoveRight || sent.Fire ||
                 sent.IsSecondary || sent.Dodge);
    EXPECT_TRUE(sent.FireCancel && sent.UsePerk);
    EXPECT_EQ(sent.Angle, 45.0f);

    // One state whose last frame was really played is enough to lower the flag.
    client.Pawn.ApplyEntityState(*OwnerState(client.Player, 4, false), 2.0);
    EXPECT_FALSE(core.ClientUploadDelayed);
    EXPECT_EQ(client.Pawn.LastInputPlayedNonExtrapolated(), 4);

    // While time stands still the flag is never raised.
    core.TimeScale = 0.0f;
    // The last real frame was reported at 2.0, so 8 seconds have passed. That is well over the
    // second that raised the flag above, and only the time scale of 0 holds it down.
    core.Engine().NetworkTime = 10.0;
    client.Pawn.ApplyEntityState(*OwnerState(client.Player, 5, true), 10.0);
    EXPECT_FALSE(core.ClientUploadDelayed);
}

// A pawn of another player (or, in a replay, the local one) shown from received states.
struct ShownPawn {
    ClientPawn Client;
    PlayerEntity& Other = Client.World->AddHuman("o", GameTeam::None, 1);
    PawnEntity& Pawn = Client.World->MakePawn(Other, {0.0f, 5.0f});

    // With `own` the state carries the local player's ID and the owner mark, as the replay case
    // needs. The position goes in through the plain coordinates, not the correction position that
    // OwnerState fills.
    void Receive(PawnEntity& pawn, double time, Vector2D position, bool right, bool own) {
        vireo::Pooled<PawnEntityNetState> state = vireo::ObjectPool<PawnEntityNetState>::Get();
        *state = PawnEntityNetState{};
        state->IsOwner = own;
        state->OwnerID = own ? Client.Player.PlayerID : Other.PlayerID;
        state->Health = 100;
        state->MaxHealth = 100;
        state->Radius = 0.5f;
        state->SetPosX(position.X);
        state->SetPosY(position.Y);
        state->MoveRight = right;
        pawn.ApplyEntityState(*state, time);
    }
    // The clock is set first because the tick picks the moment to show from it.
    void TickAt(double time) {
        Client.World->Core->Engine().NetworkTime = time;
        Client.World->Core->Tick(Dt);
    }
};

TEST(PlayableEntityClient, OtherEntitiesAreShownATenthOfASecondBehindBetweenTheirStates) {
    struct Case {
        double Now;
        float X;
    };
    for (const bool replay : {false, true}) {
        ShownPawn shown;
        shown.Client.World->Core->IsReplayMode = replay;
        PawnEntity& pawn = replay ? shown.Client.Pawn : shown.Pawn;
        shown.Receive(pawn, 1.0, {0.0f, 5.0f}, false, replay);
        EXPECT_EQ(pawn.MainContext().Character->Position().X, 0.0f) << "the first state is taken at once";
        shown.Receive(pawn, 2.0, {10.0f, 5.0f}, false, replay);
        EXPECT_EQ(pawn.MainContext().Character->Position().X, 0.0f) << "later states wait for their time";
        // The shown moment is 0.1 behind the clock. At 1.6 it is 1.5, halfway between the states
        // at 1.0 and 2.0, so X is halfway between 0 and 10. At 1.1 and 2.1 it falls exactly on a
        // state.
        for (const Case c : {Case{1.1, 0.0f}, Case{1.6, 5.0f}, Case{2.1, 10.0f}}) {
            shown.TickAt(c.Now);
            EXPECT_NEAR(pawn.MainContext().Character->Position().X, c.X, 1e-3f) << replay << " at " << c.Now;
            EXPECT_FALSE(pawn.IsClientExtrapolatingInput());
        }
    }
}

TEST(PlayableEntityClient, AnEntityWhoseStatesStopIsExtrapolatedForAtMostOneSecond) {
    ShownPawn shown;
    // The only state for a while, and it has right held, so extrapolation shows up as movement
    // along the floor.
    shown.Receive(shown.Pawn, 0.0, {0.0f, 0.6f}, true, false);
    std::vector<float> xs;
    for (int tick = 0; tick < 60; ++tick) {
        shown.TickAt(0.5 + tick * Dt);
        xs.push_back(shown.Pawn.MainContext().Character->Position().X);
    }
    EXPECT_GT(xs[10], xs[0]) << "runs on with the last state's move";
    // Ends as the index of the last tick that changed X. The bounds below leave a tick or so of
    // room around the moment extrapolation stops.
    std::size_t lastMove = 0;
    for (std::size_t i = 1; i < xs.size(); ++i) {
        if (xs[i] != xs[i - 1]) lastMove = i;
    }
    EXPECT_GE(lastMove, 28u);
    EXPECT_LE(lastMove, 30u);
    EXPECT_FALSE(shown.Pawn.IsClientExtrapolatingInput());

    // New states bring it back onto the interpolated path.
    shown.Receive(shown.Pawn, 3.0, {-5.0f, 0.6f}, false, false);
    // The shown moment is 3.1 - 0.1 = 3.0, exactly the time of the new state, so its position is
    // expected without any blend from the extrapolated one.
    shown.TickAt(3.1);
    EXPECT_NEAR(shown.Pawn.MainContext().Character->Position().X, -5.0f, 1e-3f);
}

}  // namespace
}  // namespace skyrend::game::test
