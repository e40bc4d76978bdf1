// The traffic monitor on a manual clock: windows, averages, names, the frame queue and the active list.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "netcode/commands/NetworkMonitor.h"

namespace vireo {
namespace {

using namespace std::chrono_literals;

// Feeds a NetworkMonitor with messages and frame ends on a clock the tests move by hand, then
// checks its figures. CaptureMessage adds to the open frame, BeginFrame closes that frame, and a
// frame end at least 1000 ms into the window also publishes the per-second and per-message
// figures. Time stands still unless Advance is called, so a test decides which frames share a
// window.
class NetworkMonitorTest : public ::testing::Test {
protected:
    void Advance(std::chrono::milliseconds ms) { now = now.load() + ms; }
    // Ends the current window: the next frame end closes it.
    void CloseWindow() {
        Advance(1000ms);
        monitor.BeginFrame();
    }

    // Declared before the monitor, whose clock function reads it, so that it is initialised first.
    // It is atomic because one test calls BeginFrame from a second thread.
    std::atomic<std::chrono::steady_clock::time_point> now{std::chrono::steady_clock::time_point{} + 1h};
    NetworkMonitor monitor{"Test [Sent]", [this] { return now.load(); }};
};

// Code 3 has frames of 100 and 60 bytes, so its average is 100 / 2 + 60 / 2 = 80 and its total
// 160. Code 7 adds 10, giving 170 for the window, while the per-frame figure is that of the last
// frame alone: 60 + 10 = 70.
TEST_F(NetworkMonitorTest, AveragesPerFrameWithTheNewestFrameWeightedOneHalf) {
    monitor.DefineName(3, "Snapshot");
    monitor.CaptureMessage(3, 40);
    monitor.CaptureMessage(3, 60);  // one frame: 100 bytes in 2 messages
    monitor.BeginFrame();
    EXPECT_EQ(monitor.TotalBytesPerFrame(), 100);
    monitor.CaptureMessage(3, 60);
    monitor.CaptureMessage(7, 10);
    CloseWindow();

    const std::vector<MessageStats> info = monitor.MessageInfo();
    ASSERT_EQ(info.size(), 2u);
    EXPECT_EQ(info[0].MessageCode(), 3);
    EXPECT_EQ(info[0].MessageName(), "Snapshot");
    EXPECT_EQ(info[0].AverageBytes(), 80);
    EXPECT_EQ(info[0].TotalBytes(), 160);
    EXPECT_EQ(info[0].MessageCount(), 3);
    EXPECT_EQ(info[1].MessageName(), "Msg7");
    EXPECT_EQ(monitor.TotalBytesPerSecond(), 170);
    EXPECT_EQ(monitor.TotalMessagesPerSecond(), 4);
    EXPECT_EQ(monitor.TotalBytesPerFrame(), 70);
    EXPECT_THROW(monitor.DefineName(3, "Again"), std::logic_error);
}

TEST_F(NetworkMonitorTest, AWindowWithoutMessagesYieldsNoFiguresAndTheNextWindowStartsAfresh) {
    monitor.CaptureMessage(5, 30);
    Advance(999ms);
    monitor.BeginFrame();
    EXPECT_TRUE(monitor.MessageInfo().empty());  // not a full second yet
    // Brings the window to exactly 1000 ms, which is enough to close it. The 30 bytes were in an
    // earlier frame but still count in this window.
    Advance(1ms);
    monitor.BeginFrame();
    EXPECT_EQ(monitor.MessageInfo().size(), 1u);
    CloseWindow();  // a window with frames but no messages
    EXPECT_TRUE(monitor.MessageInfo().empty());
    EXPECT_EQ(monitor.TotalBytesPerSecond(), 0);
    EXPECT_EQ(monitor.TotalMessagesPerSecond(), 0);
    EXPECT_EQ(monitor.TotalBytesPerFrame(), 0);
}

TEST_F(NetworkMonitorTest, StartClearsAndListsStopUnlistsAndKeepsTheFigures) {
    monitor.CaptureMessage(1, 10);
    CloseWindow();
    ASSERT_EQ(monitor.MessageInfo().size(), 1u);

    Advance(700ms);
    monitor.Start();
    EXPECT_TRUE(monitor.MessageInfo().empty());
    EXPECT_TRUE(monitor.IsActive());
    monitor.CaptureMessage(2, 20);
    // 1200 ms since the previous window closed, but 500 ms since Start.
    Advance(500ms);  // the window restarted at Start: not closed yet
    monitor.BeginFrame();
    EXPECT_TRUE(monitor.MessageInfo().empty());
    monitor.CaptureMessage(2, 20);
    Advance(500ms);
    monitor.BeginFrame();
    EXPECT_EQ(monitor.TotalBytesPerSecond(), 40);

    NetworkMonitor other("Other");
    other.Start();
    std::vector<std::string> listed;
    NetworkMonitor::ForEachActiveMonitor([&](NetworkMonitor& m) {
        // Picks out this test's two monitors, so others on the process-wide list cannot upset the
        // result.
        if (m.Name() == "Other" || &m == &monitor) listed.push_back(m.Name());
        m.MessageInfo();  // readers are safe under the list's lock
    });
    EXPECT_EQ(listed, (std::vector<std::string>{"Test [Sent]", "Other"}));

    monitor.Stop();
    EXPECT_FALSE(monitor.IsActive());
    EXPECT_EQ(monitor.TotalBytesPerSecond(), 40);
    EXPECT_EQ(monitor.MessageInfo().size(), 1u);
    // The stopwatch is stopped: a stopped monitor that is still fed closes no window.
    monitor.CaptureMessage(9, 1);
    Advance(5000ms);
    monitor.BeginFrame();
    // Still code 2 from the last closed window; the late code 9 was not published.
    EXPECT_EQ(monitor.MessageInfo()[0].MessageCode(), 2);
}

TEST_F(NetworkMonitorTest, TheFrameQueueKeepsOnlyTheNewestFramesUntilDrained) {
    const int frames = int(NetworkMonitor::MaxQueuedFrames) + 100;
    for (int i = 0; i < frames; ++i) {
        // Frame i carries i bytes, so a drained value tells which frame it came from. With 100
        // frames too many, 0 to 99 are dropped and the front is 100.
        monitor.CaptureMessage(1, i);
        monitor.BeginFrame();
    }
    EXPECT_EQ(monitor.QueuedBytesPerFrame(), NetworkMonitor::MaxQueuedFrames);
    std::vector<std::int32_t> drained;
    monitor.DrainBytesPerFrame(drained);
    ASSERT_EQ(drained.size(), NetworkMonitor::MaxQueuedFrames);
    EXPECT_EQ(drained.front(), 100);
    EXPECT_EQ(drained.back(), frames - 1);
    EXPECT_EQ(monitor.QueuedBytesPerFrame(), 0u);
}

// The clock is not moved while the threads run, so the frames closed meanwhile all fall in one
// window. Closing it after the joins must show 2 * 20000 = 40000 messages of one byte.
TEST_F(NetworkMonitorTest, CapturesFromOtherThreadsAreAllCounted) {
    constexpr int PerThread = 20000;
    std::atomic<bool> done{false};
    std::thread framer([&] {
        while (!done.load()) monitor.BeginFrame();
    });
    std::vector<std::thread> senders;
    for (int t = 0; t < 2; ++t) {
        senders.emplace_back([&] {
            for (int i = 0; i < PerThread; ++i) monitor.CaptureMessage(std::uint16_t(i % 4), 1);
        });
    }
    for (auto& sender : senders) sender.join();
    done = true;
    framer.join();
    CloseWindow();
    EXPECT_EQ(monitor.TotalMessagesPerSecond(), 2 * PerThread);
    EXPECT_EQ(monitor.TotalBytesPerSecond(), 2 * PerThread);
}

}  // namespace
}  // namespace vireo
