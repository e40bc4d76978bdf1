#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numeric>
#include <optional>

#include "netcode/commands/CommandEngine.h"
#include "netcode/io/DataReader.h"
#include "netcode/snapshot/SnapshotBuffer.h"
#include "online/client/ClientReplays.h"
#include "online/client/ClientServiceTestSupport.h"
#include "online/client/ReplayController.h"
#include "online/client/ReplayTestSupport.h"
#include "support/EngineTestSupport.h"
#include "support/RecordingLog.h"
#include "support/ToyEntities.h"

namespace skyrend::online::test {
namespace {

using skyrend::test::RecordingLog;
using zarvo::LogLevel;

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The snapshot count at the head of each block of a recording file.
std::vector<std::int32_t> BlockCounts(const std::vector<std::uint8_t>& file) {
    std::vector<std::int32_t> counts;
    std::size_t at = 0;
    while (at + 4 <= file.size()) {
        const std::size_t length =
            file[at] | file[at + 1] << 8 | file[at + 2] << 16 | std::size_t(file[at + 3]) << 24;
        const Bytes block(file.begin() + std::ptrdiff_t(at + 4),
                          file.begin() + std::ptrdiff_t(at + 4 + length));
        counts.push_back(vireo::test::ReaderOver(block)->ReadVarInt32());
        at += 4 + length;
    }
    return counts;
}

std::unique_ptr<vireo::ISnapshotBuffer> BufferOf(ToyMatch& match, int count, double spacing) {
    auto buffer = std::make_unique<vireo::SnapshotBuffer>(count);
    for (int n = 0; n < count; ++n) buffer->AddSnapshot(match.Snapshot(n, spacing));
    return buffer;
}

class ReplayTest : public ::testing::Test {
protected:
    // The client decodes recordings with its own table, which knows the toys.
    ReplayTest() { client.EntityTable().LoadTypes(vireo::test::ToyManifest()); }
    ReplayController Controller() {
        return ReplayController(
            client, log, folder.Path(),
            {[this] { return loopbackRunning; }, [this](const std::string& line) { chat.push_back(line); },
             [this] { ++replaysStarted; }});
    }
    std::filesystem::path Replays() const { return folder.Path() / "Replays"; }
    // Feeds snapshots (each with one captured message) as the client stores what it receives.
    std::vector<Bytes> Receive(int count) {
        std::vector<Bytes> forms;
        for (int n = 0; n < count; ++n) {
            client.SnapshotBuffer().AddSnapshot(match.Snapshot(n));
            // Written as the server writes a message, so that a replay can read it again.
            const Bytes message = vireo::test::WrittenBytes([n](vireo::IDataWriter& w) {
                w.WriteUInt16(20);
                w.WriteByte(std::uint8_t(n));
            });
            client.SnapshotBuffer().CaptureMessage(
                vireo::ByteBuffer::Get(message, std::int32_t(message.size())), n / 30.0);
            forms.push_back(FullForm(*client.SnapshotBuffer().FindRelative(0)));
        }
        return forms;
    }

