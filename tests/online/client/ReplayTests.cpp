#include <gtest/gtest.h>

#include <fstream>

#include "netcode/commands/CommandEngine.h"
#include "netcode/io/DataReader.h"
#include "netcode/snapshot/SnapshotBuffer.h"
#include "online/client/ReplayController.h"
#include "online/client/ReplayTestSupport.h"
#include "support/EngineTestSupport.h"
#include "support/RecordingLog.h"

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
            const std::uint8_t message[] = {20, 0, std::uint8_t(n)};
            client.SnapshotBuffer().CaptureMessage(vireo::ByteBuffer::Get(message, 3), n / 30.0);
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
