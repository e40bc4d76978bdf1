/*
 * Checks a queue that takes callbacks from other threads and runs them on the thread that calls
 * Update. Dispatch only stores a callback and reports whether it was accepted; Update runs what
 * was waiting when the pass began, newest first. A callback posted during a pass waits for the
 * next one. When a callback throws, Update reports where it was posted and keeps the entries it
 * had not reached.
 */
#include "foundation/util/CallbackDispatcher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace zarvo {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(CallbackDispatcherTest, RunsAPassNewestFirstAndLeavesLaterPostsForTheNextPass) {
    CallbackDispatcher dispatcher;
    std::vector<std::string> ran;
    dispatcher.Dispatch([&] { ran.push_back("A"); });
    dispatcher.Dispatch([&] {
        ran.push_back("B");
        // Posted while the pass is running, so it must not run until the second Update.
        dispatcher.Dispatch([&] { ran.push_back("posted by B"); });
    });
    dispatcher.Dispatch(nullptr);  // no handler: skipped
    dispatcher.Dispatch([&] { ran.push_back("C"); });

    dispatcher.Update();
    EXPECT_THAT(ran, ElementsAre("C", "B", "A"));

    dispatcher.Update();
    EXPECT_THAT(ran, ElementsAre("C", "B", "A", "posted by B"));
    dispatcher.Update();
    EXPECT_EQ(ran.size(), 4u);
}

TEST(CallbackDispatcherTest, CallbacksPostedFromManyThreadsAllRunExactlyOnceOnTheOwner) {
    constexpr int Threads = 8;
    constexpr int PerThread = 500;
    CallbackDispatcher dispatcher;
    // Plain integers are enough, as the callbacks run on the owner thread only; the posting
    // threads just compute the slot number.
    std::vector<int> runs(Threads * PerThread, 0);  // touched only by the owner
    const std::thread::id owner = std::this_thread::get_id();
    std::atomic<bool> wrongThread{false};
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};

    std::vector<std::thread> posters;
    for (int t = 0; t < Threads; ++t) {
        posters.emplace_back([&, t] {
            // Each thread reports in and then spins until the start signal, so that the posts
            // overlap as much as possible.
            ready.fetch_add(1);
            while (!go.load()) {
            }
            for (int i = 0; i < PerThread; ++i) {
                // Gives every post its own counter: thread 2 with i = 5 uses slot 1005.
                const int slot = t * PerThread + i;
                ASSERT_TRUE(dispatcher.Dispatch([&, slot] {
                    // Only noted here and checked at the end, once the posters have been joined.
                    if (std::this_thread::get_id() != owner) wrongThread = true;
                    ++runs[static_cast<std::size_t>(slot)];
                }));
            }
        });
    }
    while (ready.load() < Threads) {
    }
    go = true;
    // The owner keeps updating while the posters are still posting.
    for (int i = 0; i < 50; ++i) {
        dispatcher.Update();
        std::this_thread::yield();
    }
    // After the joins no further post can arrive, so a single last pass runs whatever is still
    // queued.
    for (auto& poster : posters) poster.join();
    dispatcher.Update();

    EXPECT_FALSE(wrongThread);
    for (std::size_t slot = 0; slot < runs.size(); ++slot) {
        ASSERT_EQ(runs[slot], 1) << "slot " << slot;
    }
}

TEST(CallbackDispatcherTest, AFailingCallbackNamesItsOriginAndKeepsTheEntriesNotYetRun) {
    CallbackDispatcher dispatcher;
    std::vector<std::string> ran;
    dispatcher.Dispatch([&] { ran.push_back("A"); });
    dispatcher.Dispatch([&] { ran.push_back("A2"); });
    // The throwing Dispatch must stay on the very next line, because the message is expected to
    // name the line of that call.
    const int failingLine = __LINE__ + 1;
    dispatcher.Dispatch([] { throw std::runtime_error("boom"); });
    dispatcher.Dispatch([&] { ran.push_back("C"); });

    try {
        dispatcher.Update();
        FAIL() << "the failure must reach the owner";
    } catch (const CallbackException& e) {
        const std::string message = e.what();
        EXPECT_THAT(message,
                    HasSubstr("Encountered exception while trying to execute callback! Exception: boom\n"));
        EXPECT_THAT(message, HasSubstr("\n\nCallback originated from: "));
        EXPECT_THAT(message, HasSubstr("CallbackDispatcherTest.cpp:" + std::to_string(failingLine)));
    }
    // Newest first: C ran, then the failing callback ended the pass before A2 and A.
    EXPECT_THAT(ran, ElementsAre("C"));

    // Posted after the failure: runs after the kept entries, which keep their order.
    dispatcher.Dispatch([&] { ran.push_back("D"); });
    dispatcher.Update();
    // D is the newest and runs first, followed by the kept A2 and A. The callback that failed is
    // not tried again.
    EXPECT_THAT(ran, ElementsAre("C", "D", "A2", "A"));
    dispatcher.Update();
    EXPECT_EQ(ran.size(), 4u);
}

TEST(CallbackDispatcherTest, RefusesPostsWhenFullOrDisposed) {
    // Room for two waiting callbacks, so the third post is refused until a pass has emptied the
    // queue.
    CallbackDispatcher dispatcher(2);
    int ran = 0;
    EXPECT_TRUE(dispatcher.Dispatch([&] { ++ran; }));
    EXPECT_TRUE(dispatcher.Dispatch([&] { ++ran; }));
    EXPECT_FALSE(dispatcher.Dispatch([&] { ++ran; }));
    dispatcher.Update();
    EXPECT_EQ(ran, 2);

    EXPECT_TRUE(dispatcher.Dispatch([&] { ++ran; }));
    dispatcher.Dispose();
    // Dispose discards the waiting callback without running it, which is why the count is still 2
    // at the end.
    EXPECT_EQ(dispatcher.QueuedCount(), 0u);
    EXPECT_FALSE(dispatcher.Dispatch([&] { ++ran; }));
    dispatcher.Update();
    EXPECT_EQ(ran, 2);
}

}  // namespace
}  // namespace zarvo