    engine::test::TempDir folder;
    std::shared_ptr<RecordingLog> log = std::make_shared<RecordingLog>();
    ToyMatch match;
    vireo::GameClient client{false, log, vireo::GameClientOptions{&vireo::test::ToyRegistry(), {}, nullptr}};
    bool loopbackRunning = true;
    std::vector<std::string> chat;
    int replaysStarted = 0;
};

TEST_F(ReplayTest, ARecordingIsWrittenInBlocksOf64AndPlaysBackTheSameSnapshots) {
    ReplayController controller = Controller();
    vireo::ISnapshotBuffer* own = &client.SnapshotBuffer();
    controller.BeginRecording("match");
    ASSERT_TRUE(controller.IsRecording());
    const std::vector<Bytes> received = Receive(130);
    controller.EndRecording();
    EXPECT_EQ(&client.SnapshotBuffer(), own);
    EXPECT_EQ(log->Count(LogLevel::Warning, "Saving new recording to " + (Replays() / "match.dat").string()),
              1);
    EXPECT_EQ(log->Count(LogLevel::Warning, "Recording saved"), 1);
    EXPECT_EQ(BlockCounts(ReadAll(Replays() / "match.dat")), (std::vector<std::int32_t>{64, 64, 2}));

    controller.PlayRecording("match");
    EXPECT_EQ(chat, (std::vector<std::string>{"/sv_idle_time 86400", "/sv_skirmish"}));
    ASSERT_TRUE(controller.Player().IsActive()) << ::testing::PrintToString(log->Lines());
    EXPECT_EQ(replaysStarted, 1);
    // Playback runs on the recording's own clock after the start delay and ends one before the newest.
    std::vector<const vireo::WorldSnapshot*> due;
    std::vector<Bytes> played;
    for (int frame = 0; frame < 400 && !controller.Player().IsFinished(); ++frame) {
        due.clear();
        controller.Player().Step(1.0 / 60.0, due);
        for (const auto* snapshot : due) played.push_back(FullForm(*snapshot));
    }
    EXPECT_TRUE(controller.Player().IsFinished());
    ASSERT_EQ(played.size(), received.size() - 1);
    for (std::size_t i = 0; i < played.size(); ++i) ASSERT_EQ(played[i], received[i]) << "snapshot " << i;
    EXPECT_EQ(log->CountContaining("Large delay in replay file"), 0);
}

// A recording begun mid-match opens with every live entity and its current state, also an entity that
// never changes (its only state came with the join) and whose state the client's history may have lost.
TEST_F(ReplayTest, ARecordingStartedMidMatchOpensWithTheStateOfEveryLiveEntity) {
    vireo::Pooled<vireo::test::ToyEntity> still = match.Table.Instantiate<vireo::test::ToyEntity>(0);
    still->SetNetworkID({3});
    still->X = 7;
    // The room's snapshot n: the two moving toys and the still one, whose state comes only with the join.
    const auto roomSnapshot = [&](int n) {
        vireo::Pooled<vireo::WorldSnapshot> snapshot = match.Snapshot(n);
        snapshot->AddEntity(still.get(), nullptr, n == 0, true);
        return snapshot;
    };
    const auto showOnClient = [&](int n) {
        client.ProcessSnapshot(*roomSnapshot(n));
        client.SnapshotBuffer().AddSnapshot(roomSnapshot(n));
    };
    const auto shownX = [&](std::uint32_t id) {
        auto* toy = dynamic_cast<vireo::test::ToyEntity*>(client.FindEntityByID(vireo::NetworkEntityID{id}));
        return toy == nullptr ? -1 : toy->X;
    };
    struct Case {
        int beforeRecording;  // snapshots shown before the recording begins
        const char* what;
    };
    for (const Case c : {Case{3, "the join still in the history"},
                         Case{vireo::GameClient::SnapshotHistory + 40, "the join gone from the history"}}) {
        SCOPED_TRACE(c.what);
        client.ClearState();
        client.SnapshotBuffer().Clear();
        for (int n = 0; n < c.beforeRecording; ++n) showOnClient(n);
        ASSERT_EQ(shownX(3), 7);

        ReplayController controller = Controller();
        controller.BeginRecording("midway");
        const int last = c.beforeRecording - 1;
        for (int n = c.beforeRecording; n < c.beforeRecording + 10; ++n) showOnClient(n);
        controller.EndRecording();

        controller.PlayRecording("midway");
        ASSERT_TRUE(controller.Player().IsActive()) << ::testing::PrintToString(log->Lines());
        client.ClearState();
        ASSERT_EQ(shownX(3), -1);
        std::vector<const vireo::WorldSnapshot*> due;
        bool first = true;
        for (int frame = 0; frame < 400 && !controller.Player().IsFinished(); ++frame) {
            due.clear();
            controller.Player().Step(1.0 / 60.0, due);
            for (const auto* snapshot : due) {
                client.ProcessSnapshot(*snapshot);
                if (!first) continue;
                first = false;
                // The recording opens where the client stood when it began.
                EXPECT_EQ(snapshot->Sequence().Value, last + 1);
                EXPECT_EQ(shownX(1), last);
                EXPECT_EQ(shownX(2), 2 * last);
                EXPECT_EQ(shownX(3), 7);
            }
        }
        EXPECT_FALSE(first) << "nothing was played";
        EXPECT_EQ(shownX(3), 7);
        EXPECT_EQ(shownX(1), c.beforeRecording + 8);
        controller.Player().End();
    }
}

TEST_F(ReplayTest, RefusesBadNamesASecondRecordingAndAnEmptyBuffer) {
    ReplayController controller = Controller();
    for (const std::string name : {"../outside", "a/b", "..", "", "sub\\name", "x/../y"}) {
        const int errors = log->Count(LogLevel::Error);
        controller.BeginRecording(name);
        EXPECT_FALSE(controller.IsRecording()) << name;
        EXPECT_EQ(log->Count(LogLevel::Error), errors + 1) << name;
        controller.PlayRecording(name);
        EXPECT_FALSE(controller.Player().IsActive()) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "outside.dat"));

