/*
 * Steps MultiPinger by hand through resolving, pinging and completion. The worker's lookups are
 * answered by the test, the callback it posts is run from the dispatcher, and ping timeouts use
 * made-up times passed to Update. Only the waits for the worker use the real clock, polling for up
 * to ten seconds.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "online/matchmaking/MatcherTestSupport.h"
#include "support/RecordingLog.h"

namespace skyrend::online::test {
namespace {

using namespace std::chrono_literals;

class MultiPingerTest : public ::testing::Test {
public:
    void OnCompleted() { ++completions; }

protected:
    void SetUp() override { pinger.PingsCompleted.Add(this, &MultiPingerTest::OnCompleted); }

    // Must come before Answer, which returns false for a host not yet asked for. A failed ASSERT
    // here marks the test as failed but returns only from this helper.
    void WaitUntilAsked(std::size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (lookup->Asked() < count && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        ASSERT_EQ(lookup->Asked(), count);
    }
    // Call once all lookups are answered. The worker then posts a single callback, and Update runs
    // it on the test's thread, where the pings start.
    void RunPingStage() {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (dispatcher.QueuedCount() == 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_EQ(dispatcher.QueuedCount(), 1u);
        dispatcher.Update();
    }

    std::vector<data::Region> regions{{1, "US East", "use.test"},
                                      {2, "Europe", "eu.test"},
                                      {3, "Asia", "ap.test"},
                                      {4, "Brazil", "sa.test"}};
    zarvo::CallbackDispatcher dispatcher;
    std::shared_ptr<FakeReachability> reachability = std::make_shared<FakeReachability>();
    std::shared_ptr<ManualLookup> lookup = std::make_shared<ManualLookup>();
    std::shared_ptr<ManualPings> pings = std::make_shared<ManualPings>();
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    // Declared after the objects it is built from, so it is constructed after them and destroyed
    // before them.
    MultiPinger pinger{dispatcher, reachability, lookup, pings, log};
    int completions = 0;
};

TEST_F(MultiPingerTest, ResolvesThenPingsOneAddressPerRegionAndLeavesOutWhatDidNotAnswer) {
    ASSERT_TRUE(pinger.PingRegions(regions));
    EXPECT_FALSE(pinger.PingRegions(regions)) << "a second pass while one runs";
    EXPECT_EQ(log->Count(zarvo::LogLevel::Warning, MultiPinger::BusyWarning), 1);
    WaitUntilAsked(4);
    ASSERT_TRUE(lookup->Answer("use.test", {"::1", "127.0.0.1", "127.0.0.2"}));
    ASSERT_TRUE(lookup->Answer("eu.test", {"::1", "::2"}));  // IPv6 only: the last one
    ASSERT_TRUE(lookup->Answer("ap.test", {}));              // the lookup failed
    ASSERT_TRUE(lookup->Answer("sa.test", {"127.0.0.3"}));
    RunPingStage();
    ASSERT_EQ(pings->Started.size(), 4u);
    EXPECT_EQ(pings->Started[0].first, "127.0.0.1");
    EXPECT_EQ(pings->Started[1].first, "::2");
    // A failed lookup still starts a ping, with an empty address, so pings stay in region order.
    EXPECT_EQ(pings->Started[2].first, "");
    const auto& view = pinger.Results();

    pings->Started[0].second->Done = true;
    pings->Started[0].second->Ms = 31;
    pings->Started[1].second->Done = true;
    pings->Started[1].second->Ms = 88;
    pinger.Update(10.0);  // the first frame only starts the clock
    // Two seconds after the clock started at 10.0, with Asia and Brazil unfinished, so the pass
    // goes on.
    pinger.Update(12.0);
    EXPECT_EQ(completions, 0) << "two pings still out, time left";
    // 15.01 - 10.0 is 5.01 s, just over the limit, so the pass ends without the two missing pings.
    pinger.Update(15.01);  // more than 5 s
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(view, (RegionPings{{"US East", 31}, {"Europe", 88}})) << "unfinished pings (-1) are left out";
    EXPECT_FALSE(pinger.IsPinging());
    pinger.Cancel();
    EXPECT_TRUE(view.empty()) << "the view is live";
}

TEST_F(MultiPingerTest, RefusesAnEmptyRegionList) {
    EXPECT_FALSE(pinger.PingRegions({}));
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error, MultiPinger::NoRegionsError), 1);
}

TEST_F(MultiPingerTest, ACancelDuringResolutionNeverCompletes) {
    {
        // A local pinger lets the test destroy it, and so join its worker, before checking the
        // dispatcher.
        MultiPinger local{dispatcher, reachability, lookup, pings, log};
        local.PingsCompleted.Add(this, &MultiPingerTest::OnCompleted);
        ASSERT_TRUE(local.PingRegions(regions));
        WaitUntilAsked(4);
        local.Cancel();
        // Answering after the cancel gives the worker results it could post; none may reach the
        // dispatcher.
        for (const auto& region : regions) lookup->Answer(region.HostName, {"127.0.0.1"});
    }  // joins the worker: whatever it was going to post is posted by now
    EXPECT_EQ(dispatcher.QueuedCount(), 0u);
    EXPECT_TRUE(pings->Started.empty());
    EXPECT_EQ(completions, 0);
}

TEST_F(MultiPingerTest, LosingTheNetworkCompletesOnceWithNoResults) {
    ASSERT_TRUE(pinger.PingRegions(regions));
    WaitUntilAsked(4);
    reachability->Changed.Raise(vireo::ReachabilityStatus::Verified);
    EXPECT_EQ(completions, 0);
    // Completion happens inside Raise, with no dispatcher update needed.
    reachability->Changed.Raise(vireo::ReachabilityStatus::Offline);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(pinger.Results().empty());
    EXPECT_FALSE(pinger.IsPinging());
    // Late answers, a second Offline and 19 s of updates must not complete the ended pass again.
    for (const auto& region : regions) lookup->Answer(region.HostName, {"127.0.0.1"});
    reachability->Changed.Raise(vireo::ReachabilityStatus::Offline);
    pinger.Update(1.0);
    pinger.Update(20.0);
    EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace skyrend::online::test
