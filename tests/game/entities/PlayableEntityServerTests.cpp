#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/IInputController.h"
#include "game/entities/FixedHistory.h"
#include "game/entities/InputQueueDeviation.h"
#include "game/entities/PawnTestSupport.h"
#include "game/server/ServerTestSupport.h"

namespace skyrend::game::test {
namespace {

constexpr float Dt = PawnWorld::Dt;

PlayerInputState Right() {
    PlayerInputState input;
    input.MoveRight = true;
    return input;
}

// A server match with one human's pawn standing on the floor, past its spawn ghosting.
struct ServerPawn {
    std::unique_ptr<PawnWorld> World = std::make_unique<PawnWorld>(true);
    PlayerEntity& Player = World->AddHuman("p", GameTeam::None, 0);
    PawnEntity& Pawn = [this]() -> PawnEntity& {
        PawnEntity& pawn = World->MakePawn(Player, {-50.0f, 0.6f});
        pawn.SetScheduledRespawnTime(-10.0);
        World->Core->GameMode()->AddGameTime(600.0);
        return pawn;
    }();

    // One message of `inputs.size()` consecutive frames from `first`, as the client sends it.
    void Send(std::uint16_t first, const std::vector<PlayerInputState>& inputs) {
        const auto body =
            WrittenBytes([&](vireo::IDataWriter& w) { PlayerInputMessage::WriteBody(w, first, inputs); });
        SendBody(body);
    }
    void Send(std::uint16_t first, std::size_t count, PlayerInputState input = {}) {
        Send(first, std::vector<PlayerInputState>(count, input));
    }
    void SendBody(const std::vector<std::uint8_t>& body) {
        vireo::Pooled<vireo::DataReader> reader =
            vireo::DataReader::Get(body, static_cast<std::int32_t>(body.size()));
        Pawn.ServerHandleInput(*reader);
    }
    void Tick(int ticks = 1) {
        for (int i = 0; i < ticks; ++i) World->Core->Tick(Dt);
    }
    float X() const { return Pawn.MainContext().Character->Position().X; }
    bool Logged(const std::string& text) const { return World->Log.Contains(text); }
};

TEST(PlayableEntityServer, ABurstAboveTheWindowIsPlayedAtOnceAndTheQueueKeepsTheNewest) {
    // Level Low, ServerInputBufferMin 0 and window 4: a tick plays 1 + (queued - 4) frames.
    struct Case {
        std::size_t Frames;
        std::uint16_t LastPlayed;
        std::int32_t Left;
    };
    for (const Case& c : {Case{1, 0, 0}, Case{4, 0, 3}, Case{5, 1, 3}, Case{8, 4, 3}, Case{12, 8, 3}}) {
        ServerPawn server;
        server.Send(0, c.Frames);
        EXPECT_LE(server.Pawn.InputQueueCount(), 8) << c.Frames;
        server.Tick();
        EXPECT_EQ(server.Pawn.LastInputPlayed(), c.LastPlayed) << c.Frames;
        EXPECT_EQ(server.Pawn.InputQueueCount(), c.Left) << c.Frames;
        EXPECT_FALSE(server.Pawn.LastInputIsExtrapolated()) << c.Frames;
    }
}

TEST(PlayableEntityServer, OverlappingMessagesQueueEachFrameOnceAndFrameNumbersWrap) {
    ServerPawn server;
    server.Send(0, 4);
    server.Send(2, 4);
    EXPECT_EQ(server.Pawn.InputQueueCount(), 6) << "frames 0 to 5";
    server.Send(1, 2);
    EXPECT_EQ(server.Pawn.InputQueueCount(), 6) << "nothing newer";
    server.Tick(4);  // the first tick catches up 1 + (6 - 4) frames
    ASSERT_EQ(server.Pawn.LastInputPlayed(), 5);

    // A number more than half the range ahead counts as older and is dropped.
    server.Send(40000, 1);
    EXPECT_EQ(server.Pawn.InputQueueCount(), 0);
    // Steps of less than half the range count as newer, up to 65534, 65535 and across the wrap to 0, 1.
    for (const std::uint16_t jump : {30000, 60000}) {
        server.Send(jump, 1);
        server.Tick();
        ASSERT_EQ(server.Pawn.LastInputPlayed(), jump);
    }
    server.Send(65534, 4, Right());
    for (const std::uint16_t expected : {65534, 65535, 0, 1}) {
        const float before = server.X();
        server.Tick();
        EXPECT_EQ(server.Pawn.LastInputPlayed(), expected);
        EXPECT_GT(server.X(), before) << expected;
    }
}

TEST(PlayableEntityServer, ExtrapolatedFramesStandInForTheRealFramesWithTheirNumbers) {
    ServerPawn server;
    server.Send(0, 1);
    server.Tick(4);  // frame 0, then 1 to 3 extrapolated from it (standing still)
    ASSERT_EQ(server.Pawn.LastInputPlayed(), 3);
    ASSERT_TRUE(server.Pawn.LastInputIsExtrapolated());

    server.Send(1, 4, Right());
    const float start = server.X();
    for (int i = 0; i < 3; ++i) {
        server.Tick();
        EXPECT_EQ(server.Pawn.LastInputPlayed(), 3) << "frame " << i + 1 << " is dropped";
        EXPECT_EQ(server.X(), start) << "a dropped frame does not move the pawn";
        EXPECT_FALSE(server.Pawn.LastInputIsExtrapolated());
    }
    server.Tick();
    EXPECT_EQ(server.Pawn.LastInputPlayed(), 4);
    EXPECT_GT(server.X(), start);
}

TEST(PlayableEntityServer, ExtrapolationEndsAfterItsTimeAndAMessageRestartsPlayback) {
    ServerPawn server;
    server.Send(0, 1, Right());
    server.Tick(45);
    EXPECT_FALSE(server.Pawn.IsProcessingInputQueue());
    const std::uint16_t stopped = server.Pawn.LastInputPlayed();
    EXPECT_GE(stopped, 29);  // about one second of repeated frames
    EXPECT_LE(stopped, 31);
    const float x = server.X();
    server.Tick(5);
    EXPECT_EQ(server.Pawn.LastInputPlayed(), stopped);
    EXPECT_EQ(server.X(), x) << "buffering plays nothing";

    // With ServerInputBufferMin 2, one frame keeps buffering (and says so); the second restarts playback.
    server.Pawn.ServerInputBufferMin = 2;
    const auto next = static_cast<std::uint16_t>(stopped + 1);
    server.Send(next, 1, Right());
    EXPECT_FALSE(server.Pawn.IsProcessingInputQueue());
    EXPECT_TRUE(server.Logged("ServerHandleInput Received: " + std::to_string(next) +
                              " Prev: 0 Highest: " + std::to_string(next) + " Queue: 1 Deviation: Low"));
    server.Send(static_cast<std::uint16_t>(next + 1), 1, Right());
    EXPECT_TRUE(server.Pawn.IsProcessingInputQueue());
    server.Tick();
    EXPECT_EQ(server.Pawn.LastInputPlayed(), next);
    EXPECT_GT(server.X(), x);
}

TEST(PlayableEntityServer, MalformedInputMessagesAreLoggedAndQueueNothing) {
    const auto valid = WrittenBytes([](vireo::IDataWriter& w) {
        PlayerInputMessage::WriteBody(w, 0, std::vector<PlayerInputState>(4, Right()));
    });
    const auto tooMany = WrittenBytes([](vireo::IDataWriter& w) {
        PlayerInputMessage::WriteBody(w, 0, std::vector<PlayerInputState>(40));
    });
    struct Case {
        const char* Name;
        std::vector<std::uint8_t> Body;
    };
    for (const Case& c : {Case{"empty", {}}, Case{"cut after the count", {valid.begin(), valid.begin() + 1}},
                          Case{"more frames than a message may carry", tooMany}}) {
        ServerPawn server;
        EXPECT_NO_THROW(server.SendBody(c.Body)) << c.Name;
        EXPECT_EQ(server.Pawn.InputQueueCount(), 0) << c.Name;
        EXPECT_TRUE(server.Logged("Dropped a malformed input message")) << c.Name;
        server.SendBody(valid);
        EXPECT_EQ(server.Pawn.InputQueueCount(), 4) << c.Name << ": the next good message is queued";
    }
}

// The input a bot's player record produces each tick.
class HeldInput final : public IInputController {
public:
    PlayerInputState Input;
    PlayerInputState CurrentInput() const override { return Input; }
};

TEST(PlayableEntityServer, BotsPlayTheirOwnInputAndOwnerlessEntitiesOnlyWarn) {
    PawnWorld world(true);
    world.Core->GameMode()->AddGameTime(600.0);
    HeldInput device;
    device.Input = Right();
    world.Core->SetInputDevice(&device);
    TestBot& bot = world.AddBot("b", GameTeam::None);
    PawnEntity& botPawn = world.MakePawn(bot, {0.0f, 0.6f});
    botPawn.SetScheduledRespawnTime(-10.0);
    PawnEntity& ownerless = world.Core->Instantiate<PawnEntity>("Pawn");
    const float x = botPawn.MainContext().Character->Position().X;
    world.Core->Tick(Dt);
    EXPECT_GT(botPawn.MainContext().Character->Position().X, x);
    EXPECT_EQ(botPawn.InputQueueCount(), 0);
    bool warned = false;
    for (const auto& entry : world.Log.Entries()) {
        warned |= entry.Text.find("PlayableEntity has no assigned owner: ") != std::string::npos;
    }
    EXPECT_TRUE(warned);
    EXPECT_FALSE(ownerless.Rewind(1e9)) << "nothing was recorded for it";
    ownerless.Restore();
    world.Core->SetInputDevice(nullptr);
}

TEST(PlayableEntityServer, RewindFindsTheNewestStateAtOrBeforeTheTimeWithin128Ticks) {
    ServerPawn server;
    std::vector<std::pair<double, float>> states;  // tick time, x after the tick
    for (std::uint16_t i = 0; i < 130; ++i) {
        server.Send(i, 1, Right());
        const double time = server.World->Core->NetworkTime();
        server.Tick();
        states.emplace_back(time, server.X());
    }
    PawnEntity& pawn = server.Pawn;
    const float present = server.X();
    struct Case {
        const char* Name;
        double Time;
        bool Found;
        float X;
    };
    for (const Case& c : {Case{"exactly a tick", states[100].first, true, states[100].second},
                          Case{"between ticks", states[50].first + Dt * 0.5, true, states[50].second},
                          Case{"the oldest kept", states[2].first, true, states[2].second},
                          Case{"older than the 128 kept", states[1].first, false, present},
                          Case{"after the newest", states[129].first + 10.0, true, present}}) {
        EXPECT_EQ(pawn.Rewind(c.Time), c.Found) << c.Name;
        EXPECT_EQ(server.X(), c.X) << c.Name;
        pawn.Restore();
        EXPECT_EQ(server.X(), present) << c.Name;
    }

    // A second rewind before the restore keeps the first present.
    ASSERT_TRUE(pawn.Rewind(states[10].first));
    ASSERT_TRUE(pawn.Rewind(states[20].first));
    pawn.Restore();
    EXPECT_EQ(server.X(), present);

    pawn.Restore();
    EXPECT_TRUE(server.Logged("Failed to restore frame - no restore state was set!"));

    pawn.SetDisableRewinding(true);
    EXPECT_TRUE(pawn.Rewind(states[1].first));
    EXPECT_EQ(server.X(), present);
    pawn.Restore();
    pawn.SetDisableRewinding(false);

    // Through the engine: an entity without a state old enough is disabled until the restore.
    server.World->Core->Engine().Rewind(states[0].first);
    EXPECT_FALSE(pawn.Enabled());
    EXPECT_TRUE(pawn.WasDisabled());
    server.World->Core->Engine().Restore();
    EXPECT_TRUE(pawn.Enabled());
    EXPECT_EQ(server.X(), present);
}

// A connected human's melee dodge is judged against the others where its client showed them: the victim
// stood at `pastX` until a tick ago and stands at `presentX` now, while the client sees 4 ticks back.
TEST(PlayableEntityServer, AMeleeSwingOfAConnectedHumanHitsTheOthersWhereItsClientSawThem) {
    struct Case {
        const char* Name;
        float PastX;
        float PresentX;
        bool Hit;
    };
    for (const Case& c : {Case{"was there and has just left", 0.0f, 5.0f, true},
                          Case{"has just arrived", 5.0f, 0.0f, false}}) {
        ServerPawn server;  // the attacker's pawn stands at x -50; the test moves it to 0
        PawnWorld& world = *server.World;
        auto melee = std::make_shared<data::Weapon>();
        melee->ID = PawnEntity::MeleeWeaponID;
        melee->ExplodeTime = 0.5f;  // the hit window after a dodge
        melee->ProjectileSize = 0.5f;
        melee->Damage = 30;
        world.Data->Add(&data::StaticData::Weapons, melee);
        server_test::FakeClient connection(1);  // the attacker's client, with a round trip of 0
        server.Player.OwnerClient = &connection;
        PawnEntity& attacker = server.Pawn;
        attacker.Respawn();  // takes the melee weapon
        attacker.SetScheduledRespawnTime(-10.0);
        attacker.PlaceAt({0.0f, 0.6f}, 0.0f);
        attacker.IsZombie = true;  // a zombie's dodge is a melee swing
        PlayerEntity& other = world.AddHuman("victim", GameTeam::None, 1);
        PawnEntity& victim = world.MakePawn(other, {c.PastX, 0.6f});
        victim.SetScheduledRespawnTime(-10.0);
        server.Tick(20);
        victim.PlaceAt({c.PresentX, 0.6f}, 0.0f);
        server.Tick();

        PlayerInputState dodge;
        dodge.Dodge = true;
        server.Send(1000, {dodge});
        server.Tick(2);  // the swing, then the damage of what it hit
        EXPECT_EQ(victim.Health(), c.Hit ? 70 : 100) << c.Name;
        EXPECT_NEAR(victim.Position().X, c.PresentX, 1e-4f) << c.Name << ": put back after the test";
        server.Player.OwnerClient = nullptr;
    }
}

TEST(InputQueueDeviationMeterTest, TheLevelFollowsTheSpreadOfTheLast128Samples) {
    struct Case {
        const char* Name;
        std::int32_t Low;
        std::int32_t High;  // samples alternate between the two
        InputQueueDeviationThreshold Level;
    };
    for (const Case& c : {Case{"steady", 3, 3, InputQueueDeviationThreshold::Low},
                          Case{"deviation 0.5", 1, 2, InputQueueDeviationThreshold::Low},
                          Case{"deviation 1", 0, 2, InputQueueDeviationThreshold::Mid},
                          Case{"deviation 1.5", 0, 3, InputQueueDeviationThreshold::High},
                          Case{"mean 0", 0, 0, InputQueueDeviationThreshold::Low}}) {
        InputQueueDeviationMeter meter;
        for (std::size_t i = 0; i < InputQueueDeviationMeter::SampleCount; ++i) {
            EXPECT_EQ(meter.Update(i % 2 == 0 ? c.Low : c.High), InputQueueDeviationThreshold::Low)
                << c.Name << ": unchanged while filling";
        }
        EXPECT_EQ(meter.Update(c.Low), c.Level) << c.Name;
        EXPECT_EQ(meter.ExtraFrames(), static_cast<std::int32_t>(c.Level)) << c.Name;
    }
    // A level holds while the samples average 0. Spikes of 20 keep the deviation at High (1.76 with a single
    // one left) all the way until the last leaves the window.
    InputQueueDeviationMeter meter;
    for (std::size_t i = 0; i <= InputQueueDeviationMeter::SampleCount; ++i)
        meter.Update(i % 2 == 0 ? 0 : 20);
    ASSERT_EQ(meter.Level(), InputQueueDeviationThreshold::High);
    for (std::size_t i = 0; i <= InputQueueDeviationMeter::SampleCount; ++i) meter.Update(0);
    EXPECT_EQ(meter.Level(), InputQueueDeviationThreshold::High);
}

// The histories keep the newest Capacity entries, oldest first, through wraps, removals and clears.
TEST(FixedHistoryTest, HoldsTheNewestEntriesOldestFirst) {
    FixedHistory<int, 3> history;
    const auto contents = [&] {
        std::vector<int> entries;
        for (std::size_t i = 0; i < history.Count(); ++i) entries.push_back(history[i]);
        return entries;
    };
    history.Append(1);
    history.Append(2);
    EXPECT_EQ(contents(), (std::vector<int>{1, 2}));
    for (int i = 3; i <= 7; ++i) history.Append(i);
    EXPECT_TRUE(history.Full());
    EXPECT_EQ(contents(), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(history.Oldest(), 5);
    EXPECT_EQ(history.Newest(), 7);
    history.RemoveOldest();
    history.Append(8);
    history.Append(9);
    EXPECT_EQ(contents(), (std::vector<int>{7, 8, 9}))
        << "a removal frees one place, the next wrap overwrites";
    history.RemoveOldest();
    history.RemoveOldest();
    history.RemoveOldest();
    history.RemoveOldest();
    EXPECT_TRUE(history.Empty());
    history.Append(10);
    EXPECT_EQ(contents(), (std::vector<int>{10}));
    history.Clear();
    history.Append(11);
    EXPECT_EQ(history.Newest(), 11);
    EXPECT_EQ(contents(), (std::vector<int>{11}));
}

}  // namespace
}  // namespace skyrend::game::test