    controller.BeginRecording("first");
    controller.BeginRecording("second");
    EXPECT_EQ(log->Count(LogLevel::Error, "A recording is already running, end it before starting another"),
              1);
    EXPECT_FALSE(std::filesystem::exists(Replays() / "second.dat"));
    controller.PlayRecording("first");
    EXPECT_EQ(log->Count(LogLevel::Error, "Can't replay while recording, end your recording first"), 1);
    controller.EndRecording();

    // The client has received nothing: its own history is empty.
    controller.BeginReplay();
    EXPECT_FALSE(controller.Player().IsActive());
    EXPECT_EQ(log->Count(LogLevel::Error, "Cannot start a replay: the replay buffer holds no snapshot"), 1);
    // The recording of no snapshot is refused when it is opened.
    controller.PlayRecording("first");
    EXPECT_FALSE(controller.Player().IsActive());
    EXPECT_TRUE(log->Contains("the recording holds no snapshot"));
    EXPECT_EQ(replaysStarted, 0);
}

TEST_F(ReplayTest, PlayLastPicksTheNewestRecordingAndPlaysOnlyOnTheLoopbackServer) {
    ReplayController controller = Controller();
    controller.PlayLastRecording();
    EXPECT_EQ(log->Count(LogLevel::Error, "No replays have been saved yet"), 1);

    for (const char* name : {"old", "newest", "middle"}) {
        controller.BeginRecording(name);
        Receive(3);
        controller.EndRecording();
    }
    const auto now = std::filesystem::file_time_type::clock::now();
    std::filesystem::last_write_time(Replays() / "old.dat", now - std::chrono::hours(3));
    std::filesystem::last_write_time(Replays() / "newest.dat", now - std::chrono::hours(1));
    std::filesystem::last_write_time(Replays() / "middle.dat", now - std::chrono::hours(2));
    EXPECT_EQ(controller.Files().Newest(), Replays() / "newest.dat");
    // Only the last part of a path inside the folder counts, and the suffix is optional.
    EXPECT_EQ(controller.Files().PathFor((Replays() / "old.dat").string()), Replays() / "old.dat");
    EXPECT_EQ(controller.Files().PathFor("old"), Replays() / "old.dat");

    loopbackRunning = false;
    controller.PlayLastRecording();
    EXPECT_FALSE(controller.Player().IsActive());
    EXPECT_TRUE(chat.empty());
    loopbackRunning = true;
    controller.PlayLastRecording();
    EXPECT_TRUE(controller.Player().IsActive());
    EXPECT_EQ(log->Count(LogLevel::Log, "Beginning file playback"), 1);
}

TEST_F(ReplayTest, ADamagedRecordingIsRefusedWithItsReason) {
    ReplayController controller = Controller();
    controller.BeginRecording("whole");
    Receive(10);
    controller.EndRecording();
    const std::vector<std::uint8_t> whole = ReadAll(Replays() / "whole.dat");
    const std::vector<std::uint8_t> cut(whole.begin(), whole.end() - 5);
    std::ofstream(Replays() / "cut.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(cut.data()), std::streamsize(cut.size()));
    std::ofstream(Replays() / "noise.dat", std::ios::binary) << "\xff\xff\xff\x7f garbage";
    for (const char* name : {"cut", "noise"}) {
        controller.PlayRecording(name);
        EXPECT_FALSE(controller.Player().IsActive()) << name;
        EXPECT_EQ(log->CountContaining("for playback: the recording is damaged"),
                  name == std::string("cut") ? 1 : 2);
    }
}

TEST_F(ReplayTest, TheConsoleCommandsDriveRecordingAndPlayback) {
    ReplayController controller = Controller();
    vireo::CommandEngine console;
    console.BindAll(controller);
    console.Execute("/cl_begin_recording console", vireo::CommandContext::Client);
    EXPECT_TRUE(controller.IsRecording());
    Receive(4);
    console.Execute("/cl_end_recording", vireo::CommandContext::Client);
    EXPECT_FALSE(controller.IsRecording());
    EXPECT_EQ(BlockCounts(ReadAll(Replays() / "console.dat")), std::vector<std::int32_t>{4});
    console.Execute("/cl_play_recording console", vireo::CommandContext::Client);
    EXPECT_TRUE(controller.Player().IsActive());
    controller.Player().End();
    console.Execute("/cl_play_last_recording", vireo::CommandContext::Client);
    EXPECT_TRUE(controller.Player().IsActive());
    EXPECT_EQ(replaysStarted, 2);
}

// Playback through the client game service: a recording made from what the game client received is played
// back by the service's step loop into the same game client, which shows the recorded states again.
class ServiceReplayTest : public ReplayTest {
protected:
    static constexpr float Frame = 1.0f / 60.0f;

    ServiceReplayTest() {
        f.service->ReplayStepper = std::make_unique<ClientReplays>(
            *f.service, client, f.vireo, log, [this] { return folder.Path(); },
            ClientReplays::Links{[this] { return loopbackRunning; },
                                 [this](const std::string& line) { chat.push_back(line); }});
        f.JoinRoom();
        client.AddMessageListener(20, vireo::GameClientMessageHandler(this, &ServiceReplayTest::OnMessage));
        client.OnEntityDespawned().Add(this, &ServiceReplayTest::OnDespawned);
    }
    ~ServiceReplayTest() override {
        client.RemoveMessageListener(20,
                                     vireo::GameClientMessageHandler(this, &ServiceReplayTest::OnMessage));
        client.OnEntityDespawned().Remove(this, &ServiceReplayTest::OnDespawned);
    }
    void OnDespawned(std::reference_wrapper<vireo::INetworkedEntity>) { ++despawned; }
    ClientReplays& Playback() { return static_cast<ClientReplays&>(*f.service->ReplayStepper); }
    // The recorded state the game client shows: the first toy's X is its snapshot's number; -1 for none.
    int Shown() {
        auto* toy = dynamic_cast<vireo::test::ToyEntity*>(client.FindEntityByID(vireo::NetworkEntityID{1}));
        return toy == nullptr ? -1 : toy->X;
    }
    // One frame of `unscaled` seconds run at `scale`; answers the state shown after it.
    int Run(float unscaled = Frame, float scale = 1.0f) {
        f.frame->Unscaled = unscaled;
        f.frame->Delta = unscaled * scale;
        f.service->Tick();
        return Shown();
    }
    // Each captured message is handled after the snapshot it came with: its number is the one shown.
    void OnMessage(std::reference_wrapper<vireo::DataReader> reader) {
        const int n = reader.get().ReadByte();
        handled.push_back(n);
        if (n != Shown()) outOfOrder.push_back(n);
    }

    ClientServiceFixture f;
    std::vector<int> handled;
    std::vector<int> outOfOrder;
    int despawned = 0;
};

TEST_F(ServiceReplayTest, ARecordedMatchPlaysBackInOrderOnScaledTimeAndStopsWhilePaused) {
    Playback().BeginRecording("match");
    Receive(90);
    Playback().EndRecording();
    EXPECT_EQ(log->Count(LogLevel::Warning, "Recording saved"), 1);

    client.ProcessSnapshot(*match.Snapshot(50));
    ASSERT_EQ(Shown(), 50);
    Playback().PlayRecording("match");
    EXPECT_EQ(chat, (std::vector<std::string>{"/sv_idle_time 86400", "/sv_skirmish"}));
    ASSERT_TRUE(f.service->ReplayMode()) << ::testing::PrintToString(log->Lines());
    EXPECT_TRUE(f.service->GameInstance()->IsReplayMode);
    EXPECT_FALSE(f.vireo->AutoTick);
    EXPECT_FALSE(client.ProcessSnapshots());
    EXPECT_EQ(Shown(), -1) << "the live state is cleared";

    // A loaded recording waits a second before it advances.
    for (int i = 0; i < 59; ++i) ASSERT_EQ(Run(), -1) << i;
    std::vector<int> shown;
    for (int i = 0; i < 20; ++i) shown.push_back(Run());
    // Snapshots 1/30 s apart at 60 frames a second: a new one every other frame, none skipped (the first
    // frame applies the oldest two: the second is the first one due later).
    for (std::size_t i = 1; i < shown.size(); ++i) {
        ASSERT_LE(shown[i - 1], shown[i]);
        if (shown[i - 1] >= 0) {
            ASSERT_LE(shown[i] - shown[i - 1], 1) << i;
        }
    }
    ASSERT_GE(shown.back(), 9);
    EXPECT_NEAR(f.service->GameInstance()->Engine().NetworkTime, shown.back() / 30.0, 1.0 / 30.0);

    // Paused (as the scene loader pauses it): frames pass, the replay stays.
    const int before = shown.back();
    f.service->SetPauseReplay(true);
    for (int i = 0; i < 30; ++i) ASSERT_EQ(Run(), before);
    f.service->SetPauseReplay(false);
    Playback().SetReplayPause(true);
    EXPECT_EQ(f.timeScale, 0.0f);
    EXPECT_EQ(Run(), before);
    Playback().SetReplayPause(false);
    EXPECT_EQ(f.timeScale, 1.0f);

    // Twice the time scale: twice the snapshots for the same frames.
    const int atNormal = Run();
    int afterNormal = atNormal;
    for (int i = 0; i < 10; ++i) afterNormal = Run();
    int afterDouble = afterNormal;
    for (int i = 0; i < 10; ++i) afterDouble = Run(Frame, 2.0f);
    EXPECT_NEAR(afterNormal - atNormal, 5, 1);
    EXPECT_NEAR(afterDouble - afterNormal, 10, 1);

    // To the end: the replay stops after the snapshot before the newest and hands the clock back.
    for (int i = 0; i < 200 && f.service->ReplayMode(); ++i) Run();
    EXPECT_FALSE(f.service->ReplayMode());
    EXPECT_FALSE(f.service->GameInstance()->IsReplayMode);
    EXPECT_TRUE(f.vireo->AutoTick);
    EXPECT_EQ(Shown(), 88);
    EXPECT_EQ(log->Count(LogLevel::Warning, "REPLAY END"), 1);
    // Every captured message was handled once, in order, after its own snapshot.
    std::vector<int> expected(89);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(handled, expected);
    EXPECT_TRUE(outOfOrder.empty()) << ::testing::PrintToString(outOfOrder);
}

TEST_F(ServiceReplayTest, RecordingEndsWithTheRoomAndTheCommandsAreBoundIntoEachCore) {
    // The commands run from the core's engine, as a "/" chat line does.
    f.service->GameInstance()->Engine().ExecuteCommand("/cl_begin_recording room");
    EXPECT_TRUE(Playback().IsRecording());
    Receive(3);
    f.signals.LeftRoom->Fire();
    EXPECT_FALSE(Playback().IsRecording());
    EXPECT_EQ(BlockCounts(ReadAll(Replays() / "room.dat")), std::vector<std::int32_t>{3});
    f.Frame(0.0f);
    f.JoinRoom();
    f.service->GameInstance()->Engine().ExecuteCommand("/cl_play_last_recording");
    EXPECT_TRUE(f.service->ReplayMode()) << ::testing::PrintToString(log->Lines());
    // Losing the server ends the replay.
    f.signals.Disconnected->Fire(vireo::ConnectionStatus::Disconnected, std::string("gone"));
    EXPECT_FALSE(f.service->ReplayMode());
    EXPECT_FALSE(Playback().IsReplaying());
}

TEST_F(ServiceReplayTest, ReplayOfTheOwnHistoryRewindsAndClearsOnlyForLongJumps) {
    Receive(200);
    Playback().BeginReplay();
    ASSERT_TRUE(f.service->ReplayMode());
    // No start delay for the own history: the oldest snapshots come at once.
    EXPECT_EQ(Run(), 1);
    for (int i = 0; i < 140; ++i) Run();
    const int at = Shown();
    ASSERT_GE(at, 65);
    struct Jump {
        float seconds;
        bool back;
        int shownAfter;
        bool cleared;
    };
    // A jump lands on the first snapshot beyond the time asked, counted from the next one due; only one over
    // more than a second clears the client's state first.
    for (const Jump& j : {Jump{0.52f, true, at - 15, false}, Jump{0.52f, false, at + 1, false},
                          Jump{2.02f, true, at - 60, true}}) {
        const float accumulator = f.service->FixedTickAccumulator();
        const int despawnedBefore = despawned;
        if (j.back)
            Playback().RewindReplay(j.seconds);
        else
            Playback().FastForwardReplay(j.seconds);
        EXPECT_EQ(Shown(), j.shownAfter) << j.seconds << " " << j.back;
        EXPECT_EQ(despawned > despawnedBefore, j.cleared) << j.seconds;
        EXPECT_NEAR(f.service->FixedTickAccumulator() - accumulator, 1.0f / 30.0f, 1e-5f);
    }
    f.service->EndReplay();
    EXPECT_FALSE(Playback().IsReplaying());
    EXPECT_FALSE(f.service->ReplayMode());
}

TEST(ReplayPlayerTest, RewindKeepsStateForShortJumpsAndClearsItForLongOnes) {
    auto log = std::make_shared<RecordingLog>();
    ToyMatch match;
    ReplayPlayer player(log);
    EXPECT_FALSE(player.RewindReplay(1.0f));
    EXPECT_EQ(log->Count(LogLevel::Error, "Can't rewind replay, there is no active replay"), 1);
    EXPECT_FALSE(player.SetPause(true));
    EXPECT_FALSE(player.IsPaused());

    // 60 snapshots 0.125 s apart (exact in binary, so the sums below are exact): 7.375 s of play.
    constexpr double Spacing = 0.125;
    ASSERT_TRUE(player.Begin(BufferOf(match, 60, Spacing), true));
    std::vector<const vireo::WorldSnapshot*> due;
    for (int frame = 0; frame < 40; ++frame) player.Step(Spacing, due);
    ASSERT_FALSE(due.empty());
    EXPECT_DOUBLE_EQ(due.back()->Timestamp, 5.0);

    struct Case {
        float seconds;
        bool clears;
        double landsAt;
    };
    // Each jump starts at the snapshot due next and lands on the first one past the asked time.
    for (const Case& c : {Case{0.5f, false, 4.5}, Case{2.0f, true, 2.375}}) {
        const auto jump = player.RewindReplay(c.seconds);
        ASSERT_TRUE(jump && jump->Snapshot);
        EXPECT_EQ(jump->ClearStateFirst, c.clears) << c.seconds;
        EXPECT_DOUBLE_EQ(jump->Snapshot->Timestamp, c.landsAt) << c.seconds;
        EXPECT_DOUBLE_EQ(player.NetworkTime(), c.landsAt);
    }

    // Past the end: the newest, which the next step plays before the replay finishes.
    const auto end = player.FastForwardReplay(100.0f);
    ASSERT_TRUE(end);
    EXPECT_DOUBLE_EQ(end->Snapshot->Timestamp, 7.375);
    due.clear();
    player.Step(Spacing, due);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_DOUBLE_EQ(due[0]->Timestamp, 7.375);
    EXPECT_TRUE(player.IsFinished());
    player.End();
    EXPECT_FALSE(player.IsActive());
    EXPECT_EQ(log->Count(LogLevel::Warning, "REPLAY END"), 1);
}

// Snapshots carry states only for what changed: a long jump lands on a snapshot completed with the newest
// earlier state of every entity it lists without one, so a still entity comes back after the client's clear.
TEST(ReplayPlayerTest, ALongRewindLandsWithTheNewestEarlierStateOfEveryStillEntity) {
    auto log = std::make_shared<RecordingLog>();
    ToyMatch match;
    std::vector<vireo::Pooled<vireo::test::ToyEntity>> toys;
    for (std::uint32_t id = 1; id <= 3; ++id) {
        toys.push_back(match.Table.Instantiate<vireo::test::ToyEntity>(0));
        toys.back()->SetNetworkID({id});
    }
    // Toy 1 moves every snapshot; toy 2 last moved at snapshot 3; toy 3 only has its opening state.
    auto buffer = std::make_unique<vireo::SnapshotBuffer>(40);
    for (int n = 0; n < 40; ++n) {
        auto snapshot = vireo::WorldSnapshot::Get(std::uint16_t(n + 1));
        snapshot->Timestamp = n * 0.125;
        for (std::size_t i = 0; i < toys.size(); ++i) {
            toys[i]->X = 100 * int(i + 1) + n;
            const bool changed = i == 0 || (i == 1 && n <= 3) || n == 0;
            snapshot->AddEntity(toys[i].get(), nullptr, changed, n == 0);
        }
        buffer->AddSnapshot(std::move(snapshot));
    }
    std::vector<const vireo::WorldSnapshot*> byNumber;
    for (int n = 0; n < 40; ++n) byNumber.push_back(buffer->FindRelative(39 - n));
    ReplayPlayer player(log);
    ASSERT_TRUE(player.Begin(std::move(buffer), true));
    std::vector<const vireo::WorldSnapshot*> due;
    for (int frame = 0; frame < 30; ++frame) player.Step(0.125, due);
    const auto stateX = [](const vireo::WorldSnapshot& snapshot, std::uint32_t id) -> std::optional<int> {
        const auto* state = dynamic_cast<const vireo::test::ToyState*>(snapshot.FindState({id}));
        return state != nullptr ? std::optional<int>(state->X) : std::nullopt;
    };

    const auto jump = player.RewindReplay(2.0f);
    ASSERT_TRUE(jump && jump->Snapshot && jump->ClearStateFirst);
    const int landed = int(std::lround(jump->Snapshot->Timestamp / 0.125));
    ASSERT_GT(landed, 3);
    const vireo::WorldSnapshot* recorded = byNumber.at(std::size_t(landed));
    EXPECT_NE(jump->Snapshot, recorded) << "a completed copy";
    EXPECT_EQ(stateX(*jump->Snapshot, 1), 100 + landed) << "its own state";
    EXPECT_EQ(stateX(*jump->Snapshot, 2), 203) << "the newest earlier one";
    EXPECT_EQ(stateX(*jump->Snapshot, 3), 300) << "the opening one";
    EXPECT_FALSE(stateX(*recorded, 2)) << "the recording itself is left as it was";

    // A short jump keeps the client's state and lands on the recorded snapshot as it is.
    const auto shortJump = player.FastForwardReplay(0.5f);
    ASSERT_TRUE(shortJump && !shortJump->ClearStateFirst);
    EXPECT_FALSE(stateX(*shortJump->Snapshot, 3));
}

TEST(ReplayPlayerTest, AGapInTheSnapshotsIsReportedOnceAndASingleSnapshotEndsAtOnce) {
    auto log = std::make_shared<RecordingLog>();
    ToyMatch match;
    ReplayPlayer player(log);
    auto buffer = std::make_unique<vireo::SnapshotBuffer>(8);
    for (double t : {0.0, 0.1, 0.4, 0.5, 0.6}) {
        auto snapshot = match.Snapshot(int(t * 10));
        snapshot->Timestamp = t;
        buffer->AddSnapshot(std::move(snapshot));
    }
    ASSERT_TRUE(player.Begin(std::move(buffer), true));
    EXPECT_FALSE(player.Begin(BufferOf(match, 3, 0.1), true));
    EXPECT_EQ(
        log->Count(LogLevel::Warning,
                   "Cannot start new replay while in replay mode, please cancel the current replay first"),
        1);
    std::vector<const vireo::WorldSnapshot*> due;
    for (int frame = 0; frame < 100 && !player.IsFinished(); ++frame) player.Step(0.05, due);
    EXPECT_EQ(due.size(), 4u);
    EXPECT_EQ(log->CountContaining("Large delay in replay file"), 1);
    player.End();

    ASSERT_TRUE(player.Begin(BufferOf(match, 1, 0.1), true));
    due.clear();
    player.Step(0.01, due);
    EXPECT_EQ(due.size(), 1u);
    EXPECT_TRUE(player.IsFinished());
}

}  // namespace
}  // namespace skyrend::online::test
