// A loopback match against bots recorded through the client's chat commands and played back with the last
// recording: the playback's kill feed is the live one. The live part is stepped (each frame 1/60 s of room,
// network and engine time); the playback runs on engine time alone while the room stays parked.

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "netcode/io/SequenceNumber.h"
#include "online/client/GameSignals.h"
#include "support/EngineTestSupport.h"
#include "support/online/LoopbackMatchFixture.h"

namespace skyrend::online::test {
namespace {

// One line of the kill feed: the killer's and the victim's player ids and the weapon's id (-1 for none).
struct Kill {
    std::int32_t Killer = -1;
    std::int32_t Victim = -1;
    std::int32_t Weapon = -1;
    bool operator==(const Kill&) const = default;
};

void PrintTo(const Kill& kill, std::ostream* out) {
    *out << kill.Killer << " killed " << kill.Victim << " with " << kill.Weapon;
}

class LoopbackReplayTest : public ::testing::Test {
protected:
    // A kill seen in live play, with the snapshot its message was kept with: a recording keeps a message
    // with the newest snapshot the client had stored when it arrived.
    struct LiveKill {
        Kill Seen;
        std::uint16_t Snapshot = 0;
    };

    LoopbackReplayTest() {
        match.InstallReplays(dataFolder.Path());
        match.Service->InputController = &input;
        match.Container.Get<PawnKilledSignal>()->Register(this, &LoopbackReplayTest::OnPawnKilled);
        // The live player respawns; the recorded one's deaths are only shown.
        match.AfterFrame = [this] {
            if (!match.Service->ReplayMode()) match.RespawnWhenDead();
        };
    }

    void OnPawnKilled(PlayerEntity* victim, PlayerEntity* killer, KillInfo info) {
        const Kill kill{killer != nullptr ? killer->PlayerID : -1, victim != nullptr ? victim->PlayerID : -1,
                        info.Weapon ? info.Weapon->ID : -1};
        if (match.Service->ReplayMode())
            played.push_back(kill);
        else
            live.push_back({kill, NewestSnapshot()});
    }

    std::uint16_t NewestSnapshot() {
        const vireo::WorldSnapshot* newest = match.Client->SnapshotBuffer().FindRelative(0);
        return newest != nullptr ? newest->Sequence().Value : 0;
    }

    // The live kills kept with the snapshots after `first` and before `last`, oldest first.
    std::vector<Kill> LiveBetween(std::uint16_t first, std::uint16_t last) const {
        std::vector<Kill> kills;
        for (const LiveKill& kill : live) {
            if (vireo::SequenceNumber::IsNewer(kill.Snapshot, first) &&
                vireo::SequenceNumber::IsNewer(last, kill.Snapshot))
                kills.push_back(kill.Seen);
        }
        return kills;
    }

    void Chat(const std::string& line) { match.Container.Get<vireo::SendChatMessageSignal>()->Fire(line); }
    ClientReplays& Replays() { return static_cast<ClientReplays&>(*match.Service->ReplayStepper); }

    // Outlives the match, whose disposal would end a recording still running.
    engine::test::TempDir dataFolder;
    std::vector<LiveKill> live;
    std::vector<Kill> played;
    ScriptedInput input;
    // Long enough that the match is still in play when the recording ends.
    LoopbackMatch match{LoopbackMatchOptions{.DurationSeconds = 240, .Stepped = true}};
};

TEST_F(LoopbackReplayTest, ARecordedMatchPlayedBackGivesTheSameKillFeed) {
    const auto& log = *match.Content.log;
    ASSERT_TRUE(match.ConnectAndStart(30)) << ::testing::PrintToString(log.Lines());
    match.Service->DelayedInitialize();  // the gameplay scene's start hands the core its input

    // Messages that come before the recording holds a snapshot are not in it; the newest snapshot of a
    // recording is never played. Both ends are noted, and only the kills kept in between are compared.
    const std::uint16_t first = NewestSnapshot();
    Chat("/cl_begin_recording killfeed");
    ASSERT_TRUE(Replays().IsRecording()) << ::testing::PrintToString(log.Lines());
    // The limits count the match's own seconds, however long the machine takes to step them.
    constexpr std::size_t Kills = 1;
    ASSERT_TRUE(match.FrameUntil([&] { return LiveBetween(first, NewestSnapshot()).size() >= Kills; }, 200))
        << live.size() << " kills";
    const std::uint16_t lastKill = live.back().Snapshot;
    ASSERT_TRUE(match.FrameUntil([&] { return std::uint16_t(NewestSnapshot() - lastKill) >= 2; }, 5));
    const std::uint16_t last = NewestSnapshot();
    Chat("/cl_end_recording");
    ASSERT_FALSE(Replays().IsRecording());
    ASSERT_TRUE(log.Contains("Recording saved"));
    const std::vector<Kill> expected = LiveBetween(first, last);
    ASSERT_GE(expected.size(), Kills);

    // Live messages of the kinds a recording keeps are muted, so that only the recording's reach the feed.
    match.Client->SetIgnoreCapturedMessages(true);
    Chat("/cl_play_last_recording");
    ASSERT_TRUE(match.Service->ReplayMode()) << ::testing::PrintToString(log.Lines());
    EXPECT_TRUE(log.Contains("Beginning file playback"));
    // The recording's own length (at most the live waits above) and the start delay, in frames of a
    // sixtieth of a second, and some more.
    for (int frame = 0; frame < 60 * 260 && match.Service->ReplayMode(); ++frame)
        match.SimulatedFrame(1.0f / 60.0f);
    EXPECT_FALSE(match.Service->ReplayMode());
    EXPECT_TRUE(log.Contains("REPLAY END"));
    EXPECT_EQ(played, expected);
    EXPECT_FALSE(log.Contains("Failed to open"));
}

}  // namespace
}  // namespace skyrend::online::test
